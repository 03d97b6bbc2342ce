// quindle-advisor play: solitaire games at a computer's level, and what they score.
#pragma once

// `play LEVEL [GAMES] [--seed N]`, its arguments after the command's name. Returns the exit status.
int playGames(int argc, char** argv);

// The lines of the tool's help that describe it.
extern const char* const PLAY_USAGE;
