// The game loop: draws the game screen, reads input while the dice stand still, and passes the
// turn from player to player once a category is recorded.
#include "game/game_loop.h"

#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/computer_turn.h"
#include "game/game_history.h"
#include "game/game_record.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/take_back.h"
#include "game/turn_controller.h"
#include "screens/results_screen.h"
#include "screens/review_screen.h"
#include "shell/input.h"

namespace {

// 1, 2, ..., numPlayers, then 1 again.
void passTurn()
{
    if (currentPlayer <= numPlayers) {
        ++currentPlayer;
    }
    if (currentPlayer >= numPlayers + 1) {
        currentPlayer = 1;
    }
}

// The player who has just recorded sees the new totals for one frame before the next player's
// sheet comes up. The end is tested on the player now to move, so a game always ends when play
// comes back round to player 1 with every card full.
void closeTurn()
{
    turnFinished = 0;
    updateTotals();
    drawGameScreen();
    passTurn();
    takeSeatsCursor();
    checkGameOver();
}

// A person's box before a computer's seat is shown for a second, the computer waiting, so that it can
// be taken back; the box that ends the game is not (the results come at once).
void showABoxBeforeAComputer()
{
    if (turnFinished == 1 && takeBackPossible() && !isComputerSeat(currentPlayer) &&
        isComputerSeat(seatAfter(currentPlayer))) {
        showPersonsBox();
    }
}

void playToTheEnd()
{
    bool leave = false;
    while (!leave) {
        if (turnFinished == 1) {
            closeTurn();
        }
        // The game screen presents its frame before the frame's input is read: a press acts on
        // the dice and the sheet the player has just seen.
        drawGameScreen();
        // No input while the dice tumble: the roll's result is not settled yet. The computer's
        // seats play themselves, answering only the keys that are not moves.
        if (gameRunning == 1 && diceRolling == 0) {
            if (personsBoxShown()) {
                waitOnPersonsBox();
            } else if (isComputerSeat(currentPlayer)) {
                playComputerTurn();
            } else {
                handleGameInput();
                showABoxBeforeAComputer();
            }
        }
        keepGameIfMoved();
        if (quitRequested == 1) {
            gameRunning = 0;
        }
        leave = gameRunning == 0;
    }
    forgetTakeBack();
    resetComputerTurn();  // a game given up in a computer's turn gives the people their cursor back
    saveGameRecord();
    // The game is over: nothing is left to continue. Its record first, so that no moment lacks both
    // (a power cut between the two leaves the game to continue from its last roll, and to end again).
    stopKeepingGame();
    // Its line in the history after the kept game has gone, so that no power cut adds it twice.
    addGameToHistory(howTheGameEnded());
    // A game left with Escape ends on its results: the pages after them are for a game played out
    // or stopped from the pause menu, whether or not a name was entered on the way.
    if (!runResultsScreen()) {
        runGameReview();
    }
}

}  // namespace

void runGame()
{
    gameRunning = 1;
    resetGame();
    takeSeatsCursor();
    dismissAdvice();
    startGameRecord(advisorTableReady() ? advisorTable : nullptr);
    startTakeBacks();
    startKeepingGame();
    playToTheEnd();
}

void runKeptGame()
{
    resumeKeptGame();
    startKeepingGame();
    playToTheEnd();
}
