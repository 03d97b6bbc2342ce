// The game loop: one whole game, from a fresh score sheet or a game kept from before to the last turn.
#pragma once

// Plays a new game for numPlayers players. Returns when every card is full, the game is abandoned or
// a quit is requested.
void runGame();

// The same for the game kept in the data folder, found by the game setup: it goes on exactly where
// it stood.
void runKeptGame();
