// Recording a category: the thirteen scores, the repeated five-of-a-kind rules, and the score
// assist's numbers against what recording would give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "game/dice.h"
#include "game/game_state.h"
#include "game/score_assist.h"
#include "game/scoring.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class ScoringTest : public GameTest {};

constexpr Sint32 QUINDLE_OPEN = -1;

// A card before the roll: "QUINDLE" open or recorded with a score, and the upper box of the face
// on the first die recorded or not.
struct CardState {
    Sint32 quindle;
    bool faceBoxRecorded;
};
constexpr CardState FRESH{QUINDLE_OPEN, false};
constexpr CardState QUINDLE_50{50, false};
constexpr CardState QUINDLE_50_FACE{50, true};
constexpr CardState QUINDLE_150_FACE{150, true};
constexpr CardState QUINDLE_0{0, false};
constexpr CardState QUINDLE_0_FACE{0, true};

constexpr int PLAYER = 2;  // any player but the first, so that the card is found by number

void setUpCard(const CardState& state, std::array<int, 5> values)
{
    std::memset(scoreCards, 0, sizeof scoreCards);
    currentPlayer = PLAYER;
    ScoreCard& card = scoreCards[PLAYER];
    if (state.quindle != QUINDLE_OPEN) {
        card.quindleScore = state.quindle;
        markCategoryRecorded(card, CATEGORY_QUINDLE);
    }
    if (state.faceBoxRecorded) {
        markCategoryRecorded(card, values[0]);
    }
    dicegame::setDice({values[0], values[1], values[2], values[3], values[4]});
    rollsLeft = 1;
    turnFinished = 0;
}

}  // namespace

TEST_F(ScoringTest, EachCategoryRecordsItsScoreAndEndsTheTurn)
{
    struct Case {
        std::array<int, 5> dice;
        CardState card;
        int category;
        Sint32 expected;
        Sint32 quindleAfter;
    };
    const std::vector<Case> cases = {
        // Straights: one run over the faces, so duplicates do not break a run and gaps do.
        {{1, 2, 3, 4, 6}, FRESH, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{1, 2, 3, 4, 6}, FRESH, CATEGORY_LARGE_STRAIGHT, 0, 0},
        {{1, 3, 4, 5, 6}, FRESH, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{1, 2, 3, 5, 6}, FRESH, CATEGORY_SMALL_STRAIGHT, 0, 0},
        {{6, 2, 5, 3, 4}, FRESH, CATEGORY_LARGE_STRAIGHT, 40, 0},
        {{2, 3, 4, 5, 6}, FRESH, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{5, 3, 1, 4, 2}, FRESH, CATEGORY_LARGE_STRAIGHT, 40, 0},
        {{1, 2, 3, 4, 5}, FRESH, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{1, 1, 2, 3, 4}, FRESH, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{1, 1, 2, 3, 4}, FRESH, CATEGORY_LARGE_STRAIGHT, 0, 0},
        // Full house against three and four of a kind.
        {{3, 3, 3, 5, 5}, FRESH, CATEGORY_FULL_HOUSE, 25, 0},
        {{5, 3, 5, 3, 3}, FRESH, CATEGORY_THREE_OF_A_KIND, 19, 0},
        {{3, 3, 3, 5, 5}, FRESH, CATEGORY_FOUR_OF_A_KIND, 0, 0},
        {{3, 3, 3, 3, 5}, FRESH, CATEGORY_FULL_HOUSE, 0, 0},
        {{3, 3, 3, 3, 5}, FRESH, CATEGORY_FOUR_OF_A_KIND, 17, 0},
        {{3, 3, 3, 3, 5}, FRESH, CATEGORY_THREE_OF_A_KIND, 17, 0},
        {{2, 2, 4, 4, 6}, FRESH, CATEGORY_FULL_HOUSE, 0, 0},
        {{2, 2, 4, 4, 6}, FRESH, CATEGORY_THREE_OF_A_KIND, 0, 0},
        // The upper boxes count their own face only; chance adds everything.
        {{2, 2, 3, 3, 3}, FRESH, CATEGORY_ACES, 0, 0},
        {{2, 2, 3, 3, 3}, FRESH, CATEGORY_TWOS, 4, 0},
        {{2, 2, 3, 3, 3}, FRESH, CATEGORY_THREES, 9, 0},
        {{6, 6, 1, 6, 6}, FRESH, CATEGORY_SIXES, 24, 0},
        {{6, 6, 1, 6, 6}, FRESH, CATEGORY_CHANCE, 25, 0},
        // A first five of a kind, "QUINDLE" open: no straight, everything else it meets.
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_QUINDLE, 50, 50},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_FULL_HOUSE, 25, 0},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_FOURS, 20, 0},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_CHANCE, 20, 0},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_FOUR_OF_A_KIND, 20, 0},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_SMALL_STRAIGHT, 0, 0},
        {{4, 4, 4, 4, 4}, FRESH, CATEGORY_LARGE_STRAIGHT, 0, 0},
        {{1, 2, 3, 4, 6}, FRESH, CATEGORY_QUINDLE, 0, 0},
        // A repeated five of a kind after a 50: 100 more wherever it goes, even into a 0.
        {{4, 4, 4, 4, 4}, QUINDLE_50, CATEGORY_FOURS, 20, 150},
        {{4, 4, 4, 4, 4}, QUINDLE_50, CATEGORY_SMALL_STRAIGHT, 0, 150},
        {{4, 4, 4, 4, 4}, QUINDLE_50, CATEGORY_ACES, 0, 150},
        {{4, 4, 4, 4, 4}, QUINDLE_50_FACE, CATEGORY_SMALL_STRAIGHT, 30, 150},
        {{4, 4, 4, 4, 4}, QUINDLE_50_FACE, CATEGORY_LARGE_STRAIGHT, 40, 150},
        {{4, 4, 4, 4, 4}, QUINDLE_150_FACE, CATEGORY_CHANCE, 20, 250},
        {{1, 2, 3, 4, 6}, QUINDLE_50, CATEGORY_SMALL_STRAIGHT, 30, 50},
        // "QUINDLE" recorded with 0: the straights still take the joker, but no bonus follows.
        {{4, 4, 4, 4, 4}, QUINDLE_0_FACE, CATEGORY_SMALL_STRAIGHT, 30, 0},
        {{4, 4, 4, 4, 4}, QUINDLE_0_FACE, CATEGORY_LARGE_STRAIGHT, 40, 0},
        {{4, 4, 4, 4, 4}, QUINDLE_0, CATEGORY_LARGE_STRAIGHT, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dice " << c.dice[0] << c.dice[1] << c.dice[2] << c.dice[3]
                                        << c.dice[4] << ", category " << c.category << ", quindle "
                                        << c.card.quindle << (c.card.faceBoxRecorded ? " with face box" : ""));
        setUpCard(c.card, c.dice);
        cursorRow = c.category;
        scoreCategory();
        const ScoreCard& card = scoreCards[PLAYER];
        EXPECT_TRUE(categoryRecorded(card, c.category));
        EXPECT_EQ(recordedScore(card, c.category), c.expected);
        EXPECT_EQ(card.quindleScore, c.quindleAfter);
        EXPECT_EQ(card.grandTotal, 0);  // the totals wait for the turn to be closed
        EXPECT_EQ(turnFinished, 1);
        EXPECT_EQ(rollsLeft, 3);
        for (int i = 0; i < DICE_COUNT; ++i) EXPECT_EQ(dice[i].value, i + 1);
        EXPECT_EQ(scoreCards[1].lowerFilled | scoreCards[1].upperFilled, 0);  // nobody else's card
    }
}

// A recorded "CHANCE" sits on bit 6 and "QUINDLE" on bit 5, the other way round from the sheet.
TEST_F(ScoringTest, TheRecordedBitsFollowTheCardsOwnOrder)
{
    setUpCard(FRESH, {1, 2, 3, 4, 6});
    cursorRow = CATEGORY_CHANCE;
    scoreCategory();
    EXPECT_EQ(scoreCards[PLAYER].lowerFilled, FILLED_CHANCE);
    EXPECT_EQ(scoreCards[PLAYER].lowerFilled, 1 << 6);
    setUpCard(FRESH, {1, 2, 3, 4, 6});
    cursorRow = CATEGORY_FIVES;
    scoreCategory();
    EXPECT_EQ(scoreCards[PLAYER].upperFilled, 1 << 4);
}

TEST_F(ScoringTest, ARecordedCategoryOrNoCategoryChangesNothingAndTheTurnGoesOn)
{
    for (int row : {int(CATEGORY_SMALL_STRAIGHT), 0, 14}) {
        setUpCard(FRESH, {1, 2, 3, 4, 6});
        scoreCards[PLAYER].smallStraightScore = 0;
        markCategoryRecorded(scoreCards[PLAYER], CATEGORY_SMALL_STRAIGHT);
        dice[1].held = 1;
        cursorRow = row;
        scoreCategory();
        EXPECT_EQ(scoreCards[PLAYER].smallStraightScore, 0) << row;
        EXPECT_EQ(scoreCards[PLAYER].lowerFilled, FILLED_SMALL_STRAIGHT) << row;
        EXPECT_EQ(scoreCards[PLAYER].upperFilled, 0) << row;
        EXPECT_EQ(turnFinished, 0) << row;
        EXPECT_EQ(rollsLeft, 1) << row;
        EXPECT_EQ(dice[4].value, 6) << row;
        EXPECT_EQ(dice[1].held, 1) << row;
    }
}

TEST_F(ScoringTest, TheAssistShowsEachOpenCategorysScore)
{
    setUpCard(FRESH, {2, 2, 3, 3, 3});
    const Sint32 expected[CATEGORY_COUNT] = {0, 4, 9, 0, 0, 0, 13, 0, 25, 0, 0, 13, 0};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        EXPECT_EQ(possibleScore(category), expected[category - 1]) << category;
    }
}

// The assist shows the box's own score: it takes no joker straight and never the 100 a repeated
// five of a kind adds to "QUINDLE". In every other case it shows what recording would give.
TEST_F(ScoringTest, TheAssistDiffersFromRecordingOnlyByTheJokerStraightsAndTheBonus)
{
    struct Situation {
        std::array<int, 5> dice;
        CardState card;
    };
    const Situation situations[] = {
        {{2, 2, 3, 3, 3}, FRESH},           {{1, 3, 4, 5, 6}, FRESH},           {{3, 3, 3, 3, 5}, FRESH},
        {{6, 6, 6, 6, 6}, FRESH},           {{6, 6, 6, 6, 6}, QUINDLE_50},      {{6, 6, 6, 6, 6}, QUINDLE_50_FACE},
        {{6, 6, 6, 6, 6}, QUINDLE_0_FACE},  {{1, 2, 3, 4, 5}, QUINDLE_50_FACE},
    };
    int jokerCases = 0;
    int bonusCases = 0;
    for (const Situation& s : situations) {
        for (int category = 1; category <= CATEGORY_COUNT; ++category) {
            setUpCard(s.card, s.dice);
            if (categoryRecorded(scoreCards[PLAYER], category)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "dice " << s.dice[0] << s.dice[4] << ", quindle " << s.card.quindle
                                            << ", category " << category);
            const bool fiveOfAKind = std::count(s.dice.begin(), s.dice.end(), s.dice[0]) == 5;
            const bool joker = fiveOfAKind && s.card.quindle != QUINDLE_OPEN && s.card.faceBoxRecorded;
            const Sint32 shown = possibleScore(category);
            const Sint32 quindleBefore = scoreCards[PLAYER].quindleScore;
            cursorRow = category;
            scoreCategory();
            const Sint32 recorded = recordedScore(scoreCards[PLAYER], category);
            if (category != CATEGORY_QUINDLE && scoreCards[PLAYER].quindleScore != quindleBefore) {
                ++bonusCases;  // the assist's number cannot have included it: it is the box's score
            }
            if (joker && (category == CATEGORY_SMALL_STRAIGHT || category == CATEGORY_LARGE_STRAIGHT)) {
                ++jokerCases;
                EXPECT_EQ(shown, 0);
                EXPECT_EQ(recorded, category == CATEGORY_SMALL_STRAIGHT ? 30 : 40);
            } else {
                EXPECT_EQ(shown, recorded);
            }
        }
    }
    // Both straights of the two five-of-a-kind situations with "SIXES" filled, and the bonus in
    // every open category but "QUINDLE" itself with "QUINDLE" at 50: the table does reach them.
    EXPECT_EQ(jokerCases, 4);
    EXPECT_EQ(bonusCases, 12 + 11);
}
