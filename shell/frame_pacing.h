// Frame pacing: every screen loop draws one frame per pass, at a fixed 30 frames a second.
#pragma once

#include <SDL.h>
#include <SDL_framerate.h>

extern FPSmanager fpsManager;     // one schedule for the whole program, never reset between screens
extern Sint32 framesPerSecond;    // 30

// Sets the schedule up, once at start-up.
void startFramePacing();

// Waits for the next frame slot, then shows the frame drawn into `screen`, with the notice of a
// failed save over it while one is due. Every screen's frame ends here, and so the program ends
// here when asked to from outside (endIfTerminationRequested), and on a desktop a minimised
// window rests here until it is shown again (desktop_window.h).
void presentFrame();
