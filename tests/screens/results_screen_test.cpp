// The results screen: who enters the high-score table, what the screen shows, and how it hands
// over to the name entry or returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "screens/results_screen.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

void setTotals(const std::vector<Sint32>& totals, Uint8 computers = 0)
{
    numPlayers = static_cast<Uint8>(totals.size());
    numComputers = computers;
    for (std::size_t i = 0; i < totals.size(); ++i) scoreCards[i + 1].grandTotal = totals[i];
}

// Rows 115..124 lie below the third player's row and above where a fourth would be drawn.
bool fourthRowEmpty() { return bandShowsText(menusPlainImage, "", fontLarge, 0, 115, 10, ALIGN_LEFT); }

bool winnerLineShows(const char* line)
{
    return bandShowsText(menusPlainImage, line, fontSmall, 0, 200, 16, ALIGN_CENTRE);
}

class ResultsScreenTest : public GameEndTest {};

}  // namespace

// One player at most: the best total that reaches the tenth row, ties going to the later player.
TEST_F(ResultsScreenTest, TheOnePlayerWhoEntersTheTable)
{
    struct Case {
        const char* what;
        Sint32 tenthRow;
        std::vector<Sint32> totals;
        Uint8 hasHighScore;
        int player;
        Sint32 total;
        Uint8 computers = 0;  // the last seats
    };
    const Case cases[] = {
        {"default table", 0, {120, 180, 180}, 1, 3, 180},
        {"equal to the tenth row", 150, {120, 150}, 1, 2, 150},
        {"all below the tenth row", 200, {120, 180, 199}, 0, 0, 0},
        {"nobody scored", 0, {0, 0, 0, 0}, 1, 4, 0},
        {"several fit, the best one enters", 100, {300, 250, 120}, 1, 1, 300},
        {"one player", 0, {5}, 1, 1, 5},
        {"eight players", 10, {5, 90, 90, 30, 90, 1, 2, 3}, 1, 5, 90},
        // The table is for people: a computer's total never enters it.
        {"a computer's better total", 0, {120, 300}, 1, 1, 120, 1},
        {"computers alone", 0, {100, 200, 0}, 0, 0, 0, 3},
        {"the tie rule among people", 0, {180, 180, 250, 250}, 1, 2, 180, 2},
        {"a person below the tenth row", 150, {120, 300}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        highScoreTable[9].score = c.tenthRow;
        setTotals(c.totals, c.computers);
        const HighScoreWinner winner = findHighScoreWinner();
        EXPECT_EQ(winner.hasHighScore, c.hasHighScore);
        if (c.hasHighScore == 1) {
            EXPECT_EQ(winner.player, c.player);
            EXPECT_EQ(winner.total, c.total);
        }
    }
}

// With totals 120, 180, 180 on the default table only player three is named and types a name.
TEST_F(ResultsScreenTest, TheNamedPlayerTypesTheOnlyNewEntry)
{
    setTotals({120, 180, 180});
    harness::atStep([] {
        EXPECT_TRUE(winnerLineShows("Player Three has a new highscore!"));
        for (int row = 0; row < 3; ++row) {
            EXPECT_TRUE(harness::regionHas(40, 50 + 20 * row, 150, 20, COLOUR_TEXT)) << row;
            EXPECT_TRUE(harness::regionHas(200, 50 + 20 * row, 40, 20, COLOUR_TEXT)) << row;
        }
        EXPECT_TRUE(fourthRowEmpty());
        harness::saveScreenshot("results");
    });
    harness::pressButton(BTN_B);
    harness::atStep([] {
        EXPECT_TRUE(bandShowsText(menusPlainImage, "Player Three please enter your name:", fontSmall, 0,
                                  50, 16, ALIGN_CENTRE));
    });
    harness::click(81, 166);  // "S"
    harness::mouseDown(260, 165);
    runResultsScreen();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_STREQ(highScoreTable[0].name, "S");
    EXPECT_EQ(highScoreTable[0].score, 180);
    for (int row = 1; row < HIGH_SCORE_ROWS; ++row) EXPECT_EQ(highScoreTable[row].score, 0);
    EXPECT_EQ(harness::readFile(SCORES_PATH)[20], 180);
}

// The computer's seats keep their number and say CPU; the person's total enters the table although
// a computer's is better.
TEST_F(ResultsScreenTest, TheComputersRowsSayCpu)
{
    setTotals({120, 300, 250}, 2);
    harness::atStep([] {
        EXPECT_TRUE(bandShows(menusPlainImage,
                              {{"Player 1 Score:", fontLarge, 40, 50, ALIGN_LEFT},
                               {"120", fontLarge, 200, 50, ALIGN_LEFT},
                               {"CPU 2 Score:", fontLarge, 40, 70, ALIGN_LEFT},
                               {"300", fontLarge, 200, 70, ALIGN_LEFT},
                               {"CPU 3 Score:", fontLarge, 40, 90, ALIGN_LEFT},
                               {"250", fontLarge, 200, 90, ALIGN_LEFT}},
                              50, 65));
        EXPECT_TRUE(winnerLineShows("Player One has a new highscore!"));
        harness::saveScreenshot("results_computers");
    });
    harness::pressButton(BTN_B);
    harness::pressKey(SDLK_ESCAPE);  // the name entry, left without a name
    runResultsScreen();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// Escape leaves the screen open. After the continue press a qualifying player's name entry closes
// at once, storing nothing and clearing the flag; with nobody qualifying the flag is passed on.
TEST_F(ResultsScreenTest, EscapeKeepsTheScreenOpenAndCancelsTheNameEntry)
{
    struct Case {
        const char* what;
        std::vector<Sint32> totals;
        Uint8 quitAfter;
    };
    const Case cases[] = {
        {"a player qualifies", {40, 60}, 0},
        {"nobody qualifies", {10, 20}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        highScoreTable[9].score = 30;
        setTotals(c.totals);
        const int framesBefore = harness::framesShown();
        harness::idle(1);  // the page's first frame: a press taken there came before it was seen
        harness::keyDown(SDLK_ESCAPE);
        harness::idle(3);
        harness::atStep([] { EXPECT_EQ(quitRequested, 1); });
        harness::mouseDown(5, 5);  // a click anywhere continues
        runResultsScreen();
        EXPECT_EQ(harness::framesShown() - framesBefore, 7);  // no name entry frame
        EXPECT_EQ(harness::stepsLeft(), 0u);
        EXPECT_EQ(quitRequested, c.quitAfter);
        EXPECT_EQ(mouseX, 0);
        EXPECT_EQ(mouseY, 0);
        quitRequested = 0;
    }
    EXPECT_EQ(highScoreTable[9].score, 30);
}

// Totals below the table: no winner line, and the continue press returns at once.
TEST_F(ResultsScreenTest, NoWinnerLineWhenNobodyReachesTheTable)
{
    highScoreTable[9].score = 200;
    setTotals({120, 180, 199});
    harness::atStep([] { EXPECT_TRUE(winnerLineShows("")); });
    harness::buttonDown(BTN_START);
    runResultsScreen();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_EQ(harness::readFile(SCORES_PATH), scoresAtStart);
}

// The volume keys are not cleared after use: a held key steps the level on every frame.
TEST_F(ResultsScreenTest, HeldVolumeKeysStepEveryFrame)
{
    highScoreTable[9].score = 1000;
    setTotals({10});
    settings.volumeLevel = 2;
    harness::idle(1);  // the page's first frame
    harness::buttonDown(BTN_VOLUP);
    harness::idle(4);
    harness::buttonUp(BTN_VOLUP);
    harness::atStep([] { EXPECT_EQ(settings.volumeLevel, 7); });
    harness::pressKey(SDLK_d);
    runResultsScreen();
}
