// The game in progress kept in the data folder, "quindle/gameinprogress.txt": written whole by the
// crash-safe saver as a game starts, after every roll (its dice drawn, before they tumble), after
// every box and after a box taken back, and removed as the game ends on its results. A window
// closed, a signal, a crash, a kill or a power cut leaves it, and GAME SETUP offers to CONTINUE it.
#pragma once

inline constexpr const char* KEPT_GAME_PATH = "quindle/gameinprogress.txt";

// ---- While a game is played ---------------------------------------------------------------------

// A game started or continued is kept from now on; a new one is written at once.
void startKeepingGame();

// Writes the game if a roll, a box or a box taken back has moved it since it was last written. The
// game loop calls it after every pass's move, before the next frame: a roll is kept before its dice
// tumble. A box is kept as the turn it ends is closed, with the next seat to move; a box that ends
// the game is not (the game is over, and its file goes).
void keepGameIfMoved();

// The game is over (its results come up): it is no longer kept, and its file goes.
void stopKeepingGame();

// ---- In the game setup --------------------------------------------------------------------------

enum class KeptGameFound {
    NONE,         // no game kept, or a file that could not be trusted (set aside)
    CONTINUABLE,  // CONTINUE goes on with it
    NOT_NOW,      // sound, but its computers need the advisor's table, which cannot be read
};

// Reads the kept game, if there is one, and checks it whole. A file that cannot be read or trusted is
// renamed beside itself (never deleted), with a line on stderr saying why, and is as none.
KeptGameFound findKeptGame();

// The game found: its round (1..13) and the seat to move.
int keptGameRound();
int keptGameSeatToMove();
bool keptGameComputerToMove();

// CONTINUE: the game found is the game in progress again, exactly as it was kept.
void resumeKeptGame();

// START with a game kept: that game is given up, its record written as an unfinished game's, and
// its file goes; the setup's choices for the new game stay as they are.
void giveUpKeptGame();
