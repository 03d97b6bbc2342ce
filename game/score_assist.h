// The score assist: beside every open category, in green, what the dice on the table would score
// there. It only draws; the game setup menu switches it on or off.
#pragma once

#include <SDL.h>

// The number the assist shows for a category (1..13). It is what recording the dice there would
// give, except that a repeated five of a kind is not counted as a straight and the 100 it adds to
// "QUINDLE" is not shown: the assist names the box's own score, not the card's gain.
Sint32 possibleScore(int category);

// One number for each category the current player has not recorded, 0 included.
void drawScoreAssist();
