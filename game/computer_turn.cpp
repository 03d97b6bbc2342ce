// A computer's turn, step by step: roll, think, hold the dice it keeps one by one, roll again, then
// move the cursor to its box, rest there and record. Its choices come from the engine; it plays
// through the game's own rolling, holding and recording, as a player's presses do.
#include "game/computer_turn.h"

#include <algorithm>

#include "game/advisor_cache.h"
#include "game/dice.h"
#include "game/dice_view.h"
#include "game/engine/computer_player.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "game/take_back.h"
#include "game/turn_controller.h"
#include "music/player_overlay.h"
#include "screens/pause_menu.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/screen_loop.h"

Uint8 computerLevel = static_cast<Uint8>(ComputerLevel::GOOD);

namespace {

enum ComputerStep : Uint8 {
    STEP_ROLL,    // take the next roll
    STEP_CHOOSE,  // the dice have settled: choose a keep or a box
    STEP_HOLD,    // change one hold at a time until the dice kept are held
    STEP_RECORD,  // the cursor rests on the box: record there
    STEP_SHOW,    // the box holds its score, the dice still as they fell: then the turn passes
};

struct ComputerTurn {
    bool underWay;
    bool hurried;
    ComputerStep step;
    Sint32 waitFrames;
    Uint8 holdWanted[DICE_COUNT];
};

// A person's box recorded just before a computer's seat, shown for the second the computer's own
// box is shown, while the computer waits to roll.
struct PersonsBox {
    bool shown;
    Sint32 waitFrames;
};

ComputerTurn turn{};
PersonsBox personsBox{};
// The people's cursor, which a computer's seat sets aside for its own and gives back once a
// person's seat is to move again.
GameCursor peoplesCursor{};
bool peoplesCursorSetAside = false;

// A computer's cursor starts each turn on the dice it is about to roll, the first die, wherever a
// person's stood.
void takeComputersCursor()
{
    if (!peoplesCursorSetAside) {
        peoplesCursor = cursorNow();
        peoplesCursorSetAside = true;
    }
    putCursor(computersFirstCursor());
}

void givePeopleTheirCursor()
{
    if (peoplesCursorSetAside) {
        putCursor(peoplesCursor);
        peoplesCursorSetAside = false;
    }
}

void beginTurn()
{
    turn = ComputerTurn{true, false, STEP_ROLL, COMPUTER_START_FRAMES, {}};
    takeComputersCursor();
}

void endTurn() { turn.underWay = false; }

// A hurried turn still shows its box, for a moment.
void hurryTurn()
{
    turn.hurried = true;
    if (turn.step == STEP_SHOW && turn.waitFrames > COMPUTER_HURRIED_SHOW_FRAMES) {
        turn.waitFrames = COMPUTER_HURRIED_SHOW_FRAMES;
    }
}

void hurryPersonsBox()
{
    if (personsBox.waitFrames > COMPUTER_HURRIED_SHOW_FRAMES) {
        personsBox.waitFrames = COMPUTER_HURRIED_SHOW_FRAMES;
    }
}

// The person's box before the computer's turn, taken back: the computer gives way, and the people
// have their cursor as it stood before the box.
void takeBackTheBoxBefore()
{
    clearInput();
    endTurn();
    personsBox.shown = false;
    givePeopleTheirCursor();
    takeBackBox();
}

// The keys a computer's turn answers: Escape, the volume and skip keys and pause as in a player's
// turn; B, D or a click (but on the pause button) hurries it; and while the person's box before it
// can be taken back, U, the console's X or the UNDO button does so. Returns whether the turn goes
// on in this frame: not once the game is to end, the pause menu has been shown or the box before
// was taken back.
bool handleKeys(void (*hurry)())
{
    pumpEvents();
    handleCommonKeys();
    if (quitRequested == 1) {
        return false;
    }
    if (takeBackPossible() && isHeld(TAKE_BACK_KEYS)) {
        takeBackTheBoxBefore();
        return false;
    }
    if (isHeld(GAME_SELECT_KEYS)) {
        clearInput();
        hurry();
    }
    if (isHeld(PAUSE_KEYS)) {
        clearInput();
        runPauseMenu();
        return false;
    }
    if (readPointer()) {
        if (pointerOnTakeBackButton()) {
            takeBackTheBoxBefore();
            forgetPointer();
            return false;
        }
        const bool pause = pointerOnPauseButton();
        if (pause) {
            runPauseMenu();  // the left button is still recorded as down, as in a player's turn
        }
        clearInput();
        forgetPointer();
        if (!pause) {
            hurry();
        }
        return !pause;
    }
    return true;
}

// On BEST's last turn, once every other player's card is full: the points it must add to finish
// above all of them.
int pointsToWin()
{
    if (computerLevel != static_cast<Uint8>(ComputerLevel::BEST) || numPlayers < 2) {
        return NO_GOAL;
    }
    Sint32 bestOther = 0;
    for (int player = 1; player <= numPlayers; ++player) {
        const ScoreCard& card = scoreCards[player];
        if (player == currentPlayer) {
            continue;
        }
        if (card.upperFilled != ALL_UPPER_FILLED || card.lowerFilled != ALL_LOWER_FILLED) {
            return NO_GOAL;
        }
        bestOther = card.grandTotal > bestOther ? card.grandTotal : bestOther;
    }
    return bestOther - scoreCards[currentPlayer].grandTotal + 1;
}

// The engine's choice for the dice on the table. The lower levels draw from the game's random stream.
void choose()
{
    std::uint8_t faces[DICE_COUNT];
    diceFaces(faces);
    const ComputerMove move =
        computerMove(advisorTable, RuleSet::QUINDLE, turnStartOf(scoreCards[currentPlayer]), faces, rollsLeft,
                     static_cast<ComputerLevel>(computerLevel), randomBelow, pointsToWin());
    if (move.kind == AdviceKind::RECORD) {
        cursorColumn = COLUMN_CATEGORIES;
        cursorRow = move.category;
        turn.step = STEP_RECORD;
        turn.waitFrames = COMPUTER_REST_FRAMES;
        return;
    }
    diceForKeep(move.keep, turn.holdWanted);
    turn.step = STEP_HOLD;
}

// One hold changed, the cursor on its die; once the holds are as wanted, the next roll.
void holdNext()
{
    for (int die = 1; die <= DICE_COUNT; ++die) {
        if (dice[die - 1].held != turn.holdWanted[die - 1]) {
            cursorColumn = COLUMN_DICE;
            cursorRow = die;
            toggleHold();
            turn.waitFrames = COMPUTER_HOLD_FRAMES - 1;
            return;
        }
    }
    turn.step = STEP_ROLL;
}

// Records the box under the cursor, then holds the turn open with the card showing it: its score,
// the new totals, and the dice it was made of, under the computer's cursor.
void recordAndShow()
{
    Die fallen[DICE_COUNT];
    std::copy(dice, dice + DICE_COUNT, fallen);
    const Uint8 rolls = rollsLeft;
    scoreCategory();
    if (turnFinished == 0) {  // no box the computer chooses is refused; should one be, the turn ends
        endTurn();
        return;
    }
    updateTotals();
    std::copy(fallen, fallen + DICE_COUNT, dice);
    rollsLeft = rolls;
    turnFinished = 0;
    turn.step = STEP_SHOW;
    turn.waitFrames = turn.hurried ? COMPUTER_HURRIED_SHOW_FRAMES : COMPUTER_SHOW_FRAMES;
}

void takeStep()
{
    switch (turn.step) {
    case STEP_ROLL:
        takeRoll();
        turn.step = STEP_CHOOSE;
        turn.waitFrames = COMPUTER_THINK_FRAMES;  // counted once the dice have settled
        return;
    case STEP_CHOOSE:
        choose();
        if (turn.step == STEP_HOLD) {
            holdNext();
        }
        if (turn.step == STEP_ROLL) {  // the dice kept were held already
            takeStep();
        }
        return;
    case STEP_HOLD:
        holdNext();
        if (turn.step == STEP_ROLL) {
            takeStep();
        }
        return;
    case STEP_RECORD:
        recordAndShow();
        return;
    case STEP_SHOW:
        resetTurn();  // the dice set out for the next seat, and the turn finished: the loop passes it
        endTurn();
        return;
    }
}

}  // namespace

void playComputerTurn()
{
    if (!turn.underWay) {
        beginTurn();
    }
    if (!handleKeys(hurryTurn)) {
        return;
    }
    // A hurried turn takes no waits, but for the moment its box is shown.
    if (turn.waitFrames > 0 && (!turn.hurried || turn.step == STEP_SHOW)) {
        --turn.waitFrames;
    } else {
        turn.waitFrames = 0;
        takeStep();
    }
    if (turn.underWay) {
        placePointer();
    }
}

GameCursor computersFirstCursor() { return GameCursor{COLUMN_DICE, 1, 1, 1, DICE_POINTER_X, diePointerY(1)}; }

bool computerTurnUnderWay() { return turn.underWay; }

bool computerBoxShown() { return turn.underWay && turn.step == STEP_SHOW; }

void showPersonsBox()
{
    updateTotals();
    for (int i = 0; i < DICE_COUNT; ++i) dice[i] = stateBeforeBox.dice[i];
    rollsLeft = stateBeforeBox.rollsLeft;
    turnFinished = 0;
    personsBox = PersonsBox{true, COMPUTER_SHOW_FRAMES};
}

bool personsBoxShown() { return personsBox.shown; }

void waitOnPersonsBox()
{
    if (!handleKeys(hurryPersonsBox)) {
        return;
    }
    if (personsBox.waitFrames > 0) {
        --personsBox.waitFrames;
        return;
    }
    personsBox.shown = false;
    resetTurn();  // the dice set out for the computer, and the turn finished: the loop passes it
}

bool peoplesCursorAside(GameCursor* cursor)
{
    if (peoplesCursorSetAside) {
        *cursor = peoplesCursor;
    }
    return peoplesCursorSetAside;
}

void resumeComputerTurn(bool peoplesAside, const GameCursor& peoples)
{
    endTurn();
    personsBox.shown = false;
    peoplesCursor = peoples;
    peoplesCursorSetAside = peoplesAside;
    if (currentPlayer < 1 || currentPlayer > numPlayers || !isComputerSeat(currentPlayer)) {
        return;
    }
    if (rolledThisTurn()) {
        // Kept as the dice of its roll were drawn: the turn goes on to choose what to do with them.
        turn = ComputerTurn{true, false, STEP_CHOOSE, COMPUTER_THINK_FRAMES, {}};
    } else if (takeBackPossible()) {
        // The person's box before it can still be taken back: the computer waits its second again.
        beginTurn();
        turn.waitFrames = COMPUTER_SHOW_FRAMES;
    }
}

void takeSeatsCursor()
{
    if (currentPlayer >= 1 && currentPlayer <= numPlayers && isComputerSeat(currentPlayer)) {
        takeComputersCursor();
    } else {
        givePeopleTheirCursor();
    }
}

void resetComputerTurn()
{
    endTurn();
    personsBox.shown = false;
    givePeopleTheirCursor();
}
