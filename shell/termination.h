// Requests from outside the game to end it: SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, a
// Ctrl-C), and the window's close button. Unlike Escape, which each screen answers in its own
// way, such a request ends the program from any screen within a frame, after the last save.
#pragma once

#include <csignal>

// 1 once a signal or the window's close has asked the program to end.
extern volatile std::sig_atomic_t terminationRequested;

// Routes SIGTERM, SIGINT and SIGHUP to terminationRequested, and names what answers a request:
// endProgram, which saves and ends the process (it does not return). Done before SDL starts, which then leaves these
// signals alone.
void watchForTermination(void (*endProgram)());

// Answers a request, if there is one and the program watches for them: a window close still
// waiting in SDL's queue counts, ahead of the input events before it. Run at the end of every
// frame of every screen (presentFrame) and by the blocking wait of the media error screen.
void endIfTerminationRequested();
