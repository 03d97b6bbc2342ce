// The settings record and "quindle/settings.dat".
#include "music/settings.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>

#include "shell/data_file.h"
#include "shell/save_failure.h"

// Holds the program's one settings record and moves it between memory, its file and the mixer.
// Loading overlays the file's bytes on the record, or sets defaults when the file cannot be
// opened, and then passes the volume level to the mixer. Saving turns the whole record back into
// bytes through the same fixed layout, byte by byte, so the machine's byte order does not matter.
Settings settings;

void settingsToBytes(const Settings& from, Uint8 (&bytes)[SETTINGS_FILE_BYTES])
{
    const Uint32 volume = static_cast<Uint32>(from.volumeLevel);
    bytes[0] = from.musicOn;
    bytes[1] = from.sfxOn;
    bytes[2] = from.reserved1[0];
    bytes[3] = from.reserved1[1];
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: level 10 is stored as 10, 0, 0, 0.
        bytes[4 + i] = static_cast<Uint8>(volume >> (8 * i));
    }
    bytes[8] = from.playlistBuilt;
    bytes[9] = from.mouseCursorOn;
    bytes[10] = from.gameCursorOn;
    bytes[11] = from.reserved2;
}

void settingsFromBytes(const Uint8* bytes, int count, Settings& into)
{
    Uint8 merged[SETTINGS_FILE_BYTES];
    // Starting from the record's own bytes lets a short input leave the later fields alone: with
    // count 9, mouseCursorOn and what follows keep their values. count must lie in
    // 0..SETTINGS_FILE_BYTES, or the copy overruns merged.
    settingsToBytes(into, merged);
    std::memcpy(merged, bytes, static_cast<std::size_t>(count));
    into.musicOn = merged[0];
    into.sfxOn = merged[1];
    into.reserved1[0] = merged[2];
    into.reserved1[1] = merged[3];
    Uint32 volume = 0;
    for (int i = 0; i < 4; ++i) {
        volume |= static_cast<Uint32>(merged[4 + i]) << (8 * i);
    }
    into.volumeLevel = static_cast<Sint32>(volume);
    into.playlistBuilt = merged[8];
    into.mouseCursorOn = merged[9];
    into.gameCursorOn = merged[10];
    into.reserved2 = merged[11];
}

void loadSettings()
{
    std::FILE* file = openDataFile(SETTINGS_PATH, WhenMissing::QUIET, "the default settings are used");
    if (file != nullptr) {
        // A short file fills only the leading fields; the rest keep the zeros they start with.
        Uint8 bytes[SETTINGS_FILE_BYTES];
        const std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        settingsFromBytes(bytes, static_cast<int>(count), settings);
    } else {
        settings.volumeLevel = MAX_VOLUME_LEVEL;
        settings.playlistBuilt = 0;
        settings.gameCursorOn = 1;
        settings.sfxOn = 1;
        settings.musicOn = 1;
        settings.mouseCursorOn = 1;
    }
    applyVolume(settings.volumeLevel);
}

bool saveSettings()
{
    Uint8 bytes[SETTINGS_FILE_BYTES];
    settingsToBytes(settings, bytes);
    return saveReportingFailure(SETTINGS_PATH, "Settings", bytes, sizeof bytes);
}

void applyVolume(Sint32 level)
{
    // The range check comes before the table lookup, as a loaded level can be any 32-bit number: 5
    // gives 57, while -1 or 11 gives 0.
    const int volume = isVolumeLevel(level) ? MIXER_VOLUME_BY_LEVEL[level] : 0;
    Mix_VolumeMusic(volume);
    Mix_Volume(-1, volume);
}
