// The few things the game takes on its command line: --help, --version and --music DIR. Each does
// its work and ends the run; without arguments the game plays.
#pragma once

// What the program should do after reading its arguments.
constexpr int PLAY_THE_GAME = -1;

// Handles the arguments (argv[0] is the program's name), writing what it has to say to stdout,
// or to stderr for a mistake. Returns PLAY_THE_GAME when there are none, otherwise the exit
// status: 0 when the request was done, 1 when it failed, 2 for arguments it does not understand.
int handleCommandLine(int argc, const char* const* argv);
