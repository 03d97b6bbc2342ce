// The game's window on a desktop: full screen on F11 and Alt+Enter, no frame handed to the display
// that equals the one it shows, and rest while the window is minimised. On the console the display
// is the screen itself, and none of this applies.
#pragma once

#include <SDL.h>

extern Uint8 onDesktop;            // 1 when the display is a desktop's window, not the console's screen
extern Uint8 skipUnchangedFrames;  // 1: a frame equal to the one showing is not handed to the display

// Whether the console's own controls are there: the one sign of running on the console.
bool onTheConsole();

// Looks at where the game runs, once the display is open.
void setUpDesktopWindow();

// What the rest keeps doing while the window is minimised: the program's music and volume keys,
// which live above this folder.
void setRestStep(void (*step)());

// Whether a key pressed (its code and modifiers as the event carries them) is F11 or Alt+Enter on a
// desktop: those toggle full screen and mean nothing else to the game.
bool isFullScreenKey(int keyCode, int modifiers);

// Full screen and back: the same 320 x 240 picture, scaled as in the window, centred on the screen.
void toggleFullScreen();

// Takes the window's own events out of SDL's queue: an uncovered window shows nothing until the
// next frame is handed over, whatever that frame shows.
void takeWindowEvents();

// Hands the frame drawn into `screen` to the display, unless skipUnchangedFrames is on and every
// pixel equals the frame handed over last.
void showFrame();

// After something else put a picture on the display: the next frame is handed over in any case.
void forgetShownFrame();

// While the window is minimised or hidden: draws nothing and waits, running the rest step a frame's
// time apart, until the window is shown again. Returns at once when the window shows, and always on
// the console.
void restWhileHidden();
