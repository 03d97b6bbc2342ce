// What the tests of the computer's seats share: counting a card's boxes, and the input of a game
// decided frame by frame as it goes.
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
