// The game in progress: every player's score card, the five dice, whose turn it is and where the
// game screen's cursor stands. One game at a time, in fixed tables indexed by player number.
#pragma once

#include <SDL.h>

#include "game/engine/category_score.h"

constexpr int MAX_PLAYERS = 8;
constexpr Uint8 ROLLS_PER_TURN = 3;

// Bits of ScoreCard::lowerFilled. "QUINDLE" is bit 5 and "CHANCE" bit 6, the other way round from
// the sheet's order.
enum LowerFilledBit : Uint8 {
    FILLED_THREE_OF_A_KIND = 1 << 0,
    FILLED_FOUR_OF_A_KIND = 1 << 1,
    FILLED_FULL_HOUSE = 1 << 2,
    FILLED_SMALL_STRAIGHT = 1 << 3,
    FILLED_LARGE_STRAIGHT = 1 << 4,
    FILLED_QUINDLE = 1 << 5,
    FILLED_CHANCE = 1 << 6,
};

// The two columns of the game screen's cursor.
enum CursorColumn : int {
    COLUMN_CATEGORIES = 1,
    COLUMN_DICE = 2,
};

constexpr Uint8 ALL_UPPER_FILLED = 0x3F;
constexpr Uint8 ALL_LOWER_FILLED = 0x7F;

struct ScoreCard {
    Uint8 upperScores[6];     // ACES .. SIXES (element 0 is face 1)
    Sint32 upperTotal;        // the six upper scores plus the bonus
    Sint32 upperBonus;        // 0, or 35 once the upper scores reach 63
    Uint8 threeOfAKindScore;
    Uint8 fourOfAKindScore;
    Uint8 fullHouseScore;     // 0 or 25
    Uint8 smallStraightScore; // 0 or 30
    Uint8 largeStraightScore; // 0 or 40
    Uint8 chanceScore;
    Sint32 quindleScore;      // 0 or 50, plus 100 for each further five of a kind
    Sint32 lowerTotal;        // the seven lower scores
    Sint32 grandTotal;        // the player's game score
    Uint8 upperFilled;        // bit n-1: upper category n recorded
    Uint8 lowerFilled;        // LowerFilledBit
};

struct Die {
    Uint8 value;  // 1..6 once rolled
    Uint8 held;   // 1 while held between rolls
};

extern ScoreCard scoreCards[MAX_PLAYERS + 1];  // by player number 1..8; entry 0 unused
extern Die dice[DICE_COUNT];                   // top to bottom on the screen
extern Uint8 rollsLeft;                        // ROLLS_PER_TURN at the start of every turn
extern Uint8 currentPlayer;                    // 1..numPlayers
extern Uint8 numPlayers;                       // 1..8 seats: the people chosen in the setup menu, then the computers
extern Uint8 numComputers;                     // 0..numPlayers: the last seats, which the computer plays
extern Uint8 gameRunning;                      // the game loop runs while this is 1
extern Uint8 turnFinished;                     // a category was recorded; the loop closes the turn
extern Uint8 diceRolling;                      // the roll animation runs; no input is read
extern Sint32 rollAnimFrames;                  // frames of the roll animation drawn so far
extern Uint8 scoreAssistOff;                   // 1 hides the possible scores
extern Sint32 cursorColumn;                    // CursorColumn: 1 categories, 2 dice
extern Sint32 cursorRow;                       // category 1..13 or die 1..5; 0 for none
extern Sint32 savedCategoryRow;                // the categories' row while the cursor is on the dice
extern Sint32 savedDieRow;                     // the dice's row while the cursor is on the categories
extern Sint32 pointerX;                        // where the cursor's pointer is drawn
extern Sint32 pointerY;
extern Sint32 navRepeatFrames;                 // paces held up/down moves on the game screen
extern Uint8 gameMoved;                        // 1 once a roll, a box or a box taken back is to be kept

// The game screen's cursor as a whole: what a computer's seat sets aside for its own, and what a box
// taken back returns to.
struct GameCursor {
    Sint32 column;
    Sint32 row;
    Sint32 savedCategoryRow;
    Sint32 savedDieRow;
    Sint32 pointerX;
    Sint32 pointerY;
};

GameCursor cursorNow();
void putCursor(const GameCursor& cursor);

// Whether the computer plays this seat (1..numPlayers): the last numComputers seats are its.
inline bool isComputerSeat(int player) { return player > numPlayers - numComputers; }

// Whether the turn's first roll has been made: from then on a category may be recorded and the
// score assist has dice to score.
inline bool rolledThisTurn() { return rollsLeft < ROLLS_PER_TURN; }

// Whether dice may be held or released: between rolls, once one is made and while one is left.
// Before the first roll the dice are only set out, and after the last there is nothing left to
// keep them for.
inline bool holdsAllowed() { return rolledThisTurn() && rollsLeft > 0; }

// A new game: empty cards, player 1, dice 1..5 free, three rolls, and the quit flag cleared.
// The player count, the assist choice and the cursor carry over from the last game.
void resetGame();

// The next turn: dice 1..5 free, three rolls, and the current turn marked finished.
void resetTurn();

// The bonus and the three totals of the current player's card.
void updateTotals();

// The same for any card.
void totalCard(ScoreCard& card);

// Whether a card has all thirteen categories recorded.
bool allBoxesRecorded(const ScoreCard& card);

// The seat that moves after this one: 1, 2, ..., numPlayers, then 1 again.
int seatAfter(int seat);

// Ends the game once the current player's card has all thirteen categories recorded.
void checkGameOver();

// Whether a category (1..13) has been recorded on a card, a recorded 0 included.
bool categoryRecorded(const ScoreCard& card, int category);

// Marks a category (1..13) as recorded on a card.
void markCategoryRecorded(ScoreCard& card, int category);

// The score a card holds in a category (1..13); 0 while it is open.
Sint32 recordedScore(const ScoreCard& card, int category);

// Puts a score in a category's (1..13) field of a card, without marking it recorded.
void storeScore(ScoreCard& card, int category, Sint32 score);
