// The computer's seats through the real game loop, turn by turn: the pace of a turn and its hurry,
// the keys that still work and those that do not, and the last turn played to win.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/computer_turn.h"
#include "game/dice_view.h"
#include "game/engine/computer_player.h"
#include "game/score_sheet.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "shell/screen_loop.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

using computergame::fillAllButThreeOfAKind;
using computergame::filledBoxes;
using computergame::playOn;

namespace {

class ComputerTurnTest : public DiceGameTest {};

}  // namespace

namespace {

// A computer alone at BEST (whose choices draw no random number) plays its first turn on dice of a
// fixed seed, with `during` as the input from the turn's first frame; Escape then ends the game.
struct FirstTurn {
    int frames;     // while its card was empty and the game running
    int rolls;      // taken in the turn
    ScoreCard card; // when the game ended
};

FirstTurn playFirstTurn(const std::function<void()>& during)
{
    std::srand(2024);
    numPlayers = 1;
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    FirstTurn result{0, 0, {}};
    harness::onEveryFrame([&result](int) {
        if (gameRunning == 1 && filledBoxes(scoreCards[1]) == 0) {
            ++result.frames;
            result.rolls = std::max(result.rolls, ROLLS_PER_TURN - rollsLeft);
        }
    });
    during();
    std::function<void()> escapeOnceRecorded = [&escapeOnceRecorded] {
        harness::atStep([&escapeOnceRecorded] {
            // B's press leaves the results; its release would be the next game's first step.
            if (gameRunning == 0) {
                harness::buttonDown(BTN_B);
            } else if (filledBoxes(scoreCards[1]) > 0) {
                harness::pressKey(SDLK_ESCAPE);
                harness::buttonDown(BTN_B);
            } else {
                escapeOnceRecorded();
            }
        });
    };
    escapeOnceRecorded();
    runGame();
    harness::onEveryFrame(nullptr);
    EXPECT_EQ(harness::stepsLeft(), 0u);
    result.card = scoreCards[1];
    return result;
}

// The pause menu's cursor on RESUME, where nothing of the game screen is drawn.
bool pauseMenuSeen = false;
void expectPauseMenu()
{
    harness::atStep([] { pauseMenuSeen = harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, MENU_CURSOR_X, 53); });
}

bool sameCard(const ScoreCard& a, const ScoreCard& b)
{
    return filledBoxes(a) == filledBoxes(b) && a.upperFilled == b.upperFilled && a.lowerFilled == b.lowerFilled &&
           std::equal(a.upperScores, a.upperScores + 6, b.upperScores) && a.threeOfAKindScore == b.threeOfAKindScore &&
           a.fourOfAKindScore == b.fourOfAKindScore && a.fullHouseScore == b.fullHouseScore &&
           a.smallStraightScore == b.smallStraightScore && a.largeStraightScore == b.largeStraightScore &&
           a.chanceScore == b.chanceScore && a.quindleScore == b.quindleScore;
}

}  // namespace

// Against the same turn left alone: B, D or a click hurries it (no waits, the tumbles still shown)
// to the same moves; a person's moves do nothing; pause shows the menu and the turn goes on after
// RESUME; QUIT there or Escape ends the game in the middle of the turn.
TEST_F(ComputerTurnTest, HurryPauseEscapeAndAPersonsKeysDuringAComputersTurn)
{
    const FirstTurn alone = playFirstTurn([] {});
    ASSERT_EQ(filledBoxes(alone.card), 1);
    ASSERT_EQ(alone.rolls, 3);  // this seed's first turn takes all three rolls
    const int tumbles = alone.rolls * (ROLL_TUMBLE_FRAMES + 1);
    EXPECT_GE(alone.frames, tumbles + COMPUTER_START_FRAMES + 3 * COMPUTER_THINK_FRAMES + COMPUTER_REST_FRAMES);
    EXPECT_LE(alone.frames, 4 * 30 + 15);  // about 4 s

    struct Case {
        const char* what;
        std::function<void()> during;
        enum { SAME, HURRIED, PAUSED, ENDED } outcome;
    };
    const Case cases[] = {
        {"B hurries", [] { harness::pressButton(BTN_B); }, Case::HURRIED},
        {"D hurries", [] { harness::pressKey(SDLK_d); }, Case::HURRIED},
        {"a click hurries", [] { dicegame::clickCategory(CATEGORY_CHANCE); }, Case::HURRIED},
        {"a stick click hurries", [] { harness::pressButton(BTN_CLICK); }, Case::HURRIED},
        {"a person's moves do nothing",
         [] {
             for (SDLKey key : {SDLK_s, SDLK_a, SDLK_LEFT, SDLK_DOWN, SDLK_e, SDLK_r, SDLK_UP, SDLK_RIGHT}) {
                 harness::pressKey(key);
             }
             for (int button : {BTN_Y, BTN_A, BTN_L, BTN_R}) harness::pressButton(button);
         },
         Case::SAME},
        {"the volume keys work", [] { harness::pressKey(SDLK_c); }, Case::SAME},
        {"pause, then RESUME", [] {
             harness::pressKey(SDLK_x);
             expectPauseMenu();
             harness::pressButton(BTN_B);
         },
         Case::PAUSED},
        {"the pause button, then RESUME", [] {
             harness::click(240, 220);
             expectPauseMenu();
             harness::pressButton(BTN_B);
         },
         Case::PAUSED},
        {"pause, then QUIT", [] {
             harness::pressButton(BTN_START);
             harness::pressKey(SDLK_DOWN);
             harness::pressKey(SDLK_DOWN);
             harness::pressButton(BTN_B);
         },
         Case::ENDED},
        {"Escape", [] { harness::pressKey(SDLK_ESCAPE); }, Case::ENDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sint32 volumeBefore = settings.volumeLevel;
        pauseMenuSeen = false;
        const FirstTurn turn = playFirstTurn(c.during);
        switch (c.outcome) {
        case Case::SAME:
            EXPECT_EQ(turn.frames, alone.frames);
            EXPECT_TRUE(sameCard(turn.card, alone.card));
            break;
        case Case::HURRIED:
            EXPECT_TRUE(sameCard(turn.card, alone.card));
            EXPECT_LT(turn.frames, alone.frames - COMPUTER_REST_FRAMES);
            EXPECT_GE(turn.frames, tumbles);
            break;
        case Case::PAUSED:  // the menu's drifting dice drew random numbers: other dice, a whole turn
            EXPECT_TRUE(pauseMenuSeen);
            EXPECT_EQ(filledBoxes(turn.card), 1);
            break;
        case Case::ENDED:
            EXPECT_EQ(filledBoxes(turn.card), 0);
            break;
        }
        if (std::string(c.what) == "the volume keys work") {
            EXPECT_LT(settings.volumeLevel, volumeBefore);
        }
    }
}

namespace {


// BEST in seat 2 on its last turn, 3 OF A KIND open, first rolls 2-2-2-1-1: how many dice it holds
// for its second roll. Seat 1, a person, has finished with `personsTotal`; a third seat, a computer
// too, has finished or not.
int diceHeldForTheSecondRoll(Sint32 personsTotal, bool thirdSeat, bool thirdSeatFinished)
{
    numPlayers = thirdSeat ? 3 : 2;
    numComputers = thirdSeat ? 2 : 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    int held = -1;
    harness::onEveryFrame([&held](int) {
        if (currentPlayer == 2 && rollsLeft == 1 && held < 0) {
            held = 0;
            for (const Die& die : dice) held += die.held;
        }
    });
    harness::atStep([personsTotal, thirdSeat, thirdSeatFinished] {
        for (int player = 1; player <= numPlayers; ++player) fillAllButThreeOfAKind(scoreCards[player]);
        markCategoryRecorded(scoreCards[1], CATEGORY_THREE_OF_A_KIND);
        scoreCards[1].grandTotal = personsTotal;
        if (thirdSeat && thirdSeatFinished) {
            markCategoryRecorded(scoreCards[3], CATEGORY_THREE_OF_A_KIND);
        }
        currentPlayer = 2;  // the person's last turn is over
        dicegame::queueRoll({2, 2, 2, 1, 1});
    });
    playOn([] { dicegame::leaveResults(); });
    runGame();
    harness::onEveryFrame(nullptr);
    EXPECT_EQ(filledBoxes(scoreCards[2]), CATEGORY_COUNT);
    return held;
}

}  // namespace

// Three twos make a sure 3 OF A KIND but seldom the 16 points it needs to finish above the person:
// it rolls all five again. A finish level with the person is no win: 15 behind it still needs 16.
// It plays for points (keeps the twos) when 15 more win, and while a later seat's total may change.
TEST_F(ComputerTurnTest, OnItsLastTurnBestPlaysToFinishAboveEveryOtherTotal)
{
    EXPECT_EQ(diceHeldForTheSecondRoll(213 + 15, false, false), 0);
    EXPECT_EQ(diceHeldForTheSecondRoll(213 + 14, false, false), 3);
    EXPECT_EQ(diceHeldForTheSecondRoll(213 + 15, true, true), 0);
    EXPECT_EQ(diceHeldForTheSecondRoll(213 + 15, true, false), 3);
}

namespace {

// What the frames of a computer's first turn showed, seat 1 a person who records QUINDLE (a 0)
// straight after the first roll, with the cursor left on that row; seat 2 the computer at BEST.
struct WatchedTurn {
    int computerFrames = 0;          // frames of the computer's card
    int personsCursorShown = 0;      // ... that showed a pointer where the person's stands
    int pointerMissing = 0;          // ... that showed no pointer where the computer's stands
    bool firstOnTheDice = false;     // its card's first frame: the pointer on the first die
    int recordedBox = 0;             // the box it chose
    int boxShownFrames = 0;          // frames of its card with the box recorded, its pointer on the box
    int scoreShownFrames = 0;        // ... with the new total on the card as well
    bool cursorBack = false;         // the person's cursor as they left it, on their next turn
};

enum class Hurry { NONE, FROM_THE_START, DURING_THE_SHOW };

// The person's pointer beside QUINDLE, where no BEST turn on this seed points.
constexpr int PERSONS_POINTER_X = 2;
constexpr int PERSONS_POINTER_Y = 198;

WatchedTurn watchTheComputersFirstTurn(Hurry hurry)
{
    std::srand(7);
    numPlayers = 2;
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    static WatchedTurn seen;
    seen = WatchedTurn{};
    harness::onEveryFrame([](int) {
        if (gameRunning == 0 || currentPlayer != 2) {
            return;
        }
        if (++seen.computerFrames == 1) {
            seen.firstOnTheDice = pointerX == DICE_POINTER_X && pointerY == 50;
        }
        seen.personsCursorShown +=
            harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, PERSONS_POINTER_X, PERSONS_POINTER_Y) ? 1 : 0;
        seen.pointerMissing += harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, pointerX, pointerY) ? 0 : 1;
        const ScoreCard& card = scoreCards[2];
        if (filledBoxes(card) == 1) {
            for (int category = 1; category <= CATEGORY_COUNT; ++category) {
                if (categoryRecorded(card, category)) seen.recordedBox = category;
            }
            const bool onTheBox = cursorColumn == COLUMN_CATEGORIES && cursorRow == seen.recordedBox &&
                                  pointerY == CATEGORY_ROWS[seen.recordedBox - 1].pointerY;
            seen.boxShownFrames += onTheBox ? 1 : 0;
            seen.scoreShownFrames += onTheBox && card.grandTotal == recordedScore(card, seen.recordedBox) ? 1 : 0;
            if (seen.scoreShownFrames == 10 && settings.gameCursorOn == 1) {
                harness::saveScreenshot("game_screen_computer_box");
            }
        }
    });
    static bool hurried;
    hurried = false;
    static Hurry how;
    how = hurry;
    static std::function<void()> drive;
    drive = [] {
        harness::atStep([] {
            if (currentPlayer == 1 && filledBoxes(scoreCards[2]) == 1) {
                seen.cursorBack = cursorColumn == COLUMN_CATEGORIES && cursorRow == CATEGORY_QUINDLE &&
                                  pointerX == PERSONS_POINTER_X && pointerY == PERSONS_POINTER_Y;
                harness::pressKey(SDLK_ESCAPE);
                dicegame::leaveResults();
                return;
            }
            if (currentPlayer == 1 && rollsLeft == ROLLS_PER_TURN && turnFinished == 0) {
                harness::pressKey(SDLK_s);
                dicegame::clickCategory(CATEGORY_QUINDLE);
            } else if (currentPlayer == 2 && !hurried &&
                       ((how == Hurry::FROM_THE_START) ||
                        (how == Hurry::DURING_THE_SHOW && seen.boxShownFrames == 4))) {
                hurried = true;
                harness::pressButton(BTN_B);
            }
            drive();
        });
    };
    drive();
    runGame();
    harness::onEveryFrame(nullptr);
    EXPECT_EQ(harness::stepsLeft(), 1u);
    return seen;
}

}  // namespace

// The computer's card shows the computer's own cursor from its first frame to its last, never the
// person's, whatever the cursor setting; the box it records stays under its cursor with the new
// total for a second at least before the person's card comes back, with the person's cursor where
// they left it. A hurried turn shows the box for a moment only.
TEST_F(ComputerTurnTest, TheComputersCursorAndItsBoxShownBeforeTheNextCard)
{
    for (Uint8 cursorSetting : {Uint8{1}, Uint8{0}}) {
        SCOPED_TRACE(cursorSetting == 1 ? "cursor on" : "cursor off");
        settings.gameCursorOn = cursorSetting;
        const WatchedTurn turn = watchTheComputersFirstTurn(Hurry::NONE);
        EXPECT_GT(turn.computerFrames, 3 * ROLL_TUMBLE_FRAMES / 2);
        EXPECT_TRUE(turn.firstOnTheDice);
        EXPECT_EQ(turn.personsCursorShown, 0);
        EXPECT_EQ(turn.pointerMissing, 0);
        ASSERT_NE(turn.recordedBox, 0);
        EXPECT_NE(turn.recordedBox, CATEGORY_QUINDLE);
        EXPECT_GE(turn.scoreShownFrames, 30);  // a second at 30 frames a second
        EXPECT_LE(turn.boxShownFrames, COMPUTER_SHOW_FRAMES + 2);
        EXPECT_TRUE(turn.cursorBack);
    }
    settings.gameCursorOn = 1;
    const WatchedTurn fromTheStart = watchTheComputersFirstTurn(Hurry::FROM_THE_START);
    EXPECT_GE(fromTheStart.scoreShownFrames, COMPUTER_HURRIED_SHOW_FRAMES);
    EXPECT_LE(fromTheStart.boxShownFrames, COMPUTER_HURRIED_SHOW_FRAMES + 2);
    EXPECT_EQ(fromTheStart.personsCursorShown, 0);
    const WatchedTurn duringTheShow = watchTheComputersFirstTurn(Hurry::DURING_THE_SHOW);
    EXPECT_GT(duringTheShow.boxShownFrames, 4);
    EXPECT_LE(duringTheShow.boxShownFrames, 4 + COMPUTER_HURRIED_SHOW_FRAMES + 2);
    EXPECT_TRUE(duringTheShow.cursorBack);
}
