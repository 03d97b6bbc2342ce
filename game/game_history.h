// The history of games, "quindle/history.txt": a line for every game added as its results come up,
// the last 10,000 kept, written whole as the other saved files are; and the history read back into
// the figures of the YOUR GAMES pages.
#pragma once

#include <SDL.h>

#include "game/engine/game_history.h"
#include "game/engine/history_figures.h"

inline constexpr const char* HISTORY_PATH = "quindle/history.txt";

// Lines that could not be saved wait for the next save, the program's end included; beyond this
// many, the oldest waiting goes.
constexpr int HISTORY_WAITING_CAPACITY = 16;

extern Uint8 historyUnsaved;  // 1 while a game's line waits to be saved

// How the game just played ended, as the game loop leaves it: every card full, else Escape (the
// quit request still stands), else QUIT in the pause menu.
GameEnd howTheGameEnded();

// The game just played as a line of the history: the seats as the game set them, with their names
// (seatName), the cards' totals, each person's figures from the review of their choices (when the
// advisor's table was at hand), the winner, the date and time now, and `end`.
HistoryGame gamePlayed(GameEnd end);

// Adds the game just played: the game loop calls it as the results come up. Returns whether the
// history was saved; if not, the failure is reported as any save's, and the line waits.
bool addGameToHistory(GameEnd end);

// Adds the line of any game, as the game loop's call does: a kept game given up by starting a new
// one is added this way, with GameEnd::GIVEN_UP.
bool addToHistory(const HistoryGame& game);

// A name stored for a person's seat (1..8) of the game added last, in the name entry, names that
// seat in its line from then on. False when no game was added in this run, the seat is none of its
// people's, or the line could not be written again.
bool nameSeatInHistory(int seat, const char* name);

// Writes the lines waiting, if any: the program's end tries once more.
bool saveHistory();

// What reading the history found.
enum class HistoryRead {
    READ,        // the figures are the file's (an absent file is an empty history)
    LATER,       // written by a later version of the game: nothing was read
    UNREADABLE,  // the file could not be opened or read to its end (said on stderr)
};

// Reads the history into the figures, once for each opening of the pages.
HistoryRead readHistoryFigures(HistoryFigures& figures);
