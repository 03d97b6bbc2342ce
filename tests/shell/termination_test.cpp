// Requests from outside the game: SIGTERM, SIGINT, SIGHUP and the window's close, on every screen.
// Each case runs the whole program in a child process, steers it to a screen, lowers the volume
// on the way, makes the request there, and expects the child to end within two frames with
// status 0 and the settings of that run saved, and a game still being played kept for the next run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/kept_game.h"
#include "screens/high_score_table.h"
#include "shell/input.h"
#include "shell/program.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

enum Request { TERM, INT, HUP, WINDOW_CLOSE };
const Request REQUESTS[] = {TERM, INT, HUP, WINDOW_CLOSE};
const char* const REQUEST_NAMES[] = {"SIGTERM", "SIGINT", "SIGHUP", "window close"};

// A screen, and the keys that reach it from the main menu, the volume lowered there first; and
// whether a game is in progress there, to be kept.
struct Screen {
    const char* name;
    std::vector<SDLKey> keys;
    enum When { AFTER_KEYS, DICE_TUMBLING, ERROR_SCREEN } when = AFTER_KEYS;
    bool inAGame = false;
};

const Screen SCREENS[] = {
    {"MainMenu", {}},
    {"GameSetup", {SDLK_d}},
    {"Game", {SDLK_d, SDLK_d}, Screen::AFTER_KEYS, true},
    {"GameWhileTheDiceTumble", {SDLK_d, SDLK_d, SDLK_s}, Screen::DICE_TUMBLING, true},
    {"PauseMenu", {SDLK_d, SDLK_d, SDLK_x}, Screen::AFTER_KEYS, true},
    {"OptionsFromThePause", {SDLK_d, SDLK_d, SDLK_x, SDLK_DOWN, SDLK_d}, Screen::AFTER_KEYS, true},
    {"Results", {SDLK_d, SDLK_d, SDLK_x, SDLK_DOWN, SDLK_DOWN, SDLK_d}},
    {"NameEntry", {SDLK_d, SDLK_d, SDLK_x, SDLK_DOWN, SDLK_DOWN, SDLK_d, SDLK_d}},
    {"HighScores", {SDLK_DOWN, SDLK_d}},
    {"Options", {SDLK_DOWN, SDLK_DOWN, SDLK_d}},
    {"Help", {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_d}},
    {"Credits", {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_d}},
    {"MediaPathErrorScreen", {}, Screen::ERROR_SCREEN},
};

// The settings a run leaves: the first run's, with the volume one step down where the main menu
// was reached (the playlist built by then), as they were before the scan where it was not.
const Bytes SETTINGS_AFTER_MENU = {1, 1, 0, 0, 9, 0, 0, 0, 1, 1, 1, 0};
const Bytes SETTINGS_BEFORE_SCAN = {1, 1, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0};

int flipsAtRequest = -1;
std::string reportPath;

void makeRequest(Request request)
{
    flipsAtRequest = harness::framesShown();
    if (request == WINDOW_CLOSE) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return;
    }
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    kill(getpid(), signals[request]);
}

// How many frames the program showed after the request, written as the process ends.
void reportFramesAfterRequest()
{
    std::ofstream(reportPath) << harness::framesShown() - flipsAtRequest << "\n";
}

[[noreturn]] void runToTheRequest(const Screen& screen, Request request)
{
    std::atexit(reportFramesAfterRequest);
    harness::setFrameLimit(3000);  // a program that runs on past the request fails soon
    if (screen.when == Screen::ERROR_SCREEN) {
        harness::writeFile("quindle/mediasettings.dat", std::string("comment\n/no/such/folder\n"));
        harness::atStep([request] { makeRequest(request); });  // the error screen's wait polls it
    } else {
        harness::pressKey(SDLK_c);
        for (SDLKey key : screen.keys) harness::pressKey(key);
        if (screen.when == Screen::DICE_TUMBLING) {
            harness::onEveryFrame([request](int) {
                if (diceRolling == 1 && rollAnimFrames == 5) makeRequest(request);
            });
        } else {
            harness::idle(2);
            harness::atStep([request] { makeRequest(request); });
        }
    }
    harness::idle(30);
    harness::pressKey(SDLK_ESCAPE);  // not reached when the request is answered
    runProgram();
    std::_Exit(7);  // the program ran on past the request
}

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class TerminationTest : public GameTest, public ::testing::WithParamInterface<Screen> {};

std::string screenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

}  // namespace

TEST_P(TerminationTest, ARequestFromOutsideEndsTheProgramWithTheSettingsSaved)
{
    const Screen& screen = GetParam();
    setDefaultHighScores();
    Uint8 defaultTable[HIGH_SCORE_FILE_BYTES];
    highScoresToBytes(defaultTable);
    const Bytes defaultScores(std::begin(defaultTable), std::end(defaultTable));
    reportPath = harness::testFolder() + "/frames-after-request.txt";
    const std::string outputPath = harness::testFolder() + "/program-output.txt";
    for (Request request : REQUESTS) {
        SCOPED_TRACE(REQUEST_NAMES[request]);
        std::remove("quindle/settings.dat");
        std::remove("quindle/playlist.m3u");
        std::remove(KEPT_GAME_PATH);  // each request starts a new game, not the one the last left
        std::remove(reportPath.c_str());
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            alarm(60);
            const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            runToTheRequest(screen, request);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const Bytes output = harness::readFile(outputPath);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(output.begin(), output.end());
        const Bytes framesAfter = harness::readFile(reportPath);
        EXPECT_LE(std::atoi(std::string(framesAfter.begin(), framesAfter.end()).c_str()), 2);
        const bool menuReached = screen.when == Screen::AFTER_KEYS || screen.when == Screen::DICE_TUMBLING;
        EXPECT_EQ(harness::readFile("quindle/settings.dat"), menuReached ? SETTINGS_AFTER_MENU : SETTINGS_BEFORE_SCAN);
        EXPECT_EQ(harness::fileExists("quindle/playlist.m3u"), menuReached);
        EXPECT_EQ(harness::readFile("quindle/scores.dat"), defaultScores);  // a game left stores nothing
        EXPECT_EQ(harness::fileExists(KEPT_GAME_PATH), screen.inAGame);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TerminationTest, ::testing::ValuesIn(SCREENS), screenName);
