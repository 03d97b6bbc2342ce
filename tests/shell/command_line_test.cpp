// The command line: help, version, mistakes, and --music choosing the folder the next start scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "shell/command_line.h"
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

// A folder the game could not use, or a file it cannot write, is said so on stderr and leaves the
// media settings exactly as they were.
TEST_F(CommandLineTest, AFolderThatCannotBeUsedChangesNothing)
{
    harness::writeFile("a file.mp3", "not a folder");
    const std::string deep = std::string(200, 'd') + "/" + std::string(60, 'e');
    fs::create_directories(deep);
    fs::create_directories("line\nbreak");
    struct Case {
        std::string folder;
        const char* err;
    };
    const Case cases[] = {
        {"nowhere", "quindle: cannot use the music folder nowhere: No such file or directory\n"},
        {"a file.mp3", "quindle: cannot use the music folder a file.mp3: not a folder\n"},
        {deep, "its full path is longer than 254 characters"},
        {"line\nbreak", "a line break in its name cannot be stored"},
    };
    const std::vector<unsigned char> before = harness::readFile(MEDIA_SETTINGS_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const Outcome result = run({"--music", c.folder});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), before);
    }

    // The media settings cannot be written (the name of the save in progress is taken by a
    // folder): a failure, and the old file stays whole.
    fs::create_directories("tunes");
    fs::create_directories(std::string(MEDIA_SETTINGS_PATH) + ".tmp");
    const Outcome result = run({"--music", "tunes"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "quindle: cannot use the music folder quindle/mediasettings.dat: Is a directory\n");
    EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), before);
}
