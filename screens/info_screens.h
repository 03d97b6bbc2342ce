// The main menu's read-only pages: the high-score table, the help line and the credits.
#pragma once

void runHighScoresScreen();
void runHelpScreen();
void runCreditsScreen();
