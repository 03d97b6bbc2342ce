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

struct SetupRow {
    SetupItem item;
    const char* label;
    int labelY;
};

constexpr SetupRow SETUP_ROWS[] = {
    {ITEM_START, "START", 50},
    {ITEM_PLAYERS, "PLAYERS", 70},
    {ITEM_SCORE_ASSIST, "SCORE ASSIST", 90},
    {ITEM_BACK, "BACK", 110},
};

constexpr SpriteRegion DECREASE_ARROW{141, 65, 8, 14};
constexpr SpriteRegion INCREASE_ARROW{133, 65, 8, 14};
constexpr int DECREASE_ARROW_X = 223;
constexpr int INCREASE_ARROW_X = 287;
constexpr int ARROW_DROP = 5;  // an arrow's top below its row's label top
constexpr int PLAYER_COUNT_X = 250;
constexpr int ASSIST_STATE_X = 240;

const SetupRow& rowOf(SetupItem item) { return SETUP_ROWS[item - ITEM_START]; }

// A row's click box spans the menu's width, like the main menu's rows.
bool pointerOnRow(SetupItem item)
{
    const int labelY = rowOf(item).labelY;
    return pointerIn(14, 306, labelY + 2, labelY + 20);
}

bool pointerOnArrow(int arrowX, SetupItem item)
{
    const int top = rowOf(item).labelY + ARROW_DROP;
    return pointerIn(arrowX, arrowX + DECREASE_ARROW.w - 1, top, top + DECREASE_ARROW.h - 1);
}

void drawArrows(SetupItem item)
{
    const int top = rowOf(item).labelY + ARROW_DROP;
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

}  // namespace

void runGameSetup()
{
    numPlayers = 1;
    scoreAssistOff = 0;
    Uint8 selected = ITEM_START;
    bool leave = false;
    while (!leave) {
        drawMenuBackdrop(menusImage);
        drawScreenTitle("GAME SETUP");
        for (const SetupRow& row : SETUP_ROWS) {
            drawMenuLabel(row.label, row.labelY);
        }
        drawNumber(screen, numPlayers, fontLarge, PLAYER_COUNT_X, rowOf(ITEM_PLAYERS).labelY, COLOUR_TEXT);
        drawArrows(ITEM_PLAYERS);
        drawText(screen, scoreAssistOff == 0 ? "ON" : "OFF", fontLarge, ASSIST_STATE_X,
                 rowOf(ITEM_SCORE_ASSIST).labelY, COLOUR_TEXT, ALIGN_LEFT);
        drawArrows(ITEM_SCORE_ASSIST);
        drawMenuHighlight(SETUP_ROWS[selected - ITEM_START].labelY, settings.gameCursorOn == 1);
        updateMusicPlayer();

        pumpEvents();
        // The skip key is not answered here: SELECT does nothing on this menu.
        handleQuitAndVolumeKeys();
        if (isHeld(UP_KEYS)) {
            clearInput();
            if (selected > ITEM_START) {
                --selected;
            }
        }
        if (isHeld(DOWN_KEYS)) {
            clearInput();
            if (selected < ITEM_BACK) {
                ++selected;
            }
        }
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
        // A click never moves the selection; each box is tested on the pointer as it then stands.
        if (readPointer()) {
            clearInput();
            if (pointerOnRow(ITEM_START)) {
                runGame();
            }
            if (pointerOnArrow(DECREASE_ARROW_X, ITEM_PLAYERS)) {
                fewerPlayers();
            }
            if (pointerOnArrow(INCREASE_ARROW_X, ITEM_PLAYERS)) {
                morePlayers();
            }
            if (pointerOnArrow(DECREASE_ARROW_X, ITEM_SCORE_ASSIST) ||
                pointerOnArrow(INCREASE_ARROW_X, ITEM_SCORE_ASSIST)) {
                toggleScoreAssist();
            }
            if (pointerOnRow(ITEM_BACK)) {
                leave = true;
            }
        }

        presentFrame();
    }
    mouseX = 0;
    mouseY = 0;
}
