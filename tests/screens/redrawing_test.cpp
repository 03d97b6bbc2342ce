// What each screen draws anew from frame to frame: a text is rendered when its words change, and
// the frame is composed again where something changed (a total, a name typed, a volume step, a page
// turned, a row selected), and not otherwise. No dice drift behind the menus here and the music's
// panels are down, so that a frame with nothing new costs neither.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "music/options_menu.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "screens/info_screens.h"
#include "screens/name_entry.h"
#include "shell/backdrop.h"
#include "shell/draw.h"
#include "shell/main_menu.h"
#include "shell/screen_loop.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

// What one frame drew anew.
struct FrameCost {
    Uint32 textsRendered;
    Uint32 pixelsComposed;
};

std::vector<FrameCost> frameCosts;
DrawingCounts countsSoFar{};

void recordFrameCosts()
{
    countsSoFar = drawingCounts();
    harness::onEveryFrame([](int) {
        const DrawingCounts now = drawingCounts();
        frameCosts.push_back(FrameCost{now.textsRendered - countsSoFar.textsRendered,
                                       now.pixelsComposed - countsSoFar.pixelsComposed});
        countsSoFar = now;
    });
}

// The frames recorded from `first` on, `count` of them.
FrameCost costOf(std::size_t first, std::size_t count)
{
    FrameCost sum{0, 0};
    for (std::size_t i = first; i < first + count && i < frameCosts.size(); ++i) {
        sum.textsRendered += frameCosts[i].textsRendered;
        sum.pixelsComposed += frameCosts[i].pixelsComposed;
    }
    return sum;
}

struct Case {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> change;  // the step that changes what the screen shows
    int framesToSettle;            // after the change, until the screen stands still again
    std::function<void()> leave;
    std::function<void()> run;
    Uint32 textsRendered;          // by the change: exactly these, or some when both figures are 0
    Uint32 pixelsComposed;         // by the change: exactly these, or some but not the whole screen
};

constexpr int STILL_FRAMES = 8;
constexpr Uint32 WHOLE_SCREEN = 320 * 240;
constexpr Uint32 CURSOR_AREA = MENU_CURSOR_SPRITE.w * MENU_CURSOR_SPRITE.h;

const Case CASES[] = {
    // The cursor leaves one row for the next; no text changes.
    {"RowSelected", [] {}, [] { harness::pressKey(SDLK_DOWN); }, 3, [] { harness::pressKey(SDLK_ESCAPE); },
     [] { runMainMenu(); }, 0, 2 * CURSOR_AREA},
    // The name's one text.
    {"NameTyped", [] {}, [] { harness::click(90, 195); }, 3, [] { harness::pressKey(SDLK_ESCAPE); },
     [] { runNameEntry(4, 301); }, 1, 0},
    // The level's text, once, while the panel rises a pixel a frame.
    {"VolumeStep",
     [] {
         settings.musicOn = 1;
         settings.volumeLevel = 5;
         harness::idle(7 * 30);  // the first track's panel has come and gone
     },
     [] { harness::pressKey(SDLK_v); }, PANEL_FULL_SLIDE + 4, [] { harness::pressKey(SDLK_s); },
     [] { runOptionsMenu(); }, 1, 0},
    // The new page's title and line, not the prompt both pages share.
    {"PageTurned", [] {}, [] { harness::pressKey(SDLK_d); }, 3, [] { harness::pressKey(SDLK_d); },
     [] {
         runHighScoresScreen();
         runHelpScreen();
     },
     2, 0},
    // The box recorded and the totals it changed.
    {"TotalChanged",
     [] {
         for (HighScoreEntry& entry : highScoreTable) entry.score = 1000000;  // no name to enter
         dicegame::rollTo({2, 2, 3, 3, 3});
         harness::idle(ROLL_TUMBLE_FRAMES + 4);
     },
     [] { dicegame::clickCategory(CATEGORY_TWOS); }, 3,
     [] {
         harness::pressKey(SDLK_ESCAPE);
         dicegame::leaveResults();
     },
     [] { runGame(); }, 0, 0},
};

class RedrawingTest : public StartedGameTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        backdropCount = 0;
        settings.musicOn = 0;
        frameCosts.clear();
    }
};

}  // namespace

TEST_P(RedrawingTest, WhatChangedIsDrawnAnewAndNothingElse)
{
    const Case& c = GetParam();
    c.setUp();
    harness::idle(STILL_FRAMES);
    std::size_t changedAt = 0;
    harness::atStep([&changedAt] { changedAt = frameCosts.size(); });
    c.change();
    harness::idle(c.framesToSettle + STILL_FRAMES);
    std::size_t leftAt = 0;
    harness::atStep([&leftAt] { leftAt = frameCosts.size(); });
    c.leave();
    recordFrameCosts();
    c.run();
    harness::onEveryFrame(nullptr);
    ASSERT_GE(changedAt, static_cast<std::size_t>(STILL_FRAMES));
    ASSERT_GE(leftAt, changedAt + c.framesToSettle + STILL_FRAMES);
    // Standing still before the change, and again after it.
    const FrameCost before = costOf(changedAt - STILL_FRAMES / 2, STILL_FRAMES / 2);
    EXPECT_EQ(before.textsRendered, 0u);
    EXPECT_EQ(before.pixelsComposed, 0u);
    const FrameCost after = costOf(leftAt - STILL_FRAMES / 2, STILL_FRAMES / 2);
    EXPECT_EQ(after.textsRendered, 0u);
    EXPECT_EQ(after.pixelsComposed, 0u);
    const FrameCost change = costOf(changedAt, leftAt - STILL_FRAMES / 2 - changedAt);
    if (c.textsRendered > 0 || c.pixelsComposed > 0) {
        EXPECT_EQ(change.textsRendered, c.textsRendered);
    } else {
        EXPECT_GT(change.textsRendered, 0u);
    }
    if (c.pixelsComposed > 0) {
        EXPECT_EQ(change.pixelsComposed, c.pixelsComposed);
    } else {
        EXPECT_GT(change.pixelsComposed, 0u);
        EXPECT_LT(change.pixelsComposed, WHOLE_SCREEN);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChange, RedrawingTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
