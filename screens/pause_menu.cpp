// The pause menu: the game stands still, and the music with it, while the menu is open.
#include "screens/pause_menu.h"

#include <SDL_mixer.h>

#include <cstdio>

#include "game/game_record.h"
#include "game/game_state.h"
#include "game/seat_names.h"
#include "music/options_menu.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

enum PauseMenuRow : Uint8 {
    ROW_RESUME = 1,
    ROW_OPTIONS,
    ROW_QUIT,
};

// The rows as drawn and as clicked, in the order of PauseMenuRow.
constexpr MenuRow PAUSE_MENU_ROWS[] = {
    {"RESUME", 50},
    {"OPTIONS", 70},
    {"QUIT", 90},
};

// The standings under the rows, in the small font of the score sheet and at its pitch, so that all
// eight seats fit within the panel: the place, the seat's name and its total so far.
constexpr int STANDINGS_Y = 116;
constexpr int STANDINGS_PITCH = 12;
constexpr int PLACE_X = 40;
constexpr int NAME_X = 60;
constexpr int TOTAL_X = 200;  // the totals' left edge, where the results have theirs

// Every seat by its total as the cards stand, the leader first: a person sees where they stand
// against the others, whose sheets the game screen does not show.
void drawStandings()
{
    const Standings standings = gameStandings();
    for (int i = 0; i < standings.count; ++i) {
        const int y = STANDINGS_Y + STANDINGS_PITCH * i;
        char place[8];
        std::snprintf(place, sizeof place, "%d.", standings.place[i]);
        drawText(screen, place, fontSmall, PLACE_X, y, COLOUR_TEXT, ALIGN_LEFT);
        drawText(screen, seatName(standings.seat[i]), fontSmall, NAME_X, y, COLOUR_TEXT, ALIGN_LEFT);
        drawNumber(screen, static_cast<Sint32>(standings.total[i]), fontSmall, TOTAL_X, y, COLOUR_TEXT);
    }
}

// The chosen row's action. Returns whether it leaves the menu.
bool runRowAction(Uint8 row)
{
    switch (row) {
    case ROW_RESUME:
        return true;
    case ROW_OPTIONS:
        runOptionsMenu();
        return false;
    case ROW_QUIT:
        gameRunning = 0;
        return true;
    default:
        return false;
    }
}

}  // namespace

void runPauseMenu()
{
    if (settings.musicOn == 1) {
        Mix_PauseMusic();
    }
    Uint8 selection = ROW_RESUME;
    bool leave = false;
    while (!leave) {
        drawMenu("PAUSED", PAUSE_MENU_ROWS, selection, settings.gameCursorOn == 1);
        drawStandings();
        updateMusicPlayer();
        // Presented before the frame's input is read, as the game screen below does: the press
        // that leaves the menu is followed by no further frame of it.
        presentFrame();

        pumpEvents();
        // Escape leaves the menu open; the game ends for it once the menu is left with RESUME.
        handleQuitAndVolumeKeys();
        moveSelection(selection, ROW_RESUME, ROW_QUIT, UP_KEYS_WITH_DIAGONALS, DOWN_KEYS_WITH_DIAGONALS);
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = runRowAction(selection);
        }
        // A click never moves the selection. Each row is tested against the pointer as it stands
        // after the rows before it: OPTIONS forgets the pointer, so a click on it cannot also
        // choose QUIT.
        if (readPointer()) {
            clearInput();
            for (Uint8 row = ROW_RESUME; row <= ROW_QUIT; ++row) {
                if (pointerOnMenuRow(PAUSE_MENU_ROWS[row - 1]) && runRowAction(row)) {
                    leave = true;
                }
            }
        }
    }
    // The music picks up again on every way out, if it is on by then (the options menu may have
    // switched it), and the pointer is forgotten so that the game screen's clicks start afresh.
    forgetPointer();
    if (settings.musicOn == 1) {
        Mix_ResumeMusic();
    }
}
