// The main menu: its keys, its click boxes, its drawing and its end.
#include <gtest/gtest.h>

#include <vector>

#include "music/settings.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "shell/screen_loop.h"
#include "tests/harness/harness.h"

namespace {

int cursorYOfRow(int row) { return 53 + 20 * (row - 1); }

class MainMenuTest : public StartedGameTest {};

}  // namespace

TEST_F(MainMenuTest, UpAndDownMoveTheSelectionWithoutWrapping)
{
    struct Press {
        harness::Control control;
        int expected;
    };
    using harness::button;
    using harness::key;
    const std::vector<Press> presses = {
        {key(SDLK_UP), 1},  // already at the top
        {key(SDLK_DOWN), 2},       {button(BTN_DOWN), 3},    {button(BTN_DOWNLEFT), 4},
        {button(BTN_DOWNRIGHT), 5}, {key(SDLK_DOWN), 6},      {key(SDLK_DOWN), 6},  // QUIT stays
        {button(BTN_UP), 5},       {button(BTN_UPLEFT), 4},  {button(BTN_UPRIGHT), 3},
        {key(SDLK_UP), 2},         {key(SDLK_UP), 1},        {button(BTN_UP), 1},
    };
    std::vector<int> seen;
    for (const Press& press : presses) {
        harness::press(press.control);
        harness::atStep([&seen] { seen.push_back(menuSelection); });
    }
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    std::vector<int> expected;
    for (const Press& press : presses) expected.push_back(press.expected);
    EXPECT_EQ(seen, expected);
}

TEST_F(MainMenuTest, TheCursorMarksTheSelectedRowOnlyWhenTheSettingIsOn)
{
    settings.musicOn = 0;  // the picture is of the menu alone, with no music panel rising over it
    harness::pressKey(SDLK_DOWN);
    harness::atStep([] {
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, cursorYOfRow(2)));
        EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, cursorYOfRow(1)));
        harness::saveScreenshot("main_menu");
        settings.gameCursorOn = 0;
    });
    harness::pressKey(SDLK_DOWN);
    harness::atStep([] {
        EXPECT_EQ(menuSelection, 3);
        for (int row = 1; row <= 6; ++row) {
            EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, cursorYOfRow(row)));
        }
    });
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}

TEST_F(MainMenuTest, TheMenuDrawsItsTitleRowsAndVersion)
{
    harness::atStep([] {
        EXPECT_TRUE(harness::regionHas(100, 5, 120, 24, COLOUR_TITLE));
        for (int row = 0; row < 6; ++row) {
            EXPECT_TRUE(harness::regionHas(40, 50 + 20 * row, 40, 20, COLOUR_TEXT)) << row;
        }
        EXPECT_TRUE(harness::regionHas(285, 224, 35, 16, COLOUR_TEXT));  // "v2.1", flush right
    });
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}

// Escape ends the menu at the end of the frame in which it is taken.
TEST_F(MainMenuTest, EscapeEndsTheMenuAfterTheCurrentFrame)
{
    harness::idle(3);
    harness::keyDown(SDLK_ESCAPE);
    harness::idle(5);
    const int before = harness::framesShown();
    runMainMenu();
    EXPECT_EQ(harness::framesShown() - before, 4);  // three idle frames, the Escape frame
    EXPECT_EQ(harness::stepsLeft(), 5u);
}

TEST_F(MainMenuTest, AQuitAlreadyRequestedEndsTheMenuWithoutDrawing)
{
    quitRequested = 1;
    const int before = harness::framesShown();
    runMainMenu();
    EXPECT_EQ(harness::framesShown(), before);
}

TEST_F(MainMenuTest, QuitIsChosenByItsRowOrItsClickBox)
{
    for (int i = 0; i < 5; ++i) harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_B);
    runMainMenu();
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(menuSelection, 6);
}

// The boxes span x 14..306 and leave one pixel row between rows; a click never moves the selection.
TEST_F(MainMenuTest, ClicksActOnlyInsideTheQuitBox)
{
    const int misses[][2] = {{13, 160}, {307, 160}, {200, 151}, {200, 171}, {160, 200}};
    for (const auto& miss : misses) {
        harness::click(miss[0], miss[1]);
        harness::atStep([] {
            EXPECT_EQ(quitRequested, 0);
            EXPECT_EQ(menuSelection, 1);
        });
    }
    harness::click(306, 170);
    runMainMenu();
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(menuSelection, 1);
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the button's release was never needed
}
