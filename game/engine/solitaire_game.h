// Whole games for one player at a computer's level, through the game's die rule and scoring: what
// `quindle-advisor play` measures the levels by.
#pragma once

#include <cstdint>

#include "game/engine/computer_player.h"

struct SolitaireGame {
    int total;           // the final score, the upper bonus and every QUINDLE bonus included
    bool upperBonus;     // the upper boxes reached 63
    bool quindle;        // "QUINDLE" was scored (50 or more)
    int decisions;       // the choices made: a keep or a box after every roll
    std::int64_t cost;   // their costs against the best moves added up, in MOVE_POINT
};

// One game of thirteen turns from an empty card, under the game's rules, every die rolled by
// rollDieFace with `random`, which the level's choices draw from as well.
SolitaireGame playSolitaireGame(const std::uint16_t* table, ComputerLevel level, RandomBelow random);
