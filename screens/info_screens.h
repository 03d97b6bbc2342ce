// The main menu's read-only pages: the high-score table, the help line and the credits.
#pragma once

// The high-score table, then the YOUR GAMES pages of the history: right and left (the stick, the
// arrow keys, a click on the arrows at the foot) turn the pages; a continue press or a click
// anywhere else leaves from any of them.
void runHighScoresScreen();
void runHelpScreen();
void runCreditsScreen();
