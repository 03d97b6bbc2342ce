// Saves survive a crash: a process saving the settings and the high-score table over and over is
// killed with SIGKILL at random moments, and after every kill each file must be whole, holding
// either its old content or its new one, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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
}

struct Saved {
    Bytes settingsFile;
    Bytes scoresFile;
};

Saved savedVersion(int version)
{
    setVersion(version);
    saveSettings();
    saveHighScores();
    return {harness::readFile(SETTINGS_PATH), harness::readFile(SCORES_PATH)};
}

[[noreturn]] void saveForever()
{
    for (int version = 0;; version ^= 1) {
        setVersion(version);
        saveSettings();
        saveHighScores();
    }
}

}  // namespace

class SavesSurviveAKillTest : public GameTest {};

TEST_F(SavesSurviveAKillTest, EveryFileIsOldOrNewAfterEachKill)
{
    const Saved versions[2] = {savedVersion(1), savedVersion(0)};
    ASSERT_EQ(versions[0].settingsFile.size(), 12u);
    ASSERT_EQ(versions[1].scoresFile.size(), 240u);

    std::mt19937 random(2026);
    constexpr int KILLS = 150;
    int killedMidway = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            saveForever();
        }
        usleep(static_cast<useconds_t>(200 + random() % 8000));
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Bytes settingsNow = harness::readFile(SETTINGS_PATH);
        const Bytes scoresNow = harness::readFile(SCORES_PATH);
        EXPECT_TRUE(settingsNow == versions[0].settingsFile || settingsNow == versions[1].settingsFile)
            << "settings torn after kill " << kill;
        EXPECT_TRUE(scoresNow == versions[0].scoresFile || scoresNow == versions[1].scoresFile)
            << "scores torn after kill " << kill;
        killedMidway += harness::fileExists(std::string(SETTINGS_PATH) + ".tmp") ||
                        harness::fileExists(std::string(SCORES_PATH) + ".tmp");
    }
    // The kills must have landed inside saves, not only between them, for the test to mean anything.
    EXPECT_GT(killedMidway, 0);
}
