// Start-up: its order's visible effects, a missing data file, the seed and the way out.
#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "music/settings.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
#include "shell/random.h"
#include "tests/harness/harness.h"

class StartUpTest : public GameTest {};

TEST_F(StartUpTest, TheSplashStaysUpWhileLoadingAndTheStageIsSet)
{
    // Not a first run: the media scan's screens would follow the splash.
    harness::writeFile("quindle/settings.dat", std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0});
    const Uint32 before = harness::testTicks();
    harness::startGame();
    EXPECT_EQ(harness::framesShown(), 1);  // the splash, and nothing else yet
    EXPECT_GE(harness::testTicks() - before, 1000u);  // plus one second
    SDL_Surface* splash = SDL_DisplayFormat(splashImage);
    const SpriteRegion whole{0, 0, static_cast<Uint16>(splash->w), static_cast<Uint16>(splash->h)};
    EXPECT_TRUE(harness::spriteDrawnAt(splash, whole, 0, 0));
    SDL_FreeSurface(splash);
    harness::saveScreenshot("splash");

    EXPECT_EQ(backdropCount, 10);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    for (SDL_Surface* image : {spriteSheet, backgroundImage, mediaPlayerSheet, menusImage, menusPlainImage}) {
        EXPECT_EQ(image->format->BitsPerPixel, 16);
    }
    for (int face = 1; face <= 6; ++face) {
        EXPECT_LT(dieImages[face]->w, SCREEN_WIDTH);
        EXPECT_LT(dieImages[face]->h, SCREEN_HEIGHT);
    }
}

TEST_F(StartUpTest, ThePointerStaysHiddenWhenTheSettingsSaySo)
{
    harness::writeFile("quindle/settings.dat", std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 1, 0, 1, 0});
    harness::startGame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

// The game never runs on with a missing image, font or sound: it names the file and stops.
TEST_F(StartUpTest, AMissingOrDamagedDataFileEndsTheProgramWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* files[] = {
        "quindle/gfx/splashscreen.png", "quindle/gfx/sprites.png", "quindle/gfx/menusplain.png",
        "quindle/gfx/die6.png",         "quindle/arial.ttf",       "quindle/track.ttf",
        "quindle/sfx/diceroll2.wav",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string saved = std::string(file) + ".saved";
        ASSERT_EQ(std::rename(file, saved.c_str()), 0);
        EXPECT_EXIT(harness::startGame(), ::testing::ExitedWithCode(1),
                    std::string("^quindle: cannot load ") + file + ": ");
        // The same file with damaged content.
        harness::writeFile(file, std::string("not what it claims to be"));
        EXPECT_EXIT(harness::startGame(), ::testing::ExitedWithCode(1),
                    std::string("^quindle: cannot load ") + file + ": ");
        ASSERT_EQ(std::rename(saved.c_str(), file), 0);
    }
}

TEST_F(StartUpTest, AStartDirectoryTooLongForItsBufferEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string deep = harness::testFolder();
    while (deep.size() < 300) {
        deep += "/folder-name-of-some-length";
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    EXPECT_EXIT(
        {
            if (chdir(deep.c_str()) == 0) harness::startGame();
        },
        ::testing::ExitedWithCode(1), "^quindle: cannot load the start directory: ");
}

// With a fresh table's tenth score of 0, a seed made of the ticks times that score would be 0 on
// every run; the wall clock makes each start differ even at the same tick count.
TEST_F(StartUpTest, TheSeedDiffersFromRunToRun)
{
    harness::setTestTicks(0);
    const unsigned int first = randomSeedFromClock();
    usleep(2000);
    const unsigned int second = randomSeedFromClock();
    EXPECT_NE(first, second);
    EXPECT_NE(first, 0u);
}

// The way out on a computer: the main menu ends on Escape, the settings are saved and the missing
// launcher leaves the program to end normally.
TEST_F(StartUpTest, EscapeSavesTheSettingsAndTheMissingLauncherIsHarmless)
{
    harness::startGame();
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    settings.volumeLevel = 4;
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    saveSettings();
    shutdownToLauncher();
    EXPECT_EQ(harness::readFile("quindle/settings.dat"),
              (std::vector<unsigned char>{1, 1, 0, 0, 4, 0, 0, 0, 1, 1, 1, 0}));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

// A computer whose sound system cannot start, or has no device, still gets the game, silently.
TEST_F(StartUpTest, WithoutASoundDeviceTheGameStartsSilently)
{
    setenv("SDL_AUDIODRIVER", "no-such-sound-system", 1);
    harness::startGame();
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(channels, 2);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}
