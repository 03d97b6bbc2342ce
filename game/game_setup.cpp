// The game setup menu, opened from the main menu's GAME: the players, the score assist, how many
// of the players the computer plays and at what level. A game started here returns to it, and the
// menu then shows the choices of the game just played.
#include "game/game_setup.h"

#include "game/advisor_cache.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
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
    ITEM_COMPUTERS,
    ITEM_LEVEL,
    ITEM_BACK,
};

constexpr MenuRow SETUP_ROWS[] = {
    {"START", 50},
    {"PLAYERS", 70},
    {"SCORE ASSIST", 90},
    {"COMPUTERS", 110},
    {"LEVEL", 130},
    {"BACK", 150},
};

constexpr SpriteRegion DECREASE_ARROW{141, 65, 8, 14};
constexpr SpriteRegion INCREASE_ARROW{133, 65, 8, 14};
constexpr int DECREASE_ARROW_X = 223;
constexpr int INCREASE_ARROW_X = 287;
// The level's names are wider than a count: its arrows stand a little further out.
constexpr int LEVEL_DECREASE_ARROW_X = 215;
constexpr int LEVEL_INCREASE_ARROW_X = 295;
constexpr int ARROW_DROP = 5;  // an arrow's top below its row's label top
constexpr int PLAYER_COUNT_X = 250;
constexpr int ASSIST_STATE_X = 240;
constexpr int NO_TABLE_X = 200;  // in place of the computers' count and arrows

constexpr const char* LEVEL_NAMES[] = {nullptr, "EASY", "GOOD", "BEST"};  // by ComputerLevel
constexpr Uint8 LOWEST_LEVEL = static_cast<Uint8>(ComputerLevel::EASY);
constexpr Uint8 HIGHEST_LEVEL = static_cast<Uint8>(ComputerLevel::BEST);

const MenuRow& rowOf(SetupItem item) { return SETUP_ROWS[item - ITEM_START]; }

int decreaseArrowX(SetupItem item) { return item == ITEM_LEVEL ? LEVEL_DECREASE_ARROW_X : DECREASE_ARROW_X; }
int increaseArrowX(SetupItem item) { return item == ITEM_LEVEL ? LEVEL_INCREASE_ARROW_X : INCREASE_ARROW_X; }

bool pointerOnArrow(int arrowX, SetupItem item)
{
    const int top = rowOf(item).y + ARROW_DROP;
    return pointerIn(arrowX, arrowX + DECREASE_ARROW.w - 1, top, top + DECREASE_ARROW.h - 1);
}
bool pointerOnDecrease(SetupItem item) { return pointerOnArrow(decreaseArrowX(item), item); }
bool pointerOnIncrease(SetupItem item) { return pointerOnArrow(increaseArrowX(item), item); }

void drawArrows(SetupItem item)
{
    const int top = rowOf(item).y + ARROW_DROP;
    blitSprite(spriteSheet, DECREASE_ARROW, decreaseArrowX(item), top);
    blitSprite(spriteSheet, INCREASE_ARROW, increaseArrowX(item), top);
}

// The computers play from the advisor's table: without it the row says so and stays at 0.
bool computersUnavailable() { return advisorTableState == TABLE_REFUSED; }

// The computers take the last seats, so there are never more of them than players.
void fewerPlayers()
{
    if (numPlayers > 1) {
        --numPlayers;
    }
    if (numComputers > numPlayers) {
        numComputers = numPlayers;
    }
}

void morePlayers()
{
    if (numPlayers < MAX_PLAYERS) {
        ++numPlayers;
    }
}

void toggleScoreAssist() { scoreAssistOff = scoreAssistOff == 0 ? 1 : 0; }

void fewerComputers()
{
    if (numComputers > 0) {
        --numComputers;
    }
}

// The first computer asked for reads the table (once a run).
void moreComputers()
{
    if (numComputers < numPlayers && advisorTableReady()) {
        ++numComputers;
    }
}

void lowerLevel()
{
    if (computerLevel > LOWEST_LEVEL) {
        --computerLevel;
    }
}

void higherLevel()
{
    if (computerLevel < HIGHEST_LEVEL) {
        ++computerLevel;
    }
}

void drawComputers()
{
    const int y = rowOf(ITEM_COMPUTERS).y;
    if (computersUnavailable()) {
        drawText(screen, "NO TABLE", fontLarge, NO_TABLE_X, y, COLOUR_TEXT, ALIGN_LEFT);
        return;
    }
    drawNumber(screen, numComputers, fontLarge, PLAYER_COUNT_X, y, COLOUR_TEXT);
    drawArrows(ITEM_COMPUTERS);
}

// The level's name centred between its arrows.
void drawLevel()
{
    const char* name = LEVEL_NAMES[computerLevel >= LOWEST_LEVEL && computerLevel <= HIGHEST_LEVEL ? computerLevel : 0];
    if (name != nullptr) {
        int width = 0;
        TTF_SizeText(fontLarge, name, &width, nullptr);
        const int left = LEVEL_DECREASE_ARROW_X + DECREASE_ARROW.w;
        drawText(screen, name, fontLarge, left + (LEVEL_INCREASE_ARROW_X - left - width) / 2, rowOf(ITEM_LEVEL).y,
                 COLOUR_TEXT, ALIGN_LEFT);
    }
    drawArrows(ITEM_LEVEL);
}

void drawGameSetup(Uint8 selected)
{
    drawMenu("GAME SETUP", SETUP_ROWS, selected, settings.gameCursorOn == 1);
    drawNumber(screen, numPlayers, fontLarge, PLAYER_COUNT_X, rowOf(ITEM_PLAYERS).y, COLOUR_TEXT);
    drawArrows(ITEM_PLAYERS);
    drawText(screen, scoreAssistOff == 0 ? "ON" : "OFF", fontLarge, ASSIST_STATE_X, rowOf(ITEM_SCORE_ASSIST).y,
             COLOUR_TEXT, ALIGN_LEFT);
    drawArrows(ITEM_SCORE_ASSIST);
    drawComputers();
    drawLevel();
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
        } else if (selected == ITEM_COMPUTERS) {
            fewerComputers();
        } else if (selected == ITEM_LEVEL) {
            lowerLevel();
        }
    }
    if (isHeld(RIGHT_KEYS)) {
        clearInput();
        if (selected == ITEM_PLAYERS) {
            morePlayers();
        } else if (selected == ITEM_SCORE_ASSIST) {
            scoreAssistOff = 1;
        } else if (selected == ITEM_COMPUTERS) {
            moreComputers();
        } else if (selected == ITEM_LEVEL) {
            higherLevel();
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
    if (pointerOnDecrease(ITEM_PLAYERS)) {
        fewerPlayers();
    }
    if (pointerOnIncrease(ITEM_PLAYERS)) {
        morePlayers();
    }
    if (pointerOnDecrease(ITEM_SCORE_ASSIST) || pointerOnIncrease(ITEM_SCORE_ASSIST)) {
        toggleScoreAssist();
    }
    if (!computersUnavailable() && pointerOnDecrease(ITEM_COMPUTERS)) {
        fewerComputers();
    }
    if (!computersUnavailable() && pointerOnIncrease(ITEM_COMPUTERS)) {
        moreComputers();
    }
    if (pointerOnDecrease(ITEM_LEVEL)) {
        lowerLevel();
    }
    if (pointerOnIncrease(ITEM_LEVEL)) {
        higherLevel();
    }
    return pointerOnMenuRow(rowOf(ITEM_BACK));
}

}  // namespace

void runGameSetup()
{
    numPlayers = 1;
    scoreAssistOff = 0;
    numComputers = 0;  // the level stays as the last visit left it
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
