// The media settings file: its second line is the media path, whatever its line end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "music/media_settings.h"
#include "tests/harness/harness.h"

TEST(MediaSettingsTextTest, TheSecondLineWithoutItsLineEndIsTheMediaPath)
{
    const std::string longest(254, 'p');
    struct Case {
        const char* what;
        std::string text;
        std::string path;
    };
    const Case cases[] = {
        {"CR LF", "My music\r\n/mnt/sd/music\r\n", "/mnt/sd/music"},
        {"bare LF", "My music\n/mnt/sd/music\n", "/mnt/sd/music"},
        {"no line end", "My music\r\n/mnt/sd/music", "/mnt/sd/music"},
        {"further lines", "My music\r\n/mnt/sd/music\r\n/mnt/sd/other\r\n", "/mnt/sd/music"},
        {"a long first line", std::string(400, '#') + "\n/mnt/sd/music\n", "/mnt/sd/music"},
        {"the longest path", "x\r\n" + longest + "\r\n", longest},
        {"a path too long to hold", "x\r\n" + longest + "q\r\n", ""},
        {"an empty second line", "x\r\n\r\n/mnt/sd/music\r\n", ""},
        {"no second line", "My music\r\n", ""},
        {"one line only", "/mnt/sd/music", ""},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        char path[MEDIA_PATH_BYTES];
        std::snprintf(path, sizeof path, "left over");
        mediaPathFromText(c.text.data(), c.text.size(), path);
        EXPECT_EQ(std::string(path), c.path) << c.what;
    }
}

class MediaSettingsTest : public GameTest {};

TEST_F(MediaSettingsTest, TheDataFolderNamesItsOwnMusicAndAMissingFileNamesNothing)
{
    loadMediaSettings();
    EXPECT_STREQ(mediaPath, "quindle/music");

    ASSERT_EQ(std::remove(MEDIA_SETTINGS_PATH), 0);
    loadMediaSettings();
    EXPECT_STREQ(mediaPath, "");
}

// The first line is the user's comment, whatever its length: a very long one must neither hide
// the path nor cut it short (a cut-off path would name some other folder).
TEST_F(MediaSettingsTest, AFirstLineOfAnyLengthIsSkippedWhole)
{
    for (const std::size_t commentLength : {65530u, 65535u, 70000u}) {
        harness::writeFile(MEDIA_SETTINGS_PATH, std::string(commentLength, '#') + "\r\n/mnt/sd/music\r\n");
        loadMediaSettings();
        EXPECT_STREQ(mediaPath, "/mnt/sd/music") << commentLength;
    }
}
