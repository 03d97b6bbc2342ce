// The settings that survive from one run to the next, and their 12-byte file.
#pragma once

#include <SDL.h>

// The record is also the file's layout: 12 bytes, multi-byte values little-endian. Flags count
// as on only when exactly 1 and as off only when exactly 0.
struct Settings {
    Uint8 musicOn;        // 1: tracks play
    Uint8 sfxOn;          // 1: the dice-roll sounds play
    Uint8 reserved1[2];   // carried unchanged
    Sint32 volumeLevel;   // 0 (silent) .. 10 (full)
    Uint8 playlistBuilt;  // 1 once the first media scan has written the playlist
    Uint8 mouseCursorOn;  // 1: the system pointer is shown
    Uint8 gameCursorOn;   // 1: menus draw their highlight cursor
    Uint8 reserved2;      // carried unchanged
};

constexpr int SETTINGS_FILE_BYTES = 12;
constexpr const char* SETTINGS_PATH = "quindle/settings.dat";

extern Settings settings;  // all zero until loadSettings

// The volume levels run from 0, silent, to this, full.
constexpr Sint32 MAX_VOLUME_LEVEL = 10;

// The mixer volume (0..128) of each level; the top level is the mixer's full 128.
inline constexpr int MIXER_VOLUME_BY_LEVEL[MAX_VOLUME_LEVEL + 1] = {0, 13, 24, 35, 46, 57, 68, 79, 90, 101, 128};

// Whether a level is one of 0..MAX_VOLUME_LEVEL: a damaged file may hold any other number.
constexpr bool isVolumeLevel(Sint32 level) { return level >= 0 && level <= MAX_VOLUME_LEVEL; }

// Reads the file (or sets the defaults when it cannot be opened), then applies the volume.
void loadSettings();

// Writes the record as the whole file. Returns whether it was written; a failure is reported, and
// the record is written again at the next save (every run ends with one).
bool saveSettings();

// Sets the music and every sound channel to the mixer volume of level; any level outside
// 0..MAX_VOLUME_LEVEL is silent.
void applyVolume(Sint32 level);

// The record as the file's bytes, and back: the first `count` bytes replace the record's leading
// bytes, the rest keeps its value.
void settingsToBytes(const Settings& from, Uint8 (&bytes)[SETTINGS_FILE_BYTES]);
void settingsFromBytes(const Uint8* bytes, int count, Settings& into);

