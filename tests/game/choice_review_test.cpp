// The review of a choice and the record's lines: losses against a brute force over a card's last
// turn, the choices no position allows, a seat's totals, and the text the game writes and the tool
// reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/advisor_table.h"
#include "game/engine/choice_review.h"
#include "game/engine/dice_rolls.h"
#include "game/engine/record_text.h"
#include "tests/game/turn_brute_force.h"
#include "tests/harness/harness.h"

namespace {

// Checks the review of a dice choice, the text of its figures and the reading and writing of
// record lines. The fixture loads a fresh expected-score table before each test, so a test body
// can pass `table.get()` on without a check of its own. The small builders turn digit strings and
// box numbers into the places and choices the engine takes, and `reviewed` runs one review that
// must be accepted. The losses go three ways: against a brute force, into a seat's totals, and out
// as text. The last two tests take record lines through parsing, formatting and refusal.
class ChoiceReviewTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        table = std::make_unique<std::uint16_t[]>(TURN_START_COUNT);
        // A fatal failure in `SetUp` keeps the test body from running, so no review works on a
        // table that did not load. The reader returns null on success and a reason otherwise.
        ASSERT_EQ(readAdvisorTable("quindle/advisor.dat", RuleSet::QUINDLE, table.get()), nullptr);
    }

    std::unique_ptr<std::uint16_t[]> table;
};

// `faces` needs at least `DICE_COUNT` digits. They are not checked here, so a test can pass
// "12347" and leave the face of 7 for the review to refuse.
ChoicePlace placeAt(const TurnStart& start, const char* faces, int rollsLeft)
{
    ChoicePlace place{start, {}, static_cast<std::uint8_t>(rollsLeft)};
    for (int i = 0; i < DICE_COUNT; ++i) place.faces[i] = static_cast<std::uint8_t>(faces[i] - '0');
    return place;
}

Choice keepOf(const char* faces)
{
    Choice choice{ChoiceKind::KEEP, {}, 0};
    // Counts by face: index 0 holds the ones and index 5 the sixes, so "666" gives `keep[5]` = 3.
    // The string may hold only 1 to 6, as any other character would index outside the counts.
    for (const char* c = faces; *c != '\0'; ++c) ++choice.keep[*c - '1'];
    return choice;
}

Choice boxOf(int category) { return Choice{ChoiceKind::BOX, {}, static_cast<std::uint8_t>(category)}; }

// Every box but `open` recorded, at this upper sum.
TurnStart lastTurn(int open, int upperSum, bool quindleHolds50)
{
    // The mask is worked out as an int, so the cast is needed: braces do not allow narrowing to 16
    // bits.
    return TurnStart{static_cast<std::uint16_t>(ALL_RECORDED & ~recordedBit(open)), static_cast<std::uint8_t>(upperSum),
                     quindleHolds50};
}

// Uses `EXPECT_EQ` because the fatal assertions cannot stand in a function that returns a value. A
// refusal therefore fails the test but still returns the review. `refusal` is streamed only on
// failure, when it is not null.
ChoiceReview reviewed(const std::uint16_t* table, const ChoicePlace& place, const Choice& choice)
{
    ChoiceReview review{};
    const char* refusal = reviewChoice(table, RuleSet::QUINDLE, place, choice, &review);
    EXPECT_EQ(refusal, nullptr) << refusal;
    return review;
}

}  // namespace

// On a card's last turn every keep (each set of faces the dice allow) and the box itself lose what
// a brute force over that turn says, and the best choice named loses nothing.
TEST_F(ChoiceReviewTest, LastTurnLossesMatchABruteForceOverTheTurn)
{
    struct Case {
        const char* what;
        TurnStart start;
        const char* faces;
        int rollsLeft;
    };
    // The SIXES cases sit around the bonus at 63: from 45 it takes three sixes (45 + 18), from 51
    // only two (51 + 12), which 62236 already shows. The joker case needs the FIVES box recorded
    // and QUINDLE holding 50. The CHANCE case has no roll left, so its only choice is the box.
    const Case cases[] = {
        {"QUINDLE open, three sixes", lastTurn(CATEGORY_QUINDLE, 63, false), "66612", 2},
        {"QUINDLE open, one roll", lastTurn(CATEGORY_QUINDLE, 63, false), "43414", 1},
        {"SIXES open, 18 short of the bonus", lastTurn(CATEGORY_SIXES, 45, false), "66123", 2},
        {"SIXES open, bonus in reach with one roll", lastTurn(CATEGORY_SIXES, 51, true), "62236", 1},
        {"LARGE STRAIGHT open, a joker five of a kind", lastTurn(CATEGORY_LARGE_STRAIGHT, 63, true), "55555", 2},
        {"FULL HOUSE open", lastTurn(CATEGORY_FULL_HOUSE, 20, false), "33351", 2},
        {"CHANCE open, no roll left", lastTurn(CATEGORY_CHANCE, 63, false), "12345", 0},
    };
    const DiceRollTables& rolls = diceRolls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChoicePlace place = placeAt(c.start, c.faces, c.rollsLeft);
        brute::Turn turn(table.get(), c.start);
        // Finds the one open box again from the recorded bits: inverted, the lowest set bit is the
        // open box, since the bits above the thirteen boxes lie higher. With SIXES open that is
        // bit 5, and 5 + 1 = category 6.
        std::vector<Choice> choices{boxOf(__builtin_ctz(~c.start.recorded) + 1)};
        const int roll = rollIndex(place.faces);
        // The keeps a roll allows are one run of `subKeeps`, from its own start to the next roll's
        // start. The test on `rollsLeft` skips them all when no roll is left, as the review
        // refuses a keep there.
        for (int i = rolls.subKeepStart[roll]; c.rollsLeft > 0 && i < rolls.subKeepStart[roll + 1]; ++i) {
            Choice keep{ChoiceKind::KEEP, {}, 0};
            std::memcpy(keep.keep, rolls.counts[rolls.subKeeps[i]], sizeof keep.keep);
            choices.push_back(keep);
        }
        // Guards against a comparison that passes because every loss is zero: with rolls left at
        // least one choice must cost something, and with none left the only choice, the open box,
        // must cost nothing.
        bool someLoss = false;
        for (const Choice& choice : choices) {
            const ChoiceReview review = reviewed(table.get(), place, choice);
            const double exact = turn.loss(place.faces, c.rollsLeft, choice);
            EXPECT_NEAR(review.loss, exact, brute::LOSS_TOLERANCE);
            EXPECT_GE(review.loss, 0);
            // The best choice comes back with every review, whichever choice was asked about, so
            // the brute force judges it each time.
            EXPECT_NEAR(turn.loss(place.faces, c.rollsLeft, review.best), 0, brute::LOSS_TOLERANCE);
            someLoss = someLoss || review.loss > 0;
        }
        EXPECT_EQ(someLoss, c.rollsLeft > 0);
    }
}

// Keeping all five with rolls left is worth the roll itself with a roll fewer: never more than the
// best, and exactly the best when recording now is best.
TEST_F(ChoiceReviewTest, KeepingAllFiveGivesAwayNothingWhenRecordingNowIsBest)
{
    const ChoicePlace fiveFours = placeAt(TurnStart{0, 0, false}, "44444", 2);
    EXPECT_EQ(reviewed(table.get(), fiveFours, keepOf("44444")).loss, 0);
    const ChoiceReview review = reviewed(table.get(), fiveFours, boxOf(CATEGORY_QUINDLE));
    EXPECT_EQ(review.loss, 0);
    EXPECT_EQ(review.best.kind, ChoiceKind::BOX);
    EXPECT_EQ(review.best.category, CATEGORY_QUINDLE);
    // Rolling a 1-2-3-4-6 again as it is, rather than chasing the straight's fifth die.
    const ChoiceReview stuck = reviewed(table.get(), placeAt(TurnStart{0, 0, false}, "12346", 2), keepOf("12346"));
    EXPECT_GT(stuck.loss, 0);
}

// A refused choice gives a reason instead of null, and leaves the caller's review as it was.
TEST_F(ChoiceReviewTest, ChoicesNoPositionAllowsAreRefused)
{
    const TurnStart sixesRecorded{recordedBit(CATEGORY_SIXES), 24, false};
    struct Case {
        const char* what;
        ChoicePlace place;
        Choice choice;
    };
    // Where it takes numbers to see the fault: 66612 holds three sixes, so a keep of four is
    // impossible; the boxes end at 13, so 14 names none; and ACES alone can add at most 5 to the
    // upper sum, not 7.
    const Case cases[] = {
        {"a face of 7", placeAt(TurnStart{0, 0, false}, "12347", 1), boxOf(CATEGORY_CHANCE)},
        {"before the first roll", placeAt(TurnStart{0, 0, false}, "12345", 3), boxOf(CATEGORY_CHANCE)},
        {"a box already recorded", placeAt(sixesRecorded, "66612", 1), boxOf(CATEGORY_SIXES)},
        {"no such box", placeAt(sixesRecorded, "66612", 1), boxOf(14)},
        {"a keep with no roll left", placeAt(sixesRecorded, "66612", 0), keepOf("666")},
        {"a keep the dice do not hold", placeAt(sixesRecorded, "66612", 2), keepOf("6666")},
        {"a full card", placeAt(TurnStart{ALL_RECORDED, 63, false}, "66612", 0), boxOf(CATEGORY_CHANCE)},
        {"an upper sum the boxes cannot hold", placeAt(TurnStart{recordedBit(CATEGORY_ACES), 7, false}, "66612", 1),
         boxOf(CATEGORY_CHANCE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 12345 marks the review, so a loss written before the refusal would show.
        ChoiceReview review{{ChoiceKind::BOX, {}, 0}, 12345};
        EXPECT_NE(reviewChoice(table.get(), RuleSet::QUINDLE, c.place, c.choice, &review), nullptr);
        EXPECT_EQ(review.loss, 12345);
    }
}

// The totals: choices that lose nothing count as the best; the three dearest are kept in order, the
// earlier first among equals; the figures are rounded to the nearest.
TEST_F(ChoiceReviewTest, ASeatsTotalsKeepItsThreeCostliestChoices)
{
    SeatReview seat{};
    // By index, the 300s are choices 2 and 6 and the 64s are 1 and 4. After choice 4 the list is
    // 2, 1, 4; choice 6 then goes in behind its equal 2 and pushes out 4, which leaves 2, 6, 1.
    const std::int32_t losses[] = {0, 64, 300, 0, 64, 1, 300, 2};
    for (int i = 0; i < 8; ++i) {
        ReviewedChoice choice{};
        choice.place.rollsLeft = static_cast<std::uint8_t>(i);  // marks which choice it was
        choice.review.loss = losses[i];
        addToSeatReview(seat, choice);
    }
    EXPECT_EQ(seat.choices, 8);
    EXPECT_EQ(seat.matched, 2);
    EXPECT_EQ(seat.lossTotal, 731);
    ASSERT_EQ(seat.costlyCount, 3);
    EXPECT_EQ(seat.costliest[0].place.rollsLeft, 2);
    EXPECT_EQ(seat.costliest[1].place.rollsLeft, 6);
    EXPECT_EQ(seat.costliest[2].place.rollsLeft, 1);
    char text[POINTS_TEXT_BYTES];
    EXPECT_STREQ(pointsText(seat.lossTotal, text), "5.71");  // 731/128 = 5.7109
    EXPECT_STREQ(meanLossText(seat, text), "0.714");         // 5.7109/8 = 0.71387
    EXPECT_STREQ(pointsText(1, text), "0.01");                // 0.0078
    EXPECT_STREQ(pointsText(0, text), "0.00");
    // With no choices there is nothing to divide by, and the mean must still come out as zero.
    SeatReview none{};
    EXPECT_STREQ(meanLossText(none, text), "0.000");
}

// Any 64-bit figure is written whole, rounded to the nearest (halves away from zero), the sign
// before the whole part and never on a zero.
TEST_F(ChoiceReviewTest, FiguresKeepTheirSignAndEveryDigit)
{
    struct Case {
        std::int64_t points;  // in 1/128 of a point
        const char* text;
    };
    // `INT64_MIN` is the hard case: its magnitude, 2^63, does not fit in an `int64_t`, so it
    // cannot simply be negated. Divided by 128 it is exactly 2^56, the whole part expected here.
    // The largest fraction, 127/128, rounds to 99 hundredths, so two decimals never carry into the
    // whole part.
    const Case cases[] = {
        {0, "0.00"},
        {1, "0.01"},        // 0.0078
        {-1, "-0.01"},
        {64, "0.50"},
        {-64, "-0.50"},
        {127, "0.99"},      // 0.9922
        {-1605467391, "-12542713.99"},
        {-1605467295, "-12542713.24"},  // 12542713.2422
        {1275, "9.96"},     // 9.9609
        {1279, "9.99"},     // 9.9922, not 9.100
        {INT64_MAX, "72057594037927935.99"},
        {INT64_MIN, "-72057594037927936.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        char text[POINTS_TEXT_BYTES];
        EXPECT_STREQ(pointsText(c.points, text), c.text);
    }
    // The mean of a total too large for any 32-bit sum, and of a loss per choice that rounds up to
    // the next whole point.
    SeatReview seat{};
    seat.choices = 250000;
    // The product is 2,689,500,000, past the largest signed 32-bit number, so the first operand
    // must be 64 bits wide before the multiplication.
    seat.lossTotal = std::int64_t{10758} * 250000;
    char text[POINTS_TEXT_BYTES];
    EXPECT_STREQ(meanLossText(seat, text), "84.047");  // 10758/128 = 84.0469
    EXPECT_STREQ(pointsText(seat.lossTotal, text), "21011718.75");
    seat.choices = 1;
    seat.lossTotal = 12799;  // 99.9922
    EXPECT_STREQ(meanLossText(seat, text), "99.992");
    seat.lossTotal = 12800 * 3 - 1;
    seat.choices = 3;  // 99.9974
    EXPECT_STREQ(meanLossText(seat, text), "99.997");
    // 1279999 / 100 / 128 rounds up to 1000 thousandths, which must carry into the whole part and
    // not print as 99.1000.
    seat.lossTotal = 1279999;
    seat.choices = 100;  // 99.99992
    EXPECT_STREQ(meanLossText(seat, text), "100.000");
    seat.lossTotal = -1;
    seat.choices = 1000;  // -0.0000078: no sign on a zero
    EXPECT_STREQ(meanLossText(seat, text), "0.000");
}

// These lines are in the form the writer gives, with single spaces and the boxes in card order, so
// the text must come back byte for byte.
TEST_F(ChoiceReviewTest, RecordLinesReadBackAsWritten)
{
    const char* const lines[] = {
        "2 66612 2 sixes=24 quindle=50 -> keep 666",
        "1 12345 0 -> box largestraight",
        "8 31313 1 aces=3 twos=6 threes=9 fours=12 fives=15 3kind=20 4kind=0 fullhouse=25 smallstraight=30 "
        "largestraight=40 chance=23 -> keep -",
        "3 44444 2 fours=20 sixes=30 quindle=250 -> keep 44444",
    };
    for (const char* text : lines) {
        SCOPED_TRACE(text);
        RecordLine line{};
        char why[REASON_BYTES] = "";
        ASSERT_TRUE(parseRecordLine(text, &line, why)) << why;
        char written[RECORD_LINE_BYTES];
        // The length returned leaves out the terminating zero.
        EXPECT_EQ(formatRecordLine(line, written), static_cast<int>(std::strlen(text)));
        EXPECT_STREQ(written, text);
    }
    RecordLine line{};
    char why[REASON_BYTES] = "";
    // The reader takes more than the writer produces: tabs, repeated spaces, boxes in any order
    // and a carriage return at the end.
    ASSERT_TRUE(parseRecordLine("2\t66612  2 quindle=50   sixes=24 -> keep 666\r", &line, why)) << why;
    EXPECT_EQ(line.seat, 2);
    EXPECT_EQ(line.rollsLeft, 2);
    EXPECT_EQ(line.choice.kind, ChoiceKind::KEEP);
    EXPECT_EQ(line.choice.keep[5], 3);
    const ChoicePlace place = placeOf(line);
    // The place is derived from the card: its recorded bits, the 24 from SIXES as the upper sum,
    // and QUINDLE's 50 as the flag. The card's points are 24 + 50 = 74.
    EXPECT_EQ(place.start.recorded, recordedBit(CATEGORY_SIXES) | recordedBit(CATEGORY_QUINDLE));
    EXPECT_EQ(place.start.upperSum, 24);
    EXPECT_TRUE(place.start.quindleHolds50);
    EXPECT_EQ(pointsOnCard(line.card), 74);
}

TEST_F(ChoiceReviewTest, DamagedRecordLinesAreRefusedWithTheReason)
{
    struct Case {
        const char* text;
        const char* why;
    };
    // The scores are checked against what five dice can give: 25 is no multiple of six, CHANCE is
    // at least 5, and QUINDLE goes from 50 to 150, so 100 is refused. 250 needs two other boxes
    // for its two bonuses, and fours=20 is only one.
    const Case cases[] = {
        {"", "the seat is a number 1 to 8"},
        {"9 66612 2 -> keep 666", "the seat is a number 1 to 8"},
        {"0 66612 2 -> keep 666", "the seat is a number 1 to 8"},
        {"x 66612 2 -> keep 666", "the seat is a number 1 to 8"},
        {"1 6661 2 -> keep 666", "the dice are five faces 1 to 6, as 66512"},
        {"1 66617 2 -> keep 666", "the dice are five faces 1 to 6, as 66512"},
        {"1 66612 4 -> keep 666", "the rolls left are 0 to 3"},
        {"1 66612 22 -> keep 666", "the rolls left are 0 to 3"},
        {"1 66612 2 sixes=25 -> keep 666", "sixes=25 is not a box with a score it can hold"},
        {"1 66612 2 sixes=-6 -> keep 666", "sixes=-6 is not a box with a score it can hold"},
        {"1 66612 2 jackpot=50 -> keep 666", "jackpot=50 is not a box with a score it can hold"},
        {"1 66612 2 sixes=6 sixes=12 -> keep 666", "sixes is recorded twice"},
        {"1 66612 2 quindle=100 -> keep 666", "quindle=100 is not a box with a score it can hold"},
        {"1 66612 2 chance=0 -> keep 666", "chance=0 is not a box with a score it can hold"},
        {"1 66612 2 fours=20 quindle=250 -> keep 666",
         "quindle=250 holds 2 bonuses, but only 1 other recorded box could hold a five of a kind"},
        {"1 66612 2 sixes=24", "no choice: the position ends with -> and the choice"},
        {"1 66612 2 ->", "the choice is keep FACES, keep - or box NAME"},
        {"1 66612 2 -> keep 667", "the choice is keep FACES, keep - or box NAME"},
        {"1 66612 2 -> keep 666666", "the choice is keep FACES, keep - or box NAME"},
        {"1 66612 2 -> box sixs", "the choice is keep FACES, keep - or box NAME"},
        {"1 66612 2 -> hold 666", "the choice is keep FACES, keep - or box NAME"},
        {"1 66612 2 -> box sixes now", "more words after the choice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordLine line{};
        // No line can give seat 77, as seats end at 8. The last case fails only on the word after
        // a complete choice, and even then its seat 1 must not have been stored.
        line.seat = 77;
        char why[REASON_BYTES] = "";
        EXPECT_FALSE(parseRecordLine(c.text, &line, why));
        EXPECT_STREQ(why, c.why);
        EXPECT_EQ(line.seat, 77);  // nothing half read
    }
}
