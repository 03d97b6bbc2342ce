// The game setup menu, opened from the main menu's GAME: the people who play, the score assist, the
// computers who play after them and at what level, and a line saying who will play. A game started
// here returns to it, and the menu then shows the choices of the game just played.
#include "game/game_setup.h"

#include <cstdio>

#include "game/advisor_cache.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/seat_names.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

enum SetupItem : Uint8 {
    ITEM_CONTINUE = 0,  // only while a game is kept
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
// With a game kept, CONTINUE comes first, the rows a little higher so that the line under them
// stays where it is.
constexpr MenuRow SETUP_ROWS_WITH_CONTINUE[] = {
    {"CONTINUE", 34},
    {"START", 54},
    {"PLAYERS", 74},
    {"SCORE ASSIST", 94},
    {"COMPUTERS", 114},
    {"LEVEL", 134},
    {"BACK", 154},
};

bool continueOffered = false;  // a game is kept and can be continued: the CONTINUE row is shown
KeptGameFound keptGame = KeptGameFound::NONE;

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

// The chosen level's name, or null for a level that is none of them.
const char* levelName()
{
    return LEVEL_NAMES[computerLevel >= LOWEST_LEVEL && computerLevel <= HIGHEST_LEVEL ? computerLevel : 0];
}

const MenuRow& rowOf(SetupItem item)
{
    return continueOffered ? SETUP_ROWS_WITH_CONTINUE[item - ITEM_CONTINUE] : SETUP_ROWS[item - ITEM_START];
}

SetupItem firstItem() { return continueOffered ? ITEM_CONTINUE : ITEM_START; }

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

// PLAYERS counts the people; the computers' seats follow theirs. The game's seats are both.
int peopleCount() { return numPlayers - numComputers; }

void setSeats(int people, int computers)
{
    numComputers = static_cast<Uint8>(computers);
    numPlayers = static_cast<Uint8>(people + computers);
}

// No people at all only while a computer plays: a game of computers alone is one to watch.
void fewerPlayers()
{
    const int fewest = numComputers > 0 ? 0 : 1;
    if (peopleCount() > fewest) {
        setSeats(peopleCount() - 1, numComputers);
    }
}

// Another person takes a computer's seat once all eight are taken.
void morePlayers()
{
    if (peopleCount() < MAX_PLAYERS) {
        const int people = peopleCount() + 1;
        setSeats(people, numComputers < MAX_PLAYERS - people ? numComputers : MAX_PLAYERS - people);
    }
}

void toggleScoreAssist() { scoreAssistOff = scoreAssistOff == 0 ? 1 : 0; }

// Never below one while nobody else plays.
void fewerComputers()
{
    const int fewest = peopleCount() > 0 ? 0 : 1;
    if (numComputers > fewest) {
        setSeats(peopleCount(), numComputers - 1);
    }
}

void moreComputers()
{
    if (numPlayers < MAX_PLAYERS && advisorTableReady()) {
        setSeats(peopleCount(), numComputers + 1);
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
    const char* name = levelName();
    if (name != nullptr) {
        int width = 0;
        TTF_SizeText(fontLarge, name, &width, nullptr);
        const int left = LEVEL_DECREASE_ARROW_X + DECREASE_ARROW.w;
        drawText(screen, name, fontLarge, left + (LEVEL_INCREASE_ARROW_X - left - width) / 2, rowOf(ITEM_LEVEL).y,
                 COLOUR_TEXT, ALIGN_LEFT);
    }
    drawArrows(ITEM_LEVEL);
}

constexpr int SEATS_LINE_Y = 178;
constexpr int SEATS_LINE_PITCH = 16;

// "ONE", "ONE AND TWO" or "ONE TO FIVE": seats first..last.
void seatRangeText(int first, int last, char (&text)[32])
{
    if (first == last) {
        std::snprintf(text, sizeof text, "%s", SEAT_WORDS[first]);
    } else {
        std::snprintf(text, sizeof text, "%s %s %s", SEAT_WORDS[first], last == first + 1 ? "AND" : "TO",
                      SEAT_WORDS[last]);
    }
}

// Who plays once START is pressed, in the words of the game's headings, people first: "PLAYER ONE"
// over "AGAINST CPU TWO AT GOOD". Nothing while no computer plays: the menu is then as it always
// was.
void drawSeatsLine()
{
    const int people = peopleCount();
    if (numComputers == 0 || people < 0 || numPlayers > MAX_PLAYERS) {
        return;
    }
    const char* level = levelName();
    char computers[32];
    seatRangeText(people + 1, numPlayers, computers);
    char first[48];
    char second[64];
    if (people == 0) {
        std::snprintf(first, sizeof first, "CPU %s AT %s", computers, level != nullptr ? level : "");
        std::snprintf(second, sizeof second, "%s WHILE YOU WATCH", numComputers == 1 ? "PLAYS" : "PLAY");
    } else {
        char players[32];
        seatRangeText(1, people, players);
        std::snprintf(first, sizeof first, "%s %s", people == 1 ? "PLAYER" : "PLAYERS", players);
        std::snprintf(second, sizeof second, "AGAINST CPU %s AT %s", computers, level != nullptr ? level : "");
    }
    drawText(screen, first, fontSmall, 0, SEATS_LINE_Y, COLOUR_TITLE, ALIGN_CENTRE);
    drawText(screen, second, fontSmall, 0, SEATS_LINE_Y + SEATS_LINE_PITCH, COLOUR_TITLE, ALIGN_CENTRE);
}

// The kept game, while CONTINUE is chosen: its round and whose turn it is, as its heading names the
// seat ("ROUND 9 OF 13", "CPU THREE TO PLAY").
void drawKeptGameLine()
{
    const int seat = keptGameSeatToMove();
    if (seat < 1 || seat > MAX_PLAYERS) {
        return;
    }
    char round[32];
    std::snprintf(round, sizeof round, "ROUND %d OF %d", keptGameRound(), CATEGORY_COUNT);
    char toMove[32];
    std::snprintf(toMove, sizeof toMove, "%s %s TO PLAY", keptGameComputerToMove() ? "CPU" : "PLAYER", SEAT_WORDS[seat]);
    drawText(screen, round, fontSmall, 0, SEATS_LINE_Y, COLOUR_TITLE, ALIGN_CENTRE);
    drawText(screen, toMove, fontSmall, 0, SEATS_LINE_Y + SEATS_LINE_PITCH, COLOUR_TITLE, ALIGN_CENTRE);
}

void drawGameSetup(Uint8 selected)
{
    if (continueOffered) {
        drawMenu("GAME SETUP", SETUP_ROWS_WITH_CONTINUE, selected - ITEM_CONTINUE + 1, settings.gameCursorOn == 1);
    } else {
        drawMenu("GAME SETUP", SETUP_ROWS, selected, settings.gameCursorOn == 1);
    }
    drawNumber(screen, peopleCount(), fontLarge, PLAYER_COUNT_X, rowOf(ITEM_PLAYERS).y, COLOUR_TEXT);
    drawArrows(ITEM_PLAYERS);
    drawText(screen, scoreAssistOff == 0 ? "ON" : "OFF", fontLarge, ASSIST_STATE_X, rowOf(ITEM_SCORE_ASSIST).y,
             COLOUR_TEXT, ALIGN_LEFT);
    drawArrows(ITEM_SCORE_ASSIST);
    drawComputers();
    drawLevel();
    if (continueOffered && selected == ITEM_CONTINUE) {
        drawKeptGameLine();
    } else {
        drawSeatsLine();
    }
}

// CONTINUE: the kept game, played on to its end; START: a new game, the kept one given up first.
// Either way no game is kept once it returns.
void continueGame()
{
    runKeptGame();
    continueOffered = false;
    keptGame = KeptGameFound::NONE;
}

void startGame()
{
    if (keptGame != KeptGameFound::NONE) {
        giveUpKeptGame();
    }
    continueOffered = false;
    keptGame = KeptGameFound::NONE;
    runGame();
}

// The keys of one frame. Returns whether they leave the menu.
bool handleSetupKeys(Uint8& selected)
{
    // The skip key is not answered here: SELECT does nothing on this menu.
    handleQuitAndVolumeKeys();
    moveSelection(selected, firstItem(), ITEM_BACK, UP_KEYS, DOWN_KEYS);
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
        if (selected == ITEM_CONTINUE && continueOffered) {
            continueGame();
            selected = ITEM_START;
        } else if (selected == ITEM_START) {
            startGame();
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
bool handleSetupClick(Uint8& selected)
{
    clearInput();
    if (continueOffered && pointerOnMenuRow(rowOf(ITEM_CONTINUE))) {
        continueGame();
        selected = ITEM_START;
    } else if (pointerOnMenuRow(rowOf(ITEM_START))) {
        startGame();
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
    // Read now, once a run, so that the COMPUTERS row says from the first frame whether they can
    // play; the game started here would read it anyway.
    advisorTableReady();
    // A game kept from before is offered first, but never started without the player choosing it.
    keptGame = findKeptGame();
    continueOffered = keptGame == KeptGameFound::CONTINUABLE;
    Uint8 selected = firstItem();
    bool leave = false;
    while (!leave) {
        drawGameSetup(selected);
        updateMusicPlayer();

        pumpEvents();
        leave = handleSetupKeys(selected);
        if (readPointer() && handleSetupClick(selected)) {
            leave = true;
        }

        presentFrame();
    }
    forgetPointer();
}
