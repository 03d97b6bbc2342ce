// The best-move advice on the game screen: asked for with A or a tap on the heading, worked out
// from the advisor's table (game/advisor_cache.h) and the dice on the table, and its marks drawn
// over the frame until the dice, the holds or the card change, or A is pressed again.
#pragma once

#include <SDL.h>

#include "game/engine/advice.h"
#include "game/engine/category_score.h"
#include "shell/draw.h"

// The advice's marks: the dice to keep, the box to record in and the roll button, and the expected
// final score in the heading; a colour nothing else on the game screen uses.
inline constexpr Colour COLOUR_ADVICE{64, 224, 255};
constexpr int ADVICE_SCORE_X = 238;  // the expected final score, right of the heading
constexpr int ADVICE_SCORE_Y = 8;
constexpr int HEADING_BOTTOM = 27;  // a tap above this row (inclusive) is on the heading

extern Uint8 adviceShowing;               // 1 while the advice is drawn
extern Advice shownAdvice;                // the advice showing, or last shown
extern Uint8 adviceKeepsDie[DICE_COUNT];  // 1 for each die the advice keeps

// A or a tap on the heading: shows the best move for the current player, or hides it. Does nothing
// when the table cannot be read (it says why on stderr once).
void toggleAdvice();

// Forgets any advice: a new game starts without it.
void dismissAdvice();

// One step of every game-screen frame: drops advice whose dice, holds or card have changed, and
// draws the advice still showing.
void drawAdvice();
