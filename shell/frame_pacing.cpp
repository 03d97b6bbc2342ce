// Frame pacing through SDL_gfx's frame-rate manager. When a frame is late (after loading, a scan
// or a blocking wait) the manager starts a new schedule instead of rushing frames to catch up.
#include "shell/frame_pacing.h"

#include "shell/assets.h"
#include "shell/desktop_window.h"
#include "shell/draw.h"
#include "shell/save_failure.h"
#include "shell/termination.h"

FPSmanager fpsManager;
Sint32 framesPerSecond = 30;

void startFramePacing()
{
    SDL_initFramerate(&fpsManager);
    SDL_setFramerate(&fpsManager, static_cast<Uint32>(framesPerSecond));
}

void presentFrame()
{
    drawSaveFailureNotice();  // over everything the screen drew, music panels included
    finishDrawing();          // the frame is complete: it is composed now, before it is shown
    SDL_framerateDelay(&fpsManager);
    takeWindowEvents();
    showFrame();
    endIfTerminationRequested();
    restWhileHidden();  // a minimised window goes on from here once it is shown again
}
