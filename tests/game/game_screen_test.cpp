// The game screen's frame: the sheet, the recorded scores and totals, the score assist and when it
// shows, the dice and pips, and the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/screen_loop.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class GameScreenTest : public DiceGameTest {};

// The digits of a number at x 150 on a row, clear of the rows above and below.
bool numberShows(int rowY, Colour colour) { return harness::regionHas(SHEET_NUMBER_X, rowY + 2, 30, 8, colour); }

bool anyAssistNumberShows()
{
    for (const CategoryRow& row : CATEGORY_ROWS) {
        if (numberShows(row.y, COLOUR_ASSIST)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(GameScreenTest, AGameStartsOnAnEmptySheet)
{
    harness::atStep([] {
        EXPECT_EQ(dicegame::headingStrip(), dicegame::expectedHeadingStrip("PLAYER ONE"));
        for (const CategoryRow& row : CATEGORY_ROWS) {
            EXPECT_TRUE(harness::regionHas(SHEET_LABEL_X, row.y + 2, 40, 8, COLOUR_TEXT)) << row.label;
            EXPECT_FALSE(numberShows(row.y, COLOUR_TEXT)) << row.label;
            EXPECT_FALSE(numberShows(row.y, COLOUR_ASSIST)) << row.label;
        }
        for (const TotalRow& row : TOTAL_ROWS) {
            EXPECT_TRUE(harness::regionHas(SHEET_LABEL_X, row.y + 2, 40, 8, COLOUR_TEXT)) << row.label;
            EXPECT_TRUE(numberShows(row.y, COLOUR_TEXT)) << row.label;  // the zeros
        }
        for (int die = 1; die <= DICE_COUNT; ++die) {
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(static_cast<Uint8>(die), false), 267,
                                               38 + 33 * (die - 1)))
                << die;
        }
        for (int pipY : {212, 219, 226}) {
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, ROLL_PIP_SPRITE, 305, pipY)) << pipY;
        }
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 237, 50));
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
}

// The assist needs a roll's result: not before the first roll, not while the dice tumble, and not
// on the frame in which the tumble stops (the assist is drawn before the tumble's last step).
TEST_F(GameScreenTest, TheAssistShowsOnlyOnceTheRolledDiceStandStill)
{
    for (Uint8 off : {Uint8{0}, Uint8{1}}) {
        std::vector<bool> shown;
        harness::onEveryFrame([&shown](int) {
            if (gameRunning == 1) shown.push_back(anyAssistNumberShows());  // not the results screen
        });
        harness::keyUp(SDLK_ESCAPE);  // the last run's quit key is let go,
        harness::buttonUp(BTN_B);     // and the B that left its results screen
        dicegame::rollTo({2, 2, 3, 3, 3});
        harness::idle(3);
        harness::keyDown(SDLK_ESCAPE);
        harness::idle(1);  // the results' first frame, before which no press counts
        harness::buttonDown(BTN_B);
        scoreAssistOff = off;
        runGame();
        harness::onEveryFrame(nullptr);

        // Passes 1 to 3 before the roll, the roll's own pass 4, 29 tumbling passes, the pass whose
        // frame stops the tumble, then four passes with the dice still.
        std::vector<bool> expected(1 + 3 + 29 + 1, false);
        expected.resize(expected.size() + 4, off == 0);
        EXPECT_EQ(shown, expected) << "assist " << (off == 0 ? "on" : "off");
    }
}

TEST_F(GameScreenTest, RecordedScoresAreGoldOpenOnesGreenAndHeldDiceComeFromTheHeldRow)
{
    dicegame::rollTo({2, 2, 3, 3, 3});
    dicegame::clickCategory(CATEGORY_TWOS);  // 4, and the turn comes back round to player 1
    dicegame::rollTo({1, 2, 3, 4, 6});
    dicegame::clickDie(5);
    dicegame::clickDie(2);
    int heldFrames = 0;
    harness::atStep([&heldFrames] {
        harness::onEveryFrame([&heldFrames](int) {
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(6, true), DIE_X, dieTopY(5)));
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(2, true), DIE_X, dieTopY(2)));
            EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, dieSprite(6, false), DIE_X, dieTopY(5)));
            ++heldFrames;
        });
    });
    dicegame::rollTo({5, 5, 1});
    harness::atStep([] {
        harness::onEveryFrame(nullptr);
        EXPECT_TRUE(numberShows(CATEGORY_ROWS[CATEGORY_TWOS - 1].y, COLOUR_TEXT));
        EXPECT_FALSE(numberShows(CATEGORY_ROWS[CATEGORY_TWOS - 1].y, COLOUR_ASSIST));
        for (const CategoryRow& row : CATEGORY_ROWS) {
            if (row.category != CATEGORY_TWOS) {
                EXPECT_TRUE(numberShows(row.y, COLOUR_ASSIST)) << row.label;
                EXPECT_FALSE(numberShows(row.y, COLOUR_TEXT)) << row.label;
            }
        }
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(5, false), DIE_X, dieTopY(1)));
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(1, false), DIE_X, dieTopY(4)));
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, ROLL_PIP_SPRITE, 305, 226));
        EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, ROLL_PIP_SPRITE, 305, 219));
        harness::saveScreenshot("game_screen");
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
    EXPECT_GE(heldFrames, ROLL_TUMBLE_FRAMES + 1);  // through the whole tumble and after it
    EXPECT_EQ(scoreCards[1].upperScores[1], 4);
}

TEST_F(GameScreenTest, ThePointerIsDrawnOnlyWhenTheSettingIsOn)
{
    harness::atStep([] {
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 237, 50));
        settings.gameCursorOn = 0;
    });
    harness::pressKey(SDLK_DOWN);
    harness::atStep([] {
        EXPECT_EQ(pointerY, 83);
        EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 237, 83));
        EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 237, 50));
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
}
