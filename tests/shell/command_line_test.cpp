// The command line: help, version, mistakes, and --music choosing the folder the next start scans:
// every check made before any file is written, both files changed or neither, never while the
// game runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/single_copy.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

class CommandLineTest : public GameTest {};

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "quindle");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = handleCommandLine(static_cast<int>(argv.size()), argv.data());
    Outcome result{status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
    return result;
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A played game's settings: everything on except the pointer, a few volume steps down.
const std::vector<unsigned char> PLAYED_SETTINGS = {1, 1, 0, 0, 7, 0, 0, 0, 1, 0, 1, 0};

}  // namespace

TEST_F(CommandLineTest, WithoutArgumentsTheGamePlays) { EXPECT_EQ(run({}).status, PLAY_THE_GAME); }

TEST_F(CommandLineTest, HelpVersionAndMistakes)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* out;  // what stdout starts with
        const char* err;  // what stderr holds
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: quindle [--music DIR | --help | --version]\n", ""},
        {{"-h"}, 0, "Usage: quindle", ""},
        {{"--version"}, 0, "quindle 0.2\n", ""},
        {{"--verbose"}, 2, "", "quindle: unknown option '--verbose'\nTry 'quindle --help' for more information.\n"},
        {{"play"}, 2, "", "unknown option 'play'"},
        {{"--music"}, 2, "", "a folder must follow '--music'"},
        {{"--music="}, 2, "", "a folder must follow '--music'"},
        {{"--music", "a", "b"}, 2, "", "unexpected argument 'b'"},
        {{"--help", "me"}, 2, "", "unexpected argument 'me'"},
        {{"--version", "--help"}, 2, "", "unexpected argument '--help'"},
    };
    const std::vector<unsigned char> mediaSettings = harness::readFile(MEDIA_SETTINGS_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
    EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), mediaSettings);
    EXPECT_FALSE(harness::fileExists(SETTINGS_PATH));
}

// The folder is stored absolute in the player's file, the first line kept, and the next start
// walks it even though the playlist was built long ago; the other settings survive.
TEST_F(CommandLineTest, MusicNamesTheFolderTheNextStartScans)
{
    fs::create_directories("my music/album");
    fs::copy_file(std::string(QUINDLE_FIXTURES_DIR) + "/audio/short.ogg", "my music/album/one.ogg");
    fs::copy_file(std::string(QUINDLE_FIXTURES_DIR) + "/audio/short.mod", "my music/two.mod");
    harness::writeFile(MEDIA_SETTINGS_PATH, "My own note\r\nquindle/music\r\n");
    harness::writeFile(SETTINGS_PATH, PLAYED_SETTINGS);

    const Outcome result = run({"--music", "my music/../my music"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string folder = harness::testFolder() + "/my music";
    EXPECT_EQ(result.out, "quindle: the next start looks for music in " + folder + "\n");
    EXPECT_EQ(text(harness::readFile(MEDIA_SETTINGS_PATH)), "My own note\n" + folder + "\n");
    std::vector<unsigned char> expected = PLAYED_SETTINGS;
    expected[8] = 0;  // the playlist is to be built again
    EXPECT_EQ(harness::readFile(SETTINGS_PATH), expected);

    harness::startGame();
    ASSERT_EQ(playlist.trackCount, 2);
    std::vector<std::string> tracks = {playlist.entries[0].path, playlist.entries[1].path};
    std::sort(tracks.begin(), tracks.end());
    EXPECT_EQ(tracks, (std::vector<std::string>{folder + "/album/one.ogg", folder + "/two.mod"}));
    EXPECT_EQ(settings.playlistBuilt, 1);
    EXPECT_EQ(settings.volumeLevel, 7);
    EXPECT_EQ(settings.mouseCursorOn, 0);
}

TEST_F(CommandLineTest, MusicWritesAFreshFileWhenThereIsNoneAndTakesTheEqualsForm)
{
    ASSERT_EQ(std::remove(MEDIA_SETTINGS_PATH), 0);
    fs::create_directories("tunes");
    ASSERT_EQ(run({"--music=tunes"}).status, 0);
    EXPECT_EQ(text(harness::readFile(MEDIA_SETTINGS_PATH)),
              "Quindle media settings: the second line names the folder scanned for music.\n" +
                  harness::testFolder() + "/tunes\n");
    EXPECT_FALSE(harness::fileExists(SETTINGS_PATH));  // a first run scans anyway
}

// A folder the game could not use, or a file it cannot write, is said so on stderr and leaves both
// files exactly as they were: no rescan is asked for (it would replace the playlist) and the
// media settings keep their folder. A folder is taken only when the playlist's 254-character
// paths still hold a track name, "/a.mp3", after it.
TEST_F(CommandLineTest, AFolderThatCannotBeUsedChangesNoFile)
{
    harness::writeFile("a file.mp3", "not a folder");
    const std::size_t room = MEDIA_PATH_BYTES - 1 - std::string("/a.mp3").size() - harness::testFolder().size() - 1;
    const std::string longest(room, 'l');
    const std::string tooLong(room + 1, 'x');
    fs::create_directories(longest);
    fs::create_directories(tooLong);
    fs::create_directories("line\nbreak");
    harness::writeFile(SETTINGS_PATH, PLAYED_SETTINGS);
    const std::vector<unsigned char> before = harness::readFile(MEDIA_SETTINGS_PATH);
    struct Case {
        std::string folder;
        const char* err;
    };
    const Case cases[] = {
        {"nowhere", "quindle: cannot use the music folder nowhere: No such file or directory\n"},
        {"a file.mp3", "quindle: cannot use the music folder a file.mp3: not a folder\n"},
        {tooLong, "its full path is longer than 248 characters, which leaves no room for a track's name"},
        {"line\nbreak", "a line break in its name cannot be stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const Outcome result = run({"--music", c.folder});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), before);
        EXPECT_EQ(harness::readFile(SETTINGS_PATH), PLAYED_SETTINGS);
    }
    EXPECT_FALSE(harness::fileExists(LOCK_PATH)) << "a refused folder takes no lock, and makes no file";
    ASSERT_EQ(run({"--music", longest}).status, 0);
    char stored[MEDIA_PATH_BYTES];
    mediaPathFromFile(MEDIA_SETTINGS_PATH, stored);
    EXPECT_EQ(stored, harness::testFolder() + "/" + longest);
}

// Either file failing to be written (the name of its save in progress taken by a folder) fails the
// whole change: the settings, written first, are put back when the media settings then fail.
TEST_F(CommandLineTest, AFileThatCannotBeWrittenChangesNeither)
{
    fs::create_directories("tunes");
    harness::writeFile(SETTINGS_PATH, PLAYED_SETTINGS);
    const std::vector<unsigned char> before = harness::readFile(MEDIA_SETTINGS_PATH);
    for (const char* blocked : {MEDIA_SETTINGS_PATH, SETTINGS_PATH}) {
        SCOPED_TRACE(blocked);
        const std::string temporary = std::string(blocked) + ".tmp";
        fs::create_directories(temporary);
        const Outcome result = run({"--music", "tunes"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string("quindle: cannot write ") + blocked + ": its temporary file " + temporary +
                                  " is not a file but a folder; the music folder is not changed\n");
        EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), before);
        EXPECT_EQ(harness::readFile(SETTINGS_PATH), PLAYED_SETTINGS);
        fs::remove(temporary);
    }
}

// Naming a folder to play from asks for music: switched off (by the player, or by a scan that found
// nothing), it is switched on again, and the line says so.
TEST_F(CommandLineTest, MusicThatWasOffIsSwitchedOnAndSaidSo)
{
    fs::create_directories("tunes");
    std::vector<unsigned char> silent = PLAYED_SETTINGS;
    silent[0] = 0;
    harness::writeFile(SETTINGS_PATH, silent);
    const Outcome result = run({"--music", "tunes"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "quindle: the next start looks for music in " + harness::testFolder() +
                              "/tunes, and plays it: the music, which was off, is switched on\n");
    std::vector<unsigned char> expected = PLAYED_SETTINGS;
    expected[8] = 0;
    EXPECT_EQ(harness::readFile(SETTINGS_PATH), expected);
}

// While a copy of the game runs on the data folder it would write its own settings back when it
// quits, and the scan asked for would never come: the change is refused, and nothing written.
TEST_F(CommandLineTest, ARunningGameIsToBeQuitFirst)
{
    fs::create_directories("tunes");
    harness::writeFile(SETTINGS_PATH, PLAYED_SETTINGS);
    const std::vector<unsigned char> before = harness::readFile(MEDIA_SETTINGS_PATH);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t game = harness::startChild(
        [&ready] {
            const char said = lockDataFolder() == FolderLock::TAKEN ? 'y' : 'n';
            if (write(ready[1], &said, 1) != 1) std::_Exit(2);
            pause();
        },
        harness::testFolder() + "/game-output.txt");
    close(ready[1]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    close(ready[0]);
    ASSERT_EQ(said, 'y');

    const Outcome result = run({"--music", "tunes"});
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quindle: the game is running on this data folder: quit the game first\n");
    EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), before);
    EXPECT_EQ(harness::readFile(SETTINGS_PATH), PLAYED_SETTINGS);

    // Once it has quit, the same command goes through, and lets the lock go again.
    ASSERT_EQ(run({"--music", "tunes"}).status, 0);
    EXPECT_EQ(lockDataFolder(), FolderLock::TAKEN);
}

// Started where there is no data folder, the command and the game both say so, and stop.
TEST_F(CommandLineTest, NoDataFolderIsSaidPlainly)
{
    fs::create_directories("elsewhere/tunes");
    ASSERT_EQ(chdir("elsewhere"), 0);
    const std::string expected = "quindle: there is no data folder quindle/ in " + harness::testFolder() +
                                 "/elsewhere: start the game in the folder that holds it\n";
    const Outcome result = run({"--music", "tunes"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, expected);

    const std::string output = harness::testFolder() + "/game-output.txt";
    EXPECT_EQ(harness::exitStatusOf(harness::startChild([] { std::exit(runProgram()); }, output)), 1);
    EXPECT_EQ(text(harness::readFile(output)), expected);
    std::vector<std::string> here;
    for (const auto& entry : fs::directory_iterator(".")) here.push_back(entry.path().filename());
    EXPECT_EQ(here, std::vector<std::string>{"tunes"}) << "nothing is made here";
}
