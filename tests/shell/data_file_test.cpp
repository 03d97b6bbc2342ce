// Whatever stands in a data file's place that is not a regular file (a named pipe, a folder) is
// refused at once with one line naming it, never waited on: the loaders, the start-up's images,
// and the game answering a request from outside while A and a pad meet a named pipe.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "game/advisor_cache.h"
#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/gamepad.h"
#include "shell/program.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

class DataFileTest : public GameTest {};

std::string outputPath() { return harness::testFolder() + "/child-output.txt"; }

std::string output()
{
    const auto bytes = harness::readFile(outputPath());
    return std::string(bytes.begin(), bytes.end());
}

pid_t startChild(const std::function<void()>& body) { return harness::startChild(body, outputPath(), 20); }

int statusOf(pid_t child) { return harness::exitStatusOf(child); }

// Waits up to `limit` for the child to end; -2 when it is still running then.
int statusWithin(pid_t child, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -2;
}

void makePipe(const char* path)
{
    std::remove(path);
    ASSERT_EQ(mkfifo(path, 0644), 0) << path;
}

}  // namespace

// Each reader meets a named pipe (or a folder) in its file's place: one line naming it, the reader's
// usual fallback, and the pipe left where it is.
TEST_F(DataFileTest, WhatIsNotAFileIsRefusedAtOnceWithOneLine)
{
    struct Case {
        const char* path;
        bool folder;
        void (*read)();
        const char* withoutIt;
    };
    const Case cases[] = {
        {SCORES_PATH, false, loadHighScores, "the table starts with its default rows"},
        {SETTINGS_PATH, false, loadSettings, "the default settings are used"},
        {PLAYLIST_PATH, false, loadPlaylist, "the list is empty"},
        {MEDIA_SETTINGS_PATH, false, loadMediaSettings, "no music folder is named"},
        {GAMEPAD_MAP_PATH, false, [] { mapGamepad(1, "Test Pad"); }, "the file is ignored"},
        {SCORES_PATH, true, loadHighScores, "the table starts with its default rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::remove(c.path);
        if (c.folder) {
            fs::create_directory(c.path);
        } else {
            makePipe(c.path);
        }
        EXPECT_EQ(statusOf(startChild(c.read)), 0) << "waited on it";
        EXPECT_EQ(output(), std::string("quindle: ") + c.path + " is not a file but " +
                                (c.folder ? "a folder" : "a named pipe") + "; " + c.withoutIt + "\n");
        struct stat status {};
        ASSERT_EQ(stat(c.path, &status), 0);
        EXPECT_EQ(c.folder ? S_ISDIR(status.st_mode) : S_ISFIFO(status.st_mode), true);
        fs::remove(c.path);
    }
}

// An image, a font or a sound that is a named pipe stops the start as a missing one does.
TEST_F(DataFileTest, AnImageThatIsANamedPipeStopsTheStartWithItsName)
{
    makePipe("quindle/gfx/sprites.png");
    EXPECT_EQ(statusOf(startChild([] { harness::startGame(); })), 1);
    EXPECT_EQ(output(), "quindle: cannot load quindle/gfx/sprites.png: it is not a file but a named pipe\n");
}

// A named pipe as the advisor's table (read at the first A of a game) or as the gamepads' file
// (read as a pad is mapped) holds nothing up: the game plays on and answers a SIGTERM at once.
TEST_F(DataFileTest, ANamedPipeNeverHoldsUpTheGameNorARequestToEndIt)
{
    struct Case {
        const char* path;
        std::function<void()> script;  // from the main menu, up to the step that meets the pipe
        const char* line;
    };
    const Case cases[] = {
        {ADVISOR_TABLE_PATH, [] { harness::pressKey(SDLK_d); harness::pressKey(SDLK_d); harness::pressKey(SDLK_a); },
         "quindle: quindle/advisor.dat is not a file but a named pipe; the A button gives no advice\n"},
        {GAMEPAD_MAP_PATH, [] { harness::atStep([] { mapGamepad(1, "Test Pad"); }); },
         "quindle: quindle/gamepads.txt is not a file but a named pipe; the file is ignored\n"},
    };
    const std::string reached = harness::testFolder() + "/reached";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::remove(reached.c_str());
        makePipe(c.path);
        const pid_t game = startChild([&c, &reached] {
            harness::useRealTime(true);
            harness::idle(2);
            c.script();
            harness::atStep([&reached] { harness::writeFile(reached, std::string("yes")); });
            harness::idle(600);  // twenty seconds, unless ended
            std::exit(runProgram());
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!harness::fileExists(reached) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(harness::fileExists(reached)) << "the game went no further than the pipe";
        kill(game, SIGTERM);
        // A game held up by the pipe would never answer; one that answers does so within a frame,
        // and the few seconds allowed are for a sanitizer build on a machine busy with other work.
        EXPECT_EQ(statusWithin(game, std::chrono::seconds(5)), 0) << "no answer to SIGTERM within five seconds";
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
        EXPECT_NE(output().find(c.line), std::string::npos) << output();
        std::remove(c.path);
    }
}
