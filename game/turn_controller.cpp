// The turn controller: keys, buttons and clicks on the game screen, tested in a fixed order each
// frame, with an accepted press clearing the input so that it acts once.
#include "game/turn_controller.h"

#include "game/best_move.h"
#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "game/scoring.h"
#include "game/take_back.h"
#include "music/player_overlay.h"
#include "screens/pause_menu.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

// A asks for the best move (and hides it again); Clear, key code 12, is A as well.
inline constexpr int ADVICE_KEYS[] = {SDLK_a, BTN_A};

// A held up or down moves the cursor once every this many frames.
constexpr Sint32 NAV_REPEAT_FRAMES = 4;

struct Box {
    int left;
    int right;
    int top;
    int bottom;
};
constexpr Box ROLL_BUTTON{266, 299, 211, 231};
constexpr Box ADVICE_BUTTON_TARGET{ADVICE_TARGET_LEFT, ADVICE_TARGET_RIGHT, 0, HEADING_BOTTOM};
constexpr Box PAUSE_BUTTON{224, 259, 211, 231};

bool pointerInBox(const Box& box) { return pointerIn(box.left, box.right, box.top, box.bottom); }

int rowsInColumn(Sint32 column) { return column == COLUMN_CATEGORIES ? CATEGORY_COUNT : DICE_COUNT; }

void moveCursorUp()
{
    --cursorRow;
    if (cursorRow <= 0) {
        cursorRow = rowsInColumn(cursorColumn);
    }
}

void moveCursorDown()
{
    ++cursorRow;
    if (cursorRow > rowsInColumn(cursorColumn)) {
        cursorRow = 1;
    }
}

// Each column keeps its own row while the cursor is in the other one.
void rememberRow()
{
    if (cursorColumn == COLUMN_CATEGORIES) {
        savedCategoryRow = cursorRow;
    } else {
        savedDieRow = cursorRow;
    }
}

void takeRememberedRow() { cursorRow = cursorColumn == COLUMN_CATEGORIES ? savedCategoryRow : savedDieRow; }

void switchColumnBack()
{
    rememberRow();
    --cursorColumn;
    if (cursorColumn <= 0) {
        cursorColumn = COLUMN_DICE;
    }
    takeRememberedRow();
}

void switchColumnForward()
{
    rememberRow();
    ++cursorColumn;
    if (cursorColumn > COLUMN_DICE) {
        cursorColumn = COLUMN_CATEGORIES;
    }
    takeRememberedRow();
}

// Records the category under the cursor once the turn's first roll is made, or holds the die
// under it.
void selectAction()
{
    if (cursorColumn == COLUMN_CATEGORIES) {
        if (rolledThisTurn()) {
            placePointer();  // the state before the box, as the next frame would show it
            noteStateBeforeBox();
            scoreCategory();
            if (turnFinished == 1) {
                offerTakeBack();
            }
        }
    } else if (cursorColumn == COLUMN_DICE) {
        toggleHold();
    }
}

void handleCursorKeys()
{
    if (isHeld(UP_KEYS) && navRepeatFrames == 0) {
        navRepeatFrames = 1;
        moveCursorUp();
    }
    if (isHeld(DOWN_KEYS) && navRepeatFrames == 0) {
        navRepeatFrames = 1;
        moveCursorDown();
    }
    if (navRepeatFrames > 0) {
        ++navRepeatFrames;
        if (navRepeatFrames > NAV_REPEAT_FRAMES) {
            navRepeatFrames = 0;
        }
    }
}

// A click in a column moves the cursor there, to the row whose band holds it or to no row at all.
// Returns whether it landed on a row's band.
bool clickCategoryColumn()
{
    cursorColumn = COLUMN_CATEGORIES;
    cursorRow = 0;
    for (const CategoryRow& row : CATEGORY_ROWS) {
        if (mouseY >= row.bandTop && mouseY <= row.bandBottom) {
            cursorRow = row.category;
        }
    }
    return cursorRow != 0;
}

bool clickDiceColumn()
{
    cursorColumn = COLUMN_DICE;
    cursorRow = 0;
    for (int die = 1; die <= DICE_COUNT; ++die) {
        if (mouseY >= dieTopY(die) && mouseY < dieTopY(die) + DIE_SIZE) {
            cursorRow = die;
        }
    }
    return cursorRow != 0;
}

void handleClick()
{
    if (pointerOnTakeBackButton()) {
        clearInput();
        takeBackBox();
        forgetPointer();
        return;
    }
    // The advice's button stands where a tap meant nothing: right of the categories' span, left of
    // the dice's, in the heading. Elsewhere on the heading a tap acts as off every row of its column.
    if (pointerInBox(ADVICE_BUTTON_TARGET)) {
        clearInput();
        toggleAdvice();
        forgetPointer();
        return;
    }
    bool onBand = false;
    if (mouseX >= CATEGORY_BAND_LEFT && mouseX <= CATEGORY_BAND_RIGHT) {
        onBand = clickCategoryColumn();
    } else if (mouseX >= DIE_X && mouseX < DIE_X + DIE_SIZE) {
        onBand = clickDiceColumn();
    }
    if (pointerInBox(ROLL_BUTTON)) {
        clearInput();
        takeRoll();
    }
    if (pointerInBox(PAUSE_BUTTON)) {
        runPauseMenu();  // the left button is still recorded as down here
    }
    clearInput();
    // Only a click on a row or a die picks anything: a stray tap on the heading, between the
    // columns or on the pause button must not record the category the cursor happens to stand on.
    if (onBand) {
        selectAction();
    }
    forgetPointer();
}

}  // namespace

bool pointerOnPauseButton() { return pointerInBox(PAUSE_BUTTON); }

void placePointer()
{
    if (cursorColumn == COLUMN_CATEGORIES) {
        pointerX = CATEGORY_POINTER_X;
        if (cursorRow >= 1 && cursorRow <= CATEGORY_COUNT) {
            pointerY = CATEGORY_ROWS[cursorRow - 1].pointerY;
        }
    } else if (cursorColumn == COLUMN_DICE) {
        pointerX = DICE_POINTER_X;
        if (cursorRow >= 1 && cursorRow <= DICE_COUNT) {
            pointerY = diePointerY(cursorRow);
        }
    }
}

void handleGameInput()
{
    pumpEvents();
    handleCommonKeys();
    handleCursorKeys();
    // Each test below clears the input, and with it whatever the later tests would have seen.
    // The shoulder buttons switch columns like the stick: R backwards, L forwards.
    if (isHeld(R_KEYS) || isHeld(LEFT_KEYS)) {
        clearInput();
        switchColumnBack();
    }
    if (isHeld(L_KEYS) || isHeld(RIGHT_KEYS)) {
        clearInput();
        switchColumnForward();
    }
    if (isHeld(GAME_SELECT_KEYS)) {
        clearInput();
        selectAction();
    }
    if (isHeld(BACK_KEYS)) {  // Y rolls: there is nothing to go back to during a turn
        clearInput();
        takeRoll();
    }
    if (isHeld(PAUSE_KEYS)) {
        clearInput();
        runPauseMenu();
    }
    if (isHeld(ADVICE_KEYS)) {
        clearInput();
        toggleAdvice();
    }
    // Only while there is a box to take back: otherwise U and X are left alone, as they always were.
    if (takeBackPossible() && isHeld(TAKE_BACK_KEYS)) {
        clearInput();
        takeBackBox();
    }
    if (readPointer()) {
        handleClick();
    }
    placePointer();
}
