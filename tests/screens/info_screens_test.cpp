// The high-score, help and credits pages: what they show, how they are left, and how the main
// menu opens them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/settings.h"
#include "screens/high_score_table.h"
#include "screens/info_screens.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

struct Page {
    const char* title;
    void (*run)();
    int mainMenuRow;
};

const Page PAGES[] = {
    {"HIGHSCORES", runHighScoresScreen, 2},
    {"HELP", runHelpScreen, 4},
    {"CREDITS", runCreditsScreen, 5},
};

const char* const PROMPT = "Press B, mouse click or touch screen to continue";

bool showsTitle(SDL_Surface* panel, const char* title)
{
    return bandShows(panel, {{title, fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22);
}

bool showsPage(const char* title)
{
    return showsTitle(menusPlainImage, title) && bandShowsText(menusPlainImage, PROMPT, fontSmall, 0, 220, 16, ALIGN_CENTRE);
}

void expectPage(const char* title)
{
    harness::atStep([title] { EXPECT_TRUE(showsPage(title)) << title; });
}

void expectMainMenu()
{
    harness::atStep([] {
        EXPECT_TRUE(showsTitle(menusImage, "QUINDLE"));
        EXPECT_EQ(quitRequested, 0);
    });
}

class InfoScreensTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        backdropCount = 0;  // nothing drifts behind the texts the tests read,
        settings.musicOn = 0;  // and no music panel rises over them
    }
};

}  // namespace

// A select key or a click anywhere leaves a page, after the frame it was taken in, with the
// pointer at 0, 0.
TEST_F(InfoScreensTest, EveryPageLeavesOnAContinuePressWithThePointerZeroed)
{
    enum Way { B_BUTTON, X_KEY, CLICK };
    for (const Page& page : PAGES) {
        for (Way way : {B_BUTTON, X_KEY, CLICK}) {
            SCOPED_TRACE(std::string(page.title) + " " + std::to_string(way));
            const int framesBefore = harness::framesShown();
            expectPage(page.title);
            if (way == B_BUTTON) harness::buttonDown(BTN_B);
            if (way == X_KEY) harness::keyDown(SDLK_x);
            if (way == CLICK) harness::mouseDown(319, 239);
            page.run();
            EXPECT_EQ(harness::stepsLeft(), 0u);
            EXPECT_EQ(harness::framesShown() - framesBefore, 2);
            EXPECT_EQ(mouseX, 0);
            EXPECT_EQ(mouseY, 0);
        }
    }
}

// Escape leaves a page open; once the page is left, the main menu ends the program for it.
TEST_F(InfoScreensTest, EscapeKeepsAPageOpenAndEndsTheProgramAfterIt)
{
    for (const Page& page : PAGES) {
        SCOPED_TRACE(page.title);
        quitRequested = 0;
        for (int row = 1; row < page.mainMenuRow; ++row) harness::pressButton(BTN_DOWN);
        harness::pressButton(BTN_B);
        harness::keyDown(SDLK_ESCAPE);
        harness::idle(2);
        expectPage(page.title);
        harness::keyUp(SDLK_ESCAPE);
        harness::buttonDown(BTN_B);
        runMainMenu();
        EXPECT_EQ(harness::stepsLeft(), 0u);
        EXPECT_EQ(quitRequested, 1);
    }
}

// The main menu's boxes open the pages. A page's continue click lands where another main-menu box
// is; the page leaves the pointer at 0, 0, so the menu's remaining box tests open nothing more.
TEST_F(InfoScreensTest, MainMenuClicksOpenThePagesAndTheirContinueClickOpensNothingElse)
{
    const int openAt[] = {80, 120, 140};  // HIGHSCORES, HELP, CREDITS
    const int continueAt[] = {160, 140, 160};  // QUIT, CREDITS, QUIT boxes
    for (int i = 0; i < 3; ++i) {
        harness::click(20, openAt[i]);
        expectPage(PAGES[i].title);
        harness::click(20, continueAt[i]);
        expectMainMenu();
    }
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// The table as stored, highest first from y 70, 10 pixels apart: a full 17-character name, and a
// row whose name is empty showing only its score; at the foot the arrow to the YOUR GAMES pages.
TEST_F(InfoScreensTest, TheHighScorePageShowsTheTableAsStored)
{
    struct Case {
        const char* what;
        bool reset;
    };
    for (const Case& c : {Case{"after a reset", true}, Case{"a played table", false}}) {
        SCOPED_TRACE(c.what);
        if (c.reset) {
            resetHighScores();
        } else {
            insertHighScore("WWWWWWWWWWWWWWWWW", 345);
            insertHighScore("LUCKY SEVEN", 212);
            insertHighScore("FULL HOUSE", 180);
            highScoreTable[9].name[0] = '\0';
        }
        harness::atStep([] {
            std::vector<PanelText> texts = {{"NAME", fontSmall, 10, 50, ALIGN_LEFT},
                                            {"SCORE", fontSmall, 250, 50, ALIGN_LEFT}};
            for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
                texts.push_back({highScoreTable[row].name, fontSmall, 10, 70 + 10 * row, ALIGN_LEFT});
                texts.push_back({std::to_string(highScoreTable[row].score), fontSmall, 250, 70 + 10 * row,
                                 ALIGN_LEFT});
            }
            EXPECT_TRUE(bandShows(menusPlainImage, texts, 50, 138));
            // At the foot, only the arrow to the history's pages.
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, SpriteRegion{133, 65, 8, 14}, 302, 199));
            EXPECT_TRUE(boxShows(menusPlainImage, {}, 0, 188, 300, 30));
            harness::saveScreenshot("high_scores");
        });
        harness::buttonDown(BTN_B);
        runHighScoresScreen();
    }
    EXPECT_STREQ(highScoreTable[0].name, "WWWWWWWWWWWWWWWWW");
    EXPECT_STREQ(highScoreTable[1].name, "LUCKY SEVEN");
}

TEST_F(InfoScreensTest, TheHelpAndCreditsPagesFitTheScreen)
{
    harness::atStep([] {
        EXPECT_TRUE(bandShowsText(menusPlainImage, "Please refer to the user guide for full details.", fontSmall,
                                  10, 50, 170, ALIGN_LEFT));
        harness::saveScreenshot("help");
    });
    harness::buttonDown(BTN_B);
    runHelpScreen();

    harness::atStep([] {
        for (int y : {50, 70, 90, 100, 110}) EXPECT_TRUE(harness::regionHas(10, y, 40, 10, COLOUR_TEXT)) << y;
        EXPECT_FALSE(harness::regionHas(300, 50, 20, 80, COLOUR_TEXT));  // no line runs off the panel
        harness::saveScreenshot("credits");
    });
    harness::buttonDown(BTN_B);
    runCreditsScreen();
}

// All three pages answer the volume keys, which act on every frame they are held.
TEST_F(InfoScreensTest, HeldVolumeKeysStepEveryFrameOnEveryPage)
{
    for (const Page& page : PAGES) {
        SCOPED_TRACE(page.title);
        settings.volumeLevel = 5;
        harness::keyDown(SDLK_v);
        harness::idle(2);
        harness::keyUp(SDLK_v);
        harness::atStep([] { EXPECT_EQ(settings.volumeLevel, 8); });
        harness::buttonDown(BTN_VOLDOWN);
        harness::buttonUp(BTN_VOLDOWN);
        harness::atStep([] { EXPECT_EQ(settings.volumeLevel, 7); });
        harness::buttonDown(BTN_B);
        page.run();
    }
}
