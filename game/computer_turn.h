// A computer's turn on the game screen, at a pace a person can follow: it rolls with the tumble and
// the sound, its holds appear one at a time, its own cursor rests on the box it records before it
// records there, and the box then shows its score for a second before the next seat's card. B, D or
// a click hurries the turn; pause, Escape and the music keys work as ever.
#pragma once

#include <SDL.h>

#include "game/game_state.h"

extern Uint8 computerLevel;  // ComputerLevel every computer seat plays at; GOOD until the setup changes it

// The pace of a turn, in frames at 30 a second: before the first roll, after the dice settle, from
// one hold to the next (the last one to the roll), on the box before it is recorded, and on the box
// once recorded (a hurried turn's for a moment only). A turn of three rolls with two holds changed
// each time takes about 5 s, the dice's tumble 3 s of it.
constexpr Sint32 COMPUTER_START_FRAMES = 3;
constexpr Sint32 COMPUTER_THINK_FRAMES = 4;
constexpr Sint32 COMPUTER_HOLD_FRAMES = 2;
constexpr Sint32 COMPUTER_REST_FRAMES = 8;
constexpr Sint32 COMPUTER_SHOW_FRAMES = 30;
constexpr Sint32 COMPUTER_HURRIED_SHOW_FRAMES = 8;

// One frame of the computer's turn for the current player: takes at most one event (for the keys
// it answers) and, unless waiting, takes the next step of the turn. Called by the game loop in place
// of the player's input, only while the dice stand still.
void playComputerTurn();

// A computer's cursor as each of its turns starts: on the dice it is about to roll, the first die.
GameCursor computersFirstCursor();

// Whether a computer's turn is under way (its first step taken, its box not yet shown).
bool computerTurnUnderWay();

// Whether a computer's box, just recorded, is being shown: the turn is over, and the score assist
// has nothing more to say.
bool computerBoxShown();

// A person's box recorded just before a computer's seat: shown for the second a computer's own box
// is, with its new totals and the dice it was made of, while the computer waits to roll; B, D or a
// click hurries it, and U, the console's X or the UNDO button takes it back. The game loop starts it
// as the box is recorded and calls waitOnPersonsBox in place of the input while it is shown; at its
// end the turn is finished, and the loop passes it.
void showPersonsBox();
bool personsBoxShown();
void waitOnPersonsBox();

// The people's cursor while a computer's seat has it set aside; false (and `cursor` left alone) on a
// person's seat.
bool peoplesCursorAside(GameCursor* cursor);

// A continued game, its state and any box to take back already in place: the people's cursor set
// aside as it was kept, and a computer's turn whose dice were rolled goes on to choose.
void resumeComputerTurn(bool peoplesAside, const GameCursor& peoples);

// The cursor of the seat now to move: on a computer's seat its own, on the dice, the people's set
// aside; on a person's, the people's as they left it. The game loop calls it as the game starts and
// as each turn passes, before the seat's card is first drawn.
void takeSeatsCursor();

// Forgets a computer's turn left unfinished (a game given up in the middle of one), giving the
// people back their cursor. Every game ends with it.
void resetComputerTurn();
