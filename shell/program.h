// The whole run of the game, from start-up to the launcher: what main runs, kept apart from it
// so that the tests can run the program whole, in a process of their own.
#pragma once

// Start-up, the main menu, the settings save and the shutdown to the launcher. Returns the
// program's exit status, 0, once the launcher could not be started.
int runProgram();
