// Each computer level over many whole games through the game's die rule and scoring: BEST averages
// the table's expected score, GOOD and EASY land in their bands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/advisor_cache.h"
#include "game/engine/advisor_table.h"
#include "game/engine/solitaire_game.h"
#include "tests/harness/harness.h"

namespace {

class ComputerLevelsTest : public GameTest {};

std::int32_t seededRandom(std::int32_t n) { return std::rand() % n; }

}  // namespace

// 2,000 games a level: a standard error of about 1.3 points (the benchmark plays 100,000).
TEST_F(ComputerLevelsTest, EachLevelAveragesWithinItsBand)
{
    ASSERT_EQ(readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable), nullptr);
    const double expected = advisorTable[turnStartIndex(TurnStart{0, 0, false})] / double(TABLE_SCALE);
    struct Band {
        ComputerLevel level;
        double lowest;
        double highest;
    };
    const Band bands[] = {
        {ComputerLevel::EASY, 185, 210},
        {ComputerLevel::GOOD, 225, 240},
        {ComputerLevel::BEST, expected, expected},  // within three standard errors, below
    };
    constexpr int GAMES = 2000;
    std::srand(2026);
    for (const Band& band : bands) {
        double sum = 0;
        double squares = 0;
        for (int game = 0; game < GAMES; ++game) {
            const double total = playSolitaireGame(advisorTable, band.level, seededRandom).total;
            sum += total;
            squares += total * total;
        }
        const double mean = sum / GAMES;
        const double standardError = std::sqrt((squares / GAMES - mean * mean) / (GAMES - 1));
        const double slack = band.lowest == band.highest ? 3 * standardError : 0;
        EXPECT_GE(mean, band.lowest - slack) << static_cast<int>(band.level);
        EXPECT_LE(mean, band.highest + slack) << static_cast<int>(band.level);
    }
}
