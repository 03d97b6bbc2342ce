// One whole game as a player plays it: from the main menu's GAME through the setup menu, thirteen
// turns, the results and the name entry, to the new row in the table and in "quindle/scores.dat",
// and back out to the main menu.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "screens/high_score_table.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

class WholeGameTest : public GameTest {};

TEST_F(WholeGameTest, AGameEndsWithTheNameInTheTableAndTheFile)
{
    harness::startGame();
    std::vector<unsigned char> expected = harness::readFile(SCORES_PATH);
    ASSERT_EQ(expected.size(), 240u);

    harness::pressButton(BTN_B);  // GAME
    harness::pressButton(BTN_B);  // START, one player
    // 1-2-3-4-6 in every category in turn: 1, 2, 3, 4, 0, 6; 0, 0, 0, 30, 0, 16, 0.
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        dicegame::rollTo({1, 2, 3, 4, 6});
        dicegame::clickCategory(category);
    }
    harness::atStep([] {
        EXPECT_EQ(gameRunning, 0);
        EXPECT_EQ(scoreCards[1].grandTotal, 62);
    });
    harness::pressButton(BTN_B);  // leaves the results: player one reached the table
    harness::click(70, 175);      // "A"
    harness::click(170, 195);     // "B"
    harness::atStep([] { harness::saveScreenshot("name_entry_typed"); });
    harness::click(260, 170);     // end
    harness::pressButton(BTN_B);  // leaves the review of the game,
    harness::pressButton(BTN_B);  // and its page of the costliest choices
    harness::pressKey(SDLK_s);    // back from the setup menu
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();

    EXPECT_STREQ(highScoreTable[0].name, "AB");
    EXPECT_EQ(highScoreTable[0].score, 62);
    EXPECT_STREQ(highScoreTable[9].name, "ZORVANDEL");
    EXPECT_EQ(quitRequested, 1);
    // The new row swapped places with the first default row, as text: "AB" and its terminator
    // over "ZORVANDEL", whose other letters stay behind it.
    std::memcpy(&expected[0], "AB\0VANDEL\0", 10);
    expected[20] = 62;
    EXPECT_EQ(harness::readFile(SCORES_PATH), expected);
}
