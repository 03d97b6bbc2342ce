// The computer's seats through the real game loop: whole games with and without people, the pace of
// a turn and its hurry, the keys that still work and those that do not, the last turn played to win,
// and the high-score table kept for people.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/computer_turn.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "screens/high_score_table.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class ComputerTurnTest : public DiceGameTest {};

int filledBoxes(const ScoreCard& card)
{
    int filled = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) filled += categoryRecorded(card, category) ? 1 : 0;
    return filled;
}

int firstOpenBox(const ScoreCard& card)
{
    int category = 1;
    while (categoryRecorded(card, category)) ++category;
    return category;
}

// The rest of the game's input, decided frame by frame as the game goes: an idle frame while a
// computer plays; a person's turn rolls once and records in the first open box; once the game is
// over, `atTheEnd`.
void playOn(std::function<void()> atTheEnd)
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

}  // namespace

TEST_F(ComputerTurnTest, OnePersonAndSevenComputersPlayAWholeGame)
{
    numPlayers = 8;
    numComputers = 7;
    computerLevel = static_cast<Uint8>(ComputerLevel::GOOD);
    std::vector<Uint8> headingPlayers;
    std::vector<std::vector<Uint16>> headings;
    harness::onEveryFrame([&](int) {
        if (std::find(headingPlayers.begin(), headingPlayers.end(), currentPlayer) == headingPlayers.end()) {
            headingPlayers.push_back(currentPlayer);
            headings.push_back(dicegame::headingStrip());
        }
    });
    playOn([] { dicegame::leaveResults(); });
    harness::setFrameLimit(200000);
    runGame();
    harness::onEveryFrame(nullptr);

    for (int player = 1; player <= 8; ++player) {
        EXPECT_EQ(filledBoxes(scoreCards[player]), CATEGORY_COUNT) << player;
    }
    ASSERT_EQ(headingPlayers.size(), 8u);
    const char* const expected[] = {"PLAYER ONE", "CPU TWO", "CPU THREE", "CPU FOUR",
                                    "CPU FIVE",   "CPU SIX", "CPU SEVEN", "CPU EIGHT"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(headingPlayers[i], i + 1);
        EXPECT_EQ(headings[i], dicegame::expectedHeadingStrip(expected[i])) << expected[i];
    }
}
