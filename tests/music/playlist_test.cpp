// The playlist file: what savePlaylist writes, and how loadPlaylist reads it back or reads a
// file written by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/settings.h"
#include "tests/harness/harness.h"

namespace {

using Paths = std::vector<std::string>;

class PlaylistTest : public StartedGameTest {
protected:
    static void setPlaylist(const Paths& paths)
    {
        playlist.trackCount = 0;
        for (const std::string& path : paths) {
            std::snprintf(playlist.entries[playlist.trackCount++].path, PLAYLIST_TEXT_BYTES, "%s", path.c_str());
        }
    }

    static Paths listedPaths()
    {
        Paths paths;
        for (int i = 0; i < playlist.trackCount; ++i) paths.emplace_back(playlist.entries[i].path);
        return paths;
    }

    // Writes the text as the playlist file, reads it with the music on, and returns the paths.
    static Paths load(const std::string& text)
    {
        harness::writeFile(PLAYLIST_PATH, text);
        settings.musicOn = 1;
        loadPlaylist();
        return listedPaths();
    }

    static std::string fileText()
    {
        const auto bytes = harness::readFile(PLAYLIST_PATH);
        return std::string(bytes.begin(), bytes.end());
    }
};

}  // namespace

TEST_F(PlaylistTest, ASavedListReadsBackTheSame)
{
    const Paths lists[] = {
        {"/mnt/sd/music/one.mp3"},
        {"/mnt/sd/music/one.mp3", "/mnt/sd/music/Album Two/two tracks.ogg", "/mnt/sd/x.mod"},
        {std::string(254, 'p')},
    };
    for (const Paths& paths : lists) {
        setPlaylist(paths);
        savePlaylist();
        std::string expected = "#EXTM3U\n";
        for (const std::string& path : paths) expected += path + "\n";
        EXPECT_EQ(fileText(), expected);
        for (int read = 0; read < 2; ++read) {  // reading twice gives the same list
            settings.musicOn = 1;
            loadPlaylist();
            EXPECT_EQ(listedPaths(), paths);
            EXPECT_EQ(settings.musicOn, 1);
        }
    }
}

// A path the file could not give back as it is, a line break inside it or a "#" in front (a
// comment to the reader), is left out of the file rather than written as something else.
TEST_F(PlaylistTest, PathsTheFileCannotHoldAreLeftOut)
{
    setPlaylist({"/music/a.ogg", "/music/b\nc.ogg", "/music/d.mod\r", "#/music/e.mp3", "", "/music/#f.mp3"});
    EXPECT_TRUE(savePlaylist());
    EXPECT_EQ(fileText(), "#EXTM3U\n/music/a.ogg\n\n/music/#f.mp3\n");
    loadPlaylist();
    EXPECT_EQ(listedPaths(), (Paths{"/music/a.ogg", "", "/music/#f.mp3"}));
}

// No track, no music: an empty list, an empty file and a missing file all switch it off.
TEST_F(PlaylistTest, AnEmptyOrMissingListSwitchesTheMusicOff)
{
    setPlaylist({});
    savePlaylist();
    EXPECT_EQ(fileText(), "#EXTM3U\n");
    settings.musicOn = 1;
    loadPlaylist();
    EXPECT_EQ(playlist.trackCount, 0);
    EXPECT_EQ(settings.musicOn, 0);

    EXPECT_EQ(load(""), Paths{});
    EXPECT_EQ(settings.musicOn, 0);

    ASSERT_EQ(std::remove(PLAYLIST_PATH), 0);
    setPlaylist({"/left/over.mp3"});
    settings.musicOn = 1;
    loadPlaylist();
    EXPECT_EQ(playlist.trackCount, 0);
    EXPECT_EQ(settings.musicOn, 0);
}

TEST_F(PlaylistTest, HandWrittenFilesAreReadLineByLine)
{
    const std::string longest(254, 'a');
    const std::string tooLong(255, 'b');
    struct Case {
        const char* what;
        std::string text;
        Paths paths;
    };
    const Case cases[] = {
        {"no header", "/m/a.mp3\n/m/b.ogg\n", {"/m/a.mp3", "/m/b.ogg"}},
        {"CR LF line ends", "#EXTM3U\r\n/m/a.mp3\r\n/m/b.ogg\r\n", {"/m/a.mp3", "/m/b.ogg"}},
        {"a last line without its line end", "#EXTM3U\n/m/a.mp3\n/m/b.ogg", {"/m/a.mp3", "/m/b.ogg"}},
        {"the same with CR LF", "/m/a.mp3\r\n/m/b.ogg", {"/m/a.mp3", "/m/b.ogg"}},
        {"comments", "#EXTM3U\n# my list\n#EXTM3U\n/m/a.mp3\n", {"/m/a.mp3"}},
        {"an empty line is an entry", "#EXTM3U\n\n/m/a.mp3\n\r\n", {"", "/m/a.mp3", ""}},
        {"the longest path", longest + "\r\n" + longest + "\n" + longest, {longest, longest, longest}},
        {"over-long lines are skipped whole",
         "/m/a.mp3\n" + tooLong + "\n" + std::string(1000, 'c') + "\r\n" + tooLong + "\r\n/m/b.ogg\n" + tooLong,
         {"/m/a.mp3", "/m/b.ogg"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.text), c.paths) << c.what;
    }
}

// "#EXTINF:<seconds>,<artist> - <title>" names the entry of the next path line.
TEST_F(PlaylistTest, ExtinfLinesGiveTheNextEntrysArtistAndTitle)
{
    for (PlaylistEntry& entry : playlist.entries) {
        entry.title[0] = entry.artist[0] = '\0';
    }
    const Paths paths = load(
        "#EXTM3U\n"
        "#EXTINF:215,Band - Song\n"
        "/m/a.mp3\n"
        "#EXTINF:-1,Just a title\r\n"
        "/m/b.mp3\r\n"
        "#EXTINF:12\n"
        "/m/c.mp3\n"
        "#EXTINF:3,Hyphen-Band - A - B\n"
        "/m/d.mp3\n"
        "#extinf:3,Not - Read\n"
        "/m/e.mp3\n"
        // In UTF-8 and in Latin-1, as the panel draws them.
        "#EXTINF:1,Bj\xC3\xB6rk \xE2\x80\x93 J\xC3\xB3ga - Ho\xC5\x99\n"
        "/m/f.mp3\n"
        "#EXTINF:1,Sigur R\xF3s - Hopp\xEDpolla\n"
        "/m/g.mp3\n");
    EXPECT_EQ(paths, (Paths{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3", "/m/e.mp3", "/m/f.mp3", "/m/g.mp3"}));
    struct Expected {
        const char* artist;
        const char* title;
    };
    const Expected texts[] = {{"Band", "Song"},
                              {"", "Just a title"},
                              {"", ""},
                              {"Hyphen-Band", "A - B"},
                              {"", ""},
                              {"Bj\xF6rk - J\xF3ga", "Hor"},
                              {"Sigur R\xF3s", "Hopp\xEDpolla"}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(playlist.entries[i].artist, texts[i].artist) << i;
        EXPECT_STREQ(playlist.entries[i].title, texts[i].title) << i;
    }
}

// The list holds 1024 tracks; further lines, "#EXTINF:" ones included, change nothing.
TEST_F(PlaylistTest, ReadingStopsAtTheListsCapacity)
{
    std::string text = "#EXTM3U\n";
    for (int i = 0; i < PLAYLIST_CAPACITY + 6; ++i) {
        text += "#EXTINF:1,Artist - Title " + std::to_string(i) + "\n/m/" + std::to_string(i) + ".mp3\n";
    }
    const Paths paths = load(text);
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(PLAYLIST_CAPACITY));
    EXPECT_EQ(paths.back(), "/m/1023.mp3");
    EXPECT_STREQ(playlist.entries[PLAYLIST_CAPACITY - 1].title, "Title 1023");

    playlist.trackCount = PLAYLIST_CAPACITY;
    applyPlaylistLine("#EXTINF:1,Beyond - The End");
    applyPlaylistLine("/m/beyond.mp3");
    EXPECT_EQ(playlist.trackCount, PLAYLIST_CAPACITY);
}
