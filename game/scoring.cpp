// Category scoring: the only place where a score card receives scores.
#include "game/scoring.h"

#include "game/dice.h"
#include "game/game_record.h"
#include "game/game_state.h"

DiceTally tallyDice()
{
    std::uint8_t counts[FACE_COUNT]{};
    int sum = 0;
    for (const Die& die : dice) {
        const Uint8 face = dieFace(die.value);
        if (face >= 1 && face <= FACE_COUNT) {
            ++counts[face - 1];
        }
        sum += face;
    }
    DiceTally tally = tallyCounts(counts);
    tally.sum = sum;  // a face outside 1..6, which no roll gives, still adds what it shows
    return tally;
}

void scoreCategory()
{
    const DiceTally tally = tallyDice();
    ScoreCard& card = scoreCards[currentPlayer];
    const FiveOfAKindRules fiveOfAKind =
        fiveOfAKindRules(tally, categoryRecorded(card, CATEGORY_QUINDLE), categoryRecorded(card, dieFace(dice[0].value)),
                         card.quindleScore >= QUINDLE_SCORE);

    if (cursorRow < CATEGORY_ACES || cursorRow > CATEGORY_QUINDLE || categoryRecorded(card, cursorRow)) {
        return;  // the player must choose another category
    }
    std::uint8_t faces[DICE_COUNT];
    diceFaces(faces);
    recordBox(faces, cursorRow);
    storeScore(card, cursorRow, categoryScore(tally, cursorRow, fiveOfAKind.joker));
    markCategoryRecorded(card, cursorRow);
    if (fiveOfAKind.quindleBonus) {
        card.quindleScore += QUINDLE_BONUS;
    }
    resetTurn();
    gameMoved = 1;
}
