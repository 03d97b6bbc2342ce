// The five dice: rolling, holding between rolls, and the tumble that follows every roll. How they
// look and sound is game/dice_view.h.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "game/game_state.h"

constexpr Sint32 ROLL_TUMBLE_FRAMES = 29;  // frames the free dice tumble after a roll

// The face a die value shows: its low three bits. Scoring and the assist read every die through
// it; for the values 1 to 6 the dice hold it is the value itself.
Uint8 dieFace(Uint8 value);

// The faces of the five dice, top to bottom, each read through dieFace.
void diceFaces(std::uint8_t (&faces)[DICE_COUNT]);

// New values for every die not held, and the tumble starts. It does not count the roll;
// rollAndCount does.
void rollDice();

// One of the turn's rolls: with a roll left, new values for the free dice and one roll fewer, and
// the game to be kept so; nothing without.
void rollAndCount();

// Holds or releases the die under the cursor, while holdsAllowed().
void toggleHold();

// The dice on the table that make up a keep of these counts of each face: those already held
// first, so that as few holds as possible change, then from the top. chosen[i] is 1 for each.
void diceForKeep(const Uint8 (&keep)[FACE_COUNT], Uint8 (&chosen)[DICE_COUNT]);

// One frame of the tumble: the free dice show a fresh face, and on the frame after the last
// tumbling one the dice stand still.
void stepRollAnimation();

// The face die i (0..4) shows: its value, or while it tumbles the tumble's face of this frame.
Uint8 shownFace(int die);
