// The review after a game: for each person who played, the points their choices gave away against
// the best play, how many choices were the best, and the three costliest, one player a page.
#pragma once

// Shows one page for each person's seat (not the computer's) that made a choice in the game just
// ended, when the choices were reviewed (the advisor's table was at hand). Nothing is shown when the
// player is leaving the program (a quit request is pending).
void runGameReview();
