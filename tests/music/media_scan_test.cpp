// The media scan: which files it lists and in what order, the searching and error screens, the
// fallback to the data folder, its limits, and the first run at start-up.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "music/media_scan.h"
#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

Paths listedPaths()
{
    Paths paths;
    for (int i = 0; i < playlist.trackCount; ++i) paths.emplace_back(playlist.entries[i].path);
    return paths;
}

Paths pathsInFile()
{
    const auto bytes = harness::readFile(PLAYLIST_PATH);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("#EXTM3U\n", 0), 0u);
    Paths paths;
    std::size_t start = text.find('\n') + 1;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        paths.push_back(text.substr(start, end - start));
    }
    return paths;
}

void touch(const std::string& path)
{
    fs::create_directories(fs::path(path).parent_path());
    harness::writeFile(path, std::string());
}

// The names of a folder in the order the listing returns them: the scan keeps that order.
Paths namesInListingOrder(const std::string& folder)
{
    Paths names;
    DIR* listing = opendir(folder.c_str());
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(listing);
    return names;
}

// The music of the data folder, wherever the scan found it.
Paths dataFolderMusic()
{
    Paths paths;
    for (const std::string& name : namesInListingOrder("quindle/music")) {
        paths.push_back(harness::testFolder() + "/quindle/music/" + name);
    }
    return paths;
}

class MediaScanTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        fs::create_directory(media());
        std::snprintf(mediaPath, sizeof mediaPath, "%s", media().c_str());
    }

    static std::string media() { return harness::testFolder() + "/media"; }
};

}  // namespace

TEST_F(MediaScanTest, OnlyLowerCaseMediaExtensionsAreListed)
{
    for (const char* name : {"a.mp3", "b.OGG", "c.mod", "d.wav", "e", "f.mp3.txt", "g.MP3", "h.ogg.bak"}) {
        touch(media() + "/" + name);
    }
    rescanMedia();
    Paths expected;
    for (const std::string& name : namesInListingOrder(media())) {
        if (name == "a.mp3" || name == "c.mod") expected.push_back(media() + "/" + name);
    }
    EXPECT_EQ(listedPaths(), expected);
    EXPECT_EQ(pathsInFile(), expected);
}

// A line feed or carriage return in a name would cut the playlist's line in two: such files are
// passed over, and so is a folder of such a name with everything below it.
TEST_F(MediaScanTest, NamesWithALineBreakAreSkipped)
{
    for (const char* name : {"a.mp3", "b\nc.mp3", "d\r.ogg", "e\r\nf.mod", "line\nbreak/g.mp3", "h.ogg"}) {
        touch(media() + "/" + name);
    }
    rescanMedia();
    Paths expected;
    for (const std::string& name : namesInListingOrder(media())) {
        if (name == "a.mp3" || name == "h.ogg") expected.push_back(media() + "/" + name);
    }
    EXPECT_EQ(listedPaths(), expected);
    EXPECT_EQ(pathsInFile(), expected);
}

// A folder's tracks enter the list where the folder is met in its parent's listing.
TEST_F(MediaScanTest, FoldersAreWalkedDepthFirstInListingOrder)
{
    touch(media() + "/song1.mp3");
    touch(media() + "/album/t1.ogg");
    touch(media() + "/song2.mp3");
    touch(media() + "/deep/er/t2.mod");
    const std::map<std::string, std::string> tracksOf = {
        {"song1.mp3", "/song1.mp3"}, {"album", "/album/t1.ogg"}, {"song2.mp3", "/song2.mp3"}, {"deep", "/deep/er/t2.mod"}};
    Paths expected;
    for (const std::string& name : namesInListingOrder(media())) expected.push_back(media() + tracksOf.at(name));

    int searchingScreens = 0;
    harness::onEveryFrame([&searchingScreens](int) {
        // The title and the line of the searching screen, over the plain panel.
        EXPECT_TRUE(harness::regionHas(100, 5, 120, 24, COLOUR_TITLE));
        EXPECT_TRUE(harness::regionHas(10, 50, 200, 16, COLOUR_TEXT));
        if (searchingScreens++ == 0) harness::saveScreenshot("searching_screen");
    });
    rescanMedia();
    EXPECT_EQ(listedPaths(), expected);
    EXPECT_EQ(pathsInFile(), expected);
    EXPECT_EQ(searchingScreens, 4);  // once for every folder entered
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), harness::testFolder());
}

// Where the listing does not tell what an entry is, the scan asks the file system: folders are
// walked as before, and a link to a folder is still not followed.
TEST_F(MediaScanTest, FoldersAreFoundWhereTheListingGivesNoEntryTypes)
{
    touch(media() + "/song1.mp3");
    touch(media() + "/album/t1.ogg");
    touch(media() + "/album/cd2/t2.mod");
    fs::create_directory_symlink(".", media() + "/album/again");
    fs::create_directory_symlink("album", media() + "/shortcut.ogg");  // a link to a folder, named like a track
    rescanMedia();
    const Paths withTypes = listedPaths();
    ASSERT_EQ(withTypes.size(), 4u);  // the link is listed as the file its name says, as before

    harness::hideEntryTypes();
    rescanMedia();
    EXPECT_EQ(listedPaths(), withTypes);
    EXPECT_GE(harness::entriesListedWithoutType(), 6);
}

// Removed tracks leave the list, and scanning the same card twice gives the same list.
TEST_F(MediaScanTest, ARescanListsWhatIsThereNow)
{
    for (const char* name : {"a.mp3", "b.ogg", "c.mod"}) touch(media() + "/" + name);
    rescanMedia();
    const Paths first = listedPaths();
    ASSERT_EQ(first.size(), 3u);
    rescanMedia();
    EXPECT_EQ(listedPaths(), first);

    fs::remove(media() + "/b.ogg");
    rescanMedia();
    Paths remaining = first;
    remaining.erase(std::find(remaining.begin(), remaining.end(), media() + "/b.ogg"));
    EXPECT_EQ(listedPaths(), remaining);
    EXPECT_EQ(pathsInFile(), remaining);
}

// A relative media path lies in the start directory, wherever the working directory is now.
TEST_F(MediaScanTest, ARelativeMediaPathIsTakenFromTheStartDirectory)
{
    touch(media() + "/here.ogg");
    std::snprintf(mediaPath, sizeof mediaPath, "media");
    ASSERT_EQ(chdir(media().c_str()), 0);
    harness::pressButton(BTN_B);  // an error screen would take it
    rescanMedia();
    EXPECT_EQ(listedPaths(), Paths{media() + "/here.ogg"});
    EXPECT_EQ(harness::stepsLeft(), 2u);
    EXPECT_EQ(pathsInFile(), Paths{media() + "/here.ogg"});
}

TEST_F(MediaScanTest, AnUnreachableMediaPathShowsTheErrorAndScansTheDataFolder)
{
    std::snprintf(mediaPath, sizeof mediaPath, "/no/such/music folder");
    harness::atStep([] {
        EXPECT_TRUE(harness::regionHas(100, 5, 120, 24, COLOUR_TITLE));
        EXPECT_TRUE(harness::regionHas(0, 50, 300, 40, COLOUR_TEXT));
        // The configured path, centred at y 100.
        int left = 320;
        int right = -1;
        for (int x = 0; x < 320; ++x) {
            if (harness::regionHas(x, 100, 1, 14, COLOUR_TEXT)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        EXPECT_GT(right - left, 100);
        EXPECT_NEAR((left + right) / 2, 160, 2);
        EXPECT_TRUE(harness::regionHas(0, 220, 320, 14, COLOUR_TEXT));
        harness::saveScreenshot("error_screen");
        EXPECT_EQ(playlist.trackCount, 0);  // nothing is scanned until the press
    });
    harness::idle(3);
    harness::pressButton(BTN_B);
    std::vector<bool> whiteScreens;
    harness::onEveryFrame([&whiteScreens](int) {
        whiteScreens.push_back(harness::countInRegion(0, 0, 320, 240, COLOUR_WHITE) > 1000);
    });
    rescanMedia();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the B press ended the wait; its release is left
    EXPECT_EQ(listedPaths(), dataFolderMusic());
    EXPECT_EQ(pathsInFile(), dataFolderMusic());
    // The error, the white fallback screen, then the searching screen of each data folder entered.
    ASSERT_GE(whiteScreens.size(), 3u);
    EXPECT_EQ(whiteScreens[0], false);
    EXPECT_EQ(whiteScreens[1], true);
}

// A path with accented letters is named in its letters, whether its bytes are UTF-8, as paths are
// written today, or Latin-1, as an old card's may be.
TEST_F(MediaScanTest, TheErrorNamesAnAccentedPathInItsLetters)
{
    const char* const paths[] = {"/no/such/Musique \xC3\xA9t\xC3\xA9", "/no/such/Musique \xE9t\xE9"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        std::snprintf(mediaPath, sizeof mediaPath, "%s", path);
        harness::atStep([] {
            const int height = std::min(TTF_FontHeight(fontSmall), 20);  // the next line is 20 below
            EXPECT_TRUE(bandShowsText(menusPlainImage, "/no/such/Musique \xE9t\xE9", fontSmall, 0, 100, height,
                                      ALIGN_CENTRE));
        });
        harness::pressButton(BTN_B);
        rescanMedia();
        harness::idle(1);
    }
}

// The fallback screen names the data folder it scans instead, as the game's start directory and
// "quindle". Here that is a folder on the console's card, the same at every run, so that the picture
// of the screen is too (the test's own folder has a new name each time); the folder is refused, so
// that nothing outside the test's folder is read.
TEST_F(MediaScanTest, TheFallbackScreenNamesTheDataFolder)
{
    std::snprintf(mediaPath, sizeof mediaPath, "/no/such/music folder");
    std::snprintf(startDirectory, sizeof startDirectory, "/mnt/sd/games/quindle");
    const char* const fallback = "/mnt/sd/games/quindle/quindle";
    harness::refuseFolder(fallback);
    harness::pressButton(BTN_B);
    // The row where the folder is written, from its left edge (the path's start is drawn off screen).
    std::vector<Uint16> shownRow;
    int frames = 0;
    harness::onEveryFrame([&](int) {
        if (++frames != 2) return;
        harness::saveScreenshot("fallback_screen");
        for (int y = 40; y < 56; ++y) {
            for (int x = 0; x < 320; ++x) shownRow.push_back(harness::pixelAt(x, y));
        }
    });
    rescanMedia();
    ASSERT_FALSE(shownRow.empty());
    SDL_Rect band{0, 40, 320, 16};
    SDL_FillRect(screen, &band, harness::mapped(COLOUR_WHITE));
    drawText(screen, "Scanning for media, please wait", fontSmall, 0, 50, COLOUR_TEXT, ALIGN_LEFT);
    drawText(screen, fallback, fontSmall, -60, 40, COLOUR_BLACK, ALIGN_LEFT);
    std::vector<Uint16> expectedRow;
    for (int y = 40; y < 56; ++y) {
        for (int x = 0; x < 320; ++x) expectedRow.push_back(harness::pixelAt(x, y));
    }
    EXPECT_EQ(shownRow, expectedRow);
    EXPECT_EQ(playlist.trackCount, 0);  // the refused folder gave nothing
}

// Only the media path itself falls back to the data folder; a subfolder that cannot be entered
// just leaves its tracks out, with no message.
TEST_F(MediaScanTest, ASubfolderThatCannotBeEnteredIsSkippedQuietly)
{
    touch(media() + "/a.mp3");
    touch(media() + "/locked/b.mp3");
    harness::refuseFolder(media() + "/locked");
    harness::pressButton(BTN_B);
    rescanMedia();
    EXPECT_EQ(listedPaths(), Paths{media() + "/a.mp3"});
    EXPECT_EQ(harness::stepsLeft(), 2u);  // no error screen waited for the press
}

TEST_F(MediaScanTest, WhenTheDataFolderCannotBeEnteredEitherTheScanEnds)
{
    std::snprintf(mediaPath, sizeof mediaPath, "%s", "");
    harness::refuseFolder(harness::testFolder() + "/quindle");
    harness::pressButton(BTN_B);
    harness::pressButton(BTN_B);
    rescanMedia();
    EXPECT_EQ(harness::stepsLeft(), 3u);  // one error screen took a press, no second one
    EXPECT_EQ(playlist.trackCount, 0);
    EXPECT_EQ(pathsInFile(), Paths{});
}

// The list holds 1024 tracks; a path longer than 254 characters is neither stored nor walked.
TEST_F(MediaScanTest, TheScanKeepsToTheListsLimits)
{
    // Three folders of 600: whichever two come first fill the list, and the third is never entered.
    for (const char* folder : {"a", "b", "c"}) {
        for (int i = 0; i < 600; ++i) touch(media() + "/full/" + folder + "/" + std::to_string(i) + ".mp3");
    }
    std::snprintf(mediaPath, sizeof mediaPath, "%s", (media() + "/full").c_str());
    int foldersEntered = 0;
    harness::onEveryFrame([&foldersEntered](int) { ++foldersEntered; });
    rescanMedia();
    harness::onEveryFrame(nullptr);
    EXPECT_EQ(playlist.trackCount, PLAYLIST_CAPACITY);
    EXPECT_EQ(pathsInFile().size(), static_cast<std::size_t>(PLAYLIST_CAPACITY));
    EXPECT_EQ(foldersEntered, 3);

    // Names that make the whole path 254 and 255 characters long; a folder of 254 characters
    // whose files could only be longer.
    const std::string base = media() + "/long";
    const std::size_t room = 254 - base.size() - 1;
    const std::string fits = base + "/" + std::string(room - 4, 'f') + ".mp3";
    const std::string over = base + "/" + std::string(room - 3, 'o') + ".mp3";
    const std::string folder = base + "/" + std::string(room, 'd');
    ASSERT_EQ(fits.size(), 254u);
    touch(fits);
    touch(over);
    touch(folder + "/x.mp3");
    std::snprintf(mediaPath, sizeof mediaPath, "%s", base.c_str());
    rescanMedia();
    EXPECT_EQ(listedPaths(), Paths{fits});
}

// First run: the scan, the playlist file, the settings saved with the playlist built, and the list
// read back. Later runs only read the list; a damaged flag does neither.
class FirstRunTest : public GameTest {};

TEST_F(FirstRunTest, TheFirstRunScansSavesTheSettingsAndReadsTheList)
{
    harness::startGame();
    EXPECT_EQ(listedPaths(), dataFolderMusic());
    EXPECT_EQ(pathsInFile(), dataFolderMusic());
    EXPECT_EQ(settings.playlistBuilt, 1);
    EXPECT_EQ(harness::readFile(SETTINGS_PATH)[8], 1);
    EXPECT_EQ(settings.musicOn, 1);
}

TEST_F(FirstRunTest, ALaterRunOnlyReadsTheList)
{
    harness::writeFile(SETTINGS_PATH, std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0});
    harness::writeFile(PLAYLIST_PATH, std::string("#EXTM3U\n/somewhere/else.ogg\n"));
    harness::startGame();
    EXPECT_EQ(listedPaths(), Paths{"/somewhere/else.ogg"});
    EXPECT_EQ(settings.musicOn, 1);
}

TEST_F(FirstRunTest, AFlagOfAnotherValueNeitherScansNorReads)
{
    harness::writeFile(SETTINGS_PATH, std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 2, 1, 1, 0});
    harness::writeFile(PLAYLIST_PATH, std::string("#EXTM3U\n/somewhere/else.ogg\n"));
    harness::startGame();
    EXPECT_EQ(playlist.trackCount, 0);
    EXPECT_EQ(pathsInFile(), Paths{"/somewhere/else.ogg"});
    EXPECT_EQ(harness::framesShown(), 1);  // the splash only
}
