// The whole run of the game, from start-up to the launcher: what main runs, kept apart from it
// so that the tests can run the program whole, in a process of their own.
#pragma once

// The data folder claimed for this copy, start-up, the main menu, the last save and the shutdown
// to the launcher. Returns the program's exit status, 0, once the launcher could not be started.
// A second copy on the same data folder ends at once with status 1; a request from outside (a
// signal, the window's close) ends the program from any screen, with the same save first.
int runProgram();

// The last save point of a run: the settings, the record of a game left in the middle, and whatever
// an earlier save could not write (the high-score table, a scan's playlist, a game's record, the
// history's lines), tried once more.
void saveOnLeaving();
