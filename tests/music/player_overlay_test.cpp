// The music player's panels and keys: the now-playing and volume panels' timing and slide, what
// they draw, and the volume and skip keys on the main menu.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <vector>

#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "tests/harness/harness.h"

namespace {

// The panel's left edge, clear of every text, knob and bar drawn over it.
constexpr SpriteRegion PANEL_LEFT_STRIP{0, 0, 4, 20};
// Its top row there, for a panel that stands only a few rows above the edge.
constexpr SpriteRegion PANEL_TOP_ROW{0, 0, 4, 1};
// The part of the volume bar that the knob leaves uncovered at full volume.
constexpr SpriteRegion VOLUME_BAR_LEFT{0, 20, 40, 6};

constexpr Uint32 START = 100000;  // far from the program's start, so no panel timer is running

bool panelShownWithSlide(Sint32 slide)
{
    return slide >= 1 && harness::spriteDrawnAt(mediaPlayerSheet, PANEL_TOP_ROW, 0, SCREEN_HEIGHT - slide);
}

class PlayerOverlayTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        harness::setTestTicks(START);
    }

    // One call of a panel's step at a time after START, on a fresh background.
    static void drawTitleAt(Uint32 ms)
    {
        harness::setTestTicks(START + ms);
        fillSurface(screen, COLOUR_BACKGROUND);
        drawNowPlaying();
    }

    static void drawVolumeAt(Uint32 ms)
    {
        harness::setTestTicks(START + ms);
        fillSurface(screen, COLOUR_BACKGROUND);
        changeVolume(VOLUME_SHOW);
    }

    static bool panelUp() { return harness::spriteDrawnAt(mediaPlayerSheet, PANEL_LEFT_STRIP, 0, 220); }
};

}  // namespace

// From a sunk panel: 21 calls to stand fully up at y 220, up until four seconds after the start,
// then one pixel down per call, and nothing drawn from six seconds on.
TEST_F(PlayerOverlayTest, TheNowPlayingPanelRisesStaysAndSinksOnTime)
{
    currentTrack = 0;
    playlist.entries[0].title[0] = playlist.entries[0].artist[0] = '\0';
    titleOverlaySlide = -1;
    // As playback records a track's start, for the panel to pick up on its next drawing.
    trackStarted = 1;
    trackStartedAt = START;
    for (int call = 1; call <= 21; ++call) {
        drawTitleAt(0);
        EXPECT_EQ(titleOverlaySlide, call - 1);
        EXPECT_EQ(harness::spriteDrawnAt(mediaPlayerSheet, PANEL_LEFT_STRIP, 0, 240 - titleOverlaySlide),
                  titleOverlaySlide >= 1)
            << call;
    }
    EXPECT_TRUE(panelUp());
    drawTitleAt(3999);
    EXPECT_TRUE(panelUp());
    EXPECT_EQ(titleOverlayVisible, 1);
    drawTitleAt(4000);  // let go, but this call still draws it fully up
    EXPECT_TRUE(panelUp());
    EXPECT_EQ(titleOverlayVisible, 0);
    for (int call = 1; call <= 22; ++call) {
        drawTitleAt(4000 + 33 * static_cast<Uint32>(call));
        EXPECT_EQ(titleOverlaySlide, std::max(20 - call, -1));
    }

    // Six seconds on, a panel that has not yet sunk (a slow frame rate) is not drawn at all.
    titleOverlaySlide = 10;
    drawTitleAt(5999);
    EXPECT_TRUE(panelShownWithSlide(titleOverlaySlide));
    drawTitleAt(6000);
    EXPECT_FALSE(panelShownWithSlide(titleOverlaySlide));
}

TEST_F(PlayerOverlayTest, TheVolumePanelSinksTwoSecondsAfterThePressAndIsGoneAtFour)
{
    volumeOverlaySlide = 20;
    handleVolumeKey(VOLUME_DOWN);
    drawVolumeAt(1999);
    EXPECT_EQ(volumeOverlayVisible, 1);
    EXPECT_TRUE(panelUp());
    drawVolumeAt(2000);
    EXPECT_EQ(volumeOverlayVisible, 0);
    EXPECT_TRUE(panelUp());
    drawVolumeAt(2033);
    EXPECT_EQ(volumeOverlaySlide, 19);
    volumeOverlaySlide = 10;
    drawVolumeAt(3999);
    EXPECT_TRUE(panelShownWithSlide(volumeOverlaySlide));
    drawVolumeAt(4000);
    EXPECT_FALSE(panelShownWithSlide(volumeOverlaySlide));
}

// The knob's place for every level, the level text in black, and nothing of either for a level
// outside 0..10.
TEST_F(PlayerOverlayTest, TheVolumePanelShowsTheLevelWithKnobAndText)
{
    const int knobX[] = {22, 22, 28, 33, 38, 43, 48, 53, 58, 63, 68};
    volumeOverlayShownAt = START;
    volumeOverlayVisible = 1;
    volumeOverlaySlide = 20;
    for (int level = 0; level <= 10; ++level) {
        settings.volumeLevel = level;
        drawVolumeAt(0);
        EXPECT_TRUE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_KNOB, knobX[level], 222)) << level;
        EXPECT_TRUE(harness::regionHas(75, 222, 27, 14, COLOUR_BLACK)) << level;
    }
    EXPECT_TRUE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_BAR_LEFT, 22, 227));
    settings.volumeLevel = 11;
    drawVolumeAt(0);
    EXPECT_TRUE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_BAR, 22, 227));
    EXPECT_FALSE(harness::regionHas(75, 222, 27, 14, COLOUR_BLACK));
    for (int x : knobX) EXPECT_FALSE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_KNOB, x, 222)) << x;
}

// The main menu starts a random track on entry and its panel rises a pixel a frame, with the
// track's title and artist over it.
TEST_F(PlayerOverlayTest, TheMainMenuStartsATrackAndItsPanelRises)
{
    harness::queueRandom({1});
    std::vector<Sint32> slides;
    harness::onEveryFrame([&slides](int) {
        slides.push_back(titleOverlaySlide);
        if (slides.size() == 30) {
            EXPECT_TRUE(panelUp());
            EXPECT_TRUE(harness::regionHas(5, 220, 97, 20, COLOUR_BLACK));  // title and artist
            harness::saveScreenshot("main_menu_now_playing");
        }
    });
    harness::idle(29);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(currentTrack, 2);
    ASSERT_EQ(harness::musicLoadAttempts().size(), 1u);
    EXPECT_EQ(harness::musicLoadAttempts()[0], playlist.entries[2].path);
    ASSERT_EQ(slides.size(), 30u);
    for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(slides[frame], std::min(frame + 1, 20)) << frame;
}

TEST_F(PlayerOverlayTest, WithTheMusicOffTheMainMenuStartsNothingAndShowsNoPanel)
{
    settings.musicOn = 0;
    harness::onEveryFrame([](int) { EXPECT_FALSE(panelShownWithSlide(titleOverlaySlide)); });
    harness::idle(30);
    harness::pressButton(BTN_SELECT);  // skip: only clears the input
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_TRUE(harness::musicLoadAttempts().empty());
    EXPECT_EQ(currentTrack, -1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// A held key steps the level every frame; with the music on the panel moves two pixels on those
// frames (the music step and the key both move it), and a first press draws nothing yet.
TEST_F(PlayerOverlayTest, AHeldVolumeKeyStepsEveryFrameAndRaisesThePanel)
{
    settings.volumeLevel = 0;
    std::vector<Sint32> levels;
    std::vector<Sint32> slides;
    harness::onEveryFrame([&](int) {
        levels.push_back(settings.volumeLevel);
        slides.push_back(volumeOverlaySlide);
        if (levels.size() == 1) {
            EXPECT_FALSE(harness::regionHas(75, 200, 40, 40, COLOUR_BLACK));  // no level text yet
        }
    });
    harness::keyDown(SDLK_v);
    harness::idle(4);
    harness::keyUp(SDLK_v);
    harness::idle(1);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(levels, (std::vector<Sint32>{1, 2, 3, 4, 5, 5, 5, 5}));
    EXPECT_EQ(slides, (std::vector<Sint32>{-1, 1, 3, 5, 7, 8, 9, 10}));
    EXPECT_EQ(Mix_VolumeMusic(-1), 57);
}

// Holding volume down from full volume: ten frames reach "OFF", and it stays there.
TEST_F(PlayerOverlayTest, VolumeDownHeldFromFullReachesOffAndStays)
{
    std::vector<Sint32> levels;
    harness::onEveryFrame([&levels](int) { levels.push_back(settings.volumeLevel); });
    harness::buttonDown(BTN_VOLDOWN);
    harness::idle(40);
    harness::atStep([] {
        EXPECT_TRUE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_KNOB, 22, 222));
        harness::saveScreenshot("main_menu_volume");
    });
    harness::buttonUp(BTN_VOLDOWN);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    ASSERT_GE(levels.size(), 12u);
    for (int frame = 0; frame < 12; ++frame) EXPECT_EQ(levels[frame], std::max(9 - frame, 0)) << frame;
    EXPECT_EQ(settings.volumeLevel, 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(-1, -1), 0);
}

// With the music off the volume panel is drawn only by the key: on the frames it is held, and
// not at all for a press of a single frame.
TEST_F(PlayerOverlayTest, WithTheMusicOffTheVolumePanelShowsOnlyWhileTheKeyIsHeld)
{
    settings.musicOn = 0;
    std::vector<bool> shown;
    std::vector<Sint32> levels;
    harness::onEveryFrame([&](int) {
        shown.push_back(panelShownWithSlide(volumeOverlaySlide));
        levels.push_back(settings.volumeLevel);
    });
    harness::pressKey(SDLK_c);  // a single frame
    harness::idle(2);
    harness::keyDown(SDLK_c);
    harness::idle(3);
    harness::keyUp(SDLK_c);
    harness::idle(2);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(levels, (std::vector<Sint32>{9, 9, 9, 9, 8, 7, 6, 5, 5, 5, 5, 5}));
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, false, true, true, true, false, false, false, false}));
}

TEST_F(PlayerOverlayTest, SkipStartsTheNextTrackOnlyWhileTheMusicIsOn)
{
    harness::queueRandom({0});
    harness::idle(2);
    harness::atStep([] {
        EXPECT_EQ(currentTrack, 1);
        harness::setTestTicks(START + 50000);
    });
    harness::pressKey(SDLK_z);
    harness::atStep([] {
        EXPECT_EQ(currentTrack, 2);
        EXPECT_NEAR(titleOverlayShownAt, START + 50000 + 33, 1);  // the skip's frame
        EXPECT_EQ(KeyState[SDLK_z], 0);
        settings.musicOn = 0;
    });
    harness::buttonDown(BTN_SELECT);
    harness::atStep([] { EXPECT_EQ(KeyState[BTN_SELECT], 0); });  // cleared at once
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(currentTrack, 2);
    EXPECT_EQ(harness::musicLoadAttempts().size(), 2u);
}

// The volume panel is drawn after the now-playing panel, so it covers it.
TEST_F(PlayerOverlayTest, TheVolumePanelCoversTheNowPlayingPanel)
{
    harness::idle(25);
    harness::keyDown(SDLK_v);
    harness::idle(12);
    harness::atStep([] {
        EXPECT_EQ(titleOverlaySlide, 20);
        EXPECT_EQ(volumeOverlaySlide, 20);
        EXPECT_TRUE(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_BAR_LEFT, 22, 227));
        EXPECT_FALSE(harness::regionHas(5, 220, 15, 6, COLOUR_BLACK));  // the title's start is covered
    });
    harness::keyUp(SDLK_v);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}
