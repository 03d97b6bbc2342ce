// Category scoring: the only place where a score card receives scores.
#include "game/scoring.h"

#include "game/dice.h"
#include "game/game_state.h"

namespace {

constexpr int FULL_HOUSE_SCORE = 25;
constexpr int SMALL_STRAIGHT_SCORE = 30;
constexpr int LARGE_STRAIGHT_SCORE = 40;
constexpr int QUINDLE_SCORE = 50;
constexpr int QUINDLE_BONUS = 100;  // for every further five of a kind once "QUINDLE" holds 50

bool someFaceOnAtLeast(const DiceTally& tally, int dice)
{
    for (Uint8 count : tally.counts) {
        if (count >= dice) {
            return true;
        }
    }
    return false;
}

bool someFaceOnExactly(const DiceTally& tally, int dice)
{
    for (Uint8 count : tally.counts) {
        if (count == dice) {
            return true;
        }
    }
    return false;
}

// Whether `length` consecutive faces are present: duplicates do not break a run, gaps do.
bool hasRun(const DiceTally& tally, int length)
{
    int run = 0;
    for (Uint8 count : tally.counts) {
        run = count == 0 ? 0 : run + 1;
        if (run >= length) {
            return true;
        }
    }
    return false;
}

}  // namespace

DiceTally tallyDice()
{
    DiceTally tally{};
    for (const Die& die : dice) {
        const Uint8 face = dieFace(die.value);
        if (face >= 1 && face <= 6) {
            ++tally.counts[face - 1];
        }
        tally.sum += face;
    }
    tally.isQuindle = someFaceOnExactly(tally, DICE_COUNT);
    return tally;
}

int categoryScore(const DiceTally& tally, int category, bool jokerStraight)
{
    switch (category) {
    case CATEGORY_ACES:
    case CATEGORY_TWOS:
    case CATEGORY_THREES:
    case CATEGORY_FOURS:
    case CATEGORY_FIVES:
    case CATEGORY_SIXES:
        return category * tally.counts[category - 1];  // the category number is its face
    case CATEGORY_THREE_OF_A_KIND:
        return someFaceOnAtLeast(tally, 3) ? tally.sum : 0;
    case CATEGORY_FOUR_OF_A_KIND:
        return someFaceOnAtLeast(tally, 4) ? tally.sum : 0;
    case CATEGORY_FULL_HOUSE:
        return (someFaceOnExactly(tally, 3) && someFaceOnExactly(tally, 2)) || tally.isQuindle
                   ? FULL_HOUSE_SCORE
                   : 0;
    case CATEGORY_SMALL_STRAIGHT:
        return hasRun(tally, 4) || jokerStraight ? SMALL_STRAIGHT_SCORE : 0;
    case CATEGORY_LARGE_STRAIGHT:
        return hasRun(tally, 5) || jokerStraight ? LARGE_STRAIGHT_SCORE : 0;
    case CATEGORY_CHANCE:
        return tally.sum;
    case CATEGORY_QUINDLE:
        return tally.isQuindle ? QUINDLE_SCORE : 0;
    default:
        return 0;
    }
}

void scoreCategory()
{
    const DiceTally tally = tallyDice();
    ScoreCard& card = scoreCards[currentPlayer];

    // A five of a kind after "QUINDLE" has been recorded: it may stand in for either straight once
    // its face's upper box is filled too, and it earns the bonus only if "QUINDLE" was a real 50.
    bool jokerStraight = false;
    bool quindleBonus = false;
    if (tally.isQuindle && categoryRecorded(card, CATEGORY_QUINDLE)) {
        jokerStraight = categoryRecorded(card, dieFace(dice[0].value));
        quindleBonus = card.quindleScore >= QUINDLE_SCORE;
    }

    if (cursorRow < CATEGORY_ACES || cursorRow > CATEGORY_QUINDLE || categoryRecorded(card, cursorRow)) {
        return;  // the player must choose another category
    }
    storeScore(card, cursorRow, categoryScore(tally, cursorRow, jokerStraight));
    markCategoryRecorded(card, cursorRow);
    if (quindleBonus) {
        card.quindleScore += QUINDLE_BONUS;
    }
    resetTurn();
}
