// Saves that fail: a full card at the first run and at a high-score save, and a read-only card for
// the game and for naming a music folder.
// The data folder lies on a small file system of its own, which the test fills or mounts
// read-only; nothing the player did may be lost once space is back, and no failure goes unsaid.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "screens/high_score_table.h"
#include "shell/command_line.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "shell/save_failure.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

// The playlist file's text for the list in memory.
std::string playlistFileOfTheList()
{
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < playlist.trackCount; ++i) text += std::string(playlist.entries[i].path) + "\n";
    return text;
}

int noticePixels() { return harness::countInRegion(0, SAVE_NOTICE_TOP, 320, 240 - SAVE_NOTICE_TOP, COLOUR_SAVE_NOTICE); }

// The data folder on a tmpfs of its own (a few megabytes), in a mount namespace of this process
// alone, so that the mount goes with the process whatever becomes of the test.
class SmallCardTest : public GameTest {
protected:
    void TearDown() override
    {
        if (mounted_) umount2(card().c_str(), MNT_DETACH);
        GameTest::TearDown();
    }

    static std::string card() { return harness::testFolder() + "/quindle"; }

    // Empty when the card is in place, else why it could not be mounted.
    std::string mountCard(bool readOnly)
    {
        if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return std::string("private mounts: ") + std::strerror(errno);
        }
        const std::string copy = harness::testFolder() + "/quindle.copy";
        fs::rename(card(), copy);
        fs::create_directory(card());
        if (mount("tmpfs", card().c_str(), "tmpfs", 0, "size=8m") != 0) {
            return std::string("mount tmpfs: ") + std::strerror(errno);
        }
        mounted_ = true;
        fs::copy(copy, card(), fs::copy_options::recursive);
        fs::remove_all(copy);
        if (readOnly && mount("tmpfs", card().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=8m") != 0) {
            return std::string("read-only remount: ") + std::strerror(errno);
        }
        // The harness entered the folder before the card was put under it.
        if (chdir(harness::testFolder().c_str()) != 0) return "cannot enter the test folder";
        return {};
    }

    // Fills the card up to its last byte with a file of its own.
    static void fillCard()
    {
        std::ofstream filler(card() + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }

    static void freeCard() { fs::remove(card() + "/filler"); }

private:
    bool mounted_ = false;
};

#define MOUNT_CARD_OR_SKIP(readOnly)                                                 \
    do {                                                                             \
        const std::string why = mountCard(readOnly);                                 \
        if (!why.empty()) GTEST_SKIP() << "no tmpfs for the data folder (" << why << ")"; \
    } while (false)

}  // namespace

// The first run on a full card: the scan's list plays from memory, the player is told, the list
// does not count as built, and once space is back the end of the run writes everything.
TEST_F(SmallCardTest, AFullCardAtTheFirstRunKeepsTheMusicAndWritesItAllOnceSpaceIsBack)
{
    MOUNT_CARD_OR_SKIP(false);
    fillCard();
    testing::internal::CaptureStderr();
    harness::startGame();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("quindle: cannot save quindle/scores.dat: No space left on device\n"), std::string::npos);
    EXPECT_NE(errors.find("quindle: cannot save quindle/playlist.m3u: No space left on device\n"), std::string::npos);
    ASSERT_GT(playlist.trackCount, 0);
    EXPECT_EQ(settings.musicOn, 1);
    EXPECT_EQ(settings.playlistBuilt, 0);
    EXPECT_FALSE(harness::fileExists(PLAYLIST_PATH));
    EXPECT_FALSE(harness::fileExists(SETTINGS_PATH));
    const std::string scanned = playlistFileOfTheList();

    std::vector<int> notice;
    harness::onEveryFrame([&notice](int) {
        notice.push_back(noticePixels());
        if (notice.size() == 30) harness::saveScreenshot("save_failure_notice");
    });
    harness::idle(150);
    harness::atStep(freeCard);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_NE(currentMusic, nullptr);  // a track of the list in memory plays
    ASSERT_GT(notice.size(), 140u);
    EXPECT_GT(notice[0], 3000);        // on the menu's very first frame
    EXPECT_GT(notice[110], 3000);      // for about four seconds
    EXPECT_EQ(notice[125], 0);         // and then gone
    EXPECT_STREQ(saveFailureNotice, "");

    saveOnLeaving();
    const auto written = harness::readFile(PLAYLIST_PATH);
    EXPECT_EQ(std::string(written.begin(), written.end()), scanned);
    EXPECT_EQ(harness::readFile(SETTINGS_PATH), (std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(harness::readFile(SCORES_PATH).size(), 240u);
}

// A name stored while the card is full stays in the table, the player is told, and the end of the
// run writes it once space is back, so the next start finds it.
TEST_F(SmallCardTest, AHighScoreStoredOnAFullCardSurvivesToTheNextStart)
{
    MOUNT_CARD_OR_SKIP(false);
    harness::startGame();
    const std::vector<unsigned char> before = harness::readFile(SCORES_PATH);
    fillCard();
    testing::internal::CaptureStderr();
    insertHighScore("ANNA", 250);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quindle: cannot save quindle/scores.dat: No space left on device\n");
    EXPECT_EQ(highScoresUnsaved, 1);
    EXPECT_EQ(harness::readFile(SCORES_PATH), before);
    EXPECT_STREQ(saveFailureNotice, "High scores not saved: card full");

    int noticeOnFirstFrame = -1;
    harness::onEveryFrame([&noticeOnFirstFrame](int) {
        if (noticeOnFirstFrame < 0) noticeOnFirstFrame = noticePixels();
    });
    harness::atStep(freeCard);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_GT(noticeOnFirstFrame, 3000);
    saveOnLeaving();
    EXPECT_EQ(highScoresUnsaved, 0);

    std::memset(highScoreTable, 0, sizeof highScoreTable);
    loadHighScores();
    EXPECT_STREQ(highScoreTable[0].name, "ANNA");
    EXPECT_EQ(highScoreTable[0].score, 250);
}

// A card that takes no write at all: every save says so and returns false, nothing is created,
// and the game plays on, music included, from what it has in memory.
TEST_F(SmallCardTest, AReadOnlyCardIsPlayedFromMemoryAndEverySaveSaysItFailed)
{
    MOUNT_CARD_OR_SKIP(true);
    testing::internal::CaptureStderr();
    harness::startGame();
    harness::idle(5);
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_NE(currentMusic, nullptr);
    EXPECT_FALSE(saveSettings());
    EXPECT_FALSE(saveHighScores());
    EXPECT_FALSE(savePlaylist());
    const std::string errors = testing::internal::GetCapturedStderr();
    for (const char* file : {"settings.dat", "scores.dat", "playlist.m3u"}) {
        EXPECT_NE(errors.find(std::string("quindle: cannot save quindle/") + file + ": Read-only file system\n"),
                  std::string::npos)
            << file;
        EXPECT_FALSE(harness::fileExists(std::string("quindle/") + file));
    }
    EXPECT_STREQ(saveFailureNotice, "Playlist not saved: card read-only");
}

// Naming a music folder on a card that takes no write says so plainly, and leaves both files as
// they were.
TEST_F(SmallCardTest, AReadOnlyCardRefusesANewMusicFolderPlainly)
{
    const std::vector<unsigned char> played = {1, 1, 0, 0, 7, 0, 0, 0, 1, 0, 1, 0};
    harness::writeFile(SETTINGS_PATH, played);
    const std::vector<unsigned char> mediaSettings = harness::readFile(MEDIA_SETTINGS_PATH);
    fs::create_directory("tunes");
    MOUNT_CARD_OR_SKIP(true);
    const char* const argv[] = {"quindle", "--music", "tunes"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(handleCommandLine(3, argv), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quindle: cannot write quindle/settings.dat: Read-only file system; the music folder is not changed\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(harness::readFile(SETTINGS_PATH), played);
    EXPECT_EQ(harness::readFile(MEDIA_SETTINGS_PATH), mediaSettings);
}
