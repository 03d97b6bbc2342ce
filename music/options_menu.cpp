// The options menu.
#include "music/options_menu.h"

#include <SDL_mixer.h>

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

struct OptionsMenuRow {
    OptionsRow row;
    const char* label;
    int labelY;
    Uint8 Settings::*flag;  // the setting whose "ON" or "OFF" shows beside the label, if any
};

constexpr OptionsMenuRow OPTIONS_ROWS[] = {
    {ROW_MUSIC, "MUSIC", 50, &Settings::musicOn},
    {ROW_SFX, "SFX", 70, &Settings::sfxOn},
    {ROW_MOUSE_CURSOR, "MOUSE CURSOR", 90, &Settings::mouseCursorOn},
    {ROW_GAME_CURSOR, "GAME CURSOR", 110, &Settings::gameCursorOn},
    {ROW_RESCAN_PLAYLIST, "RESCAN PLAYLIST", 130, nullptr},
    {ROW_RESET_HIGHSCORES, "RESET HIGHSCORES", 150, nullptr},
    {ROW_BACK, "BACK", 170, nullptr},
};

constexpr int VALUE_X = 240;

// As on the main menu: the menu's width, and the row's 19 pixel rows from two below its label's
// top, one pixel row apart from the next row's.
bool pointerOnRow(const OptionsMenuRow& row) { return pointerIn(14, 306, row.labelY + 2, row.labelY + 20); }

void drawRowValue(const OptionsMenuRow& row)
{
    if (row.flag == nullptr) {
        return;
    }
    // A stored value other than 0 or 1 is neither on nor off, and shows as neither.
    const Uint8 value = settings.*row.flag;
    if (value == 1) {
        drawText(screen, "ON", fontLarge, VALUE_X, row.labelY, COLOUR_TEXT, ALIGN_LEFT);
    } else if (value == 0) {
        drawText(screen, "OFF", fontLarge, VALUE_X, row.labelY, COLOUR_TEXT, ALIGN_LEFT);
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
        rescanMedia();  // its screens replace the menu while it runs; the playing track goes on
        loadPlaylist();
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
    for (;;) {
        drawMenuBackdrop(menusImage);
        drawScreenTitle("OPTIONS");
        for (const OptionsMenuRow& row : OPTIONS_ROWS) {
            drawMenuLabel(row.label, row.labelY);
            drawRowValue(row);
        }
        drawMenuHighlight(OPTIONS_ROWS[selection - 1].labelY, settings.gameCursorOn == 1);
        updateMusicPlayer();

        pumpEvents();
        // Escape only raises the quit flag here: the screen that opened this menu acts on it.
        handleCommonKeys();
        // Straight up and down only: the stick's diagonals do not move this menu.
        if (isHeld(UP_KEYS)) {
            clearInput();
            if (selection > ROW_MUSIC) {
                --selection;
            }
        }
        if (isHeld(DOWN_KEYS)) {
            clearInput();
            if (selection < ROW_BACK) {
                ++selection;
            }
        }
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
            for (const OptionsMenuRow& row : OPTIONS_ROWS) {
                if (pointerOnRow(row)) {
                    leave = runRowAction(row.row) || leave;
                    break;
                }
            }
        }

        presentFrame();
        if (leave) {
            saveSettings();
            mouseX = 0;
            mouseY = 0;
            return;
        }
    }
}
