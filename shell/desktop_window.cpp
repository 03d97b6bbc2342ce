// The game's window on a desktop. Every frame is drawn from scratch at 30 a second, which keeps the
// game's timing simple; but handing a window's frame to the display costs more than drawing it (the
// desktop scales and converts it), so a frame that shows nothing new is drawn and paced as usual and
// then not handed over, and a minimised window draws nothing at all.
#include "shell/desktop_window.h"

#include <unistd.h>

#include <cstring>

#include "shell/assets.h"
#include "shell/termination.h"

Uint8 onDesktop = 0;
Uint8 skipUnchangedFrames = 0;

namespace {

// The console's controls are read from this device; a computer has none.
constexpr const char* CONSOLE_CONTROLS_DEVICE = "/dev/GPIO";

// The frame handed over last, row by row, valid while shownFrameKnown is 1.
Uint16 shownFrame[SCREEN_WIDTH * SCREEN_HEIGHT];
Uint8 shownFrameKnown = 0;

void (*restStep)() = nullptr;

// A frame's time: the rest answers a held volume key at the pace a screen does.
constexpr Uint32 REST_STEP_MS = 33;

bool windowShown() { return (SDL_GetAppState() & SDL_APPACTIVE) != 0; }

// Compares the frame with the one shown and keeps its changed rows; true when any row changed.
// One pass: a still screen costs a comparison, a moving one the copy of the rows that moved.
bool frameChanged()
{
    if (screen->w != SCREEN_WIDTH || screen->h != SCREEN_HEIGHT || screen->format->BytesPerPixel != 2) {
        return true;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
        return true;
    }
    bool changed = shownFrameKnown == 0;
    constexpr std::size_t ROW_BYTES = SCREEN_WIDTH * sizeof(Uint16);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const auto* row = static_cast<const Uint8*>(screen->pixels) + static_cast<std::size_t>(y) * screen->pitch;
        Uint16* shown = shownFrame + y * SCREEN_WIDTH;
        if (shownFrameKnown == 0 || std::memcmp(shown, row, ROW_BYTES) != 0) {
            std::memcpy(shown, row, ROW_BYTES);
            changed = true;
        }
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
    shownFrameKnown = 1;
    return changed;
}

}  // namespace

bool onTheConsole() { return access(CONSOLE_CONTROLS_DEVICE, F_OK) == 0; }

void setUpDesktopWindow()
{
    onDesktop = onTheConsole() ? 0 : 1;
    skipUnchangedFrames = onDesktop;
    // Kept out of the queue until now: on a desktop an uncovered window needs a new frame.
    if (onDesktop == 1) {
        SDL_EventState(SDL_VIDEOEXPOSE, SDL_ENABLE);
    }
}

void setRestStep(void (*step)()) { restStep = step; }

bool isFullScreenKey(int keyCode, int modifiers)
{
    return onDesktop == 1 && (keyCode == SDLK_F11 || (keyCode == SDLK_RETURN && (modifiers & KMOD_ALT) != 0));
}

void toggleFullScreen()
{
    if (onDesktop == 0) {
        return;
    }
    SDL_WM_ToggleFullScreen(screen);
    forgetShownFrame();  // the display was made anew
}

void takeWindowEvents()
{
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_VIDEOEXPOSEMASK) > 0) {
        forgetShownFrame();
    }
}

void showFrame()
{
    if (skipUnchangedFrames == 1 && !frameChanged()) {
        return;
    }
    SDL_Flip(screen);
}

void forgetShownFrame() { shownFrameKnown = 0; }

void restWhileHidden()
{
    if (onDesktop == 0 || windowShown()) {
        return;
    }
    // A window shown again has lost its picture: the frame it resumes with is handed over.
    forgetShownFrame();
    while (!windowShown()) {
        if (restStep != nullptr) {
            restStep();
        }
        endIfTerminationRequested();
        SDL_Delay(REST_STEP_MS);
    }
}
