// The state of the game in progress and the small operations that reset and total it.
#include "game/game_state.h"

#include <cstring>

#include "shell/input.h"

// Holds the one game in plain globals that other code reads and writes directly, with the helpers
// that keep a card consistent. Recording a box takes separate steps: storeScore writes the number,
// markCategoryRecorded sets the bit, and totalCard derives the bonus and sums from the scores.
// Category numbers go through isUpper or isLower first, then to an upper index or a row of
// LOWER_BOXES. Resetting a turn leaves currentPlayer alone, so moving to the next seat is a
// separate step.
ScoreCard scoreCards[MAX_PLAYERS + 1];
Die dice[DICE_COUNT];
Uint8 rollsLeft = 0;
Uint8 currentPlayer = 1;
Uint8 numPlayers = 1;
Uint8 numComputers = 0;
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
Uint8 gameMoved = 0;

namespace {

// Until the first roll of a turn the dice show 1 to 5, none held.
void setOutDice()
{
    for (int i = 0; i < DICE_COUNT; ++i) {
        dice[i].value = static_cast<Uint8>(i + 1);
        dice[i].held = 0;
    }
}

// Where a card keeps each lower category, CATEGORY_THREE_OF_A_KIND first: its score's field and
// its lowerFilled bit. "QUINDLE" alone keeps a 32-bit score, room for the bonuses it gathers.
struct LowerBox {
    // In each row exactly one of the two member pointers is set; readers test this one for null
    // before choosing.
    Uint8 ScoreCard::*score;
    Sint32 ScoreCard::*wideScore;
    Uint8 filledBit;
};

// Rows must follow category order, because lowerBox indexes by it. The bits do not: the chance row
// comes before the quindle row but has the higher bit, so take a bit from its row, never from a
// shift.
constexpr LowerBox LOWER_BOXES[] = {
    {&ScoreCard::threeOfAKindScore, nullptr, FILLED_THREE_OF_A_KIND},
    {&ScoreCard::fourOfAKindScore, nullptr, FILLED_FOUR_OF_A_KIND},
    {&ScoreCard::fullHouseScore, nullptr, FILLED_FULL_HOUSE},
    {&ScoreCard::smallStraightScore, nullptr, FILLED_SMALL_STRAIGHT},
    {&ScoreCard::largeStraightScore, nullptr, FILLED_LARGE_STRAIGHT},
    {&ScoreCard::chanceScore, nullptr, FILLED_CHANCE},
    {nullptr, &ScoreCard::quindleScore, FILLED_QUINDLE},
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(sizeof LOWER_BOXES / sizeof LOWER_BOXES[0] == CATEGORY_QUINDLE - CATEGORY_THREE_OF_A_KIND + 1);

bool isUpper(int category) { return category >= CATEGORY_ACES && category <= CATEGORY_SIXES; }
bool isLower(int category)
{
    return category >= CATEGORY_THREE_OF_A_KIND && category <= CATEGORY_QUINDLE;
}

Uint8 upperBit(int category) { return static_cast<Uint8>(1u << (category - CATEGORY_ACES)); }
// Unchecked index: callers establish isLower first.
const LowerBox& lowerBox(int category) { return LOWER_BOXES[category - CATEGORY_THREE_OF_A_KIND]; }
Uint8 lowerBit(int category) { return lowerBox(category).filledBit; }

}  // namespace

void resetGame()
{
    rollsLeft = ROLLS_PER_TURN;
    quitRequested = 0;
    setOutDice();
    // Clears the filled bits and the bonus along with the scores, for every seat, whether it plays
    // or not.
    std::memset(scoreCards, 0, sizeof scoreCards);
    turnFinished = 0;
    currentPlayer = 1;
}

void resetTurn()
{
    setOutDice();
    rollsLeft = ROLLS_PER_TURN;
    turnFinished = 1;
}

GameCursor cursorNow() { return GameCursor{cursorColumn, cursorRow, savedCategoryRow, savedDieRow, pointerX, pointerY}; }

void putCursor(const GameCursor& cursor)
{
    cursorColumn = cursor.column;
    cursorRow = cursor.row;
    savedCategoryRow = cursor.savedCategoryRow;
    savedDieRow = cursor.savedDieRow;
    pointerX = cursor.pointerX;
    pointerY = cursor.pointerY;
}

void updateTotals() { totalCard(scoreCards[currentPlayer]); }

void totalCard(ScoreCard& card)
{
    int upperSum = 0;
    for (Uint8 score : card.upperScores) {
        upperSum += score;
    }
    // Scores of 3, 6, 9, 12, 15 and 18 make exactly 63, so the bonus is earned and upperTotal
    // becomes 98.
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
    // Looks at one card alone, so the result depends on whether currentPlayer has already moved
    // on.
    if (allBoxesRecorded(scoreCards[currentPlayer])) {
        gameRunning = 0;
    }
}

bool allBoxesRecorded(const ScoreCard& card)
{
    return (card.upperFilled & ALL_UPPER_FILLED) == ALL_UPPER_FILLED &&
           (card.lowerFilled & ALL_LOWER_FILLED) == ALL_LOWER_FILLED;
}

// With three seats the order is 1, 2, 3, 1; a lone player follows themselves.
int seatAfter(int seat) { return seat >= numPlayers ? 1 : seat + 1; }

bool categoryRecorded(const ScoreCard& card, int category)
{
    if (isUpper(category)) {
        return (card.upperFilled & upperBit(category)) != 0;
    }
    if (isLower(category)) {
        return (card.lowerFilled & lowerBit(category)) != 0;
    }
    // A number in neither range, such as the cursor's 0 for no row, counts as unrecorded.
    return false;
}

void markCategoryRecorded(ScoreCard& card, int category)
{
    if (isUpper(category)) {
        card.upperFilled = static_cast<Uint8>(card.upperFilled | upperBit(category));
    } else if (isLower(category)) {
        card.lowerFilled = static_cast<Uint8>(card.lowerFilled | lowerBit(category));
    }
}

Sint32 recordedScore(const ScoreCard& card, int category)
{
    if (isUpper(category)) {
        return card.upperScores[category - CATEGORY_ACES];
    }
    if (isLower(category)) {
        const LowerBox& box = lowerBox(category);
        return box.score != nullptr ? card.*box.score : card.*box.wideScore;
    }
    return 0;
}

// Replaces the old score and adds nothing to it, so a quindle score must arrive with its bonuses
// included.
void storeScore(ScoreCard& card, int category, Sint32 score)
{
    // Every score but "QUINDLE"'s fits a byte: the highest of them is LARGE STRAIGHT's 40.
    const Uint8 small = static_cast<Uint8>(score);
    if (isUpper(category)) {
        card.upperScores[category - CATEGORY_ACES] = small;
    } else if (isLower(category)) {
        const LowerBox& box = lowerBox(category);
        if (box.score != nullptr) {
            card.*box.score = small;
        } else {
            // Stores the uncut score: 350 cast to a byte would become 94.
            card.*box.wideScore = score;
        }
    }
}
