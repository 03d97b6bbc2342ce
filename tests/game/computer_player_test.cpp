// The computer's choices in the engine: BEST's are the advice's, the lower levels err without absurd
// moves, and every level plays the same games for the same random numbers on every machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "game/advisor_cache.h"
#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/engine/computer_player.h"
#include "game/engine/solitaire_game.h"
#include "tests/game/computer_player_support.h"
#include "tests/harness/harness.h"

using namespace computerplayer;

namespace {

class ComputerPlayerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable), nullptr);
    }
};

std::int32_t seededRandom(std::int32_t n) { return std::rand() % n; }

// A reachable turn start drawn at random: some boxes recorded, an upper sum they can hold.
TurnStart randomTurnStart()
{
    for (;;) {
        TurnStart start{static_cast<std::uint16_t>(std::rand() & ALL_RECORDED), 0, false};
        start.upperSum = static_cast<std::uint8_t>(std::rand() % UPPER_SUMS);
        start.quindleHolds50 = (start.recorded & recordedBit(CATEGORY_QUINDLE)) != 0 && std::rand() % 2 == 0;
        if (start.recorded != ALL_RECORDED && upperSumReachable(start)) {
            return start;
        }
    }
}

std::array<std::uint8_t, DICE_COUNT> randomFaces()
{
    std::array<std::uint8_t, DICE_COUNT> faces{};
    for (std::uint8_t& face : faces) face = static_cast<std::uint8_t>(1 + std::rand() % FACE_COUNT);
    return faces;
}

}  // namespace

// Random cards, dice and rolls left: BEST's move is the advice's, and it draws no random number.
TEST_F(ComputerPlayerTest, BestMakesTheMovesTheAdviceShowsAndDrawsNoRandomNumber)
{
    std::srand(2212);
    drawsTaken = 0;
    for (int i = 0; i < 300; ++i) {
        const TurnStart start = randomTurnStart();
        const auto faces = randomFaces();
        const int rollsRemaining = i % 3;
        const Advice advice = adviseTurn(advisorTable, RuleSet::QUINDLE, start, asFaces(faces), rollsRemaining);
        const ComputerMove move = computerMove(advisorTable, RuleSet::QUINDLE, start, asFaces(faces), rollsRemaining,
                                               ComputerLevel::BEST, steeredRandom);
        ASSERT_TRUE(sameMove(move, advice.kind, advice.category, advice.keep)) << "case " << i;
        EXPECT_EQ(move.cost, 0);
    }
    EXPECT_EQ(drawsTaken, 0);
    // Before the first roll there is nothing to choose: every level rolls.
    const auto faces = randomFaces();
    for (ComputerLevel level : {ComputerLevel::EASY, ComputerLevel::GOOD, ComputerLevel::BEST}) {
        EXPECT_EQ(computerMove(advisorTable, RuleSet::QUINDLE, TurnStart{0, 0, false}, asFaces(faces), 3, level,
                               steeredRandom).kind,
                  AdviceKind::ROLL);
    }
    EXPECT_EQ(drawsTaken, 0);
}

// The lower levels over random situations and every part of their draw's range: they never record
// a zero while another open box would score, never roll again from a five of a kind, draw one
// random number for each choice, and do slip.
TEST_F(ComputerPlayerTest, TheLowerLevelsErrLikeAPersonButNeverAbsurdly)
{
    std::srand(2213);
    constexpr int SITUATIONS = 150;
    constexpr int DRAWS = 12;
    for (ComputerLevel level : {ComputerLevel::GOOD, ComputerLevel::EASY}) {
        SCOPED_TRACE(static_cast<int>(level));
        int slips = 0;
        for (int i = 0; i < SITUATIONS; ++i) {
            const TurnStart start = randomTurnStart();
            auto faces = randomFaces();
            if (i % 10 == 0) faces.fill(faces[0]);
            const int rollsRemaining = i % 3;
            const int roll = rollIndex(asFaces(faces));
            bool someBoxScores = false;
            for (int category = 1; category <= CATEGORY_COUNT; ++category) {
                someBoxScores = someBoxScores || ((start.recorded & recordedBit(category)) == 0 &&
                                                  recordRoll(start, roll, category, RuleSet::QUINDLE).points > 0);
            }
            nextDraw = 0;
            drawsTaken = 0;
            computerMove(advisorTable, RuleSet::QUINDLE, start, asFaces(faces), rollsRemaining, level, steeredRandom);
            ASSERT_EQ(drawsTaken, 1);
            const std::int32_t range = lastRange;
            for (int d = 0; d <= DRAWS; ++d) {
                nextDraw = static_cast<std::int32_t>(static_cast<std::int64_t>(range - 1) * d / DRAWS);
                const ComputerMove move = computerMove(advisorTable, RuleSet::QUINDLE, start, asFaces(faces),
                                                       rollsRemaining, level, steeredRandom);
                if (move.kind == AdviceKind::RECORD) {
                    ASSERT_FALSE(someBoxScores && recordRoll(start, roll, move.category, RuleSet::QUINDLE).points == 0)
                        << "case " << i << ": a zero in box " << move.category;
                } else {
                    ASSERT_EQ(move.kind, AdviceKind::KEEP);
                    ASSERT_EQ(rollScores().fiveOfAKindFace[roll], 0) << "case " << i << ": a five of a kind rolled again";
                }
                slips += move.cost > 0 ? 1 : 0;
            }
        }
        EXPECT_GT(slips, SITUATIONS);
    }
}

// The same seed plays the same games on every build (whole numbers only, one random stream): these
// totals were played on x86-64 and are checked on the ARM builds too.
TEST_F(ComputerPlayerTest, TheSameRandomNumbersPlayTheSameGamesOnEveryMachine)
{
    struct Level {
        ComputerLevel level;
        int totals;
    };
    const Level levels[] = {{ComputerLevel::EASY, 1911}, {ComputerLevel::GOOD, 2299}, {ComputerLevel::BEST, 2617}};
    for (const Level& level : levels) {
        std::srand(22);
        int totals = 0;
        for (int game = 0; game < 10; ++game) {
            totals += playSolitaireGame(advisorTable, level.level, seededRandom).total;
        }
        EXPECT_EQ(totals, level.totals) << static_cast<int>(level.level);
    }
    // BEST's last turn, to the last unit: 3 OF A KIND open, 2-2-2-1-1, two rolls left, 16 needed.
    const std::uint8_t faces[DICE_COUNT] = {2, 2, 2, 1, 1};
    const BestMove<LastTurnValues> toWin = bestLastTurnMove(
        RuleSet::QUINDLE, TurnStart{allBut({CATEGORY_THREE_OF_A_KIND}), 63, false}, faces, 2, 16);
    EXPECT_EQ(toWin.value.win, 25347993);  // of 6^10: 41.9 %
    EXPECT_EQ(toWin.value.points, 319168);  // 9.74 points in MOVE_POINT
}
