// The options menu: its rows and values, keys and clicks, each row's action, and saving on every
// way out.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "music/media_settings.h"
#include "music/options_menu.h"
#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "shell/screen_loop.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

int labelYOfRow(int row) { return 50 + 20 * (row - 1); }

// The row the highlight cursor is drawn beside, or 0 for none.
int cursorRow()
{
    int found = 0;
    for (int row = 1; row <= 7; ++row) {
        if (harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, labelYOfRow(row) + 3)) {
            EXPECT_EQ(found, 0) << "two cursors";
            found = row;
        }
    }
    return found;
}

// The width of the gold value text beside a row, 0 when none is drawn.
int valueWidth(int row)
{
    int right = -1;
    for (int x = 240; x < SCREEN_WIDTH; ++x) {
        if (harness::regionHas(x, labelYOfRow(row), 1, 20, COLOUR_TEXT)) right = x;
    }
    return right < 0 ? 0 : right - 240 + 1;
}

int textWidth(const char* text)
{
    int w = 0;
    int h = 0;
    TTF_SizeText(fontLarge, text, &w, &h);
    return w;
}

std::vector<unsigned char> savedSettings() { return harness::readFile(SETTINGS_PATH); }

void leaveByBackKey() { harness::pressKey(SDLK_s); }

class OptionsMenuTest : public StartedGameTest {
protected:
    // Moves the selection from row 1 to the given row.
    static void selectRow(int row)
    {
        for (int i = 1; i < row; ++i) harness::pressButton(BTN_DOWN);
    }
};

}  // namespace

TEST_F(OptionsMenuTest, TheSelectionMovesStraightUpAndDownWithoutWrapping)
{
    std::vector<int> rows;
    auto record = [&rows] { harness::atStep([&rows] { rows.push_back(cursorRow()); }); };
    record();
    for (int i = 0; i < 7; ++i) {
        harness::pressButton(BTN_DOWN);
        record();
    }
    for (int i = 0; i < 3; ++i) {
        harness::pressKey(SDLK_UP);
        record();
    }
    for (int diagonal : {BTN_UPLEFT, BTN_UPRIGHT, BTN_DOWNLEFT, BTN_DOWNRIGHT}) {
        harness::pressButton(diagonal);
    }
    record();
    for (int i = 0; i < 3; ++i) {
        harness::pressButton(BTN_UP);
        record();
    }
    harness::pressKey(SDLK_UP);
    record();
    leaveByBackKey();
    runOptionsMenu();
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 4, 3, 2, 1, 1}));
}

TEST_F(OptionsMenuTest, EachSettingShowsOnOrOffOrNeither)
{
    settings.sfxOn = 0;
    settings.mouseCursorOn = 2;  // neither on nor off
    // The first track starts as the menu opens: the picture waits the six seconds until its panel
    // has sunk, and shows the menu alone.
    harness::idle(6 * 30 + 2);
    harness::atStep([] {
        EXPECT_TRUE(harness::regionHas(100, 5, 120, 24, COLOUR_TITLE));
        for (int row = 1; row <= 7; ++row) {
            EXPECT_TRUE(harness::regionHas(40, labelYOfRow(row), 60, 20, COLOUR_TEXT)) << row;
        }
        EXPECT_NEAR(valueWidth(1), textWidth("ON"), 3);
        EXPECT_NEAR(valueWidth(2), textWidth("OFF"), 3);
        EXPECT_EQ(valueWidth(3), 0);
        EXPECT_NEAR(valueWidth(4), textWidth("ON"), 3);
        EXPECT_EQ(valueWidth(5), 0);  // (RESET HIGHSCORES's own label reaches into the column)
        EXPECT_EQ(valueWidth(7), 0);
        harness::saveScreenshot("options_menu");
    });
    leaveByBackKey();
    runOptionsMenu();
}

TEST_F(OptionsMenuTest, SfxMouseCursorAndGameCursorToggle)
{
    settings.sfxOn = 2;
    selectRow(2);
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_EQ(settings.sfxOn, 1); });  // any other value toggles to on
    harness::pressKey(SDLK_d);
    harness::atStep([] { EXPECT_EQ(settings.sfxOn, 0); });

    harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_START);
    harness::atStep([] {
        EXPECT_EQ(settings.mouseCursorOn, 0);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    });
    harness::pressKey(SDLK_x);
    harness::atStep([] {
        EXPECT_EQ(settings.mouseCursorOn, 1);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    });

    // The cursor goes with the next frame; the selection keeps working unseen.
    harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_CLICK);
    harness::atStep([] {
        EXPECT_EQ(settings.gameCursorOn, 0);
        EXPECT_EQ(cursorRow(), 0);
    });
    harness::pressButton(BTN_UP);
    harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_B);
    harness::atStep([] {
        EXPECT_EQ(settings.gameCursorOn, 1);
        EXPECT_EQ(cursorRow(), 4);
    });
    leaveByBackKey();
    runOptionsMenu();
}

// Off halts the music; on starts a random track and shows its panel on the same frame.
TEST_F(OptionsMenuTest, MusicSwitchesOffAndOnAgain)
{
    harness::idle(2);
    harness::atStep([] { EXPECT_EQ(Mix_PlayingMusic(), 1); });
    harness::pressButton(BTN_B);
    std::vector<Sint32> slides;
    harness::atStep([&slides] {
        EXPECT_EQ(settings.musicOn, 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
        titleOverlaySlide = -1;
        harness::onEveryFrame([&slides](int) { slides.push_back(titleOverlaySlide); });
    });
    harness::pressButton(BTN_B);
    harness::atStep([] {
        EXPECT_EQ(settings.musicOn, 1);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    });
    leaveByBackKey();
    runOptionsMenu();
    EXPECT_EQ(harness::musicLoadAttempts().size(), 2u);
    // With the music off the panel stays put; the switching frame draws it once, and from then
    // on the music step moves it.
    ASSERT_GE(slides.size(), 4u);
    EXPECT_EQ(slides[0], -1);
    EXPECT_EQ(slides[1], 0);
    EXPECT_EQ(slides[2], 1);
    EXPECT_EQ(slides[3], 2);
}

// Clicks act on the row under the pointer, not between rows nor beside the menu, and leave the
// selection where it is.
TEST_F(OptionsMenuTest, ClicksActOnlyInsideARowsBand)
{
    struct Click {
        int x;
        int y;
        Uint8 music;
        Uint8 sfx;
    };
    const Click clicks[] = {
        {200, 71, 1, 1},  // between MUSIC and SFX
        {10, 60, 1, 1},   // left of the menu
        {307, 60, 1, 1},  // right of it
        {200, 51, 1, 1},  // above the first band
        {200, 70, 0, 1},  // MUSIC's last row
        {14, 52, 1, 1},   // MUSIC's first
        {306, 90, 1, 0},  // SFX's last
        {200, 191, 1, 0},  // below BACK
    };
    for (const Click& c : clicks) {
        harness::click(c.x, c.y);
        harness::atStep([c] {
            EXPECT_EQ(settings.musicOn, c.music) << c.x << "," << c.y;
            EXPECT_EQ(settings.sfxOn, c.sfx) << c.x << "," << c.y;
            EXPECT_EQ(cursorRow(), 1);
        });
    }
    harness::click(200, 180);  // BACK
    runOptionsMenu();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the BACK frame ended the menu
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
}

// Every way out saves the settings and zeroes the pointer.
TEST_F(OptionsMenuTest, EveryWayOutSavesTheSettings)
{
    const std::function<void()> waysOut[] = {
        [] { harness::pressKey(SDLK_s); },
        [] { harness::pressButton(BTN_Y); },
        [] {
            selectRow(7);
            harness::pressButton(BTN_B);
        },
        [] { harness::click(100, 172); },
    };
    Uint8 sfx = settings.sfxOn;
    for (const auto& wayOut : waysOut) {
        harness::pressButton(BTN_DOWN);
        harness::pressButton(BTN_B);  // toggles SFX
        wayOut();
        mouseX = mouseY = 77;
        runOptionsMenu();
        sfx = sfx == 1 ? 0 : 1;
        ASSERT_EQ(savedSettings().size(), 12u);
        EXPECT_EQ(savedSettings()[1], sfx);
        EXPECT_EQ(mouseX, 0);
        EXPECT_EQ(mouseY, 0);
        EXPECT_EQ(harness::stepsLeft(), 1u);  // only the last release is left, for the next run
    }
}

// Escape does not close the menu; it is left for the screen that opened it, so after BACK the
// main menu ends the program.
TEST_F(OptionsMenuTest, EscapeWaitsForTheMenuThatOpenedIt)
{
    harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_DOWN);
    harness::pressButton(BTN_B);  // OPTIONS
    harness::pressKey(SDLK_ESCAPE);
    harness::idle(3);
    harness::atStep([] {
        EXPECT_EQ(quitRequested, 1);
        EXPECT_TRUE(harness::regionHas(100, 5, 120, 24, COLOUR_TITLE));
        EXPECT_EQ(cursorRow(), 1);  // still the options menu's rows
    });
    selectRow(7);
    harness::pressButton(BTN_B);
    harness::idle(5);
    runMainMenu();
    EXPECT_EQ(harness::stepsLeft(), 1u + 5u);  // it ended with the frame that opened the options
}

// The main menu opens the options by its row or its click box; the pointer zeroed on leaving
// keeps the main menu's later boxes from taking the click that the options menu last saw.
TEST_F(OptionsMenuTest, TheMainMenuOpensItByKeyAndByClick)
{
    int opened = 0;
    harness::onEveryFrame([&opened](int) {
        if (harness::regionHas(240, 50, 60, 20, COLOUR_TEXT)) ++opened;  // MUSIC's value: the options menu
    });
    harness::click(200, 100);   // the OPTIONS box
    harness::click(200, 160);   // RESET HIGHSCORES here, QUIT's box on the main menu
    harness::pressKey(SDLK_s);
    harness::idle(2);
    harness::atStep([&opened] {
        EXPECT_EQ(quitRequested, 0);
        EXPECT_GT(opened, 0);
        opened = 0;
    });
    // By key: OPTIONS selected, then B, or Return, whose code 13 is the console's B. Each opens
    // the menu, and each leaves it by S without touching a row (Escape could not end the main
    // menu below with the options still open).
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    for (const harness::Control select : {harness::button(BTN_B), harness::key(SDLK_RETURN)}) {
        harness::press(select);
        harness::idle(2);
        harness::atStep([&opened] {
            EXPECT_GT(opened, 0);
            opened = 0;
        });
        harness::pressKey(SDLK_s);
        harness::idle(2);
        harness::atStep([&opened] { opened = 0; });
    }
    const Uint8 musicBefore = settings.musicOn;
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(menuSelection, 3);
    EXPECT_EQ(settings.musicOn, musicBefore);
}

TEST_F(OptionsMenuTest, ResetHighscoresRestoresAndSavesTheDefaultTable)
{
    std::strcpy(highScoreTable[0].name, "ALICE");
    highScoreTable[0].score = 300;
    saveHighScores();
    selectRow(6);
    harness::pressButton(BTN_B);
    leaveByBackKey();
    runOptionsMenu();
    EXPECT_STREQ(highScoreTable[0].name, DEFAULT_HIGH_SCORE_NAME);
    EXPECT_EQ(highScoreTable[0].score, 0);
    const auto bytes = harness::readFile(SCORES_PATH);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(HIGH_SCORE_FILE_BYTES));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), DEFAULT_HIGH_SCORE_NAME);
}

// The rescan lists what the card holds now; the track that is playing goes on.
TEST_F(OptionsMenuTest, RescanPlaylistListsTheCardAgainWhileTheTrackPlaysOn)
{
    harness::idle(2);
    harness::atStep([] {
        ASSERT_EQ(Mix_PlayingMusic(), 1);
        ASSERT_EQ(playlist.trackCount, 4);
        for (int i = 0; i < 4; ++i) {
            if (i != currentTrack) {
                fs::remove(playlist.entries[i].path);
                break;
            }
        }
    });
    selectRow(5);
    Sint32 playing = -1;
    harness::atStep([&playing] { playing = currentTrack; });
    harness::pressButton(BTN_B);
    harness::atStep([] {
        EXPECT_EQ(playlist.trackCount, 3);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
    });
    leaveByBackKey();
    runOptionsMenu();
    EXPECT_EQ(currentTrack, playing);
    EXPECT_EQ(harness::musicLoadAttempts().size(), 1u);
    const auto bytes = harness::readFile(PLAYLIST_PATH);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 4);  // the header and three paths
}

// The click that dismisses the rescan's error screen is not taken for a click on a row below.
TEST_F(OptionsMenuTest, TheClickThatDismissesTheRescanErrorActsOnNoRow)
{
    std::strcpy(highScoreTable[0].name, "ALICE");
    highScoreTable[0].score = 300;
    saveHighScores();
    std::strcpy(mediaPath, "/no/such/folder");
    harness::click(200, 140);  // RESCAN PLAYLIST: the error screen waits
    harness::click(200, 160);  // dismisses it, over RESET HIGHSCORES
    harness::idle(2);
    leaveByBackKey();
    runOptionsMenu();
    EXPECT_STREQ(highScoreTable[0].name, "ALICE");
    EXPECT_EQ(playlist.trackCount, 4);  // the data folder's own music
}
