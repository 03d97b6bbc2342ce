// The best play of one turn, worked out backwards from its end: what each roll is worth once it is
// recorded in its best open box, what each keep is worth averaged over the dice still to roll, and
// what each roll is worth with rolls left as its best keep. Plain C++ without SDL, written once for
// exact values (the solver, in double) and for the handheld's integers (the advice, see advice.h).
#pragma once

#include <cstdint>

#include "game/engine/category_score.h"
#include "game/engine/dice_rolls.h"

// Where a player stands at the start of a turn, as far as the rest of the game is concerned.
struct TurnStart {
    std::uint16_t recorded;  // bit c - 1: category c recorded
    std::uint8_t upperSum;   // the six upper scores added, counted up to 63 (where the bonus is earned)
    bool quindleHolds50;     // "QUINDLE" is recorded with 50 or more
};

constexpr std::uint16_t ALL_RECORDED = (1u << CATEGORY_COUNT) - 1;
constexpr std::uint16_t UPPER_RECORDED = 0x3F;
constexpr std::uint16_t recordedBit(int category) { return static_cast<std::uint16_t>(1u << (category - 1)); }

// Turn starts are numbered by "QUINDLE" open / recorded with 0 / holding 50 or more, then the other
// twelve boxes' bits, then the upper sum: 3 x 4096 x 64 of them.
constexpr int UPPER_SUMS = UPPER_BONUS_THRESHOLD + 1;
constexpr int TURN_START_COUNT = 3 * 4096 * UPPER_SUMS;

int turnStartIndex(const TurnStart& start);

// The turn start numbered `index` (0..TURN_START_COUNT - 1).
TurnStart turnStartAt(int index);

// Whether the upper boxes recorded at this turn start can add up to its upper sum.
bool upperSumReachable(const TurnStart& start);

// The scores of every roll in every box, by rule set and joker, from the game's own categoryScore.
struct RollScores {
    std::uint8_t score[2][2][ROLL_COUNT][CATEGORY_COUNT + 1];  // [rules - 1][joker][roll][category]
    DiceTally tally[ROLL_COUNT];
    std::uint8_t fiveOfAKindFace[ROLL_COUNT];  // the face of a five of a kind, else 0
};
const RollScores& rollScores();

// What recording a roll in an open box brings: the points it adds now (its score, the upper bonus it
// completes and the 100 of a repeated five of a kind) and the turn start it leads to.
struct Recording {
    int points;
    int next;  // turnStartIndex of the next turn start
};

// Recording from one turn start, worked out once for all its rolls.
struct RecordingPlan {
    TurnStart start;
    RuleSet rules;
    int nextIndex[CATEGORY_COUNT + 1];  // the next turn start; for an upper box at an upper sum of 0,
                                        // for "QUINDLE" recorded with 0
};

RecordingPlan planRecording(const TurnStart& start, RuleSet rules);
Recording recordRoll(const RecordingPlan& plan, int roll, int category);
Recording recordRoll(const TurnStart& start, int roll, int category, RuleSet rules);

// The number formats the turn is worked in. Each says how points and the value of a turn start
// become a Value and how six Values are averaged.
struct ExactValues {
    using Value = double;
    const double* future;  // by turnStartIndex: expected points still to come
    Value points(int p) const { return p; }
    Value futureAt(int index) const { return future[index]; }
    static Value averageOfSix(Value sum) { return sum / 6; }
};

template <typename Values>
using ValueOf = typename Values::Value;

// The best open box for a roll at this turn start; *value receives what recording there is worth.
template <typename Values>
int bestCategory(const Values& values, const RecordingPlan& plan, int roll, ValueOf<Values>* value)
{
    int best = 0;
    ValueOf<Values> bestValue{};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((plan.start.recorded & recordedBit(category)) != 0) {
            continue;
        }
        const Recording recording = recordRoll(plan, roll, category);
        const ValueOf<Values> worth = values.points(recording.points) + values.futureAt(recording.next);
        if (best == 0 || worth > bestValue) {
            best = category;
            bestValue = worth;
        }
    }
    *value = bestValue;
    return best;
}

// keepValues[FIRST_ROLL_KEEP + r]: roll r with no roll left, recorded in its best box.
template <typename Values>
void valuesWhenRecorded(const Values& values, const RecordingPlan& plan, ValueOf<Values>* keepValues)
{
    for (int roll = 0; roll < ROLL_COUNT; ++roll) {
        bestCategory(values, plan, roll, &keepValues[FIRST_ROLL_KEEP + roll]);
    }
}

// Given the whole rolls' values, each smaller keep's: rolling one more die is the average of its six
// faces, so a keep is worth the average of the six keeps one die larger.
template <typename Values>
void averageKeeps(ValueOf<Values>* keepValues)
{
    const DiceRollTables& rolls = diceRolls();
    for (int keep = FIRST_ROLL_KEEP - 1; keep >= 0; --keep) {
        ValueOf<Values> sum{};
        for (std::uint16_t larger : rolls.withDie[keep]) {
            sum += keepValues[larger];
        }
        keepValues[keep] = Values::averageOfSix(sum);
    }
}

// With a roll left, a roll is worth its best keep (keeping all five is choosing not to roll again).
template <typename Values>
void bestKeeps(const ValueOf<Values>* keepValues, ValueOf<Values>* rollValues)
{
    const DiceRollTables& rolls = diceRolls();
    for (int roll = 0; roll < ROLL_COUNT; ++roll) {
        ValueOf<Values> best = keepValues[rolls.subKeeps[rolls.subKeepStart[roll]]];
        for (int i = rolls.subKeepStart[roll] + 1; i < rolls.subKeepStart[roll + 1]; ++i) {
            const ValueOf<Values> worth = keepValues[rolls.subKeeps[i]];
            if (worth > best) {
                best = worth;
            }
        }
        rollValues[FIRST_ROLL_KEEP + roll] = best;
    }
}

// Expected points still to come from every turn start whose recorded boxes include `from`'s, under
// the play that maximises them; `values` has TURN_START_COUNT entries (the others are left alone,
// and those no game reaches are set to 0). Returns the value at `from`.
double solveTurnStarts(RuleSet rules, double* values, const TurnStart& from = TurnStart{0, 0, false});

// The value of a turn start whose later turn starts are already in `values`.
double solveTurn(RuleSet rules, const double* values, const TurnStart& start);
