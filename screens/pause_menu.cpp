// The pause menu: the game stands still, and the music with it, while the menu is open.
#include "screens/pause_menu.h"

#include <SDL_mixer.h>

#include "game/game_state.h"
#include "music/options_menu.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

enum PauseMenuRow : int {
    ROW_RESUME = 1,
    ROW_OPTIONS,
    ROW_QUIT,
};

struct PauseRow {
    PauseMenuRow row;
    const char* label;
    int labelY;
};

constexpr PauseRow PAUSE_MENU_ROWS[] = {
    {ROW_RESUME, "RESUME", 50},
    {ROW_OPTIONS, "OPTIONS", 70},
    {ROW_QUIT, "QUIT", 90},
};

// The same click boxes as the main menu's rows: the menu's width, and the 19 pixel rows from two
// below the label's top, one free pixel row between neighbours.
bool pointerOnRow(const PauseRow& row) { return pointerIn(14, 306, row.labelY + 2, row.labelY + 20); }

// The music picks up again on every way out, if it is on by then (the options menu may have
// switched it), and the pointer is forgotten so that the game screen's clicks start afresh.
void leavePauseMenu()
{
    mouseX = 0;
    mouseY = 0;
    if (settings.musicOn == 1) {
        Mix_ResumeMusic();
    }
}

}  // namespace

void runPauseMenu()
{
    if (settings.musicOn == 1) {
        Mix_PauseMusic();
    }
    int selection = ROW_RESUME;
    Uint8 leave = 0;
    for (;;) {
        drawMenuBackdrop(menusImage);
        drawScreenTitle("PAUSED");
        for (const PauseRow& row : PAUSE_MENU_ROWS) {
            drawMenuLabel(row.label, row.labelY);
        }
        drawMenuHighlight(PAUSE_MENU_ROWS[selection - 1].labelY, settings.gameCursorOn == 1);
        updateMusicPlayer();
        presentFrame();

        pumpEvents();
        // Escape leaves the menu open; the game ends for it once the menu is left with RESUME.
        handleQuitAndVolumeKeys();
        if (isHeld(UP_KEYS_WITH_DIAGONALS)) {
            clearInput();
            if (selection > ROW_RESUME) {
                --selection;
            }
        }
        if (isHeld(DOWN_KEYS_WITH_DIAGONALS)) {
            clearInput();
            if (selection < ROW_QUIT) {
                ++selection;
            }
        }
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            switch (selection) {
            case ROW_RESUME:
                leave = 1;
                break;
            case ROW_OPTIONS:
                runOptionsMenu();
                break;
            case ROW_QUIT:
                gameRunning = 0;
                leave = 1;
                break;
            default:
                break;
            }
        }
        // A click never moves the selection. Each row is tested against the pointer as it stands
        // after the rows before it, so a click on OPTIONS cannot also choose QUIT.
        if (readPointer()) {
            clearInput();
            if (pointerOnRow(PAUSE_MENU_ROWS[ROW_RESUME - 1])) {
                leave = 1;
            }
            if (pointerOnRow(PAUSE_MENU_ROWS[ROW_OPTIONS - 1])) {
                runOptionsMenu();  // it zeroes the pointer, so the click chooses no other row
            }
            if (pointerOnRow(PAUSE_MENU_ROWS[ROW_QUIT - 1])) {
                gameRunning = 0;
                leavePauseMenu();
                return;
            }
        }

        if (leave == 1) {
            leavePauseMenu();
            return;
        }
    }
}
