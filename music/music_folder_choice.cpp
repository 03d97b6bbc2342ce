// A new music folder from the command line: both files written, or neither.
#include "music/music_folder_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "music/media_settings.h"
#include "music/settings.h"
#include "shell/data_file.h"
#include "shell/file_save.h"
#include "shell/single_copy.h"

namespace {

constexpr const char* UNCHANGED = "the music folder is not changed";
// Enough of an old settings file to put it back as it was: the record is 12 bytes.
constexpr std::size_t OLD_SETTINGS_BYTES = 4096;

struct OldSettings {
    bool present;
    unsigned char bytes[OLD_SETTINGS_BYTES];
    std::size_t size;
};

// The settings file as it is now. False (said on stderr) when something stands in its place that
// cannot be read; a file not there is no settings yet, and the next start, a first run, scans.
bool readOldSettings(OldSettings& old)
{
    old.present = false;
    old.size = 0;
    std::FILE* file = openDataFile(SETTINGS_PATH, WhenMissing::QUIET, UNCHANGED);
    if (file == nullptr) {
        return errno == ENOENT;
    }
    old.present = true;
    old.size = std::fread(old.bytes, 1, sizeof old.bytes, file);
    std::fclose(file);
    return true;
}

int cannotWrite(const char* path, int error)
{
    char cause[SAVE_CAUSE_BYTES];
    saveFailureCause(path, error, cause);
    std::fprintf(stderr, "quindle: cannot write %s: %s; %s\n", path, cause, UNCHANGED);
    return 1;
}

// The data folder here, the music folder one that can be played from, and the two files ones that
// can be replaced: all checked before anything is locked or written. False after a line on stderr.
bool readyToChoose(const char* folder, char (&absolute)[MEDIA_PATH_BYTES])
{
    if (!dataFolderHere()) {
        return false;
    }
    char why[2 * MEDIA_PATH_BYTES + 200];
    if (!checkMediaFolder(folder, absolute, why, sizeof why)) {
        std::fprintf(stderr, "quindle: cannot use the music folder %s\n", why);
        return false;
    }
    for (const char* path : {MEDIA_SETTINGS_PATH, SETTINGS_PATH}) {
        if (const char* kind = notAFile(path)) {
            std::fprintf(stderr, "quindle: %s is not a file but %s; %s\n", path, kind, UNCHANGED);
            return false;
        }
    }
    return true;
}

// The old settings as the next start needs them to scan the new folder. A folder named to play from
// is music asked for: switched off by the player, or by a scan that found nothing, it would stay
// silent after this scan too. False (errno saying why) when they cannot be saved.
bool saveSettingsForScan(const OldSettings& old, bool& musicSwitchedOn)
{
    Settings next{};
    const std::size_t size = old.size < SETTINGS_FILE_BYTES ? old.size : SETTINGS_FILE_BYTES;
    settingsFromBytes(old.bytes, static_cast<int>(size), next);
    next.playlistBuilt = 0;
    musicSwitchedOn = next.musicOn != 1;
    next.musicOn = 1;
    Uint8 bytes[SETTINGS_FILE_BYTES];
    settingsToBytes(next, bytes);
    return saveWholeFile(SETTINGS_PATH, bytes, sizeof bytes);
}

// Both files written, or neither. The settings go first, as they are small enough to be put back
// whole should the media settings then fail to be written. Returns the exit status.
int writeFolderChoice(const OldSettings& old, const char* absolute, bool& musicSwitchedOn)
{
    if (old.present && !saveSettingsForScan(old, musicSwitchedOn)) {
        return cannotWrite(SETTINGS_PATH, errno);
    }
    char text[MEDIA_SETTINGS_TEXT_BYTES];
    const std::size_t size = mediaSettingsText(absolute, text);
    if (!saveWholeFile(MEDIA_SETTINGS_PATH, text, size)) {
        const int error = errno;
        if (old.present && !saveWholeFile(SETTINGS_PATH, old.bytes, old.size)) {
            std::fprintf(stderr, "quindle: cannot put %s back: %s\n", SETTINGS_PATH, std::strerror(errno));
        }
        return cannotWrite(MEDIA_SETTINGS_PATH, error);
    }
    return 0;
}

}  // namespace

int chooseMusicFolder(const char* folder)
{
    char absolute[MEDIA_PATH_BYTES];
    if (!readyToChoose(folder, absolute)) {
        return 1;
    }
    if (lockDataFolder() == FolderLock::IN_USE) {
        std::fprintf(stderr, "quindle: the game is running on this data folder: quit the game first\n");
        return 1;
    }
    OldSettings old;
    bool musicSwitchedOn = false;
    const int status = readOldSettings(old) ? writeFolderChoice(old, absolute, musicSwitchedOn) : 1;
    unlockDataFolder();
    if (status == 0) {
        std::printf("quindle: the next start looks for music in %s%s\n", absolute,
                    musicSwitchedOn ? ", and plays it: the music, which was off, is switched on" : "");
    }
    return status;
}
