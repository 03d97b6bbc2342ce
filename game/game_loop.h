// The game loop: one whole game, from a fresh score sheet to the last turn.
#pragma once

// Plays a game for numPlayers players. Returns when every card is full, the game is abandoned or
// a quit is requested.
void runGame();
