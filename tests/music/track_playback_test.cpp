// Track playback: list order with wrap-around, skipped entries, the random start, the finished
// hook, and the title and artist each track shows (every kind of tag: track_tags_test.cpp).
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "shell/assets.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

class TrackPlaybackTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        fs::create_directory(media());
    }

    static std::string media() { return harness::testFolder() + "/media"; }

    // Copies an audio fixture into the media folder, under another name if given; returns its path.
    static std::string copyFixture(const std::string& name, const std::string& as = "")
    {
        const std::string path = media() + "/" + (as.empty() ? name : as);
        fs::copy_file(std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name, path,
                      fs::copy_options::overwrite_existing);
        return path;
    }

    static std::vector<std::string> copyFixtures(const std::vector<std::string>& names)
    {
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(copyFixture(name));
        return paths;
    }

    static void setPlaylist(const std::vector<std::string>& paths)
    {
        playlist.trackCount = 0;
        for (const std::string& path : paths) {
            PlaylistEntry& entry = playlist.entries[playlist.trackCount++];
            std::snprintf(entry.path, sizeof entry.path, "%s", path.c_str());
            entry.title[0] = entry.artist[0] = '\0';
        }
    }

    static std::string lastLoad() { return harness::musicLoadAttempts().back(); }
    static std::size_t loads() { return harness::musicLoadAttempts().size(); }
};

}  // namespace

TEST_F(TrackPlaybackTest, TheNextTrackFollowsInListOrderAndWrapsToTheFirst)
{
    const auto paths = copyFixtures({"tagged.mp3", "short.ogg", "short.mod"});
    setPlaylist(paths);
    struct Case {
        Sint32 from;
        Sint32 plays;
    };
    // -1 is the state before the first track; 7 an index a rescan left beyond a shorter list.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 0}, Case{-1, 0}, Case{7, 0}}) {
        currentTrack = c.from;
        startNextTrack();
        EXPECT_EQ(currentTrack, c.plays) << c.from;
        EXPECT_EQ(lastLoad(), paths[c.plays]) << c.from;
        EXPECT_NE(currentMusic, nullptr);
        EXPECT_EQ(Mix_PlayingMusic(), 1);
        EXPECT_EQ(musicFinished, 0);
    }
}

// The whole list twice over: every entry loads again when its turn comes round.
TEST_F(TrackPlaybackTest, EveryEntryPlaysAgainOnTheSecondRound)
{
    const auto paths = copyFixtures({"tagged.mp3", "short.ogg", "short.mod", "untagged.mp3"});
    setPlaylist(paths);
    currentTrack = -1;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            startNextTrack();
            EXPECT_EQ(lastLoad(), paths[i]);
            EXPECT_NE(currentMusic, nullptr) << round << " " << i;
        }
    }
    EXPECT_EQ(loads(), 2 * paths.size());
}

TEST_F(TrackPlaybackTest, AnEntryThatCannotBeLoadedIsSkippedAndTriedAgainNextTime)
{
    const auto paths = copyFixtures({"tagged.mp3", "short.ogg", "short.mod"});
    setPlaylist(paths);
    const std::string aside = media() + "/away.ogg";
    fs::rename(paths[1], aside);  // gone from the card

    currentTrack = 0;
    startNextTrack();
    EXPECT_EQ(currentTrack, 2);
    EXPECT_EQ(harness::musicLoadAttempts(), (std::vector<std::string>{paths[1], paths[2]}));
    EXPECT_EQ(playlist.trackCount, 3);  // the entry stays in the list
    EXPECT_STREQ(playlist.entries[1].path, paths[1].c_str());

    fs::rename(aside, paths[1]);  // back again
    currentTrack = 0;
    startNextTrack();
    EXPECT_EQ(currentTrack, 1);
    EXPECT_NE(currentMusic, nullptr);
}

// One pass over a list of which nothing loads ends the attempt: silence, the music setting kept,
// and no new attempt on the frames that follow.
TEST_F(TrackPlaybackTest, AListOfWhichNothingLoadsIsTriedOnceAndLeftSilent)
{
    const auto paths = copyFixtures({"short.ogg"});
    harness::writeFile(media() + "/notes.txt", std::string("not a track at all"));
    // Missing, not audio, and a real track behind a stray CR from a hand-written playlist.
    setPlaylist({media() + "/missing.ogg", media() + "/notes.txt", paths[0] + "\r"});
    currentTrack = 1;
    startNextTrack();
    EXPECT_EQ(loads(), 3u);
    EXPECT_EQ(currentMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(settings.musicOn, 1);

    for (int frame = 0; frame < 5; ++frame) updateMusicPlayer();
    EXPECT_EQ(loads(), 3u);

    // A skip tries the list once more.
    startNextTrack();
    EXPECT_EQ(loads(), 6u);
}

TEST_F(TrackPlaybackTest, AnEmptyListStaysSilent)
{
    // Switched on with nothing in the list: no track, and a panel with nothing to name.
    setPlaylist({});
    currentTrack = -1;
    startRandomTrack();
    EXPECT_EQ(currentTrack, -1);
    fillSurface(screen, COLOUR_BACKGROUND);
    updateMusicPlayer();
    EXPECT_FALSE(harness::regionHas(0, 200, 120, 40, COLOUR_BLACK));
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    const auto paths = copyFixtures({"short.ogg"});
    setPlaylist(paths);
    startRandomTrack();
    ASSERT_EQ(Mix_PlayingMusic(), 1);

    playlist.trackCount = 0;  // a rescan found nothing
    startRandomTrack();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(currentMusic, nullptr);
    EXPECT_EQ(loads(), 1u);
    for (int frame = 0; frame < 3; ++frame) updateMusicPlayer();  // draws the panel, loads nothing
    EXPECT_EQ(loads(), 1u);
}

// The drawn index is the one before the track that plays.
TEST_F(TrackPlaybackTest, TheRandomStartPlaysTheEntryAfterTheDrawnOne)
{
    const auto paths = copyFixtures({"tagged.mp3", "short.ogg", "short.mod"});
    setPlaylist(paths);
    harness::queueRandom({4});  // 4 % 3 = 1
    startRandomTrack();
    EXPECT_EQ(currentTrack, 2);
    EXPECT_EQ(lastLoad(), paths[2]);
    EXPECT_EQ(harness::queuedRandomLeft(), 0u);
}

// The hook only raises the flag; the next music step turns it into the next track, and only
// while the music is on. A one-entry list plays its entry again.
TEST_F(TrackPlaybackTest, AFinishedTrackIsFollowedOnTheNextMusicStep)
{
    const auto paths = copyFixtures({"short.ogg"});
    setPlaylist(paths);
    currentTrack = -1;
    startNextTrack();
    ASSERT_EQ(loads(), 1u);

    onMusicFinished();
    EXPECT_EQ(musicFinished, 1);
    EXPECT_EQ(loads(), 1u);
    updateMusicPlayer();
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ(lastLoad(), paths[0]);
    EXPECT_EQ(currentTrack, 0);
    EXPECT_EQ(musicFinished, 0);

    settings.musicOn = 0;
    onMusicFinished();
    updateMusicPlayer();
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ(musicFinished, 1);
}

// The mixer reports the real end of a track on its audio thread.
TEST_F(TrackPlaybackTest, TheMixerEndsATrackThroughTheHook)
{
    const auto paths = copyFixtures({"short.mod"});
    setPlaylist(paths);
    updateMusicPlayer();  // registers the hook and starts the list
    ASSERT_EQ(loads(), 1u);
    ASSERT_EQ(musicFinished, 0);
    harness::useRealTime(true);
    const Uint32 start = SDL_GetTicks();
    while (musicFinished == 0 && SDL_GetTicks() - start < 20000) {
        SDL_Delay(10);
    }
    EXPECT_EQ(musicFinished, 1);
    updateMusicPlayer();
    EXPECT_EQ(loads(), 2u);
}

TEST_F(TrackPlaybackTest, EachTrackShowsItsTagOrItsFileName)
{
    // Shorter than a tag, yet beginning like one: the bytes are not a tag at the file's end.
    // Behind the "TAG", an MPEG frame at 8000 Hz (72 bytes) and the start of the next one.
    const auto frames = harness::readFile(std::string(QUINDLE_FIXTURES_DIR) + "/audio/tone-8000-mono-cbr-id3v1.mp3");
    std::vector<unsigned char> tiny = {'T', 'A', 'G'};
    // GCC 12 on 32-bit ARM, inlining the vector's growth, warns that moving the elements after the
    // insertion point (here none: it is the end) reads past the old buffer. A false alarm inside the
    // standard library, for this one call.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
    tiny.insert(tiny.end(), frames.begin() + 3 * 72, frames.begin() + 4 * 72 + 40);
#pragma GCC diagnostic pop
    ASSERT_LT(tiny.size(), static_cast<std::size_t>(ID3V1_TAG_BYTES));
    harness::writeFile(media() + "/tiny.mp3", tiny);
    struct Case {
        std::string path;
        const char* title;
        const char* artist;
    };
    const Case cases[] = {
        {copyFixture("tagged.mp3"), "A Very Long Song", "Fixture Band"},
        {copyFixture("short-title.mp3"), "Short Tune", "Fixture Band"},
        {copyFixture("untagged.mp3"), "untagged.mp3", "untagged.mp3"},
        {copyFixture("short.ogg"), "Short Fixture", "Fixture Band"},
        {copyFixture("short.mod"), "short fixture", "short.mod"},  // a module names its title only
        {copyFixture("untagged.mp3", "a-rather-long-file-name.mp3"), "a-rather-long-fi", "a-rather-long-fi"},
        {media() + "/tiny.mp3", "tiny.mp3", "tiny.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setPlaylist({c.path});
        std::strcpy(playlist.entries[0].title, "old title");
        currentTrack = -1;
        startNextTrack();
        ASSERT_NE(currentMusic, nullptr);
        EXPECT_STREQ(playlist.entries[0].title, c.title);
        EXPECT_STREQ(playlist.entries[0].artist, c.artist);
        EXPECT_EQ(playlist.entries[0].path, c.path);
    }

    // Another kind of file, possible only in a hand-written list, keeps its "#EXTINF:" texts.
    const std::string wave = harness::testFolder() + "/quindle/sfx/diceroll1.wav";
    setPlaylist({wave});
    std::strcpy(playlist.entries[0].title, "Rolling");
    std::strcpy(playlist.entries[0].artist, "The Dice");
    startNextTrack();
    ASSERT_NE(currentMusic, nullptr);
    EXPECT_STREQ(playlist.entries[0].title, "Rolling");
    EXPECT_STREQ(playlist.entries[0].artist, "The Dice");
}

TEST(DisplayTextTest, TheFileNameIsTheLastPartOfAPathOfTwoOrMore)
{
    struct Case {
        const char* path;
        bool filled;
        const char* name;
    };
    const Case cases[] = {
        {"/mnt/sd/music/track01.ogg", true, "track01.ogg"},
        {"music//track01.ogg", true, "track01.ogg"},
        {"/mnt/sd/music/", true, "music"},
        {"/mnt/sd/a-rather-long-file-name.ogg", true, "a-rather-long-fi"},
        // A name's bytes in UTF-8 (composed, or with its accents apart) or in Latin-1.
        {"/mnt/sd/m\xC3\xBAsica/Caf\xC3\xA9 Ol\xC3\xA9.ogg", true, "Caf\xE9 Ol\xE9.ogg"},
        {"/Users/me/Cafe\xCC\x81 Cre\xCC\x80me.ogg", true, "Caf\xE9 Cr\xE8me.ogg"},
        {"/mnt/sd/Caf\xE9.ogg", true, "Caf\xE9.ogg"},
        {"/track01.ogg", false, "kept"},
        {"track01.ogg", false, "kept"},
        {"///", false, "kept"},
        {"", false, "kept"},
    };
    for (const Case& c : cases) {
        PlaylistEntry entry{};
        std::strcpy(entry.path, c.path);
        std::strcpy(entry.title, "kept");
        std::strcpy(entry.artist, "kept");
        EXPECT_EQ(fillFromFileName(entry), c.filled) << c.path;
        EXPECT_STREQ(entry.title, c.name) << c.path;
        EXPECT_STREQ(entry.artist, c.name) << c.path;
        EXPECT_STREQ(entry.path, c.path);
    }
}
