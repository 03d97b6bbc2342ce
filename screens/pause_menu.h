// The pause menu, opened during a game: go on, change the options, or abandon the game; under its
// rows, the standings so far.
#pragma once

// Runs with the music paused until RESUME or QUIT; QUIT ends the game through `gameRunning`.
void runPauseMenu();
