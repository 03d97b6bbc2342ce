// The box just recorded, taken back: the state before it is noted as a person records, and put back
// whole on U, the console's X or the UNDO button.
#include "game/take_back.h"

#include "game/engine/kept_game_text.h"
#include "game/game_record.h"
#include "shell/screen_loop.h"

StateBeforeBox stateBeforeBox;
Uint32 boxesTakenBack[MAX_PLAYERS + 1];

namespace {

bool possible = false;

// The seat after the box has all its boxes too: the game ends with the box, and the results come
// at once.
bool boxEndsTheGame() { return allBoxesRecorded(scoreCards[seatAfter(currentPlayer)]); }

}  // namespace

void startTakeBacks()
{
    possible = false;
    for (Uint32& count : boxesTakenBack) count = 0;
}

void noteStateBeforeBox()
{
    StateBeforeBox& before = stateBeforeBox;
    before.seat = currentPlayer;
    before.card = scoreCards[currentPlayer];
    for (int i = 0; i < DICE_COUNT; ++i) before.dice[i] = dice[i];
    before.rollsLeft = rollsLeft;
    before.cursor = cursorNow();
    before.recordLength = gameRecordLength;
    before.review = currentPlayer <= MAX_PLAYERS ? seatReviews[currentPlayer] : SeatReview{};
}

void offerTakeBack() { possible = !boxEndsTheGame(); }

void offerTakeBack(const StateBeforeBox& before)
{
    stateBeforeBox = before;
    possible = true;
}

void forgetTakeBack() { possible = false; }

bool takeBackPossible() { return possible; }

bool takeBackBox()
{
    if (!possible) {
        return false;
    }
    possible = false;
    const StateBeforeBox& before = stateBeforeBox;
    currentPlayer = before.seat;
    scoreCards[before.seat] = before.card;
    for (int i = 0; i < DICE_COUNT; ++i) dice[i] = before.dice[i];
    rollsLeft = before.rollsLeft;
    putCursor(before.cursor);
    gameRecordLength = before.recordLength;
    seatReviews[before.seat] = before.review;
    turnFinished = 0;
    diceRolling = 0;
    rollAnimFrames = 0;
    if (boxesTakenBack[before.seat] < KEPT_TAKEN_BACK_MOST) {
        ++boxesTakenBack[before.seat];
    }
    gameMoved = 1;  // the advice, if any, drops itself: the card or the seat has changed
    return true;
}

bool pointerOnTakeBackButton()
{
    return possible && pointerIn(TAKE_BACK_TARGET_LEFT, TAKE_BACK_TARGET_RIGHT, TAKE_BACK_TARGET_TOP,
                                 TAKE_BACK_TARGET_BOTTOM);
}
