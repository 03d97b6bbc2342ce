// The advisor's engine: its scores against what the game records, exact values of turns that can be
// checked by hand, its whole-number advice against the exact solution, and the table file's checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/advisor_cache.h"
#include "game/engine/dice_rolls.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/engine/turn_solver.h"
#include "tests/harness/harness.h"

namespace {

class AdvisorEngineTest : public GameTest {};

std::vector<double> solvedFrom(RuleSet rules, const TurnStart& from)
{
    std::vector<double> values(TURN_START_COUNT);
    solveTurnStarts(rules, values.data(), from);
    return values;
}

double solvedValue(RuleSet rules, const TurnStart& from) { return solvedFrom(rules, from)[turnStartIndex(from)]; }

// Every box recorded but these.
std::uint16_t allBut(std::initializer_list<int> open)
{
    std::uint16_t recorded = ALL_RECORDED;
    for (int category : open) recorded = static_cast<std::uint16_t>(recorded & ~recordedBit(category));
    return recorded;
}

double binomial(int n, int k, double p)
{
    double ways = 1;
    for (int i = 1; i <= k; ++i) ways = ways * (n - k + i) / i;
    return ways * std::pow(p, k) * std::pow(1 - p, n - k);
}

}  // namespace

// For every roll in every box, with "QUINDLE" open, at 0 and at 50 and the roll's upper box open or
// recorded: the points the engine counts and the turn start it moves to are what the game records.
TEST_F(AdvisorEngineTest, TheEngineScoresEveryRollAsTheGameRecordsIt)
{
    constexpr int PLAYER = 3;
    constexpr Sint32 OPEN = -1;
    int fiveOfAKindBonuses = 0;
    int ways = 0;
    for (int roll = 0; roll < ROLL_COUNT; ++roll) ways += diceRolls().rollWays[roll];
    EXPECT_EQ(ways, ROLL_OUTCOMES);
    EXPECT_EQ(diceRolls().subKeepStart[ROLL_COUNT], 4368);
    for (int roll = 0; roll < ROLL_COUNT; ++roll) {
        std::uint8_t faces[DICE_COUNT];
        int die = 0;
        for (int face = 1; face <= FACE_COUNT; ++face) {
            for (int n = 0; n < diceRolls().counts[FIRST_ROLL_KEEP + roll][face - 1]; ++n) faces[die++] = static_cast<std::uint8_t>(face);
        }
        ASSERT_EQ(rollIndex(faces), roll);
        for (Sint32 quindle : {OPEN, Sint32{0}, Sint32{50}}) {
            for (bool faceBoxRecorded : {false, true}) {
                for (int category = 1; category <= CATEGORY_COUNT; ++category) {
                    std::memset(scoreCards, 0, sizeof scoreCards);
                    currentPlayer = PLAYER;
                    ScoreCard& card = scoreCards[PLAYER];
                    card.upperScores[5] = 24;  // four sixes already on the card: the bonus is in reach
                    markCategoryRecorded(card, CATEGORY_SIXES);
                    if (quindle != OPEN) {
                        card.quindleScore = quindle;
                        markCategoryRecorded(card, CATEGORY_QUINDLE);
                    }
                    if (faceBoxRecorded) markCategoryRecorded(card, faces[0]);
                    if (categoryRecorded(card, category)) continue;
                    for (int i = 0; i < DICE_COUNT; ++i) dice[i] = Die{faces[i], 0};
                    updateTotals();
                    const TurnStart start = turnStartOf(card);
                    const Sint32 totalBefore = card.grandTotal;

                    cursorRow = category;
                    rollsLeft = 0;
                    scoreCategory();
                    updateTotals();
                    SCOPED_TRACE(testing::Message() << "roll " << int(faces[0]) << int(faces[1]) << int(faces[2])
                                                    << int(faces[3]) << int(faces[4]) << ", category " << category
                                                    << ", quindle " << quindle << (faceBoxRecorded ? ", face box" : ""));
                    const Recording recording = recordRoll(start, roll, category, RuleSet::QUINDLE);
                    ASSERT_EQ(recording.points, card.grandTotal - totalBefore);
                    ASSERT_EQ(recording.next, turnStartIndex(turnStartOf(card)));
                    if (card.quindleScore > quindle && quindle == 50) ++fiveOfAKindBonuses;
                }
            }
        }
    }
    // Each five of a kind in each box left open (SIXES and QUINDLE are recorded, and its own box with
    // faceBoxRecorded): 5 faces x (11 + 10) + sixes x (11 + 11).
    EXPECT_EQ(fiveOfAKindBonuses, 127);
}

// The common rules differ only there: a five of a kind is a full house only as a joker.
TEST_F(AdvisorEngineTest, UnderTheCommonRulesAFiveOfAKindIsAFullHouseOnlyAsAJoker)
{
    const std::uint8_t fours[DICE_COUNT] = {4, 4, 4, 4, 4};
    const std::uint8_t fullHouse[DICE_COUNT] = {2, 2, 5, 5, 5};
    const TurnStart fresh{0, 0, false};
    const TurnStart joker{static_cast<std::uint16_t>(recordedBit(CATEGORY_QUINDLE) | recordedBit(CATEGORY_FOURS)), 20,
                          true};
    EXPECT_EQ(recordRoll(fresh, rollIndex(fours), CATEGORY_FULL_HOUSE, RuleSet::QUINDLE).points, 25);
    EXPECT_EQ(recordRoll(fresh, rollIndex(fours), CATEGORY_FULL_HOUSE, RuleSet::STANDARD).points, 0);
    EXPECT_EQ(recordRoll(joker, rollIndex(fours), CATEGORY_FULL_HOUSE, RuleSet::STANDARD).points, 125);
    EXPECT_EQ(recordRoll(joker, rollIndex(fours), CATEGORY_LARGE_STRAIGHT, RuleSet::STANDARD).points, 140);
    EXPECT_EQ(recordRoll(fresh, rollIndex(fullHouse), CATEGORY_FULL_HOUSE, RuleSet::STANDARD).points, 25);
}

// The last turns, worked out by hand: each die kept for a box ends on its face with probability
// 1 - (5/6)^3 = 91/216.
TEST_F(AdvisorEngineTest, LastTurnsMatchTheirValuesWorkedOutByHand)
{
    const double p = 91.0 / 216.0;
    // CHANCE alone: keep 4s, 5s and 6s; each die is worth 14/3 (a 4.25 re-roll after 3.5).
    EXPECT_NEAR(solvedValue(RuleSet::QUINDLE, {allBut({CATEGORY_CHANCE}), 0, false}), 70.0 / 3, 1e-9);
    EXPECT_NEAR(solvedValue(RuleSet::QUINDLE, {allBut({CATEGORY_ACES}), 0, false}), 5 * p, 1e-9);
    // SIXES alone at an upper sum of 45: three sixes or more bring the 35 as well.
    double sixes = 5 * p * 6;
    for (int k = 3; k <= 5; ++k) sixes += 35 * binomial(5, k, p);
    const TurnStart lastSixes{allBut({CATEGORY_SIXES}), 45, false};
    EXPECT_NEAR(solvedValue(RuleSet::QUINDLE, lastSixes), sixes, 1e-9);
    EXPECT_NEAR(solvedValue(RuleSet::STANDARD, lastSixes), sixes, 1e-9);

    // QUINDLE alone: keep the largest group. The chance of five of a kind, by a walk over the
    // size of that group from the first roll (the group of one die for no die kept).
    double group[DICE_COUNT + 1] = {};
    group[0] = 1;  // before the first roll, as if no die were kept
    for (int rollNumber = 0; rollNumber < 3; ++rollNumber) {
        double next[DICE_COUNT + 1] = {};
        for (int kept = 0; kept <= DICE_COUNT; ++kept) {
            if (group[kept] == 0) continue;
            // Roll the other dice, all 6^n ways, and keep the largest group (the kept face's or a new one).
            const int rolled = DICE_COUNT - kept;
            int outcomes = 1;
            for (int i = 0; i < rolled; ++i) outcomes *= 6;
            for (int outcome = 0; outcome < outcomes; ++outcome) {
                int counts[FACE_COUNT] = {};
                counts[0] = kept;
                for (int i = 0, rest = outcome; i < rolled; ++i, rest /= 6) ++counts[rest % 6];
                int largest = 0;
                for (int count : counts) largest = count > largest ? count : largest;
                if (kept == 0) largest = largest > 0 ? largest : 0;
                next[largest] += group[kept] / outcomes;
            }
        }
        std::copy(next, next + DICE_COUNT + 1, group);
    }
    const double quindleAlone = solvedValue(RuleSet::QUINDLE, {allBut({CATEGORY_QUINDLE}), 0, false});
    EXPECT_NEAR(quindleAlone, 50 * group[DICE_COUNT], 1e-9);
    EXPECT_NEAR(quindleAlone / 50, 0.046029, 1e-6);
}

// The game's whole-number advice from its table picks the exact solution's move, or one worth the
// same to within the table's rounding, for every roll of the last three turns of a card.
TEST_F(AdvisorEngineTest, TheWholeNumberAdviceFollowsTheExactSolution)
{
    const TurnStart start{allBut({CATEGORY_FULL_HOUSE, CATEGORY_SMALL_STRAIGHT, CATEGORY_FOURS}), 51, true};
    const std::vector<double> exact = solvedFrom(RuleSet::QUINDLE, start);
    std::vector<std::uint16_t> table(TURN_START_COUNT);
    ASSERT_TRUE(tableFromValues(exact.data(), table.data()));
    int keeps = 0;
    for (int rollsLeft = 0; rollsLeft <= 2; ++rollsLeft) {
        for (int roll = 0; roll < ROLL_COUNT; ++roll) {
            std::uint8_t faces[DICE_COUNT];
            for (int face = 1, die = 0; face <= FACE_COUNT; ++face) {
                for (int n = 0; n < diceRolls().counts[FIRST_ROLL_KEEP + roll][face - 1]; ++n) faces[die++] = static_cast<std::uint8_t>(face);
            }
            const Advice advice = adviseTurn(table.data(), RuleSet::QUINDLE, start, faces, rollsLeft);
            const BestMove<ExactValues> best = bestMove(ExactValues{exact.data()}, RuleSet::QUINDLE, start, faces, rollsLeft);
            SCOPED_TRACE(testing::Message() << "roll " << roll << ", rolls left " << rollsLeft);
            EXPECT_NEAR(advice.expected / double(TABLE_SCALE), best.value, 0.02);
            if (advice.kind != best.kind || advice.category != best.category ||
                std::memcmp(advice.keep, best.keep, sizeof advice.keep) != 0) {
                // A different move is only allowed where the exact values all but tie.
                double adviceValue = 0;
                if (advice.kind == AdviceKind::RECORD) {
                    const Recording recording = recordRoll(start, roll, advice.category, RuleSet::QUINDLE);
                    adviceValue = recording.points + exact[recording.next];
                    EXPECT_NEAR(adviceValue, best.value, 0.02);
                }
            }
            keeps += advice.kind == AdviceKind::KEEP ? 1 : 0;
        }
    }
    EXPECT_GT(keeps, 100);  // the advice does keep dice, not only record
}

// The committed table against this build's own solver, on the last seven turns of a card (every
// turn start from there on, an upper bonus, "QUINDLE", jokers and straights still to play for): the
// whole solve takes minutes where the floating point is emulated, this part a sixty-fourth of it,
// and it goes through every step of the whole.
TEST_F(AdvisorEngineTest, TheCommittedTableHoldsWhatThisSolverMakesForTheLastSevenTurns)
{
    const TurnStart start{allBut({CATEGORY_FIVES, CATEGORY_SIXES, CATEGORY_THREE_OF_A_KIND, CATEGORY_FULL_HOUSE,
                                  CATEGORY_LARGE_STRAIGHT, CATEGORY_CHANCE, CATEGORY_QUINDLE}),
                          30, false};
    std::vector<std::uint16_t> committed(TURN_START_COUNT);
    ASSERT_EQ(readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, committed.data()), nullptr);
    std::vector<std::uint16_t> solved(TURN_START_COUNT);
    ASSERT_TRUE(tableFromValues(solvedFrom(RuleSet::QUINDLE, start).data(), solved.data()));
    int compared = 0;
    int differing = 0;
    int firstDiffering = -1;
    for (int index = 0; index < TURN_START_COUNT; ++index) {
        const int boxes = index / UPPER_SUMS;
        const int quindle = boxes >> 12;
        const unsigned recorded = (boxes & 0xFFF) | (quindle != 0 ? recordedBit(CATEGORY_QUINDLE) : 0u);
        if ((recorded & start.recorded) != start.recorded) continue;
        ++compared;
        if (solved[index] != committed[index]) {
            firstDiffering = differing++ == 0 ? index : firstDiffering;
        }
    }
    EXPECT_EQ(differing, 0) << "the first at turn start " << firstDiffering;
    EXPECT_EQ(compared, (1 << 6) * 3 * UPPER_SUMS);
    EXPECT_EQ(solved[turnStartIndex(start)], committed[turnStartIndex(start)]);
    EXPECT_GT(solved[turnStartIndex(start)], 0);
}

TEST_F(AdvisorEngineTest, TheTableFileIsReadBackAsWrittenAndRefusedWhenDamaged)
{
    std::vector<std::uint16_t> table(TURN_START_COUNT);
    for (int i = 0; i < TURN_START_COUNT; ++i) table[i] = static_cast<std::uint16_t>(i * 7919u);
    ASSERT_TRUE(writeAdvisorTable("table.dat", RuleSet::QUINDLE, table.data()));
    const std::vector<unsigned char> good = harness::readFile("table.dat");
    ASSERT_EQ(good.size(), std::size_t{ADVISOR_TABLE_HEADER_SIZE} + 2 * TURN_START_COUNT);
    EXPECT_EQ(std::memcmp(good.data(), "QADV\x01\x00\x01\x07", 8), 0);
    EXPECT_EQ(good[ADVISOR_TABLE_HEADER_SIZE + 2], 7919 & 0xFF);  // entry 1, little-endian
    EXPECT_EQ(good[ADVISOR_TABLE_HEADER_SIZE + 3], 7919 >> 8);

    std::vector<std::uint16_t> read(TURN_START_COUNT);
    EXPECT_EQ(readAdvisorTable("table.dat", RuleSet::QUINDLE, read.data()), nullptr);
    EXPECT_EQ(read, table);
    EXPECT_STREQ(readAdvisorTable("table.dat", RuleSet::STANDARD, read.data()), "was made for other rules");
    EXPECT_STREQ(readAdvisorTable("missing.dat", RuleSet::QUINDLE, read.data()), "cannot be opened");

    struct Damage {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* refusal;
    };
    std::vector<Damage> damages;
    damages.push_back({"empty", {}, "is too short"});
    damages.push_back({"header only", {good.begin(), good.begin() + ADVISOR_TABLE_HEADER_SIZE}, "is too short"});
    damages.push_back({"one byte short", {good.begin(), good.end() - 1}, "is too short"});
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    damages.push_back({"one byte more", longer, "is longer than a table"});
    std::vector<unsigned char> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    damages.push_back({"an entry changed", flipped, "is damaged (its checksum does not match)"});
    std::vector<unsigned char> magic = good;
    magic[0] = 'X';
    damages.push_back({"another magic", magic, "is not an advisor table"});
    std::vector<unsigned char> version = good;
    version[4] = 2;
    damages.push_back({"another version", version, "was written by another version"});
    for (const Damage& damage : damages) {
        harness::writeFile("damaged.dat", damage.bytes);
        const char* refusal = readAdvisorTable("damaged.dat", RuleSet::QUINDLE, read.data());
        EXPECT_STREQ(refusal, damage.refusal) << damage.what;
    }
}
