// The best-move advice on the game screen: asked for with A or its button in the heading, worked out
// from the advisor's table (game/advisor_cache.h) and the dice on the table, and its marks drawn
// over the frame until the dice are rolled, the card or the player changes, or A is pressed again;
// holding and freeing dice keeps it.
#pragma once

#include <SDL.h>

#include "game/engine/advice.h"
#include "game/engine/category_score.h"
#include "shell/draw.h"

// The advice's marks: the dice to keep, the box to record in and the roll button, and the expected
// final score in the heading; a colour nothing else on the game screen uses. Against the holds as
// they stand, a free die to hold is framed, a held die to free has its corners marked, and ROLL is
// framed once the holds are the keep.
inline constexpr Colour COLOUR_ADVICE{64, 224, 255};
// The mark of a held die the advice would free: its corners, in a colour of their own.
inline constexpr Colour COLOUR_ADVICE_FREE{255, 110, 200};
constexpr int DIE_MARK_THICKNESS = 2;
constexpr int FREE_MARK_LEG = 9;  // each corner's arms, along the die's edges
// A box's mark: the strip of its row between the labels above and below (the labels' letters stand
// 2 to 10 pixels below their top), one pixel thick.
constexpr int ROW_MARK_TOP = 1;
constexpr int ROW_MARK_HEIGHT = 11;
constexpr int HEADING_BOTTOM = 27;  // the heading's strip, from the top down to this row

// The expected final score, captioned, in the heading's blank left of the longest player's name.
inline constexpr const char* EXPECTED_SCORE_CAPTION = "EXPECTED";
constexpr int EXPECTED_SCORE_X = 40;
constexpr int EXPECTED_CAPTION_Y = 2;
constexpr int EXPECTED_SCORE_Y = 12;

// The advice's button, with the A button's letter: gold like the screen's other buttons, lit in
// the advice's colour while the advice shows. It stands right of the longest player's name; a tap
// anywhere in the heading's stretch between the categories' span and the dice's presses it.
constexpr int ADVICE_BUTTON_X = 242;
constexpr int ADVICE_BUTTON_Y = 5;
constexpr int ADVICE_BUTTON_W = 17;
constexpr int ADVICE_BUTTON_H = 17;
constexpr int ADVICE_TARGET_LEFT = 182;
constexpr int ADVICE_TARGET_RIGHT = 266;

// The letters of the game screen's own buttons, dark on gold or on the advice's colour, as ROLL is
// on its button.
inline constexpr Colour COLOUR_BUTTON_LETTER{40, 30, 0};

extern Uint8 adviceShowing;               // 1 while the advice is drawn
extern Advice shownAdvice;                // the advice showing, or last shown
extern Uint8 adviceKeepsDie[DICE_COUNT];  // 1 for each die the advice keeps, against the holds of the last frame

// A or a tap on its button: shows the best move for the current player, or hides it. Does nothing
// when the table cannot be read (it says why on stderr once).
void toggleAdvice();

// Forgets any advice: a new game starts without it.
void dismissAdvice();

// One step of every game-screen frame: drops advice whose dice, rolls left, player or card have
// changed, and draws the advice still showing against the holds as they stand.
void drawAdvice();

// The advice's button, lit while the advice shows.
void drawAdviceButton();
