// Ranking the seats, splitting a total, and the card a record's last line leaves.
#include "game/engine/final_standings.h"

#include <cstdio>

#include "game/engine/advice.h"
#include "game/engine/dice_rolls.h"
#include "game/engine/turn_solver.h"

Standings rankSeats(const std::int64_t* totals, int count)
{
    Standings standings{};
    standings.count = count < 0 ? 0 : count > MAX_SEATS ? MAX_SEATS : count;
    // A stable insertion by total: a seat goes after every seat before it with at least its total.
    for (int seat = 1; seat <= standings.count; ++seat) {
        int at = seat - 1;
        while (at > 0 && standings.total[at - 1] < totals[seat]) {
            standings.seat[at] = standings.seat[at - 1];
            standings.total[at] = standings.total[at - 1];
            --at;
        }
        standings.seat[at] = seat;
        standings.total[at] = totals[seat];
    }
    for (int i = 0; i < standings.count; ++i) {
        standings.place[i] = i > 0 && standings.total[i] == standings.total[i - 1] ? standings.place[i - 1] : i + 1;
        standings.leaders += standings.place[i] == 1 ? 1 : 0;
    }
    return standings;
}

ScoreSplit splitTotal(const std::uint16_t* table, std::int64_t total, std::int64_t givenAway)
{
    const std::int64_t expected = table[turnStartIndex(TurnStart{0, 0, false})];
    return ScoreSplit{expected, givenAway, total * TABLE_SCALE - expected + givenAway};
}

namespace {

// A figure of the table's unit in hundredths of a point, to the nearest (halves away from zero).
std::int64_t roundedHundredths(std::int64_t scaled)
{
    const std::int64_t magnitude = (scaled < 0 ? -scaled : scaled) * 100 + TABLE_SCALE / 2;
    return (scaled < 0 ? -1 : 1) * (magnitude / TABLE_SCALE);
}

}  // namespace

SplitHundredths splitInHundredths(const ScoreSplit& split, std::int64_t total)
{
    const std::int64_t expected = roundedHundredths(split.expected);
    const std::int64_t givenAway = roundedHundredths(split.givenAway);
    return SplitHundredths{expected, givenAway, total * 100 - expected + givenAway};
}

const char* hundredthsText(std::int64_t hundredths, bool plus, char (&text)[HUNDREDTHS_TEXT_BYTES])
{
    // The magnitude as unsigned, so that even the most negative figure has one.
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : plus ? "+" : "",
                  static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned long long>(magnitude % 100));
    return text;
}

CardAfter cardAfter(const RecordLine& line, RuleSet rules)
{
    std::uint16_t recorded = line.card.recorded;
    std::int64_t total = pointsOnCard(line.card);
    const int category = line.choice.category;
    const int roll = rollIndex(line.faces);
    if (line.choice.kind == ChoiceKind::BOX && category >= CATEGORY_ACES && category <= CATEGORY_QUINDLE &&
        (recorded & recordedBit(category)) == 0 && roll >= 0) {
        total += recordRoll(turnStartOfBoxes(line.card), roll, category, rules).points;
        recorded = static_cast<std::uint16_t>(recorded | recordedBit(category));
    }
    int boxes = 0;
    for (std::uint16_t bits = recorded & ALL_RECORDED; bits != 0; bits = static_cast<std::uint16_t>(bits & (bits - 1))) {
        ++boxes;
    }
    return CardAfter{total, boxes, boxes == CATEGORY_COUNT};
}
