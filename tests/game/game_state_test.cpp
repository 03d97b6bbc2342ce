// The game state's reset, totals and end test.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "shell/input.h"
#include "tests/harness/harness.h"

// Each test sets the shared game globals by hand, calls one state function directly and reads the
// same globals back, without running the game loop. The tests of the totals and of the game's end
// choose currentPlayer first, then fill that seat's card. Seats count from 1, so scoreCards[2]
// belongs to player 2.
class GameStateTest : public GameTest {};

TEST_F(GameStateTest, TheUpperBonusNeedsSixtyThree)
{
    currentPlayer = 2;
    ScoreCard& card = scoreCards[2];
    const Uint8 sixtyTwo[6] = {3, 6, 9, 12, 20, 12};
    std::copy(sixtyTwo, sixtyTwo + 6, card.upperScores);
    card.chanceScore = 22;
    card.quindleScore = 150;
    updateTotals();
    EXPECT_EQ(card.upperBonus, 0);
    EXPECT_EQ(card.upperTotal, 62);
    EXPECT_EQ(card.lowerTotal, 172);
    EXPECT_EQ(card.grandTotal, 234);

    card.upperScores[0] = 4;  // 63
    updateTotals();
    EXPECT_EQ(card.upperBonus, 35);
    // upperTotal includes the bonus: 63 + 35 = 98, and with the lower 172 the grand total is 270,
    // so one more point adds 36.
    EXPECT_EQ(card.upperTotal, 98);
    EXPECT_EQ(card.grandTotal, 270);

    card.upperScores[0] = 0;  // the bonus, once earned, stays
    updateTotals();
    EXPECT_EQ(card.upperBonus, 35);
    // The boxes now hold only 59, below the threshold, and the kept 35 makes 94.
    EXPECT_EQ(card.upperTotal, 94);
}

// The end is found from the recorded-category bits alone, zeros included.
TEST_F(GameStateTest, AFullCardEndsTheGameWhateverItsScores)
{
    gameRunning = 1;
    currentPlayer = 1;
    scoreCards[1].upperFilled = ALL_UPPER_FILLED;
    // One category stays open, so the first check must leave the game running.
    scoreCards[1].lowerFilled = ALL_LOWER_FILLED & ~FILLED_CHANCE;
    checkGameOver();
    EXPECT_EQ(gameRunning, 1);
    scoreCards[1].lowerFilled = ALL_LOWER_FILLED;
    checkGameOver();
    EXPECT_EQ(gameRunning, 0);
}

TEST_F(GameStateTest, ANewGameClearsTheCardsButKeepsTheChoicesAndTheCursor)
{
    numPlayers = 4;
    scoreAssistOff = 1;
    cursorColumn = 1;
    cursorRow = 9;
    currentPlayer = 3;
    rollsLeft = 0;
    quitRequested = 1;
    dice[2] = Die{6, 1};
    // Seat 4 is not the current player, so this shows the reset reaches beyond the current card.
    scoreCards[4].grandTotal = 300;
    scoreCards[4].lowerFilled = 0x11;
    resetGame();
    EXPECT_EQ(currentPlayer, 1);
    EXPECT_EQ(rollsLeft, 3);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(turnFinished, 0);
    for (int i = 0; i < DICE_COUNT; ++i) {
        EXPECT_EQ(dice[i].value, i + 1);
        EXPECT_EQ(dice[i].held, 0);
    }
    EXPECT_EQ(scoreCards[4].grandTotal, 0);
    EXPECT_EQ(scoreCards[4].lowerFilled, 0);
    EXPECT_EQ(numPlayers, 4);
    EXPECT_EQ(scoreAssistOff, 1);
    EXPECT_EQ(cursorColumn, 1);
    EXPECT_EQ(cursorRow, 9);
}

TEST_F(GameStateTest, ANewTurnSetsOutTheDiceAndMarksTheTurnFinished)
{
    rollsLeft = 1;
    dice[0] = Die{6, 1};
    dice[4] = Die{2, 0};
    resetTurn();
    // Unlike resetGame, which leaves turnFinished at 0, resetTurn raises it.
    EXPECT_EQ(turnFinished, 1);
    EXPECT_EQ(rollsLeft, 3);
    for (int i = 0; i < DICE_COUNT; ++i) EXPECT_EQ(dice[i].value, i + 1);
    EXPECT_EQ(dice[0].held, 0);
}
