// The state of the game in progress and the small operations that reset and total it.
#include "game/game_state.h"

#include <cstring>

#include "shell/input.h"

ScoreCard scoreCards[MAX_PLAYERS + 1];
Die dice[DICE_COUNT];
Uint8 rollsLeft = 0;
Uint8 currentPlayer = 1;
Uint8 numPlayers = 1;
Uint8 gameRunning = 1;
Uint8 turnFinished = 0;
Uint8 diceRolling = 0;
Sint32 rollAnimFrames = 0;
Uint8 scoreAssistOff = 0;
Sint32 cursorColumn = 2;
Sint32 cursorRow = 1;
Sint32 savedCategoryRow = 1;
Sint32 savedDieRow = 1;
Sint32 pointerX = 237;
Sint32 pointerY = 50;
Sint32 navRepeatFrames = 0;

namespace {

// Until the first roll of a turn the dice show 1 to 5, none held.
void setOutDice()
{
    for (int i = 0; i < DICE_COUNT; ++i) {
        dice[i].value = static_cast<Uint8>(i + 1);
        dice[i].held = 0;
    }
}

}  // namespace

void resetGame()
{
    rollsLeft = 3;
    quitRequested = 0;
    setOutDice();
    std::memset(scoreCards, 0, sizeof scoreCards);
    turnFinished = 0;
    currentPlayer = 1;
}

void resetTurn()
{
    setOutDice();
    rollsLeft = 3;
    turnFinished = 1;
}

void updateTotals()
{
    ScoreCard& card = scoreCards[currentPlayer];
    int upperSum = 0;
    for (Uint8 score : card.upperScores) {
        upperSum += score;
    }
    if (upperSum >= UPPER_BONUS_THRESHOLD) {
        card.upperBonus = UPPER_BONUS;  // once earned it stays; only a new game clears it
    }
    card.upperTotal = upperSum + card.upperBonus;
    card.lowerTotal = card.threeOfAKindScore + card.fourOfAKindScore + card.fullHouseScore +
                      card.smallStraightScore + card.largeStraightScore + card.chanceScore +
                      card.quindleScore;
    card.grandTotal = card.upperTotal + card.lowerTotal;
}

void checkGameOver()
{
    const ScoreCard& card = scoreCards[currentPlayer];
    if ((card.upperFilled & ALL_UPPER_FILLED) == ALL_UPPER_FILLED &&
        (card.lowerFilled & ALL_LOWER_FILLED) == ALL_LOWER_FILLED) {
        gameRunning = 0;
    }
}
