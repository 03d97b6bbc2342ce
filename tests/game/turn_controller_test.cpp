// The game screen's input, driven through the real game loop: the cursor keys and their pacing,
// the column switch, the select, roll and pause keys, and the click bands.
#include <gtest/gtest.h>

#include <vector>

#include "game/best_move.h"
#include "game/dice.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "music/settings.h"
#include "shell/input.h"
#include "shell/termination.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

class TurnControllerTest : public DiceGameTest {};

// Where the pointer stands beside each category row and each die.
constexpr int CATEGORY_POINTER_Y[CATEGORY_COUNT + 1] = {0,   33,  44,  55,  66,  77,  88,
                                                        132, 143, 154, 165, 176, 187, 198};
constexpr int DIE_POINTER_Y[DICE_COUNT + 1] = {0, 50, 83, 116, 149, 182};

// A press and release, then two idle frames: the next press comes after the up/down pacing.
void tap(harness::Control control)
{
    harness::press(control);
    harness::idle(2);
}
void tapKey(SDLKey key) { tap(harness::key(key)); }
void tapButton(int button) { tap(harness::button(button)); }

void expectCursor(Sint32 column, Sint32 row)
{
    harness::atStep([column, row] {
        EXPECT_EQ(cursorColumn, column);
        EXPECT_EQ(cursorRow, row);
    });
}

void quitGame()
{
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
}

}  // namespace

TEST_F(TurnControllerTest, TheKeysMoveTheCursorAndEachColumnKeepsItsRow)
{
    struct Move {
        harness::Control control;
        Sint32 column;
        Sint32 row;
    };
    using harness::button;
    using harness::key;
    const std::vector<Move> moves = {
        {key(SDLK_DOWN), 2, 2}, {key(SDLK_DOWN), 2, 3}, {key(SDLK_LEFT), 1, 1},
        {key(SDLK_UP), 1, 13}, {key(SDLK_DOWN), 1, 1}, {key(SDLK_UP), 1, 13},
        {key(SDLK_RIGHT), 2, 3}, {button(BTN_R), 1, 13}, {button(BTN_L), 2, 3},
        {key(SDLK_e), 1, 13}, {key(SDLK_r), 2, 3}, {button(BTN_LEFT), 1, 13},
        {button(BTN_UP), 1, 12}, {button(BTN_RIGHT), 2, 3}, {button(BTN_DOWN), 2, 4},
        {key(SDLK_DOWN), 2, 5}, {key(SDLK_DOWN), 2, 1}, {key(SDLK_UP), 2, 5},
        {button(BTN_UPLEFT), 2, 5}, {button(BTN_DOWNRIGHT), 2, 5},  // no diagonals here
        {key(SDLK_LEFT), 1, 12},
    };
    for (const Move& move : moves) {
        tap(move.control);
        harness::atStep([move] {
            EXPECT_EQ(cursorColumn, move.column) << "after " << move.control.code;
            EXPECT_EQ(cursorRow, move.row) << "after " << move.control.code;
            EXPECT_EQ(pointerX, move.column == 1 ? 2 : 237);
            EXPECT_EQ(pointerY, move.column == 1 ? CATEGORY_POINTER_Y[move.row] : DIE_POINTER_Y[move.row]);
        });
    }
    quitGame();
}

// A held direction moves the cursor on its first frame and then every fourth frame; a new press
// within three frames of an accepted move is ignored, and with up and down both held up wins.
TEST_F(TurnControllerTest, HeldUpAndDownArePacedToEveryFourthFrame)
{
    tapKey(SDLK_LEFT);  // the categories, row 1
    harness::keyDown(SDLK_DOWN);
    harness::idle(11);
    harness::keyUp(SDLK_DOWN);
    expectCursor(1, 4);  // twelve frames held: three rows
    harness::idle(3);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);  // its down comes two frames after the accepted one
    harness::idle(1);
    expectCursor(1, 5);
    harness::idle(4);
    harness::keyDown(SDLK_DOWN);  // row 6
    harness::idle(3);
    harness::keyDown(SDLK_UP);  // both held on a frame the pacing allows: up, back to 5
    harness::idle(3);
    expectCursor(1, 5);
    harness::idle(1);
    expectCursor(1, 4);
    quitGame();
}

// The select, roll and pause tests clear the input, so a held direction is forgotten (the next
// move needs a new press); the volume keys act on every frame and clear nothing.
TEST_F(TurnControllerTest, KeysThatActOnAPressForgetAHeldDirection)
{
    struct Case {
        harness::Control control;
        Sint32 rowAfter;
    };
    using harness::button;
    using harness::key;
    const Case cases[] = {
        {key(SDLK_x), 2}, {button(BTN_START), 2}, {key(SDLK_z), 2},
        {button(BTN_SELECT), 2}, {key(SDLK_d), 2}, {key(SDLK_c), 3},
        {button(BTN_VOLUP), 3},
    };
    for (const Case& c : cases) {
        harness::atStep([] {
            cursorColumn = 1;
            cursorRow = 1;
            navRepeatFrames = 0;
        });
        harness::keyDown(SDLK_DOWN);  // row 2
        harness::down(c.control);
        const bool pauses = c.control.isButton ? c.control.code == BTN_START : c.control.code == SDLK_x;
        if (pauses) {
            harness::pressButton(BTN_B);  // the pause menu opened on the press: B resumes
        }
        harness::idle(3);  // the direction, if still held, moves again on the third of these
        harness::atStep([c] {
            EXPECT_EQ(cursorRow, c.rowAfter) << c.control.code;
            clearInput();
        });
        harness::keyUp(SDLK_DOWN);
        harness::up(c.control);
        harness::idle(3);
    }
    quitGame();
}

TEST_F(TurnControllerTest, DiceAreHeldByTheSelectKeysOnlyBetweenRolls)
{
    const auto expectHeld = [](Uint8 held) { harness::atStep([held] { EXPECT_EQ(dice[0].held, held); }); };
    // The cursor starts on die 1.
    tapButton(BTN_B);
    expectHeld(0);  // before the first roll
    dicegame::rollTo({6, 2, 3, 4, 5});
    tapButton(BTN_B);
    expectHeld(1);
    tapKey(SDLK_d);
    expectHeld(0);
    tapButton(BTN_CLICK);
    expectHeld(1);
    tapKey(SDLK_RETURN);  // the keyboard's Return is button B
    expectHeld(0);
    tapKey(SDLK_d);
    dicegame::rollTo({1, 1, 1, 1});
    dicegame::rollTo({2, 2, 2, 2});
    harness::atStep([] {
        EXPECT_EQ(rollsLeft, 0);
        EXPECT_EQ(dice[0].value, 6);
        EXPECT_EQ(dice[1].value, 2);
    });
    tapKey(SDLK_d);
    tapButton(BTN_B);
    expectHeld(1);  // after the third roll
    tapKey(SDLK_s);  // no roll is left: nothing is drawn, nothing tumbles
    harness::atStep([] {
        EXPECT_EQ(diceRolling, 0);
        EXPECT_EQ(dice[1].value, 2);
    });
    quitGame();
}

TEST_F(TurnControllerTest, TheSelectKeysRecordACategoryOnlyAfterTheFirstRoll)
{
    tapKey(SDLK_LEFT);  // "ACES"
    tapKey(SDLK_d);
    dicegame::rollTo({1, 1, 1, 2, 3});
    tapKey(SDLK_x);  // on this screen x and START pause instead of selecting
    tapButton(BTN_START);
    harness::atStep([] {
        EXPECT_EQ(scoreCards[1].upperFilled, 0);
        EXPECT_EQ(rollsLeft, 2);
    });
    tapKey(SDLK_d);
    harness::atStep([] {
        EXPECT_EQ(scoreCards[1].upperFilled, 1);
        EXPECT_EQ(scoreCards[1].upperScores[0], 3);
        EXPECT_EQ(scoreCards[1].grandTotal, 3);
        EXPECT_EQ(rollsLeft, 3);
    });
    quitGame();
}

// Clicks before the first roll only move the cursor: to the row or die whose band holds the
// pointer, or into that column with no row at all; clicks outside both columns leave it alone.
TEST_F(TurnControllerTest, AClickPicksTheRowOrDieWhoseBandHoldsIt)
{
    struct Click {
        int x;
        int y;
        Sint32 column;
        Sint32 row;
        int pointerX;
        int pointerY;
    };
    const std::vector<Click> clicks = {
        {20, 35, 1, 1, 2, 33},      {181, 42, 1, 1, 2, 33},    {100, 43, 1, 0, 2, 33},
        {100, 134, 1, 7, 2, 132},   {100, 133, 1, 0, 2, 132},  {100, 207, 1, 13, 2, 198},
        {100, 208, 1, 0, 2, 198},   {100, 110, 1, 0, 2, 198},  {19, 40, 1, 0, 2, 198},
        {182, 40, 1, 0, 2, 198},    {100, 79, 1, 5, 2, 77},    {267, 38, 2, 1, 237, 50},
        {298, 69, 2, 1, 237, 50},   {280, 70, 2, 0, 237, 50},  {280, 71, 2, 2, 237, 83},
        {280, 201, 2, 5, 237, 182}, {280, 202, 2, 0, 237, 182}, {266, 100, 2, 0, 237, 182},
        {299, 100, 2, 0, 237, 182}, {200, 100, 2, 0, 237, 182}, {280, 137, 2, 4, 237, 149},
    };
    for (const Click& c : clicks) {
        harness::click(c.x, c.y);
        harness::atStep([c] {
            EXPECT_EQ(cursorColumn, c.column) << c.x << "," << c.y;
            EXPECT_EQ(cursorRow, c.row) << c.x << "," << c.y;
            EXPECT_EQ(pointerX, c.pointerX) << c.x << "," << c.y;
            EXPECT_EQ(pointerY, c.pointerY) << c.x << "," << c.y;
        });
    }
    // From no row, up goes to the column's last row and down to its first.
    harness::click(100, 43);
    tapKey(SDLK_UP);
    expectCursor(1, 13);
    harness::click(100, 43);
    tapKey(SDLK_DOWN);
    expectCursor(1, 1);
    harness::click(280, 70);
    tapKey(SDLK_UP);
    expectCursor(2, 5);
    harness::atStep([] {
        EXPECT_EQ(scoreCards[1].upperFilled | scoreCards[1].lowerFilled, 0);
        for (const Die& die : dice) EXPECT_EQ(die.held, 0);
    });
    quitGame();
}

TEST_F(TurnControllerTest, AClickOnARowAfterARollRecordsAndAClickOnADieHoldsIt)
{
    dicegame::clickCategory(CATEGORY_FULL_HOUSE);  // before the roll: the cursor only moves there
    harness::atStep([] { EXPECT_EQ(scoreCards[1].lowerFilled, 0); });
    dicegame::rollTo({2, 3, 2, 3, 3});
    dicegame::clickDie(3);
    harness::atStep([] {
        EXPECT_EQ(dice[2].held, 1);
        EXPECT_EQ(cursorColumn, 2);
        EXPECT_EQ(cursorRow, 3);
    });
    dicegame::clickCategory(CATEGORY_FULL_HOUSE);
    harness::atStep([] {
        EXPECT_EQ(scoreCards[1].fullHouseScore, 25);
        EXPECT_EQ(scoreCards[1].lowerFilled, FILLED_FULL_HOUSE);
        EXPECT_EQ(scoreCards[1].grandTotal, 25);
        EXPECT_EQ(dice[2].held, 0);  // the next turn starts with every die free
    });
    quitGame();
}

// A tap that lands on no row and no die picks nothing, wherever the cursor stands: a stray tap on
// the heading, between the columns or on the pause button must not record a category.
TEST_F(TurnControllerTest, AClickOffEveryRowAndDieRecordsNothing)
{
    dicegame::rollTo({6, 6, 6, 5, 5});
    tapKey(SDLK_LEFT);
    tapKey(SDLK_UP);  // "QUINDLE", open
    // The heading, between the columns, the pause button, the margins: none moves the cursor.
    const int strays[][2] = {{200, 10}, {200, 100}, {240, 220}, {10, 100}, {310, 100}};
    for (const auto& stray : strays) {
        harness::click(stray[0], stray[1]);
    }
    harness::atStep([] { EXPECT_EQ(cursorRow, CATEGORY_QUINDLE); });
    harness::click(100, 110);  // between two rows of the column: no row
    harness::atStep([] {
        EXPECT_EQ(scoreCards[1].lowerFilled, 0);
        EXPECT_EQ(turnFinished, 0);
        EXPECT_EQ(rollsLeft, 2);
        cursorColumn = 2;
        cursorRow = 1;
    });
    for (const auto& stray : strays) {
        harness::click(stray[0], stray[1]);
    }
    harness::atStep([] {
        for (const Die& die : dice) EXPECT_EQ(die.held, 0);
    });
    quitGame();
}

// A tap on the heading acts as a tap off every row of the column whose span holds it: the cursor
// goes to that column with no row, the pointer stays, nothing is held or recorded. Between the two
// spans stands the advice's button, which moves nothing.
TEST_F(TurnControllerTest, HeadingTapsGoToTheirColumnWithNoRowAndTheStretchBetweenAsksForAdvice)
{
    struct Tap {
        int x;
        int y;
        Sint32 column;  // 0: the cursor stays on die 2
        bool advice;
    };
    const Tap taps[] = {
        {20, 0, COLUMN_CATEGORIES, false},  {100, 12, COLUMN_CATEGORIES, false}, {181, 27, COLUMN_CATEGORIES, false},
        {267, 0, COLUMN_DICE, false},       {298, 27, COLUMN_DICE, false},       {182, 27, 0, true},
        {250, 13, 0, true},                 {266, 0, 0, true},
    };
    dicegame::rollTo({6, 6, 6, 5, 5});
    for (const Tap& tap : taps) {
        harness::atStep([] {
            cursorColumn = COLUMN_DICE;
            cursorRow = 2;
            pointerY = DIE_POINTER_Y[2];
            dismissAdvice();
        });
        harness::click(tap.x, tap.y);
        harness::atStep([tap] {
            SCOPED_TRACE(testing::Message() << "a tap at " << tap.x << ", " << tap.y);
            EXPECT_EQ(cursorColumn, tap.column == 0 ? COLUMN_DICE : tap.column);
            EXPECT_EQ(cursorRow, tap.column == 0 ? 2 : 0);
            EXPECT_EQ(pointerY, DIE_POINTER_Y[2]);
            EXPECT_EQ(adviceShowing, tap.advice ? 1 : 0);
            for (const Die& die : dice) EXPECT_EQ(die.held, 0);
            EXPECT_EQ(scoreCards[1].upperFilled | scoreCards[1].lowerFilled, 0);
        });
    }
    quitGame();
}

// The roll button rolls; inside the dice column's span it also leaves the cursor there on no die,
// so the click holds nothing.
TEST_F(TurnControllerTest, TheRollButtonRollsAndHoldsNothing)
{
    harness::atStep([] { dicegame::queueRoll({1, 2, 3, 4, 5}); });
    harness::click(280, 220);
    harness::atStep([] {
        EXPECT_EQ(rollsLeft, 2);
        EXPECT_EQ(cursorColumn, 2);
        EXPECT_EQ(cursorRow, 0);
        cursorRow = 2;
    });
    harness::atStep([] { dicegame::queueRoll({6, 6, 6, 6, 6}); });
    harness::click(266, 211);  // the button's corner, outside the dice column: the cursor stays
    harness::atStep([] {
        EXPECT_EQ(rollsLeft, 1);
        EXPECT_EQ(cursorRow, 2);
        for (const Die& die : dice) EXPECT_EQ(die.held, 0);
    });
    harness::click(299, 232);  // just below the button
    harness::atStep([] { EXPECT_EQ(rollsLeft, 1); });
    quitGame();
}

// Escape ends the game at the end of the loop pass that reads it; the cards and dice stay as they
// stand and the quit is left for the screens after the game.
void expectAQuitToEndThePass(void (*quit)())
{
    dicegame::rollTo({1, 2, 3, 4, 6});
    harness::idle(2);
    quit();
    harness::idle(4);  // the results screen's, not the game's
    dicegame::leaveResults();
    int gameFrames = 0;
    harness::onEveryFrame([&gameFrames](int) { gameFrames += gameRunning; });
    runGame();
    harness::onEveryFrame(nullptr);
    // The queueing pass, the roll's pass, 29 tumbling passes, the one that stops the tumble, two
    // idle passes and the quit's own; then the results screen's five frames.
    EXPECT_EQ(gameFrames, 2 + 29 + 1 + 2 + 1);
    EXPECT_EQ(harness::stepsLeft(), 1u);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(gameRunning, 0);
    EXPECT_EQ(rollsLeft, 2);
    EXPECT_EQ(dice[4].value, 6);
}

TEST_F(TurnControllerTest, EscapeEndsTheGameAtTheEndOfThePass)
{
    expectAQuitToEndThePass([] { harness::keyDown(SDLK_ESCAPE); });
}

// The window's close is no quit of the game: it asks the whole program to end, and the end of the
// very pass that reads it answers (the termination tests follow the program to its exit). The
// game's own quit flag stays clear, and Escape still ends the game as above.
TEST_F(TurnControllerTest, TheWindowsCloseAsksTheProgramToEndAtTheEndOfThePass)
{
    static int closedAfterFrame = 0;
    static int answeredOnFrame = 0;
    watchForTermination([] {
        if (answeredOnFrame == 0) answeredOnFrame = harness::framesShown();
    });
    dicegame::rollTo({1, 2, 3, 4, 6});
    harness::idle(2);
    harness::atStep([] {
        closedAfterFrame = harness::framesShown();
        SDL_Event close{};
        close.type = SDL_QUIT;
        SDL_PushEvent(&close);  // taken by this very frame's poll
    });
    harness::atStep([] {
        EXPECT_EQ(quitRequested, 0);
        EXPECT_EQ(gameRunning, 1);
    });
    harness::keyDown(SDLK_ESCAPE);
    harness::idle(4);
    dicegame::leaveResults();
    runGame();
    EXPECT_EQ(answeredOnFrame, closedAfterFrame + 1);
}
