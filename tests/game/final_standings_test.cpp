// The end of a game in figures: the seats ranked with the winner or a tie, a total split three ways
// so that the figures add up, and the card a record's last line leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/engine/final_standings.h"
#include "game/engine/record_text.h"
#include "tests/harness/harness.h"

namespace {

class FinalStandingsTest : public GameTest {};

}  // namespace

// Highest first, equal totals in seat order and sharing a place; the leaders counted.
TEST_F(FinalStandingsTest, SeatsRankByTotalAndATieSharesThePlace)
{
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* what;
        std::vector<std::int64_t> totals;  // by seat from 1
        std::vector<int> seats;
        std::vector<int> places;
        int leaders;
    };
    const Case cases[] = {
        {"one seat", {0}, {1}, {1}, 1},
        {"the later seat ahead", {230, 245}, {2, 1}, {1, 2}, 1},
        {"a tie for first", {230, 245, 245}, {2, 3, 1}, {1, 1, 3}, 2},
        {"a tie below the winner", {100, 300, 100, 50}, {2, 1, 3, 4}, {1, 2, 2, 4}, 1},
        {"eight alike", {7, 7, 7, 7, 7, 7, 7, 7}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1}, 8},
        {"the extremes", {LOWEST, std::numeric_limits<std::int64_t>::max(), -1}, {2, 3, 1}, {1, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int64_t> bySeat = {0};
        bySeat.insert(bySeat.end(), c.totals.begin(), c.totals.end());
        const Standings standings = rankSeats(bySeat.data(), static_cast<int>(c.totals.size()));
        ASSERT_EQ(standings.count, static_cast<int>(c.seats.size()));
        for (int i = 0; i < standings.count; ++i) {
            EXPECT_EQ(standings.seat[i], c.seats[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(standings.place[i], c.places[static_cast<std::size_t>(i)]) << i;
            EXPECT_EQ(standings.total[i], bySeat[static_cast<std::size_t>(standings.seat[i])]) << i;
        }
        EXPECT_EQ(standings.leaders, c.leaders);
    }
}

// The split adds up to the total exactly in the table's unit, and as shown in hundredths, whatever
// the total and the points given away; the dice's share shown is within a hundredth of its own.
TEST_F(FinalStandingsTest, TheSplitAddsUpToTheTotal)
{
    const auto table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
    ASSERT_EQ(readAdvisorTable("quindle/advisor.dat", RuleSet::QUINDLE, table.get()), nullptr);
    EXPECT_EQ(splitTotal(table.get(), 0, 0).expected, table[turnStartIndex(TurnStart{0, 0, false})]);
    std::srand(11);
    for (int i = 0; i < 2000; ++i) {
        const std::int64_t total = i < 1000 ? i : std::rand() % 1600;  // a few QUINDLE bonuses reach far
        const std::int64_t givenAway = i % 7 == 0 ? 0 : std::rand() % (400 * TABLE_SCALE);
        const ScoreSplit split = splitTotal(table.get(), total, givenAway);
        ASSERT_EQ(split.expected - split.givenAway + split.dice, total * TABLE_SCALE) << total << " " << givenAway;
        const SplitHundredths shown = splitInHundredths(split, total);
        ASSERT_EQ(shown.expected - shown.givenAway + shown.dice, total * 100) << total << " " << givenAway;
        ASSERT_EQ(shown.expected, 25461);
        ASSERT_LE(std::llabs(shown.dice * TABLE_SCALE - split.dice * 100), TABLE_SCALE) << total << " " << givenAway;
    }
    // A record of any length: sums far past 32 bits still split exactly.
    const std::int64_t huge = std::int64_t{1} << 40;
    const ScoreSplit split = splitTotal(table.get(), huge, huge);
    EXPECT_EQ(split.expected - split.givenAway + split.dice, huge * TABLE_SCALE);
}

TEST_F(FinalStandingsTest, HundredthsAsText)
{
    struct Case {
        std::int64_t hundredths;
        bool plus;
        const char* text;
    };
    const Case cases[] = {
        {25461, false, "254.61"},     {0, false, "0.00"},         {0, true, "+0.00"},
        {706, true, "+7.06"},         {-994, true, "-9.94"},      {-5, false, "-0.05"},
        {-19967, false, "-199.67"},   {std::numeric_limits<std::int64_t>::min(), false, "-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        char text[HUNDREDTHS_TEXT_BYTES];
        EXPECT_STREQ(hundredthsText(c.hundredths, c.plus, text), c.text);
    }
}

// A line's card, and the box its choice records with the bonuses the game would give.
TEST_F(FinalStandingsTest, TheCardALastLineLeaves)
{
    struct Case {
        const char* line;
        std::int64_t total;
        int boxes;
    };
    const Case cases[] = {
        {"1 11123 0 -> box aces", 3, 1},
        {"1 11123 1 -> keep 111", 0, 0},
        {"1 12345 2 chance=20 -> keep -", 20, 1},
        // The upper boxes reach 63 with this one: the bonus.
        {"1 11112 0 twos=6 threes=9 fours=12 fives=15 sixes=18 -> box aces", 6 + 9 + 12 + 15 + 18 + 4 + 35, 6},
        // A further five of a kind: its box, and 100 on QUINDLE.
        {"1 66666 2 quindle=50 -> box sixes", 50 + 30 + 100, 2},
        // The same where SIXES is taken: a joker in FULL HOUSE.
        {"1 66666 2 quindle=50 sixes=30 -> box fullhouse", 50 + 30 + 25 + 100, 3},
        // A box already recorded changes nothing.
        {"1 12345 0 chance=15 -> box chance", 15, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordLine line{};
        char why[REASON_BYTES];
        ASSERT_TRUE(parseRecordLine(c.line, &line, why)) << why;
        const CardAfter after = cardAfter(line, RuleSet::QUINDLE);
        EXPECT_EQ(after.total, c.total);
        EXPECT_EQ(after.boxes, c.boxes);
        EXPECT_FALSE(after.full);
    }
    RecordLine last{};
    char why[REASON_BYTES];
    ASSERT_TRUE(parseRecordLine("1 66666 0 aces=3 twos=6 threes=9 fours=12 fives=15 sixes=18 3kind=20 4kind=0 "
                                "fullhouse=25 smallstraight=30 largestraight=40 chance=22 -> box quindle",
                                &last, why))
        << why;
    const CardAfter full = cardAfter(last, RuleSet::QUINDLE);
    EXPECT_TRUE(full.full);
    EXPECT_EQ(full.boxes, CATEGORY_COUNT);
    EXPECT_EQ(full.total, 63 + 35 + 20 + 25 + 30 + 40 + 22 + 50);
}
