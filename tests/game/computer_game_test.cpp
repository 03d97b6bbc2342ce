// Whole games with the computer's seats through the real game loop: a person and seven computers,
// and computers alone, whose totals the high-score table never takes. Desktop and sanitizer builds:
// under an ARM build's emulation a whole game of eight takes minutes, and the turn-by-turn tests and
// the levels' same games on every machine stand for them there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "screens/high_score_table.h"
#include "shell/screen_loop.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

using computergame::filledBoxes;
using computergame::playOn;

namespace {

class ComputerGameTest : public DiceGameTest {};

// How many frames a turn showed, the one that closes it included (with eight seats, every turn
// is another player's).
struct TurnFrames {
    int player;
    int filled;  // the player's recorded boxes as the turn began
    int frames;
};


}  // namespace

// Seat 1 a person who rolls once and takes the first open box, seats 2 to 8 the computer's at GOOD:
// every card is full at the end, each seat's heading says whose it is, a computer's turn keeps its
// pace.
TEST_F(ComputerGameTest, OnePersonAndSevenComputersPlayAWholeGame)
{
    numPlayers = 8;
    numComputers = 7;
    computerLevel = static_cast<Uint8>(ComputerLevel::GOOD);
    std::vector<Uint8> headingPlayers;
    std::vector<std::vector<Uint16>> headings;
    std::vector<TurnFrames> turns;
    bool screenshotTaken = false;
    harness::onEveryFrame([&](int) {
        if (std::find(headingPlayers.begin(), headingPlayers.end(), currentPlayer) == headingPlayers.end()) {
            headingPlayers.push_back(currentPlayer);
            headings.push_back(dicegame::headingStrip());
        }
        const int filled = filledBoxes(scoreCards[currentPlayer]);
        if (turns.empty() || turns.back().player != currentPlayer) {
            turns.push_back({currentPlayer, filled, 0});
        }
        ++turns.back().frames;
        // The second seat's third turn, a hold just made before the second roll.
        // (Its cursor starts the turn on the first die: the picture waits for a die held.)
        const bool held = std::any_of(dice, dice + DICE_COUNT, [](const Die& die) { return die.held == 1; });
        if (!screenshotTaken && currentPlayer == 2 && filled == 2 && rollsLeft == 2 && diceRolling == 0 &&
            cursorColumn == COLUMN_DICE && held && computerTurnUnderWay()) {
            harness::saveScreenshot("game_screen_computer");
            screenshotTaken = true;
        }
    });
    playOn([] {
        dicegame::leaveResults();
        harness::pressButton(BTN_B);  // the standings
        harness::atStep([] {
            harness::pressButton(BTN_B);  // the person's review page, the only one,
            if (seatReviews[1].costlyCount > 0) {
                harness::pressButton(BTN_B);  // and their costliest choices
            }
        });
    });
    harness::setFrameLimit(200000);
    runGame();
    harness::onEveryFrame(nullptr);

    for (int player = 1; player <= 8; ++player) {
        EXPECT_EQ(filledBoxes(scoreCards[player]), CATEGORY_COUNT) << player;
    }
    EXPECT_TRUE(screenshotTaken);
    // The pace: a computer's turn takes about 5 s at the most, its three tumbles 3 s of it and its
    // box shown for 1 s.
    int computerTurns = 0;
    int computerFrames = 0;
    int longest = 0;
    for (const TurnFrames& turn : turns) {
        if (turn.player != 1 && turn.filled < CATEGORY_COUNT) {
            ++computerTurns;
            computerFrames += turn.frames;
            longest = std::max(longest, turn.frames);
        }
    }
    EXPECT_EQ(computerTurns, 7 * CATEGORY_COUNT);
    EXPECT_LE(longest, 5 * 30 + 15);
    EXPECT_LE(computerFrames / computerTurns, 5 * 30);
    std::printf("computer turns: %d frames at the most, %d on average\n", longest, computerFrames / computerTurns);
    ASSERT_EQ(headingPlayers.size(), 8u);
    const char* const expected[] = {"PLAYER ONE", "CPU TWO", "CPU THREE", "CPU FOUR",
                                    "CPU FIVE",   "CPU SIX", "CPU SEVEN", "CPU EIGHT"};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(headingPlayers[i], i + 1);
        EXPECT_EQ(headings[i], dicegame::expectedHeadingStrip(expected[i], i == 0)) << expected[i];  // the button: a person's
    }
}

// Three computers from the setup menu, a fresh table of zeros that any total would enter: the
// results, then straight back to the setup, the table and its file untouched.
TEST_F(ComputerGameTest, ComputersAloneShowTheirResultsAndGoBackToTheSetupWithoutANameEntry)
{
    for (HighScoreEntry& entry : highScoreTable) entry.score = 0;
    const std::vector<unsigned char> fileBefore = harness::readFile(SCORES_PATH);
    const std::vector<HighScoreEntry> tableBefore(highScoreTable, highScoreTable + HIGH_SCORE_ROWS);
    for (int i = 0; i < 3; ++i) harness::pressKey(SDLK_DOWN);
    for (int i = 0; i < 3; ++i) harness::pressKey(SDLK_RIGHT);  // three computers
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_LEFT);  // and no person
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_d);  // START
    bool resultsSeen = false;
    playOn([&resultsSeen] {
        harness::atStep([&resultsSeen] {
            resultsSeen = gameRunning == 0 && numComputers == 3;
        });
        harness::pressButton(BTN_B);  // leaves the results
        harness::atStep([] {
            EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, MENU_CURSOR_X, 53));  // the setup's START
        });
        harness::pressKey(SDLK_s);  // and the setup
    });
    harness::setFrameLimit(100000);
    runGameSetup();
    EXPECT_TRUE(resultsSeen);
    EXPECT_EQ(harness::stepsLeft(), 1u);
    for (int player = 1; player <= 3; ++player) {
        EXPECT_EQ(filledBoxes(scoreCards[player]), CATEGORY_COUNT);
        EXPECT_GT(scoreCards[player].grandTotal, 0);
    }
    EXPECT_EQ(harness::readFile(SCORES_PATH), fileBefore);
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
        EXPECT_STREQ(highScoreTable[row].name, tableBefore[static_cast<std::size_t>(row)].name);
        EXPECT_EQ(highScoreTable[row].score, tableBefore[static_cast<std::size_t>(row)].score);
    }
}
