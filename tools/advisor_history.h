// quindle-advisor history: the history of games in figures, those of the game's YOUR GAMES pages,
// and its learning curve and spread of totals as an SVG picture.
#pragma once

// `history [FILE] [--svg FILE]`, its arguments after the command's name. Returns the exit status.
int printHistory(int argc, char** argv);

// The lines of the tool's help that describe it.
extern const char* const HISTORY_USAGE;
