// The settings record, its 12-byte file and the volume mapping.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "music/settings.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

int musicVolume() { return Mix_VolumeMusic(-1); }
int channelVolume() { return Mix_Volume(-1, -1); }

}  // namespace

class SettingsTest : public GameTest {};

// The first run's media scan saves the defaults at once, with the playlist marked built.
TEST_F(SettingsTest, AFirstRunHasTheDefaultsAndFullVolume)
{
    harness::startGame();
    EXPECT_EQ(harness::readFile("quindle/settings.dat"), (Bytes{1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0}));

    ASSERT_EQ(std::remove("quindle/settings.dat"), 0);
    settings = Settings{};
    applyVolume(0);
    loadSettings();
    EXPECT_EQ(settings.musicOn, 1);
    EXPECT_EQ(settings.sfxOn, 1);
    EXPECT_EQ(settings.volumeLevel, 10);
    EXPECT_EQ(settings.playlistBuilt, 0);
    EXPECT_EQ(settings.mouseCursorOn, 1);
    EXPECT_EQ(settings.gameCursorOn, 1);
    EXPECT_EQ(musicVolume(), 128);
    EXPECT_EQ(channelVolume(), 128);
    EXPECT_FALSE(harness::fileExists("quindle/settings.dat"));  // loading alone writes nothing
}

// Every byte survives a load and a save, the reserved ones and unusual flag values included.
TEST_F(SettingsTest, TheFileRoundTripsByteForByte)
{
    const Bytes stored{0, 2, 0xAB, 0xCD, 7, 0, 0, 0, 1, 0, 9, 0xEF};
    harness::writeFile("quindle/settings.dat", stored);
    harness::startGame();
    EXPECT_EQ(settings.musicOn, 0);
    EXPECT_EQ(settings.sfxOn, 2);
    EXPECT_EQ(settings.volumeLevel, 7);
    EXPECT_EQ(settings.playlistBuilt, 1);
    EXPECT_EQ(settings.mouseCursorOn, 0);
    EXPECT_EQ(settings.gameCursorOn, 9);
    EXPECT_EQ(musicVolume(), 79);
    saveSettings();
    EXPECT_EQ(harness::readFile("quindle/settings.dat"), stored);
}

TEST_F(SettingsTest, AVolumeLevelIsReadLittleEndianAndOutOfRangeLevelsAreSilent)
{
    harness::writeFile("quindle/settings.dat", Bytes{1, 1, 0, 0, 0x0B, 0x01, 0, 0, 1, 1, 1, 0});
    harness::startGame();
    EXPECT_EQ(settings.volumeLevel, 267);
    EXPECT_EQ(musicVolume(), 0);
    EXPECT_EQ(channelVolume(), 0);
}

// A short file fills only the leading fields; the others keep the zeros they had.
TEST_F(SettingsTest, AShortFileFillsOnlyItsLeadingFields)
{
    harness::writeFile("quindle/settings.dat", Bytes{1, 1, 0, 0, 5});
    harness::startGame();
    EXPECT_EQ(settings.musicOn, 1);
    EXPECT_EQ(settings.volumeLevel, 5);
    EXPECT_EQ(settings.playlistBuilt, 1);  // read as 0, so the first-run scan ran and set it
    EXPECT_EQ(settings.mouseCursorOn, 0);
    EXPECT_EQ(settings.gameCursorOn, 0);
    EXPECT_EQ(musicVolume(), 57);

    harness::writeFile("quindle/settings.dat", Bytes{});
    settings = Settings{};
    loadSettings();
    EXPECT_EQ(settings.volumeLevel, 0);  // an empty file is a file: no defaults
    EXPECT_EQ(musicVolume(), 0);
}

TEST_F(SettingsTest, EachLevelMapsToItsMixerVolume)
{
    harness::startGame();
    const int expected[] = {0, 13, 24, 35, 46, 57, 68, 79, 90, 101, 128};
    for (int level = 0; level <= 10; ++level) {
        applyVolume(level);
        EXPECT_EQ(musicVolume(), expected[level]) << level;
        EXPECT_EQ(channelVolume(), expected[level]) << level;
    }
    for (int level : {-1, 11, 1000}) {
        applyVolume(level);
        EXPECT_EQ(musicVolume(), 0) << level;
        EXPECT_EQ(channelVolume(), 0) << level;
    }
}

// Saving replaces the whole file in one step; when the folder cannot take the file, the old one
// stays as it was and nothing else happens.
TEST_F(SettingsTest, SavingReplacesTheFileWholeAndFailsHarmlessly)
{
    harness::startGame();
    harness::writeFile("quindle/settings.dat", Bytes(40, 0x55));  // an oversized leftover
    settings.volumeLevel = 3;
    saveSettings();
    EXPECT_EQ(harness::readFile("quindle/settings.dat"), (Bytes{1, 1, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0}));
    EXPECT_FALSE(harness::fileExists("quindle/settings.dat.tmp"));

    // A file in the temporary's place that cannot be replaced (a folder) makes the save fail.
    ASSERT_EQ(mkdir("quindle/settings.dat.tmp", 0755), 0);
    settings.volumeLevel = 9;
    saveSettings();
    EXPECT_EQ(harness::readFile("quindle/settings.dat"), (Bytes{1, 1, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0}));
}
