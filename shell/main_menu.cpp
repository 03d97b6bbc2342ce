// The main menu. Every other screen is opened from here, directly or through the screens it opens.
#include "shell/main_menu.h"

#include "game/game_setup.h"
#include "music/options_menu.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "screens/info_screens.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

Uint8 menuSelection = 1;

namespace {

enum MainMenuRow : Uint8 {
    ROW_GAME = 1,
    ROW_HIGHSCORES,
    ROW_OPTIONS,
    ROW_HELP,
    ROW_CREDITS,
    ROW_QUIT,
};

struct MenuRow {
    MainMenuRow row;
    const char* label;
    int labelY;
};

constexpr MenuRow MAIN_MENU_ROWS[] = {
    {ROW_GAME, "GAME", 50},       {ROW_HIGHSCORES, "HIGHSCORES", 70}, {ROW_OPTIONS, "OPTIONS", 90},
    {ROW_HELP, "HELP", 110},      {ROW_CREDITS, "CREDITS", 130},      {ROW_QUIT, "QUIT", 150},
};

// A row's click box spans the menu's width and the row's 19 pixel rows below its label's top
// plus two, leaving one pixel row between neighbours.
bool pointerOnRow(const MenuRow& row) { return pointerIn(14, 306, row.labelY + 2, row.labelY + 20); }

// Opens the screen behind a row. Returns whether a screen ran (QUIT opens none).
bool openRow(Uint8 row)
{
    switch (row) {
    case ROW_GAME:
        runGameSetup();
        return true;
    case ROW_HIGHSCORES:
        runHighScoresScreen();
        return true;
    case ROW_OPTIONS:
        runOptionsMenu();
        return true;
    case ROW_HELP:
        runHelpScreen();
        return true;
    case ROW_CREDITS:
        runCreditsScreen();
        return true;
    case ROW_QUIT:
        quitRequested = 1;
        return false;
    default:
        return false;  // screens not built yet
    }
}

}  // namespace

void runMainMenu()
{
    // A run's music begins with the menu, a random track first.
    if (settings.musicOn == 1) {
        startRandomTrack();
    }
    if (quitRequested != 0) {
        return;
    }
    menuSelection = 1;
    for (;;) {
        drawMenuBackdrop(menusImage);
        drawScreenTitle("QUINDLE");
        for (const MenuRow& row : MAIN_MENU_ROWS) {
            drawMenuLabel(row.label, row.labelY);
        }
        drawText(screen, "v2.1", fontSmall, 0, 224, COLOUR_TEXT, ALIGN_RIGHT);
        drawMenuHighlight(MAIN_MENU_ROWS[menuSelection - 1].labelY, settings.gameCursorOn == 1);
        updateMusicPlayer();

        pumpEvents();
        handleCommonKeys();
        if (isHeld(UP_KEYS_WITH_DIAGONALS)) {
            clearInput();
            if (menuSelection > 1) {
                --menuSelection;
            }
        }
        if (isHeld(DOWN_KEYS_WITH_DIAGONALS)) {
            clearInput();
            if (menuSelection < ROW_QUIT) {
                ++menuSelection;
            }
        }
        if (readPointer()) {
            clearInput();
            // Each box is tested against the pointer as it stands after the screens opened by the
            // boxes before it; those screens zero the pointer on leaving, so one click opens one.
            for (const MenuRow& row : MAIN_MENU_ROWS) {
                if (pointerOnRow(row)) {
                    openRow(row.row);
                }
            }
        }
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            if (openRow(menuSelection)) {
                clearInput();
            }
        }

        presentFrame();
        if (quitRequested != 0) {
            return;
        }
    }
}
