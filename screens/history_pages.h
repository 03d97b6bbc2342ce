// The YOUR GAMES pages that follow the high-score table: a person's games in figures, the spread of
// their totals, their learning curve beside the split of those games into skill and luck, and the
// games of several people. The history is read and the pages laid out once, as they are first
// turned to; a frame then only draws what was laid out.
#pragma once

#include <SDL.h>

#include "game/game_history.h"
#include "shell/draw.h"

// Reads the history and lays out its pages, the charts drawn into pictures of their own.
void openHistoryPages();
// Forgets them (the pictures freed) as the high-score screen is left.
void closeHistoryPages();

// How many pages the history makes: at least one, which says how to fill an empty history.
int historyPageCount();
// A page's title, and its body between the title and the arrows (page 1 .. historyPageCount()).
const char* historyPageTitle(int page);
void drawHistoryPage(int page);

// The figures the pages were laid out from.
const HistoryFigures& shownHistory();

// ---- The charts, where they stand on the screen ---------------------------------------------------

struct ChartBox {
    int x;
    int y;
    int w;
    int h;
};
// The plots, axes included: the left column and the bottom row are the axes.
inline constexpr ChartBox SPREAD_PLOT{32, 50, 274, 118};
inline constexpr ChartBox CURVE_PLOT{34, 52, 174, 110};
inline constexpr Colour COLOUR_PLOT{0, 70, 0};          // the plots' ground, darker than the page's
inline constexpr Colour COLOUR_BEST_PLAY = COLOUR_WHITE;  // best play's mean; the curve's average

// The spread's bar of a bin on the screen, empty (w 0) for a bin without a game.
ChartBox spreadBar(int bin);
// Where best play's mean stands across the spread: a column of the screen.
int bestPlayColumn();

// The centre of a game's point on the curve (0 = the oldest of the curve's games), and of its
// average's (for the tenth game on).
struct ScreenPoint {
    int x;
    int y;
};
ScreenPoint curvePoint(int game);
ScreenPoint averagePoint(int game);
// The row of the expert mark, 0.2 a choice.
int expertRow();
