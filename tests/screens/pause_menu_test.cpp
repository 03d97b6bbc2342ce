// The pause menu: its selection, its keys and clicks, how QUIT reaches the game, and the music's
// pause and resume around it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/seat_names.h"
#include "music/settings.h"
#include "screens/pause_menu.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/screen_loop.h"
#include "shell/backdrop.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

using Calls = std::vector<std::string>;
const Calls PAUSE_AND_RESUME = {"Mix_PauseMusic", "Mix_ResumeMusic"};

// The row the cursor marks: 1 RESUME, 2 OPTIONS, 3 QUIT, 0 none.
int markedRow()
{
    int marked = 0;
    for (int row = 1; row <= 3; ++row) {
        if (harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, 33 + 20 * row)) marked = row;
    }
    return marked;
}

void expectMarked(int row)
{
    harness::atStep([row] { EXPECT_EQ(markedRow(), row); });
}

class PauseMenuTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        resetGame();
        gameRunning = 1;
        settings.musicOn = 1;
    }
};

}  // namespace

// A select key on the first frame goes straight back to the game, as it was, with the music on.
TEST_F(PauseMenuTest, ResumingAtOnceLeavesTheGameAsItWas)
{
    dice[2] = {6, 1};
    rollsLeft = 1;
    Die diceBefore[DICE_COUNT];
    std::memcpy(diceBefore, dice, sizeof dice);
    harness::buttonDown(BTN_B);
    const int framesBefore = harness::framesShown();
    runPauseMenu();
    EXPECT_EQ(harness::framesShown() - framesBefore, 1);
    EXPECT_EQ(harness::musicCalls(), PAUSE_AND_RESUME);
    EXPECT_EQ(std::memcmp(diceBefore, dice, sizeof dice), 0);
    EXPECT_EQ(rollsLeft, 1);
    EXPECT_EQ(gameRunning, 1);
    EXPECT_EQ(quitRequested, 0);
}

// Up and down stop at the ends; without the cursor the selection still moves and acts.
TEST_F(PauseMenuTest, TheSelectionStopsAtTheEndsAndActsWithoutTheCursor)
{
    expectMarked(1);
    harness::atStep([] { EXPECT_EQ(harness::musicCalls(), Calls{"Mix_PauseMusic"}); });
    harness::pressButton(BTN_UPLEFT);
    expectMarked(1);
    harness::pressKey(SDLK_DOWN);
    expectMarked(2);
    harness::pressButton(BTN_DOWNRIGHT);
    harness::pressButton(BTN_DOWN);
    expectMarked(3);
    harness::atStep([] { settings.gameCursorOn = 0; });
    harness::pressButton(BTN_UPRIGHT);
    expectMarked(0);
    harness::pressButton(BTN_DOWNLEFT);
    harness::keyDown(SDLK_x);
    runPauseMenu();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(harness::musicCalls(), PAUSE_AND_RESUME);
}

// OPTIONS by key returns into the menu with its selection; QUIT then ends the game.
TEST_F(PauseMenuTest, OptionsReturnsIntoTheMenuAndQuitEndsTheGame)
{
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_d);  // the options menu opens on the press
    harness::pressKey(SDLK_s);  // and is left
    expectMarked(2);
    harness::atStep([] { EXPECT_EQ(gameRunning, 1); });
    harness::pressKey(SDLK_DOWN);
    harness::buttonDown(BTN_START);
    runPauseMenu();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(quitRequested, 0);
}

// Escape does not close the menu; the flag it sets ends the game once the menu is left.
TEST_F(PauseMenuTest, EscapeLeavesTheMenuOpen)
{
    harness::keyDown(SDLK_ESCAPE);
    harness::idle(3);
    harness::atStep([] { EXPECT_EQ(quitRequested, 1); });
    harness::keyUp(SDLK_ESCAPE);
    harness::buttonDown(BTN_CLICK);
    const int framesBefore = harness::framesShown();
    runPauseMenu();
    EXPECT_EQ(harness::framesShown() - framesBefore, 7);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(gameRunning, 1);
}

// Clicks act only inside a row's box (x 14..306, one free pixel row between rows) and never move
// the selection; QUIT returns at once, without the frame's remaining steps.
TEST_F(PauseMenuTest, ClicksChooseOnlyInsideTheRows)
{
    // The standings under the rows (y 116 on) are only shown: a click on them chooses nothing.
    const int misses[][2] = {{10, 100}, {307, 100}, {20, 91}, {20, 71}, {20, 111}, {160, 20}, {300, 220}, {100, 130}};
    for (const auto& miss : misses) {
        harness::click(miss[0], miss[1]);
        harness::atStep([] { EXPECT_EQ(gameRunning, 1); });
    }
    harness::click(14, 72);         // OPTIONS,
    harness::pressKey(SDLK_s);      // left at once: back into the menu
    expectMarked(1);
    harness::atStep([] { EXPECT_EQ(harness::musicCalls(), Calls{"Mix_PauseMusic"}); });
    harness::mouseDown(20, 100);
    runPauseMenu();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    EXPECT_EQ(harness::musicCalls(), PAUSE_AND_RESUME);

    gameRunning = 1;
    harness::mouseUp(20, 100);
    harness::mouseDown(306, 70);  // RESUME's far corner
    runPauseMenu();
    EXPECT_EQ(harness::stepsLeft(), 0u);
    EXPECT_EQ(gameRunning, 1);
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
}

// The music is paused only when it is on, and resumed when it is on as the menu closes, whatever
// it was when the menu opened (the options menu may switch it).
TEST_F(PauseMenuTest, TheMusicPausesAndResumesOnlyWhenItIsOn)
{
    struct Case {
        Uint8 onEntry;
        Uint8 onExit;
        Calls calls;
    };
    const Case cases[] = {
        {1, 1, PAUSE_AND_RESUME},
        {0, 0, {}},
        {0, 1, {"Mix_ResumeMusic"}},
        {1, 0, {"Mix_PauseMusic"}},
    };
    std::size_t callsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.onEntry) + " then " + std::to_string(c.onExit));
        settings.musicOn = c.onEntry;
        const Uint8 onExit = c.onExit;
        harness::atStep([onExit] { settings.musicOn = onExit; });
        harness::buttonDown(BTN_B);
        runPauseMenu();
        const Calls& all = harness::musicCalls();
        EXPECT_EQ(Calls(all.begin() + static_cast<long>(callsBefore), all.end()), c.calls);
        callsBefore = all.size();
    }
}

// Under the rows, the standings so far: every seat's name, spelt as the game's heading spells it,
// and its total, the leader first and a shared total sharing its place; with one person alone, their
// total. All eight seats fit within the panel, in the score sheet's small font and pitch.
TEST_F(PauseMenuTest, TheStandingsSoFarStandUnderTheRows)
{
    backdropCount = 0;  // nothing drifts behind the standings
    settings.musicOn = 0;  // nor does a music panel rise over the picture
    using Row = std::vector<std::string>;  // place, name, total
    struct Case {
        const char* what;
        int people;
        int computers;
        std::vector<Sint32> totals;  // by seat
        std::vector<Row> rows;
        const char* screenshot;
    };
    const Case cases[] = {
        {"one person alone", 1, 0, {45}, {{"1.", "PLAYER ONE", "45"}}, nullptr},
        {"a person against a computer", 1, 1, {61, 75}, {{"1.", "CPU TWO", "75"}, {"2.", "PLAYER ONE", "61"}},
         nullptr},
        {"two people and two computers", 2, 2, {92, 118, 104, 118},
         {{"1.", "PLAYER TWO", "118"}, {"1.", "CPU FOUR", "118"}, {"3.", "CPU THREE", "104"}, {"4.", "PLAYER ONE", "92"}},
         "pause_menu"},
        {"eight seats", 3, 5, {10, 80, 30, 1575, 50, 60, 70, 20},
         {{"1.", "CPU FOUR", "1575"},
          {"2.", "PLAYER TWO", "80"},
          {"3.", "CPU SEVEN", "70"},
          {"4.", "CPU SIX", "60"},
          {"5.", "CPU FIVE", "50"},
          {"6.", "PLAYER THREE", "30"},
          {"7.", "CPU EIGHT", "20"},
          {"8.", "PLAYER ONE", "10"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        numPlayers = static_cast<Uint8>(c.people + c.computers);
        numComputers = static_cast<Uint8>(c.computers);
        for (int seat = 1; seat <= numPlayers; ++seat) {
            scoreCards[seat].grandTotal = c.totals[static_cast<std::size_t>(seat - 1)];
        }
        std::vector<PanelText> texts;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const int y = 116 + 12 * static_cast<int>(i);
            texts.push_back({c.rows[i][0], fontSmall, 40, y, ALIGN_LEFT});
            texts.push_back({c.rows[i][1], fontSmall, 60, y, ALIGN_LEFT});
            texts.push_back({c.rows[i][2], fontSmall, 200, y, ALIGN_LEFT});
        }
        harness::atStep([&c, texts] {
            EXPECT_EQ(markedRow(), 1);
            EXPECT_TRUE(bandShows(menusImage, texts, 113, 100));  // to the panel's lower edge
            if (c.screenshot != nullptr) harness::saveScreenshot(c.screenshot);
        });
        harness::pressButton(BTN_B);  // RESUME, as ever
        runPauseMenu();
        EXPECT_EQ(harness::stepsLeft(), 1u);  // the release, taken by the next menu
        EXPECT_EQ(gameRunning, 1);
    }
}
