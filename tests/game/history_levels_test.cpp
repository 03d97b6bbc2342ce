// Whole games of one person against the computer at each level, through the real game loop: each
// adds its line to the history with the review's figures, and the YOUR GAMES pages count its win or
// loss against that level. Desktop and sanitizer builds, as the other whole games with computers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_history.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/history_game_support.h"
#include "tests/harness/harness.h"

namespace {

class HistoryLevelsTest : public DiceGameTest {};

}  // namespace

// One person against one computer at EASY, GOOD and BEST, on fixed seeds, the person rolling once and
// taking the first open box: three lines, one for each level, each with the review's figures; and the
// history read back counts each game as a win, a loss or a tie against its level.
TEST_F(HistoryLevelsTest, OnePersonAgainstEachLevelAddsItsLine)
{
    harness::setFrameLimit(60000);
    std::size_t lines = 1;
    LevelRecord expected[4]{};
    for (ComputerLevel level : {ComputerLevel::EASY, ComputerLevel::GOOD, ComputerLevel::BEST}) {
        SCOPED_TRACE(static_cast<int>(level));
        std::srand(static_cast<unsigned int>(level));
        numPlayers = 2;
        numComputers = 1;
        computerLevel = static_cast<Uint8>(level);
        bool checked = false;
        computergame::playOn([] {});
        historygame::checkTheLineAtTheResults(lines, GameEnd::ALL_BOXES, &checked);
        historygame::leaveEveryPageAfterTheGame();
        runGame();
        harness::onEveryFrame(nullptr);
        EXPECT_TRUE(checked);
        lines = historygame::linesOfFile(HISTORY_PATH).size();
        LevelRecord& record = expected[static_cast<int>(level)];
        const Sint32 person = scoreCards[1].grandTotal;
        const Sint32 computer = scoreCards[2].grandTotal;
        (person > computer ? record.wins : person < computer ? record.losses : record.ties) += 1;
    }
    ASSERT_EQ(lines, 4u);
    HistoryFigures figures{};
    ASSERT_EQ(readHistoryFigures(figures), HistoryRead::READ);
    EXPECT_EQ(figures.solo.finished, 3);
    EXPECT_EQ(figures.solo.curveCount, 3);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(figures.solo.against[level].wins, expected[level].wins) << level;
        EXPECT_EQ(figures.solo.against[level].losses, expected[level].losses) << level;
        EXPECT_EQ(figures.solo.against[level].ties, expected[level].ties) << level;
    }
}
