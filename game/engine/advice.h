// The best move for the dice on the table, worked out when asked from the table of turn-start
// values in whole-number arithmetic only (the handheld has no floating-point unit).
#pragma once

#include <cstdint>

#include "game/engine/category_score.h"
#include "game/engine/turn_solver.h"

// The table holds each turn start's expected points still to come in 1/128 of a point.
constexpr int TABLE_FRACTION_BITS = 7;
constexpr int TABLE_SCALE = 1 << TABLE_FRACTION_BITS;

// The advice works 8 bits finer than the table, so that averaging loses nothing worth a decision.
// Its largest value (a turn start's 512 points plus a recording's 175) times six still fits 31 bits.
struct TableValues {
    using Value = std::int32_t;
    static constexpr int EXTRA_BITS = 8;
    const std::uint16_t* table;  // by turnStartIndex
    Value points(int p) const { return static_cast<Value>(p) << (TABLE_FRACTION_BITS + EXTRA_BITS); }
    Value futureAt(int index) const { return static_cast<Value>(table[index]) << EXTRA_BITS; }
    static Value averageOfSix(Value sum) { return (sum + 3) / 6; }
};

enum class AdviceKind : std::uint8_t {
    ROLL,    // before the first roll: only the expected points are known
    KEEP,    // keep the dice in `keep` and roll the others
    RECORD,  // record the dice now, in `category`
};

// The best move in any number format (see turn_solver.h): `value` is the points still to come with
// best play from here.
template <typename Values>
struct BestMove {
    AdviceKind kind;
    int category;                   // RECORD: the box
    std::uint8_t keep[FACE_COUNT];  // KEEP: how many dice of each face to keep (all 0: roll them all)
    ValueOf<Values> value;
};

// What each keep of the dice is worth when its other dice are rolled, at a turn start with
// `rollsRemaining` (1 or 2) rolls still to take (keeping all five is worth the roll itself with a
// roll fewer): the last roll's values go in `lastRoll`, the second last's in `secondLastRoll`, and
// the array that holds the keeps' values for this roll is returned.
template <typename Values>
const ValueOf<Values>* keepValuesBeforeRolling(const Values& values, const RecordingPlan& plan, int rollsRemaining,
                                               ValueOf<Values> (&lastRoll)[KEEP_COUNT],
                                               ValueOf<Values> (&secondLastRoll)[KEEP_COUNT])
{
    valuesWhenRecorded(values, plan, lastRoll);
    averageKeeps<Values>(lastRoll);
    if (rollsRemaining < 2) {
        return lastRoll;
    }
    bestKeeps<Values>(lastRoll, secondLastRoll);
    averageKeeps<Values>(secondLastRoll);
    return secondLastRoll;
}

// The best move for a roll (0..251): recording it in its best open box, or, when `keepValues` are
// given (rolls are left), a keep if one is worth more.
template <typename Values>
BestMove<Values> bestMoveForRoll(const Values& values, const RecordingPlan& plan, int roll,
                                 const ValueOf<Values>* keepValues)
{
    BestMove<Values> move{AdviceKind::RECORD, 0, {}, {}};
    move.category = bestCategory(values, plan, roll, &move.value);
    if (keepValues == nullptr) {
        return move;
    }
    // Every keep but the whole roll (keeping all five records later what could be recorded now);
    // recording wins a tie, being the shorter way to the same points.
    const DiceRollTables& rolls = diceRolls();
    const int rollKeep = FIRST_ROLL_KEEP + roll;
    for (int i = rolls.subKeepStart[roll]; i < rolls.subKeepStart[roll + 1]; ++i) {
        const int keep = rolls.subKeeps[i];
        if (keep != rollKeep && keepValues[keep] > move.value) {
            move.value = keepValues[keep];
            move.kind = AdviceKind::KEEP;
            move.category = 0;
            for (int face = 0; face < FACE_COUNT; ++face) move.keep[face] = rolls.counts[keep][face];
        }
    }
    return move;
}

// The best move at this turn start for the five faces with `rollsRemaining` (0..3; 3 before the first
// roll, when the faces do not matter) rolls still to take.
template <typename Values>
BestMove<Values> bestMove(const Values& values, RuleSet rules, const TurnStart& start,
                          const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining)
{
    const int roll = rollIndex(faces);
    if (rollsRemaining >= 3 || roll < 0) {
        return BestMove<Values>{AdviceKind::ROLL, 0, {}, values.futureAt(turnStartIndex(start))};
    }
    const RecordingPlan plan = planRecording(start, rules);
    if (rollsRemaining <= 0) {
        return bestMoveForRoll(values, plan, roll, nullptr);
    }
    ValueOf<Values> buffers[2][KEEP_COUNT];
    const ValueOf<Values>* keepValues = keepValuesBeforeRolling(values, plan, rollsRemaining, buffers[0], buffers[1]);
    return bestMoveForRoll(values, plan, roll, keepValues);
}

// The game's advice: the best move from the table, its value rounded to the table's 1/128 point.
struct Advice {
    AdviceKind kind;
    int category;
    std::uint8_t keep[FACE_COUNT];
    std::int32_t expected;  // points still to come with best play from here, in 1/TABLE_SCALE
};

Advice adviseTurn(const std::uint16_t* table, RuleSet rules, const TurnStart& start,
                  const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining);
