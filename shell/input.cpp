// The event pump: one event per frame into the pressed-flag tables, and the blocking wait used
// while a message is shown outside any screen loop.
#include "shell/input.h"

#include <cstring>

#include "shell/desktop_window.h"
#include "shell/gamepad.h"
#include "shell/termination.h"

Uint8 KeyState[INPUT_FLAG_COUNT];
Uint8 MouseButtonState[INPUT_FLAG_COUNT];
SDL_Event inputEvent;
Uint8 quitRequested = 0;
Sint32 mouseX = 0;
Sint32 mouseY = 0;

namespace {

// The most stick moves that change nothing one frame passes over before it takes the next event.
constexpr int STICK_MOVES_PER_FRAME = 64;

// The flag a keyboard key sets: its own, but for the B key, which every page's "Press B" names: on a
// keyboard it is the console's B, as the A key is its A.
int keyFlagOf(int keyCode) { return keyCode == SDLK_b ? BTN_B : keyCode; }

// An event may carry any number; only those inside the table are recorded.
void setFlag(Uint8 (&table)[INPUT_FLAG_COUNT], int index, Uint8 value)
{
    if (index >= 0 && index < INPUT_FLAG_COUNT) {
        table[index] = value;
    }
}

// The key code and the modifiers as the numbers the event carries: whatever arrives, neither is
// read as a value its enumeration does not have.
int keyCodeOf(const SDL_Event& event)
{
    int code = 0;
    static_assert(sizeof code == sizeof event.key.keysym.sym);
    std::memcpy(&code, &event.key.keysym.sym, sizeof code);
    return code;
}

int keyModifiersOf(const SDL_Event& event)
{
    int modifiers = 0;
    static_assert(sizeof modifiers == sizeof event.key.keysym.mod);
    std::memcpy(&modifiers, &event.key.keysym.mod, sizeof modifiers);
    return modifiers;
}

// As the console's stick: the old direction's button is released, the new one's pressed.
// Returns whether the direction changed.
bool pressStick(const StickChange& change)
{
    if (change.released != NO_DIRECTION) {
        KeyState[change.released] = 0;
    }
    if (change.pressed != NO_DIRECTION) {
        KeyState[change.pressed] = 1;
    }
    return change.changed;
}

}  // namespace

void ignoreUnusedEvents()
{
    // A pad's hat and stick are its directions (gamepad.h); its trackballs are not read.
    constexpr Uint8 unused[] = {SDL_ACTIVEEVENT, SDL_MOUSEMOTION, SDL_JOYBALLMOTION,
                                SDL_SYSWMEVENT,  SDL_VIDEORESIZE, SDL_VIDEOEXPOSE};
    for (Uint8 type : unused) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

void pumpEvents()
{
    // A pad's stick reports every small move, dozens while it is pushed over; a move that leaves
    // the held direction as it was carries nothing, and the next event is taken in its place, so
    // that a stick being pushed does not hold back the button pressed after it by a frame a move.
    for (int taken = 0;; ++taken) {
        if (SDL_PollEvent(&inputEvent) == 0) {
            return;
        }
        if (inputEvent.type == SDL_VIDEOEXPOSE) {
            forgetShownFrame();  // the window's own business, not the player's: no frame is spent on it
            continue;
        }
        const bool motion = inputEvent.type == SDL_JOYAXISMOTION || inputEvent.type == SDL_JOYHATMOTION;
        if (!motion || pressStick(takeGamepadMotion(inputEvent)) || taken == STICK_MOVES_PER_FRAME) {
            break;
        }
    }
    if (inputEvent.type == SDL_KEYDOWN && isFullScreenKey(keyCodeOf(inputEvent), keyModifiersOf(inputEvent))) {
        // Not recorded: Return is the console's B, and Alt+Enter must not choose anything.
        toggleFullScreen();
        return;
    }
    switch (inputEvent.type) {
    case SDL_QUIT:
        terminationRequested = 1;  // answered at the end of the frame, whatever the screen
        break;
    case SDL_KEYDOWN:
        setFlag(KeyState, keyFlagOf(keyCodeOf(inputEvent)), 1);
        break;
    case SDL_KEYUP:
        setFlag(KeyState, keyFlagOf(keyCodeOf(inputEvent)), 0);
        break;
    case SDL_JOYBUTTONDOWN:
        setFlag(KeyState, consoleButtonOf(inputEvent.jbutton.which, inputEvent.jbutton.button), 1);
        break;
    case SDL_JOYBUTTONUP:
        setFlag(KeyState, consoleButtonOf(inputEvent.jbutton.which, inputEvent.jbutton.button), 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        setFlag(MouseButtonState, inputEvent.button.button, 1);
        break;
    case SDL_MOUSEBUTTONUP:
        setFlag(MouseButtonState, inputEvent.button.button, 0);
        break;
    default:
        break;
    }
}

void clearInput()
{
    std::memset(KeyState, 0, sizeof KeyState);
    std::memset(MouseButtonState, 0, sizeof MouseButtonState);
}

void forgetEarlierPresses()
{
    clearInput();
    SDL_PumpEvents();
    // A pad's stick moves stay: the pad's own record of the direction it holds follows them, and no
    // such screen acts on a direction held from before.
    constexpr Uint32 PRESSES = SDL_EVENTMASK(SDL_KEYDOWN) | SDL_EVENTMASK(SDL_KEYUP) |
                               SDL_EVENTMASK(SDL_MOUSEBUTTONDOWN) | SDL_EVENTMASK(SDL_MOUSEBUTTONUP) |
                               SDL_EVENTMASK(SDL_JOYBUTTONDOWN) | SDL_EVENTMASK(SDL_JOYBUTTONUP);
    SDL_Event taken[16];
    while (SDL_PeepEvents(taken, 16, SDL_GETEVENT, PRESSES) > 0) {
    }
}

void waitForContinue()
{
    for (;;) {
        pumpEvents();
        endIfTerminationRequested();
        if (KeyState[SDLK_ESCAPE] == 1) {
            quitRequested = 1;  // acted on by the screens after the wait
        }
        bool done = false;
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            done = true;
        }
        SDL_GetMouseState(&mouseX, &mouseY);
        if (leftButtonDown()) {
            clearInput();
            return;
        }
        if (done) {
            return;
        }
        // Nothing else runs while the message is up; a millisecond's rest keeps the CPU (and the
        // handheld's battery) from spinning flat out, and is far below what a press can notice.
        SDL_Delay(1);
    }
}
