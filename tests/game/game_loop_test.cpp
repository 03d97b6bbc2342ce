// Whole games through the game loop: the turn passing from player to player, the totals, and the
// end once play comes back round to player 1 with every card full.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class GameLoopTest : public DiceGameTest {};

struct Turn {
    int category;
    std::vector<int> dice;
};

// Each player's thirteen turns, in the order played.
const std::vector<Turn> PLAYER_ONE_TURNS = {
    {CATEGORY_ACES, {1, 1, 1, 2, 3}},           {CATEGORY_TWOS, {2, 2, 2, 3, 4}},
    {CATEGORY_THREES, {3, 3, 3, 1, 2}},         {CATEGORY_FOURS, {4, 4, 4, 1, 2}},
    {CATEGORY_FIVES, {5, 5, 5, 1, 2}},          {CATEGORY_SIXES, {6, 6, 6, 1, 2}},  // 63: the bonus
    {CATEGORY_THREE_OF_A_KIND, {3, 3, 3, 5, 5}}, {CATEGORY_FOUR_OF_A_KIND, {3, 3, 3, 3, 5}},
    {CATEGORY_FULL_HOUSE, {2, 2, 3, 3, 3}},     {CATEGORY_SMALL_STRAIGHT, {1, 2, 3, 4, 6}},
    {CATEGORY_LARGE_STRAIGHT, {2, 3, 4, 5, 6}}, {CATEGORY_CHANCE, {6, 6, 5, 5, 4}},
    {CATEGORY_QUINDLE, {4, 4, 4, 4, 4}},
};

std::vector<Turn> sameDiceEveryTurn(const std::vector<int>& categories, const std::vector<int>& dice)
{
    std::vector<Turn> turns;
    for (int category : categories) turns.push_back({category, dice});
    return turns;
}

const std::vector<Turn> PLAYER_TWO_TURNS =
    sameDiceEveryTurn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4, 6});

// Five fives in "QUINDLE", then five sixes for "SIXES" and the 100.
std::vector<Turn> playerThreeTurns()
{
    std::vector<Turn> turns = {{CATEGORY_QUINDLE, {5, 5, 5, 5, 5}}, {CATEGORY_SIXES, {6, 6, 6, 6, 6}}};
    for (const Turn& turn : sameDiceEveryTurn({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5})) {
        turns.push_back(turn);
    }
    return turns;
}

// One roll and a click on the category; `players` collects whose turn each one was.
void playTurn(const Turn& turn, std::vector<int>& players, const std::function<void()>& beforeClick = nullptr)
{
    harness::atStep([&players] { players.push_back(currentPlayer); });
    const std::vector<int>& d = turn.dice;
    dicegame::rollTo({d[0], d[1], d[2], d[3], d[4]});
    if (beforeClick) {
        harness::atStep(beforeClick);
    }
    dicegame::clickCategory(turn.category);
}

}  // namespace

TEST_F(GameLoopTest, AThreePlayerGameRunsThirteenRoundsAndEndsBackOnPlayerOne)
{
    numPlayers = 3;
    const std::vector<Turn> turns[] = {PLAYER_ONE_TURNS, PLAYER_TWO_TURNS, playerThreeTurns()};
    std::vector<int> players;
    struct Frame {
        int player;
        Sint32 total;
        std::vector<Uint16> heading;
    };
    std::vector<Frame> lastFrames;
    for (int round = 0; round < CATEGORY_COUNT; ++round) {
        for (int player = 0; player < 3; ++player) {
            std::function<void()> watchLastFrames;
            if (round == CATEGORY_COUNT - 1 && player == 2) {
                watchLastFrames = [&lastFrames] {
                    harness::onEveryFrame([&lastFrames](int) {
                        lastFrames.push_back({currentPlayer, scoreCards[currentPlayer].grandTotal,
                                              dicegame::headingStrip()});
                    });
                };
            }
            playTurn(turns[player][static_cast<std::size_t>(round)], players, watchLastFrames);
        }
    }
    dicegame::leaveResults();
    harness::pressButton(BTN_B);  // the standings
    int reviewPages = 1;
    harness::atStep([&reviewPages] {
        for (int player = 1; player <= 3; ++player) {
            harness::pressButton(BTN_B);  // each one's review,
            reviewPages += 1;
            if (seatReviews[player].costlyCount > 0) {
                harness::pressButton(BTN_B);  // and their costliest choices
                reviewPages += 1;
            }
        }
    });
    runGame();
    harness::onEveryFrame(nullptr);

    std::vector<int> expectedPlayers;
    for (int round = 0; round < CATEGORY_COUNT; ++round) expectedPlayers.insert(expectedPlayers.end(), {1, 2, 3});
    EXPECT_EQ(players, expectedPlayers);
    EXPECT_EQ(harness::stepsLeft(), 1u);  // B's release: the last review page took the B before it

    struct Totals {
        Sint32 upperBonus, upperTotal, lowerTotal, grandTotal, quindle;
    };
    const Totals expected[] = {{35, 98, 207, 305, 50}, {0, 16, 46, 62, 0}, {0, 45, 235, 280, 150}};
    for (int player = 1; player <= 3; ++player) {
        const ScoreCard& card = scoreCards[player];
        const Totals& want = expected[player - 1];
        EXPECT_EQ(card.upperFilled, ALL_UPPER_FILLED) << player;
        EXPECT_EQ(card.lowerFilled, ALL_LOWER_FILLED) << player;
        EXPECT_EQ(card.upperBonus, want.upperBonus) << player;
        EXPECT_EQ(card.upperTotal, want.upperTotal) << player;
        EXPECT_EQ(card.lowerTotal, want.lowerTotal) << player;
        EXPECT_EQ(card.grandTotal, want.grandTotal) << player;
        EXPECT_EQ(card.quindleScore, want.quindle) << player;
    }

    // Player three's last click, the frame that closes the turn (still player three's sheet, with
    // the new totals), and the game's last frame, on player one's; then the results screen's two
    // frames (the last click's release, then B): the game read no input after its last turn. Then
    // two frames of each review page (the last B's release, then the next B): the standings, each
    // player's page, and their costliest choices where a choice gave something away; and one frame
    // more on the first player's page, where the step that counts the pages was taken.
    EXPECT_GE(reviewPages, 4);
    ASSERT_EQ(lastFrames.size(), 5u + 1 + 2 * static_cast<std::size_t>(reviewPages));
    EXPECT_EQ(lastFrames[0].total, 280 - 15);
    EXPECT_EQ(lastFrames[1].player, 3);
    EXPECT_EQ(lastFrames[1].total, 280);
    EXPECT_EQ(lastFrames[1].heading, dicegame::expectedHeadingStrip("PLAYER THREE"));
    EXPECT_EQ(lastFrames[2].player, 1);
    EXPECT_EQ(lastFrames[2].heading, dicegame::expectedHeadingStrip("PLAYER ONE"));
    EXPECT_EQ(gameRunning, 0);
}

TEST_F(GameLoopTest, WithEightPlayersTheTurnGoesFromEightBackToOne)
{
    numPlayers = 8;
    std::vector<int> players;
    for (int turn = 0; turn < 8; ++turn) {
        playTurn({CATEGORY_CHANCE, {1, 2, 3, 4, 6}}, players);
    }
    playTurn({CATEGORY_ACES, {1, 2, 3, 4, 6}}, players);
    harness::atStep([&players] { players.push_back(currentPlayer); });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
    EXPECT_EQ(players, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
    EXPECT_EQ(scoreCards[8].chanceScore, 16);
    EXPECT_EQ(scoreCards[1].grandTotal, 17);
}
