// The computer's choices at its three levels, from the advisor's table and the dice on the table,
// in whole numbers only: BEST plays the best move (and on its last turn plays to win), GOOD and EASY
// make the mistakes a person makes, more of them and dearer at EASY. Every choice is the same for
// the same random numbers, on every machine.
#pragma once

#include <cstdint>

#include "game/engine/advice.h"
#include "game/engine/category_score.h"
#include "game/engine/dice_rolls.h"
#include "game/engine/turn_solver.h"

enum class ComputerLevel : std::uint8_t {
    EASY = 1,
    GOOD = 2,
    BEST = 3,
};

// The moves' values and costs are in the advice's own units: a point is MOVE_POINT of them.
constexpr std::int32_t MOVE_POINT = std::int32_t{TABLE_SCALE} << TableValues::EXTRA_BITS;

// No goal: the computer plays for points (see LastTurn below).
constexpr int NO_GOAL = -1000000;

struct ComputerMove {
    AdviceKind kind;                // ROLL before the first roll, then KEEP or RECORD
    int category;                   // RECORD: the box
    std::uint8_t keep[FACE_COUNT];  // KEEP: how many dice of each face to keep
    std::int32_t cost;              // the expected points it gives away against the best move, in MOVE_POINT
};

// The computer's move at this turn start for the five faces with `rollsRemaining` (0..3) rolls still
// to take. `pointsToWin` is NO_GOAL, or on BEST's last turn of a game whose other totals are final,
// the points it must add to finish above all of them (see bestLastTurnMove). EASY and GOOD draw one
// random number for each choice they weigh; BEST draws none.
ComputerMove computerMove(const std::uint16_t* table, RuleSet rules, const TurnStart& start,
                          const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining, ComputerLevel level,
                          RandomBelow random, int pointsToWin = NO_GOAL);

// ---- The last turn -------------------------------------------------------------------------------
// On the card's last turn the points it adds are final, and its chance of finishing above a total is
// known exactly: every way the dice can fall from here is counted. A finish level with that total is
// not above it. Between moves of the same chance the one with the higher expected score is chosen,
// so where no move can win, or where a win is sure, the computer plays for points as always (and a
// sure win is never risked for points).

// The chance of a win, as a whole number: a certain win is WIN_CERTAIN. Two rolls to come divide it
// by six ten times at most, each division exact.
constexpr std::int32_t WIN_CERTAIN = 60466176;  // 6^10

struct LastTurnValue {
    std::int32_t win;     // chance of adding at least the points needed, in 1/WIN_CERTAIN
    std::int32_t points;  // expected points added, in MOVE_POINT (rounded as the advice rounds)
    LastTurnValue& operator+=(const LastTurnValue& other)
    {
        win += other.win;
        points += other.points;
        return *this;
    }
    LastTurnValue operator+(const LastTurnValue& other) const { return LastTurnValue{*this} += other; }
    bool operator>(const LastTurnValue& other) const
    {
        return win != other.win ? win > other.win : points > other.points;
    }
};

// A number format for the turn solver's steps (see turn_solver.h) on a card's last turn.
struct LastTurnValues {
    using Value = LastTurnValue;
    int pointsNeeded;
    Value points(int p) const
    {
        return Value{p >= pointsNeeded ? WIN_CERTAIN : 0, static_cast<std::int32_t>(p) * MOVE_POINT};
    }
    Value futureAt(int) const { return Value{0, 0}; }  // the card is full once this turn is recorded
    static Value averageOfSix(Value sum) { return Value{sum.win / 6, TableValues::averageOfSix(sum.points)}; }
};

// The best move of the card's last turn (one box open) for a player who must add `pointsNeeded` to
// win: the highest chance of a win, then the highest expected score. Its value's `win` is that chance.
BestMove<LastTurnValues> bestLastTurnMove(RuleSet rules, const TurnStart& start,
                                          const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining,
                                          int pointsNeeded);
