// Every way five dice can fall and every set of dice a player can keep between rolls, as multisets
// of faces: the 462 keeps of 0 to 5 dice, of which the last 252 are the whole rolls.
#pragma once

#include <array>
#include <cstdint>

#include "game/engine/category_score.h"

constexpr int KEEP_COUNT = 462;
constexpr int ROLL_COUNT = 252;
constexpr int FIRST_ROLL_KEEP = KEEP_COUNT - ROLL_COUNT;  // keeps are ordered by their number of dice
constexpr int ROLL_OUTCOMES = 7776;                        // 6^5 equally likely falls of five dice

struct DiceRollTables {
    std::uint8_t counts[KEEP_COUNT][FACE_COUNT];  // how many kept dice show each face
    std::uint8_t size[KEEP_COUNT];
    std::uint16_t withDie[KEEP_COUNT][FACE_COUNT];  // the keep with one more die of face f + 1 (keeps under 5)
    std::uint16_t rollWays[ROLL_COUNT];             // of ROLL_OUTCOMES, how many fall as this roll
    // The distinct keeps within each roll, the roll itself included: subKeeps[subKeepStart[r]] up
    // to subKeeps[subKeepStart[r + 1]].
    std::uint16_t subKeepStart[ROLL_COUNT + 1];
    std::uint16_t subKeeps[4368];  // as many as there are ways to roll the dice a keep leaves
};

const DiceRollTables& diceRolls();

// A value from 0 to n - 1 from the game's random stream; n is at least 1.
using RandomBelow = std::int32_t (*)(std::int32_t n);

// One die's fall: a draw below 7 taken again while it is 0, so that each face comes up equally often.
int rollDieFace(RandomBelow random);

// The keep holding these counts of each face (at most five dice in all).
int keepIndex(const std::uint8_t (&counts)[FACE_COUNT]);

// The roll (0..251) the five faces make, in any order; -1 unless every face is 1..6.
int rollIndex(const std::uint8_t (&faces)[DICE_COUNT]);
