// The game screen's input: the cursor between the categories and the dice, rolling, holding,
// recording, pausing, and the music keys.
#pragma once

#include "shell/input.h"

// Takes at most one event and acts on it for the turn in progress; once per frame, and only
// while the dice stand still.
void handleGameInput();

// On this screen the select keys split: START and x pause the game instead of selecting.
inline constexpr int GAME_SELECT_KEYS[] = {SDLK_d, BTN_B, BTN_CLICK};
inline constexpr int PAUSE_KEYS[] = {SDLK_x, BTN_START};

// Whether the pointer read last is on the pause button.
bool pointerOnPauseButton();

// Puts the pointer beside the cursor's row; row 0 (a click between rows) leaves it where it was.
void placePointer();
