// The game setup menu, opened from the main menu's GAME. A game started here returns to it, and
// the menu then shows the choices of the game just played.
#include "game/game_setup.h"

#include "game/game_loop.h"
#include "game/game_state.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

enum SetupItem : Uint8 {
    ITEM_START = 1,
    ITEM_PLAYERS,
    ITEM_SCORE_ASSIST,
    ITEM_BACK,
};

constexpr MenuRow SETUP_ROWS[] = {
    {"START", 50},
    {"PLAYERS", 70},
    {"SCORE ASSIST", 90},
    {"BACK", 110},
};

constexpr SpriteRegion DECREASE_ARROW{141, 65, 8, 14};
constexpr SpriteRegion INCREASE_ARROW{133, 65, 8, 14};
constexpr int DECREASE_ARROW_X = 223;
constexpr int INCREASE_ARROW_X = 287;
constexpr int ARROW_DROP = 5;  // an arrow's top below its row's label top
constexpr int PLAYER_COUNT_X = 250;
constexpr int ASSIST_STATE_X = 240;

const MenuRow& rowOf(SetupItem item) { return SETUP_ROWS[item - ITEM_START]; }

bool pointerOnArrow(int arrowX, SetupItem item)
{
    const int top = rowOf(item).y + ARROW_DROP;
    return pointerIn(arrowX, arrowX + DECREASE_ARROW.w - 1, top, top + DECREASE_ARROW.h - 1);
}

void drawArrows(SetupItem item)
{
    const int top = rowOf(item).y + ARROW_DROP;
    blitSprite(spriteSheet, DECREASE_ARROW, DECREASE_ARROW_X, top);
    blitSprite(spriteSheet, INCREASE_ARROW, INCREASE_ARROW_X, top);
}

void fewerPlayers()
{
    if (numPlayers > 1) {
        --numPlayers;
    }
}

void morePlayers()
{
    if (numPlayers < MAX_PLAYERS) {
        ++numPlayers;
    }
}

void toggleScoreAssist() { scoreAssistOff = scoreAssistOff == 0 ? 1 : 0; }

void drawGameSetup(Uint8 selected)
{
    drawMenu("GAME SETUP", SETUP_ROWS, selected, settings.gameCursorOn == 1);
    drawNumber(screen, numPlayers, fontLarge, PLAYER_COUNT_X, rowOf(ITEM_PLAYERS).y, COLOUR_TEXT);
    drawArrows(ITEM_PLAYERS);
    drawText(screen, scoreAssistOff == 0 ? "ON" : "OFF", fontLarge, ASSIST_STATE_X, rowOf(ITEM_SCORE_ASSIST).y,
             COLOUR_TEXT, ALIGN_LEFT);
    drawArrows(ITEM_SCORE_ASSIST);
}

// The keys of one frame. Returns whether they leave the menu.
bool handleSetupKeys(Uint8& selected)
{
    // The skip key is not answered here: SELECT does nothing on this menu.
    handleQuitAndVolumeKeys();
    moveSelection(selected, ITEM_START, ITEM_BACK, UP_KEYS, DOWN_KEYS);
    // Left always means ON and right always OFF, as the arrows read; a click toggles instead.
    if (isHeld(LEFT_KEYS)) {
        clearInput();
        if (selected == ITEM_PLAYERS) {
            fewerPlayers();
        } else if (selected == ITEM_SCORE_ASSIST) {
            scoreAssistOff = 0;
        }
    }
    if (isHeld(RIGHT_KEYS)) {
        clearInput();
        if (selected == ITEM_PLAYERS) {
            morePlayers();
        } else if (selected == ITEM_SCORE_ASSIST) {
            scoreAssistOff = 1;
        }
    }
    bool leave = false;
    if (isHeld(SELECT_KEYS)) {
        clearInput();
        if (selected == ITEM_START) {
            runGame();
        } else if (selected == ITEM_BACK) {
            leave = true;
        }
    }
    if (isHeld(BACK_KEYS)) {
        clearInput();
        leave = true;
    }
    return leave;
}

// A click, which never moves the selection: each box is tested on the pointer as it then stands.
// Returns whether it leaves the menu.
bool handleSetupClick()
{
    clearInput();
    if (pointerOnMenuRow(rowOf(ITEM_START))) {
        runGame();
    }
    if (pointerOnArrow(DECREASE_ARROW_X, ITEM_PLAYERS)) {
        fewerPlayers();
    }
    if (pointerOnArrow(INCREASE_ARROW_X, ITEM_PLAYERS)) {
        morePlayers();
    }
    if (pointerOnArrow(DECREASE_ARROW_X, ITEM_SCORE_ASSIST) || pointerOnArrow(INCREASE_ARROW_X, ITEM_SCORE_ASSIST)) {
        toggleScoreAssist();
    }
    return pointerOnMenuRow(rowOf(ITEM_BACK));
}

}  // namespace

void runGameSetup()
{
    numPlayers = 1;
    scoreAssistOff = 0;
    Uint8 selected = ITEM_START;
    bool leave = false;
    while (!leave) {
        drawGameSetup(selected);
        updateMusicPlayer();

        pumpEvents();
        leave = handleSetupKeys(selected);
        if (readPointer() && handleSetupClick()) {
            leave = true;
        }

        presentFrame();
    }
    forgetPointer();
}
