// What the tests of the computer's seats and of a game's end share: counting a card's boxes, a card
// one box from full, and the input of a game decided frame by frame as it goes.
#pragma once

#include <functional>

#include "game/game_state.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace computergame {

inline int filledBoxes(const ScoreCard& card)
{
    int filled = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) filled += categoryRecorded(card, category) ? 1 : 0;
    return filled;
}

// A card with every box recorded but 3 OF A KIND: the upper boxes at 63 with the bonus, 213 in all.
inline void fillAllButThreeOfAKind(ScoreCard& card)
{
    const Sint32 scores[] = {3, 6, 9, 12, 15, 18, 0, 0, 25, 30, 40, 20, 0};
    card = ScoreCard{};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if (category != CATEGORY_THREE_OF_A_KIND) {
            storeScore(card, category, scores[category - 1]);
            markCategoryRecorded(card, category);
        }
    }
    card.upperBonus = 35;
    card.upperTotal = 63 + 35;
    card.lowerTotal = 25 + 30 + 40 + 20;
    card.grandTotal = card.upperTotal + card.lowerTotal;
}

inline int firstOpenBox(const ScoreCard& card)
{
    int category = 1;
    while (categoryRecorded(card, category)) ++category;
    return category;
}

// The rest of the game's input, decided frame by frame as the game goes: an idle frame while a
// computer plays; a person's turn rolls once and records in the first open box; once the game is
// over, `atTheEnd`.
inline void playOn(std::function<void()> atTheEnd)
{
    harness::atStep([atTheEnd] {
        if (gameRunning == 0) {
            atTheEnd();
            return;
        }
        if (!isComputerSeat(currentPlayer) && rollsLeft == ROLLS_PER_TURN && turnFinished == 0) {
            harness::pressKey(SDLK_s);
            harness::atStep([] { dicegame::clickCategory(firstOpenBox(scoreCards[currentPlayer])); });
        }
        playOn(atTheEnd);
    });
}

}  // namespace computergame
