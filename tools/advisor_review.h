// quindle-advisor review: a game's record read back, every choice with what it gave away against
// the best play, and each seat's totals.
#pragma once

// `review [--table FILE] RECORD|-` with its arguments after the command's name; the exit status.
int reviewRecord(int argc, char** argv);
