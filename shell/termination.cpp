// Ending the game on a request from outside it, from whatever screen is up.
#include "shell/termination.h"

#include <SDL.h>

volatile std::sig_atomic_t terminationRequested = 0;

namespace {

void (*answerTermination)() = nullptr;  // the program's own end, saving first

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

void watchForTermination(void (*endProgram)())
{
    answerTermination = endProgram;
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
    if (terminationRequested != 0 && answerTermination != nullptr) {
        answerTermination();
    }
}
