// The dice as the player meets them: the right-hand column of dice and the rolls-left pips on the
// game screen, and the roll action with its sound.
#pragma once

#include <SDL.h>

#include "game/game_state.h"
#include "shell/draw.h"

// The right-hand column: die n (1..5) stands at (DIE_X, dieTopY(n)), DIE_SIZE square.
constexpr int DIE_X = 267;
constexpr int DIE_SIZE = 32;
constexpr int DICE_POINTER_X = 237;
constexpr int dieTopY(int die) { return 38 + 33 * (die - 1); }
// The pointer beside a die stands by its pips, not its top edge.
constexpr int diePointerY(int die) { return dieTopY(die) + 12; }

// The sheet's die faces: free dice on the upper row, held dice on the lower one.
constexpr SpriteRegion dieSprite(Uint8 value, bool held)
{
    return SpriteRegion{static_cast<Sint16>(DIE_SIZE * (value - 1)), static_cast<Sint16>(held ? DIE_SIZE : 0),
                        DIE_SIZE, DIE_SIZE};
}
inline constexpr SpriteRegion ROLL_PIP_SPRITE{123, 65, 9, 5};
constexpr int ROLL_PIP_X = 305;
// The pip shown while at least n + 1 rolls are left stands at ROLL_PIP_Y[n].
inline constexpr int ROLL_PIP_Y[ROLLS_PER_TURN] = {226, 219, 212};

// The roll action: with a roll left, the roll sound (when sound effects are on), new values for
// the free dice, and one roll fewer.
void takeRoll();

// The five dice as they stand or tumble, then one pip per roll left.
void drawDice();
void drawRollPips();
