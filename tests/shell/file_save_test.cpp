// The whole-file writer behind every save: the mode a saved file is created with.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "tests/harness/harness.h"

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
