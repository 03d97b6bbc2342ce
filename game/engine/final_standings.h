// The end of a game in figures, shared by the review page after a game and `quindle-advisor review`:
// the seats ranked by total with the winner, and a total split three ways, exactly: what the best
// play expects from an empty card, less the points the player's choices gave away against it, plus
// what the dice gave, which is the rest. Plain C++ without SDL.
#pragma once

#include <cstdint>

#include "game/engine/category_score.h"
#include "game/engine/record_text.h"

// ---- Standings ----------------------------------------------------------------------------------

struct Standings {
    int count;                         // seats ranked
    int seat[MAX_SEATS];               // by place, highest total first; equal totals in seat order
    std::int64_t total[MAX_SEATS];     // the total at each place
    int place[MAX_SEATS];              // 1 for the first; equal totals share the place of the first of them
    int leaders;                       // how many share the first place: 1 names a winner, more a tie
};

// Ranks seats 1..count (at most MAX_SEATS) by totals[seat]; totals[0] is not used.
Standings rankSeats(const std::int64_t* totals, int count);

// ---- The split of a total -----------------------------------------------------------------------

// In 1/TABLE_SCALE of a point: expected - givenAway + dice is the total exactly.
struct ScoreSplit {
    std::int64_t expected;   // the best play's expected total from an empty card, from the table
    std::int64_t givenAway;  // the choices' losses added up; never below 0
    std::int64_t dice;       // what the dice gave: the rest of the total, below 0 when they were unkind
};

// `total` in points; `givenAway` in 1/TABLE_SCALE of a point, the sum of the seat's losses.
ScoreSplit splitTotal(const std::uint16_t* table, std::int64_t total, std::int64_t givenAway);

// The same in hundredths of a point, as shown: the expectation and the points given away each
// rounded to the nearest, the dice's share the rest, so that the figures shown add up to the total
// as well.
struct SplitHundredths {
    std::int64_t expected;
    std::int64_t givenAway;
    std::int64_t dice;
};
SplitHundredths splitInHundredths(const ScoreSplit& split, std::int64_t total);

// Hundredths of a point as text: "254.61", "-12.27", and with `plus` "+12.27" (and "+0.00").
constexpr int HUNDREDTHS_TEXT_BYTES = 32;
const char* hundredthsText(std::int64_t hundredths, bool plus, char (&text)[HUNDREDTHS_TEXT_BYTES]);

// ---- A seat's card at the end of a record --------------------------------------------------------

// Where a choice leaves the seat's card: the line's card, and the box recorded when the choice is one
// (the bonuses it brings counted as the game counts them).
struct CardAfter {
    std::int64_t total;
    int boxes;  // recorded, 0..13
    bool full;  // every box recorded
};
CardAfter cardAfter(const RecordLine& line, RuleSet rules);
