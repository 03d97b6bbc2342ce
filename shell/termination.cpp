// Ending the game on a request from outside it, from whatever screen is up.
#include "shell/termination.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>

#include "music/media_settings.h"
#include "shell/assets.h"
#include "shell/launcher.h"
#include "shell/program.h"

volatile std::sig_atomic_t terminationRequested = 0;

namespace {

constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// A signal may arrive at any instruction of the game: the handler only raises the flag, and the
// frame's end does the rest on the main thread.
void requestTermination(int) { terminationRequested = 1; }

// The game takes one event per frame, and none while the dice tumble; a close waiting behind
// them is taken out of turn.
void noteWindowClose()
{
    SDL_PumpEvents();
    SDL_Event event;
    if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK) > 0) {
        terminationRequested = 1;
    }
}

}  // namespace

void watchForTermination()
{
    struct sigaction action {};
    action.sa_handler = requestTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a library's blocking call carries on instead of failing
    for (int signal : TERMINATION_SIGNALS) {
        sigaction(signal, &action, nullptr);
    }
}

void endIfTerminationRequested()
{
    noteWindowClose();
    if (terminationRequested == 0) {
        return;
    }
    // The scan walks the media folder from inside it; the data folder is found from the start.
    if (startDirectory[0] != '\0' && chdir(startDirectory) != 0) {
        // The saves then report that they cannot be written.
    }
    saveOnLeaving();
    // No launcher: whoever asked wants this process gone, not replaced by another.
    releaseMedia();
    stopAndExit(EXIT_SUCCESS);
}
