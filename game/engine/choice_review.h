// The review of a player's choices: what a keep or a recording gave away against the best choice in
// the same place, in expected final points from the advisor's table, worked in whole numbers only;
// and the totals of one seat's choices over a game. Plain C++ without SDL, shared by the game and
// the quindle-advisor tool, so that both give the very same figures.
#pragma once

#include <cstdint>

#include "game/engine/category_score.h"
#include "game/engine/turn_solver.h"

enum class ChoiceKind : std::uint8_t {
    KEEP = 1,  // these dice kept, the others rolled again (none kept: all five rolled)
    BOX = 2,   // the roll recorded in a box
};

struct Choice {
    ChoiceKind kind;
    std::uint8_t keep[FACE_COUNT];  // KEEP: how many dice of each face are kept
    std::uint8_t category;          // BOX: 1..13
};

// Where a choice is made: after a roll, with the rolls still to take.
struct ChoicePlace {
    TurnStart start;
    std::uint8_t faces[DICE_COUNT];  // 1..6, in the order the dice lie
    std::uint8_t rollsLeft;          // 0..2
};

struct ChoiceReview {
    Choice best;        // the best choice there; recording wins a tie with keeping
    std::int32_t loss;  // what the choice gave away against it, in 1/TABLE_SCALE of a point; never below 0
};

// The dice a keep holds, walked as the dice lie: each die whose face the keep still wants is kept,
// the first of equal faces first. `kept` gets their faces in that order, and `unmatched`, by face,
// how many more of it the keep wants than the dice show. Returns how many dice are kept (0..5).
int keptInDiceOrder(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], std::uint8_t (&kept)[DICE_COUNT],
                    std::uint8_t (&unmatched)[FACE_COUNT]);

// Reviews a choice against the table of turn-start values. Returns nullptr, or why the choice cannot
// be made there (then `review` is left alone).
const char* reviewChoice(const std::uint16_t* table, RuleSet rules, const ChoicePlace& place, const Choice& choice,
                         ChoiceReview* review);

// The turn of the game (1..13) at which a card stands at this turn start.
int turnOf(const TurnStart& start);

// A choice with its place and review, as a seat's costliest are listed.
struct ReviewedChoice {
    ChoicePlace place;
    Choice chosen;
    ChoiceReview review;
};

constexpr int COSTLIEST_SHOWN = 3;

// One seat's choices over a game, or over as long a record as the tool is fed. The counts and the
// sum are 64-bit: a loss is under 2^16, so overflowing them would take some 2^47 choices, years of
// reading at the tool's pace.
struct SeatReview {
    std::int64_t choices;
    std::int64_t matched;    // choices that gave nothing away
    std::int64_t lossTotal;  // the losses added, in 1/TABLE_SCALE of a point
    int costlyCount;         // how many of `costliest` are filled: only choices that gave something away
    ReviewedChoice costliest[COSTLIEST_SHOWN];  // dearest first; of equal losses the earlier choice first
};

void addToSeatReview(SeatReview& seat, const ReviewedChoice& choice);

// The figures as text: a loss or a total in points with two decimals ("12.34", "-3.05"), the mean
// loss per choice with three ("0.316"), rounded to the nearest (halves away from zero). Any 64-bit
// figure fits. Returns `text`.
constexpr int POINTS_TEXT_BYTES = 32;
const char* pointsText(std::int64_t points, char (&text)[POINTS_TEXT_BYTES]);
const char* meanLossText(const SeatReview& seat, char (&text)[POINTS_TEXT_BYTES]);
