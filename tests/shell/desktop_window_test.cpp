// The game's window on a desktop: frames that show nothing new are not handed over, a minimised
// window rests, F11 and Alt+Enter toggle full screen; and on the console none of it.
#include <gtest/gtest.h>

#include <string>

#include "game/game_loop.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "shell/desktop_window.h"
#include "shell/main_menu.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class DesktopWindowTest : public DiceGameTest {};

bool fullScreen() { return (SDL_GetVideoSurface()->flags & SDL_FULLSCREEN) != 0; }

// Frames and flips from now on, as counted at the step that takes `mark`.
struct Counts {
    int frames = 0;
    int flips = 0;
};
Counts countsNow() { return {harness::framesShown(), harness::flipsMade()}; }

// Escape ends the game on the results screen, which B leaves.
void endTheGame()
{
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
}

void pressAltEnter()
{
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.sym = SDLK_RETURN;
    down.key.keysym.mod = KMOD_LALT;
    harness::atStep([down]() mutable { SDL_PushEvent(&down); });
    harness::keyUp(SDLK_RETURN);
}

}  // namespace

TEST_F(DesktopWindowTest, AStillGameScreenIsNotHandedOverAgainWhileTheMenusDriftingDiceAreEveryFrame)
{
    Counts still, end;
    harness::idle(3);
    harness::atStep([&still] { still = countsNow(); });
    harness::idle(30);
    harness::atStep([&still] {
        EXPECT_EQ(harness::framesShown() - still.frames, 31);
        EXPECT_EQ(harness::flipsMade(), still.flips) << "a still game screen was handed over again";
    });
    endTheGame();
    runGame();

    // The main menu's dice drift on every frame: every frame is handed over.
    harness::atStep([&end] { end = countsNow(); });
    harness::idle(20);
    harness::atStep([&end] {
        EXPECT_EQ(harness::framesShown() - end.frames, 21);
        EXPECT_EQ(harness::flipsMade() - end.flips, 21);
    });
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}

TEST_F(DesktopWindowTest, AnUncoveredWindowAndAFullScreenToggleGetTheStillFrameAgain)
{
    int flips = 0;
    harness::idle(3);
    harness::atStep([&flips] {
        flips = harness::flipsMade();
        SDL_Event expose{};
        expose.type = SDL_VIDEOEXPOSE;
        SDL_PushEvent(&expose);
    });
    harness::idle(3);
    harness::atStep([&flips] { EXPECT_EQ(harness::flipsMade(), flips + 1); });
    harness::pressKey(SDLK_F11);
    harness::idle(3);
    harness::atStep([&flips] { EXPECT_EQ(harness::flipsMade(), flips + 2); });
    harness::pressKey(SDLK_F11);
    endTheGame();
    runGame();
}

TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullScreenAndBackAndDoNothingElse)
{
    struct Toggle {
        const char* name;
        void (*press)();
    };
    const Toggle toggles[] = {
        {"F11", [] { harness::pressKey(SDLK_F11); }},
        {"Alt+Enter", pressAltEnter},
    };
    // Whether this display can go full screen in place at all: the desktop's library can, even on
    // its dummy driver; the console's classic library, which the ARM builds test with, cannot on
    // its dummy driver, and there the keys must still do nothing else.
    bool canGoFullScreen = false;
    harness::atStep([&canGoFullScreen] {
        canGoFullScreen = SDL_WM_ToggleFullScreen(screen) != 0;
        if (canGoFullScreen) SDL_WM_ToggleFullScreen(screen);
    });
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(toggle.name);
        // The cursor stands on die 1 after a roll: Return taken as B would hold it.
        dicegame::rollTo({1, 2, 3, 4, 5});
        toggle.press();
        harness::atStep([&canGoFullScreen] {
            EXPECT_EQ(fullScreen(), canGoFullScreen);
            EXPECT_EQ(dice[0].held, 0);
        });
        toggle.press();
        harness::atStep([] {
            EXPECT_FALSE(fullScreen());
            EXPECT_EQ(screen->w, SCREEN_WIDTH);
            EXPECT_EQ(screen->h, SCREEN_HEIGHT);
            EXPECT_EQ(dice[0].held, 0);
        });
        endTheGame();
        runGame();
    }
}

// The game screen reads its input after its frame: the frame after the one that finds the window
// minimised is the last drawn until it is shown again.
TEST_F(DesktopWindowTest, AMinimisedWindowDrawsNothingYetTheMusicAndVolumeKeysGoOn)
{
    Counts hidden;
    Sint32 volume = 0;
    std::size_t tracks = 0;
    harness::idle(3);
    harness::atStep([&] {
        hidden = countsNow();
        harness::setWindowShown(false);
    });
    harness::idle(10);
    harness::atStep([&] {
        EXPECT_EQ(harness::framesShown(), hidden.frames + 1) << "a minimised window was drawn";
        harness::setWindowShown(true);
    });
    harness::idle(3);
    harness::atStep([&] {
        // The game screen stands still, yet the window shown again has lost its picture.
        EXPECT_EQ(harness::flipsMade(), hidden.flips + 1);
        settings.musicOn = 1;
        volume = settings.volumeLevel;
        tracks = harness::musicLoadAttempts().size();
        hidden = countsNow();
        harness::setWindowShown(false);
    });
    harness::pressKey(SDLK_c);
    harness::atStep([] { musicFinished = 1; });  // the track ends while nobody looks
    harness::idle(3);
    harness::atStep([&] {
        EXPECT_EQ(harness::framesShown(), hidden.frames + 1);
        EXPECT_LT(settings.volumeLevel, volume);
        EXPECT_GT(harness::musicLoadAttempts().size(), tracks);
        harness::setWindowShown(true);
    });
    endTheGame();
    runGame();
}

TEST_F(DesktopWindowTest, OnTheConsoleEveryFrameIsFlippedAndNothingRests)
{
    onDesktop = 0;
    skipUnchangedFrames = 0;
    Counts start;
    harness::idle(3);
    harness::atStep([&start] {
        start = countsNow();
        harness::setWindowShown(false);
    });
    harness::pressKey(SDLK_F11);
    harness::idle(10);
    harness::atStep([&start] {
        EXPECT_EQ(harness::framesShown() - start.frames, 13);
        EXPECT_EQ(harness::flipsMade() - start.flips, 13);
        EXPECT_FALSE(fullScreen());
    });
    endTheGame();
    runGame();
}
