// The dice: what a roll draws, the roll sound, the holds in each phase of a turn, and the tumble.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class DiceTest : public DiceGameTest {};

}  // namespace

// A roll draws its result with the tumble's faces, as the roll is taken: a draw for every free die
// and every frame of the tumble, in that order, the last the result. rand() % 7 may give 0, which no
// die shows: it is drawn again at once.
TEST_F(DiceTest, ARollDrawsTheFreeDiceOnlyAndNeverAZero)
{
    dicegame::setDice({1, 2, 3, 4, 5});
    dice[1].held = 1;
    rollsLeft = 2;
    for (int frame = 0; frame < ROLL_TUMBLE_FRAMES; ++frame) {
        harness::queueRandom({frame % 6 + 1, 1, 2, 3});
    }
    harness::queueRandom({7, 3, 5, 0, 0, 6, 13});  // 7 and 0 give 0; 13 gives 6
    rollDice();
    EXPECT_EQ(harness::queuedRandomLeft(), 0u);
    const int expected[DICE_COUNT] = {3, 2, 5, 6, 6};
    for (int i = 0; i < DICE_COUNT; ++i) EXPECT_EQ(dice[i].value, expected[i]) << i;
    EXPECT_EQ(diceRolling, 1);
    EXPECT_EQ(rollsLeft, 2);  // the roll action counts the rolls, not the roll itself
}

// The dice show the tumble's faces frame by frame, the result standing already in their values, and
// land on it; a held die shows its own face throughout.
TEST_F(DiceTest, TheTumbleShowsItsFacesAndLandsOnTheResultDrawnWithTheRoll)
{
    dicegame::setDice({1, 2, 3, 4, 5});
    dice[4].held = 1;
    for (int frame = 0; frame <= ROLL_TUMBLE_FRAMES; ++frame) {
        const int face = frame % 6 + 1;
        harness::queueRandom({face, face, face, face});
    }
    rollDice();
    const int result = ROLL_TUMBLE_FRAMES % 6 + 1;
    for (int frame = 1; frame <= ROLL_TUMBLE_FRAMES; ++frame) {
        stepRollAnimation();
        EXPECT_EQ(shownFace(0), frame % 6 + 1) << frame;
        EXPECT_EQ(shownFace(4), 5) << frame;
        EXPECT_EQ(dice[0].value, result) << frame;
    }
    stepRollAnimation();
    EXPECT_EQ(diceRolling, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shownFace(i), result) << i;
}

TEST_F(DiceTest, TheRollActionPlaysOneOfTheThreeSoundsOnChannelOne)
{
    Mix_Chunk* const sounds[] = {diceRollSound1, diceRollSound2, diceRollSound3};
    for (int pick = 0; pick < 3; ++pick) {
        rollsLeft = 3;
        harness::queueRandom({pick, 1, 2, 3, 4, 5});
        takeRoll();
        EXPECT_EQ(Mix_Playing(1), 1) << pick;
        EXPECT_EQ(Mix_GetChunk(1), sounds[pick]) << pick;
        EXPECT_EQ(rollsLeft, 2);
        EXPECT_EQ(harness::queuedRandomLeft(), 0u);
        Mix_HaltChannel(1);
    }
}

TEST_F(DiceTest, WithSoundEffectsOffARollIsSilentAndOtherwiseTheSame)
{
    settings.sfxOn = 0;
    rollsLeft = 3;
    dicegame::queueRoll({6, 5, 4, 3, 2});  // no pick for a sound: the dice take every number
    takeRoll();
    EXPECT_EQ(harness::queuedRandomLeft(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(dice[0].value, 6);
    EXPECT_EQ(dice[4].value, 2);
    EXPECT_EQ(rollsLeft, 2);
    EXPECT_EQ(diceRolling, 1);
}

TEST_F(DiceTest, AfterTheThirdRollTheRollActionDoesNothing)
{
    rollsLeft = 0;
    dicegame::setDice({6, 6, 1, 2, 3});
    takeRoll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(diceRolling, 0);
    EXPECT_EQ(rollsLeft, 0);
    EXPECT_EQ(dice[0].value, 6);
}

TEST_F(DiceTest, DiceAreHeldOrReleasedOnlyBetweenRolls)
{
    struct Phase {
        Uint8 rollsLeft;
        bool holds;
    };
    for (const Phase phase : {Phase{3, false}, Phase{2, true}, Phase{1, true}, Phase{0, false}}) {
        for (int row = 0; row <= DICE_COUNT + 1; ++row) {
            dicegame::setDice({1, 2, 3, 4, 5});
            rollsLeft = phase.rollsLeft;
            cursorRow = row;
            const bool names = row >= 1 && row <= DICE_COUNT;
            toggleHold();
            for (int i = 0; i < DICE_COUNT; ++i) {
                const bool toggled = phase.holds && names && i == row - 1;
                EXPECT_EQ(dice[i].held, toggled ? 1 : 0) << int(phase.rollsLeft) << " rolls left, row " << row;
            }
            toggleHold();  // twice: free again
            for (int i = 0; i < DICE_COUNT; ++i) EXPECT_EQ(dice[i].held, 0);
        }
    }
}

// The tumble runs on frames 1 to 29 after the roll; the 30th frame stops it.
TEST_F(DiceTest, TheTumbleLastsTwentyNineFrames)
{
    rollDice();
    for (int frame = 1; frame <= ROLL_TUMBLE_FRAMES; ++frame) {
        stepRollAnimation();
        ASSERT_EQ(diceRolling, 1) << frame;
        EXPECT_EQ(rollAnimFrames, frame);
    }
    stepRollAnimation();
    EXPECT_EQ(diceRolling, 0);
    EXPECT_EQ(rollAnimFrames, 0);
    stepRollAnimation();  // standing dice are left alone
    EXPECT_EQ(rollAnimFrames, 0);
}
