// The results screen, shown at the end of every game: every player's total, and the one player
// whose total enters the high-score table.
#pragma once

#include <SDL.h>

// The one player of the game who enters the high-score table, if any.
struct HighScoreWinner {
    Uint8 hasHighScore;  // 1 when a player qualifies
    int player;          // that player's number, 1..8
    Sint32 total;        // that player's total
};

// The human player with the highest total that reaches the table's tenth row; among equal totals
// the highest player number.
HighScoreWinner findHighScoreWinner();

// Shows the totals until a continue press made after they appear, then lets the qualifying player
// enter a name; a name stored names that player's seat from then on, and the game's record is
// written again with it. Returns whether the player asked to leave: a quit request (Escape during the game or
// on this page) standing as the page was left, or a name entry left without storing (Escape there).
// The name entry answers the request and clears it, so the caller learns it here.
bool runResultsScreen();
