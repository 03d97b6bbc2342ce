// Saves survive a crash: a process saving the settings, the high-score table and the playlist over and over is
// killed with SIGKILL at random moments, and after every kill each file must be whole, holding
// either its old content or its new one, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Two versions of everything the game saves; the saver alternates between them.
void setVersion(int version)
{
    settings = Settings{};
    settings.musicOn = static_cast<Uint8>(version);
    settings.sfxOn = 1;
    settings.volumeLevel = version == 0 ? 3 : 9;
    settings.playlistBuilt = 1;
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
        std::memset(highScoreTable[row].name, 0, HIGH_SCORE_NAME_BYTES);
        std::strcpy(highScoreTable[row].name, version == 0 ? "FIRST VERSION" : "SECOND");
        highScoreTable[row].score = version == 0 ? 1000 - row : 50 + row;
    }
    // A long list one time, a short one the next: a torn file would show as a mix of the two.
    playlist.trackCount = version == 0 ? PLAYLIST_CAPACITY : 3;
    for (int track = 0; track < playlist.trackCount; ++track) {
        std::snprintf(playlist.entries[track].path, PLAYLIST_TEXT_BYTES, "/media/%s/album %d/track %04d.ogg",
                      version == 0 ? "first" : "second", track / 10, track);
    }
}

struct Saved {
    Bytes settingsFile;
    Bytes scoresFile;
    Bytes playlistFile;
};

Saved savedVersion(int version)
{
    setVersion(version);
    saveSettings();
    saveHighScores();
    savePlaylist();
    return {harness::readFile(SETTINGS_PATH), harness::readFile(SCORES_PATH), harness::readFile(PLAYLIST_PATH)};
}

// 150 kills, or as many as QUINDLE_KILLS asks for: the README gives the figures of a longer run.
int killsToMake()
{
    const char* asked = std::getenv("QUINDLE_KILLS");
    const int kills = asked != nullptr ? std::atoi(asked) : 0;
    return kills > 0 ? kills : 150;
}

// Says once through `started` that saving has begun, so that the kill is timed from the first save
// and not from the fork: on a busy machine, or under emulation, a child can take longer to get going
// than the longest wait, and every kill would land before any save.
[[noreturn]] void saveForever(int started)
{
    const char ready = 1;
    for (int version = 0;; version ^= 1) {
        setVersion(version);
        saveSettings();
        saveHighScores();
        savePlaylist();
        if (started >= 0) {
            (void)!write(started, &ready, 1);
            close(started);
            started = -1;
        }
    }
}

}  // namespace

class SavesSurviveAKillTest : public GameTest {};

TEST_F(SavesSurviveAKillTest, EveryFileIsOldOrNewAfterEachKill)
{
    const Saved versions[2] = {savedVersion(1), savedVersion(0)};
    ASSERT_EQ(versions[0].settingsFile.size(), 12u);
    ASSERT_EQ(versions[1].scoresFile.size(), 240u);
    ASSERT_GT(versions[1].playlistFile.size(), 30000u);

    std::mt19937 random(2026);
    const int kills = killsToMake();
    int killedMidway = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            close(started[0]);
            saveForever(started[1]);
        }
        close(started[1]);
        char ready = 0;
        ASSERT_EQ(read(started[0], &ready, 1), 1);
        close(started[0]);
        usleep(static_cast<useconds_t>(200 + random() % 8000));
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Bytes settingsNow = harness::readFile(SETTINGS_PATH);
        const Bytes scoresNow = harness::readFile(SCORES_PATH);
        const Bytes playlistNow = harness::readFile(PLAYLIST_PATH);
        EXPECT_TRUE(settingsNow == versions[0].settingsFile || settingsNow == versions[1].settingsFile)
            << "settings torn after kill " << kill;
        EXPECT_TRUE(scoresNow == versions[0].scoresFile || scoresNow == versions[1].scoresFile)
            << "scores torn after kill " << kill;
        EXPECT_TRUE(playlistNow == versions[0].playlistFile || playlistNow == versions[1].playlistFile)
            << "playlist torn after kill " << kill;
        killedMidway += harness::fileExists(std::string(SETTINGS_PATH) + ".tmp") ||
                        harness::fileExists(std::string(SCORES_PATH) + ".tmp") ||
                        harness::fileExists(std::string(PLAYLIST_PATH) + ".tmp");
    }
    // The kills must have landed inside saves, not only between them, for the test to mean anything.
    EXPECT_GT(killedMidway, 0);
    std::printf("%d kills, %d of them inside a save\n", kills, killedMidway);
}
