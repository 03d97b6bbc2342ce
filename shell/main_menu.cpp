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

constexpr MenuRow MAIN_MENU_ROWS[] = {
    {"GAME", 50}, {"HIGHSCORES", 70}, {"OPTIONS", 90}, {"HELP", 110}, {"CREDITS", 130}, {"QUIT", 150},
};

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
        return false;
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
    bool leave = false;
    while (!leave) {
        drawMenu("QUINDLE", MAIN_MENU_ROWS, menuSelection, settings.gameCursorOn == 1);
        drawText(screen, "v2.1", fontSmall, 0, 224, COLOUR_TEXT, ALIGN_RIGHT);
        updateMusicPlayer();

        pumpEvents();
        handleCommonKeys();
        moveSelection(menuSelection, ROW_GAME, ROW_QUIT, UP_KEYS_WITH_DIAGONALS, DOWN_KEYS_WITH_DIAGONALS);
        if (readPointer()) {
            clearInput();
            // Each box is tested against the pointer as it stands after the screens opened by the
            // boxes before it; those screens forget the pointer on leaving, so one click opens one.
            for (Uint8 row = ROW_GAME; row <= ROW_QUIT; ++row) {
                if (pointerOnMenuRow(MAIN_MENU_ROWS[row - 1])) {
                    openRow(row);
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
        leave = quitRequested != 0;
    }
}
