// The review after a game: the standings with the winner named, then for each person who played the
// split of their total (the best play's expectation, less what their choices gave away, plus what
// the dice gave), how many choices were the best, and the three costliest.
#pragma once

// Shows the pages when the choices were reviewed (the advisor's table was at hand) and a person's
// seat (not the computer's) made a choice in the game just ended: the standings first where more
// than one seat played, then each such person's page, and a second page of theirs for their
// costliest choices when one gave something away. Nothing is shown when the player is leaving the
// program (a quit request is pending).
void runGameReview();
