// The options menu.
#include "music/options_menu.h"

#include <SDL_mixer.h>

#include <iterator>

#include "music/media_scan.h"
#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

enum OptionsRow : Uint8 {
    ROW_MUSIC = 1,
    ROW_SFX,
    ROW_MOUSE_CURSOR,
    ROW_GAME_CURSOR,
    ROW_RESCAN_PLAYLIST,
    ROW_RESET_HIGHSCORES,
    ROW_BACK,
};

constexpr MenuRow OPTIONS_ROWS[] = {
    {"MUSIC", 50},           {"SFX", 70},
    {"MOUSE CURSOR", 90},    {"GAME CURSOR", 110},
    {"RESCAN PLAYLIST", 130}, {"RESET HIGHSCORES", 150},
    {"BACK", 170},
};

// The setting whose "ON" or "OFF" shows beside each row, if any, in the rows' order.
constexpr Uint8 Settings::*ROW_FLAGS[] = {
    &Settings::musicOn, &Settings::sfxOn, &Settings::mouseCursorOn, &Settings::gameCursorOn,
    nullptr,            nullptr,          nullptr,
};
static_assert(std::size(ROW_FLAGS) == std::size(OPTIONS_ROWS));

constexpr int VALUE_X = 240;

void drawRowValues()
{
    for (std::size_t i = 0; i < std::size(OPTIONS_ROWS); ++i) {
        if (ROW_FLAGS[i] == nullptr) {
            continue;
        }
        // A stored value other than 0 or 1 is neither on nor off, and shows as neither.
        const Uint8 value = settings.*ROW_FLAGS[i];
        if (value == 1) {
            drawText(screen, "ON", fontLarge, VALUE_X, OPTIONS_ROWS[i].y, COLOUR_TEXT, ALIGN_LEFT);
        } else if (value == 0) {
            drawText(screen, "OFF", fontLarge, VALUE_X, OPTIONS_ROWS[i].y, COLOUR_TEXT, ALIGN_LEFT);
        }
    }
}

void toggle(Uint8& flag) { flag = flag == 1 ? 0 : 1; }

// The same for a key and a click. Returns whether the row asks the menu to close.
bool runRowAction(OptionsRow row)
{
    switch (row) {
    case ROW_MUSIC:
        if (settings.musicOn == 1) {
            settings.musicOn = 0;
            Mix_HaltMusic();
        } else {
            settings.musicOn = 1;
            startRandomTrack();
            drawNowPlaying();  // the new track's panel shows on the frame being built
        }
        return false;
    case ROW_SFX:
        toggle(settings.sfxOn);
        return false;
    case ROW_MOUSE_CURSOR:
        toggle(settings.mouseCursorOn);
        SDL_ShowCursor(settings.mouseCursorOn == 1 ? SDL_ENABLE : SDL_DISABLE);
        return false;
    case ROW_GAME_CURSOR:
        toggle(settings.gameCursorOn);
        return false;
    case ROW_RESCAN_PLAYLIST:
        // Its screens replace the menu while it runs; the playing track goes on. A list whose file
        // could not be written plays from memory.
        if (rescanMedia()) {
            loadPlaylist();
        } else {
            musicOffWithoutTracks();
        }
        return false;
    case ROW_RESET_HIGHSCORES:
        resetHighScores();
        return false;
    case ROW_BACK:
        return true;
    }
    return false;
}

}  // namespace

void runOptionsMenu()
{
    Uint8 selection = ROW_MUSIC;
    bool leave = false;
    while (!leave) {
        drawMenu("OPTIONS", OPTIONS_ROWS, selection, settings.gameCursorOn == 1);
        drawRowValues();
        updateMusicPlayer();

        pumpEvents();
        // Escape only raises the quit flag here: the screen that opened this menu acts on it.
        handleCommonKeys();
        // Straight up and down only: the stick's diagonals do not move this menu.
        moveSelection(selection, ROW_MUSIC, ROW_BACK, UP_KEYS, DOWN_KEYS);
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = runRowAction(static_cast<OptionsRow>(selection)) || leave;
        }
        if (isHeld(BACK_KEYS)) {
            clearInput();
            leave = true;
        }
        if (readPointer()) {
            clearInput();
            // One row at most: the rescan's error screen reads the pointer again when it is
            // clicked away, and that click must not reach a row further down.
            for (Uint8 row = ROW_MUSIC; row <= ROW_BACK; ++row) {
                if (pointerOnMenuRow(OPTIONS_ROWS[row - 1])) {
                    leave = runRowAction(static_cast<OptionsRow>(row)) || leave;
                    break;
                }
            }
        }

        presentFrame();
    }
    saveSettings();
    forgetPointer();
}
