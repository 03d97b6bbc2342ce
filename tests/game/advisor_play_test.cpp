// Whole games played by the advice through the game's own rolling and recording: their average is
// the table's expected score for an empty card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/advisor_cache.h"
#include "game/game_state.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class AdvisorPlayTest : public GameTest {};

}  // namespace

// 2,000 games: a standard error of about 1.3 points (the benchmark plays many more).
TEST_F(AdvisorPlayTest, AdvisedGamesAverageTheExpectedScore)
{
    constexpr int GAMES = 2000;
    std::srand(20261217);
    double sum = 0;
    double squares = 0;
    for (int game = 0; game < GAMES; ++game) {
        const double score = dicegame::playAdvisedGame();
        ASSERT_GE(score, 0);
        ASSERT_EQ(scoreCards[1].upperFilled, ALL_UPPER_FILLED);
        ASSERT_EQ(scoreCards[1].lowerFilled, ALL_LOWER_FILLED);
        sum += score;
        squares += score * score;
    }
    ASSERT_EQ(advisorTableState, TABLE_READ);
    const double expected = advisorTable[turnStartIndex(TurnStart{0, 0, false})] / double(TABLE_SCALE);
    const double mean = sum / GAMES;
    const double standardError = std::sqrt((squares / GAMES - mean * mean) / (GAMES - 1));
    EXPECT_NEAR(expected, 254.608, 0.01);
    EXPECT_NEAR(mean, expected, 3 * standardError) << "standard error " << standardError;
}
