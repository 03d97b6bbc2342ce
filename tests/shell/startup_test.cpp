// Start-up: its order's visible effects, a missing data file, the seed and the way out.
#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/dice.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/random.h"
#include "shell/startup.h"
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

// The death tests fork without executing the test program again: the game has not started here,
// so no other thread can hold a lock across the fork, and a program under qemu-user cannot execute
// another ARM program (the ARM test runs).
// The game never runs on with a missing image, font or sound: it names the file and stops.
TEST_F(StartUpTest, AMissingOrDamagedDataFileEndsTheProgramWithItsName)
{
    GTEST_FLAG_SET(death_test_style, "fast");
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
    GTEST_FLAG_SET(death_test_style, "fast");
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

namespace {

// Runs the real start-up in a child process, which then rolls the dice of a new game four times
// and reports the twenty faces. The harness's fixed seed is not used, and the test clock reads
// the same in every child: only the start-up's own seed can tell two starts apart.
std::vector<Uint8> facesOfAFreshStart()
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        startUp();
        resetGame();
        Uint8 faces[4 * DICE_COUNT];
        for (int roll = 0; roll < 4; ++roll) {
            rollDice();
            for (int i = 0; i < DICE_COUNT; ++i) faces[roll * DICE_COUNT + i] = dice[i].value;
        }
        const bool sent = write(pipeEnds[1], faces, sizeof faces) == static_cast<ssize_t>(sizeof faces);
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::vector<Uint8> faces(4 * DICE_COUNT);
    const ssize_t got = read(pipeEnds[0], faces.data(), faces.size());
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, static_cast<ssize_t>(faces.size()));
    return faces;
}

}  // namespace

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

    // Through the whole start-up: two starts, the second a later run of the first, roll
    // different dice.
    const std::vector<Uint8> firstStart = facesOfAFreshStart();
    const std::vector<Uint8> secondStart = facesOfAFreshStart();
    for (Uint8 face : firstStart) {
        EXPECT_TRUE(face >= 1 && face <= 6);
    }
    EXPECT_NE(firstStart, secondStart);
}

// The way out: the main menu ends on Escape, the settings are saved, the program changes into the
// launcher's folder and replaces itself with the launcher, its own path its only argument.
TEST_F(StartUpTest, TheLauncherReplacesTheProgramFromItsOwnFolder)
{
    const std::string folder = harness::testFolder() + "/console";
    const std::string launcher = folder + "/launcher";
    const std::string report = harness::testFolder() + "/launched";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    harness::writeFile(launcher, "#!/bin/sh\necho \"$(pwd) $0 $#\" > '" + report + "'\n");
    ASSERT_EQ(chmod(launcher.c_str(), 0755), 0);
    launcherFolder = folder.c_str();
    launcherPath = launcher.c_str();

    harness::atStep([] { settings.volumeLevel = 4; });
    harness::pressKey(SDLK_ESCAPE);
    const pid_t child = fork();
    if (child == 0) {
        runProgram();
        _exit(42);  // the launcher did not replace the program
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::vector<unsigned char> launched = harness::readFile(report);
    EXPECT_EQ(std::string(launched.begin(), launched.end()), folder + " " + launcher + " 0\n");
    EXPECT_EQ(harness::readFile("quindle/settings.dat"),
              (std::vector<unsigned char>{1, 1, 0, 0, 4, 0, 0, 0, 1, 1, 1, 0}));
}

// On a computer there is no launcher: the program has changed into its folder, finds nothing to
// start there, and ends normally with status 0, the settings saved and the pointer hidden.
TEST_F(StartUpTest, EscapeSavesTheSettingsAndTheMissingLauncherIsHarmless)
{
    const std::string folder = harness::testFolder() + "/console";
    const std::string launcher = folder + "/no-launcher-here";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    launcherFolder = folder.c_str();
    launcherPath = launcher.c_str();

    harness::atStep([] { settings.volumeLevel = 4; });
    harness::pressKey(SDLK_ESCAPE);
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(harness::readFile(harness::testFolder() + "/quindle/settings.dat"),
              (std::vector<unsigned char>{1, 1, 0, 0, 4, 0, 0, 0, 1, 1, 1, 0}));
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_EQ(std::string(after), folder);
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
    // The launcher inherits the environment: the silent driver must not be passed on to it.
    ASSERT_NE(getenv("SDL_AUDIODRIVER"), nullptr);
    EXPECT_STREQ(getenv("SDL_AUDIODRIVER"), "no-such-sound-system");
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
}
