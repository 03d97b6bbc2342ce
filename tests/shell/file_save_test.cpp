// The whole-file writer behind every save: the mode a saved file is created with, and the links a
// player makes to keep a file elsewhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/save_failure.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

class FileSaveTest : public StartedGameTest {};

// A saved file is readable and writable by whoever the user's umask lets, as a file the program
// simply created would be: the temporary it is written to is created with 0666 less the umask,
// and the rename keeps that mode. Each save replaces the file, so the mode follows the umask of
// the latest save.
TEST_F(FileSaveTest, SavedFilesTakeTheirModeFromTheUmask)
{
    const mode_t before = umask(0);
    for (mode_t mask : {0000, 0022, 0027, 0077}) {
        umask(mask);
        saveSettings();
        saveHighScores();
        savePlaylist();
        for (const char* path : {SETTINGS_PATH, SCORES_PATH, PLAYLIST_PATH}) {
            struct stat status {};
            ASSERT_EQ(stat(path, &status), 0) << path;
            EXPECT_EQ(status.st_mode & 0777, 0666u & ~mask) << path << " with umask 0" << std::oct << mask;
        }
    }
    umask(before);
}

namespace {

std::vector<unsigned char> tableBytes()
{
    Uint8 bytes[HIGH_SCORE_FILE_BYTES];
    highScoresToBytes(bytes);
    return std::vector<unsigned char>(std::begin(bytes), std::end(bytes));
}

std::string linkTarget(const char* path)
{
    char target[4096];
    const ssize_t length = readlink(path, target, sizeof target);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

}  // namespace

// A player keeps the scores on another drive, the data folder's file a link to it (absolute or
// relative): a save replaces the file behind the link whole, its temporary beside it, and the link
// stays, so every later save reaches that drive too.
TEST_F(FileSaveTest, ASaveGoesThroughAPlayersLinkAndKeepsIt)
{
    fs::create_directory("drive");
    for (const std::string target : {harness::testFolder() + "/drive/scores.dat", std::string("../drive/scores.dat")}) {
        SCOPED_TRACE(target);
        harness::writeFile("drive/scores.dat", std::vector<unsigned char>(HIGH_SCORE_FILE_BYTES, 0));
        std::remove(SCORES_PATH);
        ASSERT_EQ(symlink(target.c_str(), SCORES_PATH), 0);
        loadHighScores();
        for (Sint32 score : {300, 200}) {
            insertHighScore("ADA", score);
            EXPECT_EQ(highScoresUnsaved, 0);
            EXPECT_EQ(linkTarget(SCORES_PATH), target);
            EXPECT_EQ(harness::readFile("drive/scores.dat"), tableBytes());
        }
        EXPECT_EQ(highScoreTable[0].score, 300);
        EXPECT_FALSE(harness::fileExists("drive/scores.dat.tmp"));
        EXPECT_FALSE(harness::fileExists(std::string(SCORES_PATH) + ".tmp"));
    }
}

// A link to nothing (the drive unplugged, or its file gone) is not written through and not
// replaced: the save fails as on a card that takes no write, the player is told where the link
// points, and the table waits in memory for the next save. Nor is a named pipe replaced, in the
// file's place or in its temporary's, and the message says which; nor is a link in the temporary's
// place followed, which would write the table wherever it points.
TEST_F(FileSaveTest, ALinkToNothingOrAPipeCountsAsAFileThatCannotBeWritten)
{
    fs::create_directory("drive");
    const std::string temporary = std::string(SCORES_PATH) + ".tmp";
    struct Case {
        std::string target;  // a link's target; empty: a named pipe at `pipe`
        std::string pipe;
        std::string line;
        std::string temporaryLink = "";  // the target of a link in the temporary's place
    };
    const Case cases[] = {
        {"/media/unplugged/scores.dat", "", "it links to /media/unplugged/scores.dat, which is not there"},
        {"../drive/scores.dat", "", "it links to ../drive/scores.dat, which is not there"},
        {"", SCORES_PATH, "it is not a file but a named pipe"},
        {"", temporary, "its temporary file " + temporary + " is not a file but a named pipe"},
        {"", "", "its temporary file " + temporary + " is a link, which a save does not follow", "victim.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::remove(SCORES_PATH);
        std::remove(temporary.c_str());
        harness::writeFile(SCORES_PATH, std::string("old"));
        if (!c.temporaryLink.empty()) {
            harness::writeFile(c.temporaryLink, std::string("victim"));
            ASSERT_EQ(symlink(("../" + c.temporaryLink).c_str(), temporary.c_str()), 0);
        } else if (!c.pipe.empty()) {
            std::remove(c.pipe.c_str());
            ASSERT_EQ(mkfifo(c.pipe.c_str(), 0644), 0);
        } else {
            std::remove(SCORES_PATH);
            ASSERT_EQ(symlink(c.target.c_str(), SCORES_PATH), 0);
        }
        saveFailureNotice[0] = '\0';
        testing::internal::CaptureStderr();
        insertHighScore("ADA", 300);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "quindle: cannot save quindle/scores.dat: " + c.line + "\n");
        EXPECT_STREQ(saveFailureNotice, "High scores not saved: write error");
        EXPECT_EQ(highScoresUnsaved, 1);
        EXPECT_EQ(linkTarget(SCORES_PATH), c.target);
        if (c.pipe == temporary || !c.temporaryLink.empty()) {
            EXPECT_EQ(harness::readFile(SCORES_PATH), std::vector<unsigned char>({'o', 'l', 'd'}));
        }
        if (!c.temporaryLink.empty()) {
            const std::vector<unsigned char> victim = harness::readFile(c.temporaryLink);
            EXPECT_EQ(std::string(victim.begin(), victim.end()), "victim");
        }
        EXPECT_FALSE(harness::fileExists("drive/scores.dat"));
        EXPECT_FALSE(harness::fileExists("drive/scores.dat.tmp"));
    }
}
