// Taking back the box a person has just recorded: from the box until the next roll by anyone or the
// game's end, the card, the dice, the holds, the rolls left, the cursor and the record go back to
// just before it, and it is that person's turn again. One box at a time, and never a computer's.
#pragma once

#include <SDL.h>

#include "game/engine/choice_review.h"
#include "game/game_state.h"
#include "shell/input.h"

// U on the keyboard; on the console X, which the game uses for nothing else. They act only while a
// box can be taken back: otherwise every key is as it always was.
inline constexpr int TAKE_BACK_KEYS[] = {SDLK_u, BTN_X};

// The UNDO button, drawn only while a box can be taken back: in the strip between the sheet's panel
// and the dice's, level with the pause and roll buttons. A tap anywhere in that strip beside it
// counts, where a tap does nothing otherwise.
constexpr int TAKE_BACK_BUTTON_X = 192;
constexpr int TAKE_BACK_BUTTON_Y = 211;
constexpr int TAKE_BACK_BUTTON_W = 25;
constexpr int TAKE_BACK_BUTTON_H = 21;
constexpr int TAKE_BACK_TARGET_LEFT = 190;
constexpr int TAKE_BACK_TARGET_RIGHT = 218;
constexpr int TAKE_BACK_TARGET_TOP = 204;
constexpr int TAKE_BACK_TARGET_BOTTOM = 239;

// Where the game stood just before a person's box was recorded.
struct StateBeforeBox {
    Uint8 seat;
    ScoreCard card;
    Die dice[DICE_COUNT];
    Uint8 rollsLeft;
    GameCursor cursor;
    int recordLength;   // the record's choices before the box's
    SeatReview review;  // the seat's review before the box was valued
};

extern StateBeforeBox stateBeforeBox;           // the box that can be taken back, while takeBackPossible()
extern Uint32 boxesTakenBack[MAX_PLAYERS + 1];  // by seat: how many boxes each person took back this game

// A new game: no box to take back, and none taken back yet.
void startTakeBacks();

// Just before a person records a box: where the game stands (the pointer placed by the cursor).
void noteStateBeforeBox();

// The box is recorded: from now on it can be taken back, unless it ended the game. A continued game
// offers the box it was kept with, in its own state before it.
void offerTakeBack();
void offerTakeBack(const StateBeforeBox& before);

// A roll, or the game's end: the box can no longer be taken back.
void forgetTakeBack();

bool takeBackPossible();

// Takes the box back, if one can be: the game is where it stood just before it, counted as one more
// box that person took back, and kept so. Returns whether it did.
bool takeBackBox();

// Whether the pointer read last is on the UNDO button's target, while the button is drawn (the game
// screen draws it while a box can be taken back).
bool pointerOnTakeBackButton();
