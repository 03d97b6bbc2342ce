// Input state shared by every screen: one table of pressed flags for keyboard keys and
// console buttons, one for mouse buttons, the pointer position, and the program-wide quit flag.
#pragma once

#include <SDL.h>
#include <cstddef>

#include "shell/console_buttons.h"

// SDLK_LAST of SDL 1.2. Key codes and button numbers share KeyState, so the keys whose codes are
// 0..18 (Backspace 8, Tab 9, Clear 12, Return 13) act as the console button of the same number; the
// B key sets the console's B as well (the pages say "Press B").
constexpr int INPUT_FLAG_COUNT = 323;

extern Uint8 KeyState[INPUT_FLAG_COUNT];          // 1 while a key or console button is down
extern Uint8 MouseButtonState[INPUT_FLAG_COUNT];  // 1 while a mouse button is down; [1] is the left one or a tap
extern SDL_Event inputEvent;                      // the event taken by the last pumpEvents
extern Uint8 quitRequested;                       // Escape and the main menu's QUIT: the program-wide quit flag
extern Sint32 mouseX;                             // pointer position in screen pixels, read once per frame
extern Sint32 mouseY;

// Input groups: a group is active when any of its flags is set.
inline constexpr int QUIT_KEYS[] = {SDLK_ESCAPE};
inline constexpr int VOLUME_DOWN_KEYS[] = {SDLK_c, BTN_VOLDOWN};
inline constexpr int VOLUME_UP_KEYS[] = {SDLK_v, BTN_VOLUP};
inline constexpr int NEXT_TRACK_KEYS[] = {SDLK_z, BTN_SELECT};
inline constexpr int UP_KEYS[] = {SDLK_UP, BTN_UP};
inline constexpr int DOWN_KEYS[] = {SDLK_DOWN, BTN_DOWN};
inline constexpr int LEFT_KEYS[] = {SDLK_LEFT, BTN_LEFT};
inline constexpr int RIGHT_KEYS[] = {SDLK_RIGHT, BTN_RIGHT};
// The main menu, the pause menu and the name entry also take the stick's diagonals.
inline constexpr int UP_KEYS_WITH_DIAGONALS[] = {SDLK_UP, BTN_UP, BTN_UPLEFT, BTN_UPRIGHT};
inline constexpr int DOWN_KEYS_WITH_DIAGONALS[] = {SDLK_DOWN, BTN_DOWN, BTN_DOWNLEFT, BTN_DOWNRIGHT};
inline constexpr int LEFT_KEYS_WITH_DIAGONALS[] = {SDLK_LEFT, BTN_LEFT, BTN_DOWNLEFT, BTN_UPLEFT};
inline constexpr int RIGHT_KEYS_WITH_DIAGONALS[] = {SDLK_RIGHT, BTN_RIGHT, BTN_UPRIGHT, BTN_DOWNRIGHT};
inline constexpr int SELECT_KEYS[] = {SDLK_d, BTN_B, BTN_START, SDLK_x, BTN_CLICK};
inline constexpr int BACK_KEYS[] = {SDLK_s, BTN_Y};
inline constexpr int R_KEYS[] = {SDLK_e, BTN_R};
inline constexpr int L_KEYS[] = {SDLK_r, BTN_L};

template <std::size_t N>
bool isHeld(const int (&group)[N])
{
    for (int code : group) {
        if (KeyState[code] == 1) {
            return true;
        }
    }
    return false;
}

inline bool leftButtonDown() { return MouseButtonState[SDL_BUTTON_LEFT] == 1; }

// Keeps the event types no screen reads out of SDL's queue: a screen takes one event per frame,
// so a burst of pointer motion would otherwise delay the next button press by a frame per event.
void ignoreUnusedEvents();

// Takes at most one event from SDL's queue and records it in the flags: a pad's button as the
// console button it stands for, its hat and stick as the stick direction they hold. Moves of a
// pad's stick that leave its direction as it was are passed over for the event behind them.
void pumpEvents();

// Forgets every pressed key and button, so that an accepted press acts once.
void clearInput();

// For a screen that must answer only presses made once it is up: forgets the keys and buttons held
// now (as clearInput) and every press still waiting in SDL's queue. A window close waiting there is
// kept, and ends the program as ever.
void forgetEarlierPresses();

// Blocks, without drawing, until a select key or a left click.
void waitForContinue();
