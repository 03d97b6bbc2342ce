// BEST's last turn in the engine, against a brute force over that turn that plays out every fall of
// the dice. Desktop and sanitizer builds: under an ARM build's emulation the brute force takes
// minutes, and the engine's exact chances are checked there against figures worked out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/advisor_cache.h"
#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/engine/computer_player.h"
#include "tests/game/computer_player_support.h"
#include "tests/harness/harness.h"

using namespace computerplayer;

namespace {

class LastTurnTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        ASSERT_EQ(readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable), nullptr);
    }
};

// ---- The brute force over a last turn ----------------------------------------------------------
// Every way to play the rest of the turn, die by die: record now, or reroll any of the five dice
// (each of the 6^k falls of the k rerolled dice counted one by one), the best chance with one roll
// left remembered for each roll. Chances are whole numbers of 1/6^10, which every average here
// divides exactly.

struct LastTurn {
    TurnStart start;
    int pointsNeeded;
    std::array<std::int64_t, ROLL_COUNT> oneRollLeft;  // by rollIndex; -1 until worked out
    std::array<std::int64_t, ROLL_COUNT> recorded;     // the same, recording now
};

std::int64_t winsNow(LastTurn& turn, const std::array<std::uint8_t, DICE_COUNT>& faces)
{
    const int roll = rollIndex(asFaces(faces));
    std::int64_t& known = turn.recorded[static_cast<std::size_t>(roll)];
    if (known < 0) {
        int open = 1;
        while ((turn.start.recorded & recordedBit(open)) != 0) ++open;
        known = recordRoll(turn.start, roll, open, RuleSet::QUINDLE).points >= turn.pointsNeeded ? WIN_CERTAIN : 0;
    }
    return known;
}

std::int64_t bestChance(LastTurn& turn, const std::array<std::uint8_t, DICE_COUNT>& faces, int rollsLeft);

// The chance of rerolling the dice not in `keptMask` and playing on at best.
std::int64_t chanceOfReroll(LastTurn& turn, const std::array<std::uint8_t, DICE_COUNT>& faces, int keptMask,
                            int rollsLeft)
{
    int falls = 1;
    for (int die = 0; die < DICE_COUNT; ++die) falls *= (keptMask >> die & 1) == 0 ? FACE_COUNT : 1;
    std::int64_t sum = 0;
    for (int fall = 0; fall < falls; ++fall) {
        std::array<std::uint8_t, DICE_COUNT> next = faces;
        int rest = fall;
        for (int die = 0; die < DICE_COUNT; ++die) {
            if ((keptMask >> die & 1) == 0) {
                next[static_cast<std::size_t>(die)] = static_cast<std::uint8_t>(1 + rest % FACE_COUNT);
                rest /= FACE_COUNT;
            }
        }
        sum += bestChance(turn, next, rollsLeft - 1);
    }
    return sum / falls;
}

std::int64_t bestChance(LastTurn& turn, const std::array<std::uint8_t, DICE_COUNT>& faces, int rollsLeft)
{
    std::int64_t& known = turn.oneRollLeft[static_cast<std::size_t>(rollIndex(asFaces(faces)))];
    if (rollsLeft == 1 && known >= 0) {
        return known;
    }
    std::int64_t best = winsNow(turn, faces);
    for (int mask = 0; rollsLeft > 0 && mask < (1 << DICE_COUNT); ++mask) {
        best = std::max(best, chanceOfReroll(turn, faces, mask, rollsLeft));
    }
    if (rollsLeft == 1) known = best;
    return best;
}

// The brute force's chance of the engine's move: record now, or keep its dice and reroll the rest.
std::int64_t chanceOfMove(LastTurn& turn, const std::array<std::uint8_t, DICE_COUNT>& faces, int rollsLeft,
                          AdviceKind kind, const std::uint8_t (&keep)[FACE_COUNT])
{
    if (kind == AdviceKind::RECORD) {
        return winsNow(turn, faces);
    }
    int keptMask = 0;
    std::uint8_t wanted[FACE_COUNT];
    std::copy(keep, keep + FACE_COUNT, wanted);
    for (int die = 0; die < DICE_COUNT; ++die) {
        std::uint8_t& left = wanted[faces[static_cast<std::size_t>(die)] - 1];
        if (left > 0) {
            --left;
            keptMask |= 1 << die;
        }
    }
    return chanceOfReroll(turn, faces, keptMask, rollsLeft);
}

}  // namespace

// The last box open: a move's chance of a win as the brute force counts it, for every case below;
// BEST's move has the highest chance there is, and its value says that chance.
TEST_F(LastTurnTest, OnItsLastTurnBestTakesTheHighestChanceOfAWinThatABruteForceFinds)
{
    struct Case {
        const char* what;
        int open;
        std::array<std::uint8_t, DICE_COUNT> faces;
        int rollsLeft;
        int pointsNeeded;
        bool playsAsForPoints;  // the points' move (the advice's) is the winning one too
    };
    const Case cases[] = {
        // Three twos make a sure 3 OF A KIND but at most 18, seldom 16: all five go again.
        {"16 in 3 OF A KIND from 2-2-2-1-1", CATEGORY_THREE_OF_A_KIND, {2, 2, 2, 1, 1}, 2, 16, false},
        {"17 in 3 OF A KIND, one roll left", CATEGORY_THREE_OF_A_KIND, {2, 2, 2, 1, 1}, 1, 17, false},
        // The points' play rolls the 4 and the 1 again and may fall short; the 1 alone goes again.
        {"a sure win is not risked: 22 in CHANCE holding 22", CATEGORY_CHANCE, {6, 6, 5, 4, 1}, 2, 22, false},
        {"no win possible: 31 in CHANCE", CATEGORY_CHANCE, {6, 6, 5, 4, 1}, 2, 31, true},
        {"a five of a kind for QUINDLE", CATEGORY_QUINDLE, {6, 6, 6, 5, 5}, 2, 45, true},
        {"63 in the upper boxes with the bonus: three sixes", CATEGORY_SIXES, {6, 5, 5, 4, 1}, 2, 53, true},
        // For points 29 is recorded; only a sixth 6 makes 30.
        {"30 in CHANCE holding 29", CATEGORY_CHANCE, {6, 6, 6, 6, 5}, 1, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LastTurn turn{TurnStart{allBut({c.open}), 45, false}, c.pointsNeeded, {}};
        turn.oneRollLeft.fill(-1);
        turn.recorded.fill(-1);
        const BestMove<LastTurnValues> move =
            bestLastTurnMove(RuleSet::QUINDLE, turn.start, asFaces(c.faces), c.rollsLeft, c.pointsNeeded);
        const std::int64_t best = bestChance(turn, c.faces, c.rollsLeft);
        EXPECT_EQ(move.value.win, best);
        EXPECT_EQ(chanceOfMove(turn, c.faces, c.rollsLeft, move.kind, move.keep), best);

        const ComputerMove played = computerMove(advisorTable, RuleSet::QUINDLE, turn.start, asFaces(c.faces),
                                                 c.rollsLeft, ComputerLevel::BEST, steeredRandom, c.pointsNeeded);
        EXPECT_TRUE(sameMove(played, move.kind, move.category, move.keep));
        const Advice forPoints =
            adviseTurn(advisorTable, RuleSet::QUINDLE, turn.start, asFaces(c.faces), c.rollsLeft);
        const bool same = sameMove(played, forPoints.kind, forPoints.category, forPoints.keep);
        EXPECT_EQ(same, c.playsAsForPoints);
        if (!same) {
            EXPECT_LT(chanceOfMove(turn, c.faces, c.rollsLeft, forPoints.kind, forPoints.keep), best);
            EXPECT_GT(played.cost, 0);  // playing to win gives up expected points
        }
    }
}

