// The YOUR GAMES pages. Everything a page shows is worked out as the pages open: the figures in words,
// and the two charts drawn once into pictures of their own, which a frame copies whole. A frame draws
// the same few texts and one picture, and so costs what any page's does.
#include "screens/history_pages.h"

#include <cstdio>
#include <cstring>

#include "shell/assets.h"

namespace {

// What a page number stands for is decided when the pages open: openHistoryPages lists the kinds
// in order, and drawing and titles look the kind up by number. EMPTY stands alone, listed only
// when no other page is.
enum class PageKind {
    EMPTY,     // nothing to show yet, or a history that cannot be shown
    SUMMARY,   // a person's games in figures
    TOTALS,    // the spread of their totals
    CURVE,     // the learning curve, and the same games split
    TOGETHER,  // the games of several people
};

// Enough for the longest list openHistoryPages builds: the three pages of a person's own games and
// the one of games together. A further kind needs this raised, because addPage drops what does not
// fit.
constexpr int MOST_PAGES = 4;

constexpr int TEXT_X = 10;
constexpr int FIRST_LINE_Y = 36;
constexpr int LINE_PITCH = 13;
constexpr int SUMMARY_VALUE_RIGHT = 196;
constexpr int SUMMARY_BESIDE_X = 206;
// The records' columns: won, lost, tied, the middle one the figures' column.
constexpr const char* RECORD_HEADINGS[] = {"won", "lost", "tied"};
constexpr int RECORD_RIGHTS[] = {150, SUMMARY_VALUE_RIGHT, 242};
constexpr int TOGETHER_VALUE_RIGHT = 300;
constexpr int FOOT_NOTE_Y = 184;
constexpr int AXIS_NOTE_Y = 34;
constexpr int TICK_RIGHT = 29;  // the right edge of the labels left of a plot's axis
constexpr int SPLIT_X = 216;
constexpr int SPLIT_VALUE_RIGHT = 312;
constexpr int SPLIT_Y = 50;
constexpr int CURVE_TOP_MARGIN = 6;   // pixel rows over the curve's scale, for the points' tops
constexpr int SPREAD_TOP_MARGIN = 8;  // over the tallest bar
// Each bin takes 16 columns and its bar 12 of them, which leaves 2 free on either side. The tick
// labels in drawTotals count on four bins making 100 points.
constexpr int BIN_WIDTH = 16;
constexpr int BAR_WIDTH = 12;
// drawCurvePicture centres a point by starting it one pixel left of and above its place, which is
// half of 3 rounded down; another size needs another offset there.
constexpr int POINT_SIZE = 3;

// Everything the pages show between opening and closing. The drawing functions only read it, so a
// text or picture changes only when the pages are opened again. The two pictures are owned here
// and freed by closeHistoryPages.
struct Layout {
    bool open;
    HistoryRead read;
    HistoryFigures figures;
    PageKind pages[MOST_PAGES];
    int pageCount;
    FigureLines summary;
    // Indexed by level, with row 0 unused since level 0 marks a summary line that is no record. 24
    // bytes hold any 64-bit count: at most 20 characters and the terminator.
    char recordTexts[static_cast<int>(ComputerLevel::BEST) + 1][3][24];  // won, lost, tied by level
    FigureLines split;
    FigureLines together;
    // The spread
    std::int64_t mostInBin;
    char mostInBinText[24];
    char spreadNote[FIGURE_VALUE_BYTES + 48];
    int bestPlayLabelX;
    // The curve
    CurveGame curve[CURVE_GAMES];
    int curveCount;
    CurveScale scale;
    char curveNote[48];
    int curveNoteX;
    // An empty string means there is nothing to report.
    char damagedNote[64];
    SDL_Surface* spreadPicture;
    SDL_Surface* curvePicture;
};

// Zeroed from the start, so the pictures are null and the page count is 0 before the first
// opening, and closing pages that were never opened does nothing harmful.
Layout layout{};

// ---- Pictures -----------------------------------------------------------------------------------

SDL_Surface* newPicture(const ChartBox& box)
{
    const SDL_PixelFormat* format = screen->format;
    // The screen's own pixel format lets a frame copy the picture without converting it. The
    // result is null when SDL cannot create the surface; the page is then drawn without its chart.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, box.w, box.h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, 0);
}

// Takes the pointer by reference to null it, so a second close does not free the surface twice and
// drawPicture sees that it is gone.
void freePicture(SDL_Surface*& picture)
{
    if (picture != nullptr) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
}

// The ground and the two axes: the left column and the bottom row.
void drawPlotGround(SDL_Surface* picture)
{
    // The ground covers the whole picture, so it has to come before the axes and everything else.
    fillRect(picture, 0, 0, picture->w, picture->h, COLOUR_PLOT);
    fillRect(picture, 0, 0, 1, picture->h, COLOUR_TITLE);
    fillRect(picture, 0, picture->h - 1, picture->w, 1, COLOUR_TITLE);
}

// A line two pixels thick, by Bresenham's steps.
void drawSegment(SDL_Surface* picture, int x0, int y0, int x1, int y1, Colour colour)
{
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    // dy is kept negative or zero, so that one error term serves both directions. From (0,0) to
    // (3,1), dx is 3, dy is -1 and the error starts at 2; the steps visit (0,0), (1,0), (2,1) and
    // (3,1).
    const int dy = y1 > y0 ? y0 - y1 : y1 - y0;
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        // The second pixel lies below the first, so the line's stated row is its upper one.
        // Drawing before the test for the end means that a segment of no length still leaves a
        // mark.
        fillRect(picture, x0, y0, 1, 2, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Both tests use the value from before either step, so x and y can move together on a
        // diagonal.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// ---- The spread ---------------------------------------------------------------------------------

int barHeight(std::int64_t count)
{
    // Also keeps the division below from a zero divisor when no bin holds a game.
    if (count <= 0 || layout.mostInBin <= 0) {
        return 0;
    }
    const std::int64_t room = SPREAD_PLOT.h - 1 - SPREAD_TOP_MARGIN;
    // Adding half the divisor rounds to the nearest pixel: with a room of 100 rows and 8 games in
    // the fullest bin, 3 games give (600 + 8) / 16 = 38. The fullest bin gets exactly the room.
    const std::int64_t height = (2 * count * room + layout.mostInBin) / (2 * layout.mostInBin);
    // A bin with few games beside a very full one could round to nothing; one row keeps it
    // visible.
    return height > 0 ? static_cast<int>(height) : 1;
}

// Needs layout.mostInBin, which the bars' heights are measured against. The boxes come in screen
// coordinates, so the plot's corner is subtracted to place them in the picture.
void drawSpreadPicture()
{
    SDL_Surface* picture = layout.spreadPicture;
    drawPlotGround(picture);
    for (int bin = 0; bin < SPREAD_BINS; ++bin) {
        const ChartBox bar = spreadBar(bin);
        fillRect(picture, bar.x - SPREAD_PLOT.x, bar.y - SPREAD_PLOT.y, bar.w, bar.h, COLOUR_TEXT);
    }
    // Dashed, and drawn after the bars so that it stays visible where it crosses one.
    const int column = bestPlayColumn() - SPREAD_PLOT.x;
    for (int y = 0; y < SPREAD_PLOT.h - 1; y += 4) {
        fillRect(picture, column, y, 1, 2, COLOUR_BEST_PLAY);
    }
}

// ---- The curve ----------------------------------------------------------------------------------

int curveRow(std::int64_t thousandths)
{
    // The scale runs from the row just above the axis, for 0, up to the sixth row below the plot's
    // top edge, for the scale's top. layout.scale has to be filled first, as its top is the
    // divisor.
    const std::int64_t room = CURVE_PLOT.h - 2 - CURVE_TOP_MARGIN;
    // A loss beyond the scale is drawn on its top row instead of outside the plot.
    const std::int64_t value = thousandths < layout.scale.top ? thousandths : layout.scale.top;
    const std::int64_t rise = (2 * value * room + layout.scale.top) / (2 * layout.scale.top);  // rounded
    return CURVE_PLOT.y + CURVE_PLOT.h - 2 - static_cast<int>(rise);
}

void drawCurvePicture()
{
    SDL_Surface* picture = layout.curvePicture;
    drawPlotGround(picture);
    // Drawn first, so the average's line and the games lie over it.
    const int expert = expertRow() - CURVE_PLOT.y;
    for (int x = 2; x < CURVE_PLOT.w; x += 6) {
        fillRect(picture, x, expert, 3, 1, COLOUR_ASSIST);
    }
    // A segment joins the averages at two neighbouring games. The first starts at index
    // CURVE_AVERAGE_GAMES - 1, the earliest game with that many games up to and including it; a
    // shorter history, or one of exactly that many, gets no line.
    for (int game = CURVE_AVERAGE_GAMES; game < layout.curveCount; ++game) {
        const ScreenPoint from = averagePoint(game - 1);
        const ScreenPoint to = averagePoint(game);
        drawSegment(picture, from.x - CURVE_PLOT.x, from.y - CURVE_PLOT.y, to.x - CURVE_PLOT.x, to.y - CURVE_PLOT.y,
                    COLOUR_BEST_PLAY);
    }
    // The games over the average's line: each is seen whole.
    for (int game = 0; game < layout.curveCount; ++game) {
        const ScreenPoint point = curvePoint(game);
        fillRect(picture, point.x - CURVE_PLOT.x - 1, point.y - CURVE_PLOT.y - 1, POINT_SIZE, POINT_SIZE, COLOUR_TEXT);
    }
}

// ---- Laying the pages out -----------------------------------------------------------------------

int textWidth(const char* text)
{
    int w = 0;
    int h = 0;
    // A text that cannot be measured counts as 0 wide: one meant to be centred then starts at the
    // centre.
    return TTF_SizeText(fontSmall, text, &w, &h) == 0 ? w : 0;
}

// Runs after layout.summary is filled, because the note borrows its mean from there. The largest
// bin is found before the picture is drawn, since each bar's height depends on it.
void layOutSpread()
{
    const SoloFigures& solo = layout.figures.solo;
    layout.mostInBin = 0;
    for (std::int64_t count : solo.spread) layout.mostInBin = count > layout.mostInBin ? count : layout.mostInBin;
    std::snprintf(layout.mostInBinText, sizeof layout.mostInBinText, "%lld", static_cast<long long>(layout.mostInBin));
    // The mean's place follows the order of soloSummary's lines: it moves down by one when there
    // are games left early. A change in that order has to be matched here.
    const char* mean = layout.summary.lines[solo.leftEarly > 0 ? 2 : 1].value;
    std::snprintf(layout.spreadNote, sizeof layout.spreadNote, "Your mean %s, best play's 254.6", mean);
    // Centres the label over the dashed column. The text measured has to be the one drawTotals
    // draws.
    layout.bestPlayLabelX = bestPlayColumn() - textWidth("best play 254.6") / 2;
    layout.spreadPicture = newPicture(SPREAD_PLOT);
    if (layout.spreadPicture != nullptr) {
        drawSpreadPicture();
    }
}

// The games give the scale and the scale gives every row of the picture, so the three are worked
// out in this order.
void layOutCurve()
{
    layout.curveCount = curveGames(layout.figures.solo, layout.curve);
    layout.scale = curveScale(layout.curve, layout.curveCount);
    std::snprintf(layout.curveNote, sizeof layout.curveNote, "your last %d game%s", layout.curveCount,
                  layout.curveCount == 1 ? "" : "s");
    layout.curveNoteX = CURVE_PLOT.x + (CURVE_PLOT.w - textWidth(layout.curveNote)) / 2;
    layout.curvePicture = newPicture(CURVE_PLOT);
    if (layout.curvePicture != nullptr) {
        drawCurvePicture();
    }
}

void addPage(PageKind kind)
{
    if (layout.pageCount < MOST_PAGES) {
        layout.pages[layout.pageCount++] = kind;
    }
}

// Pages count from 1. A number outside the list, and any number while the pages are closed, reads
// as EMPTY, so the callers need no check of their own.
PageKind kindOf(int page) { return page >= 1 && page <= layout.pageCount ? layout.pages[page - 1] : PageKind::EMPTY; }

// ---- Drawing ------------------------------------------------------------------------------------

void drawLine(const char* text, int x, int y, Colour colour = COLOUR_TEXT)
{
    drawText(screen, text, fontSmall, x, y, colour, ALIGN_LEFT);
}

void drawRight(const char* text, int right, int y, Colour colour = COLOUR_TEXT)
{
    drawText(screen, text, fontSmall, right, y, colour, ALIGN_RIGHT_AT_X);
}

void drawFigureLines(const FigureLines& lines, int valueRight)
{
    for (int i = 0; i < lines.count; ++i) {
        const int y = FIRST_LINE_Y + LINE_PITCH * i;
        drawLine(lines.lines[i].label, TEXT_X, y);
        drawRight(lines.lines[i].value, valueRight, y);
    }
}

// A person's games: the figures in a column, best play's beside the rates, and the records against
// each level as a table of games won, lost and tied under its headings.
void drawSummary()
{
    int row = 0;
    bool headings = false;
    for (int i = 0; i < layout.summary.count; ++i) {
        const FigureLine& line = layout.summary.lines[i];
        // The headings come once, ahead of the first record. Records are expected together after
        // the other figures, as nothing marks the end of their table.
        if (line.level != 0 && !headings) {
            headings = true;
            const int y = FIRST_LINE_Y + LINE_PITCH * row++;
            for (int column = 0; column < 3; ++column) {
                drawRight(RECORD_HEADINGS[column], RECORD_RIGHTS[column], y, COLOUR_TITLE);
            }
        }
        const int y = FIRST_LINE_Y + LINE_PITCH * row++;
        drawLine(line.label, TEXT_X, y);
        if (line.level != 0) {
            for (int column = 0; column < 3; ++column) {
                drawRight(layout.recordTexts[line.level][column], RECORD_RIGHTS[column], y);
            }
            continue;
        }
        drawRight(line.value, SUMMARY_VALUE_RIGHT, y);
        drawLine(line.beside, SUMMARY_BESIDE_X, y, COLOUR_TITLE);
    }
}

void drawPicture(SDL_Surface* picture, const ChartBox& box)
{
    if (picture != nullptr) {
        blitRegion(picture, screen, 0, 0, static_cast<Sint16>(box.x), static_cast<Sint16>(box.y),
                   static_cast<Uint16>(box.w), static_cast<Uint16>(box.h));
    }
}

void drawEmpty()
{
    static constexpr const char* NO_GAMES[] = {
        "No games in your history yet.",
        "",
        "Every game is added here as its results",
        "come up: choose GAME in the main menu,",
        "then START, and play.",
    };
    static constexpr const char* LATER[] = {
        "Your history was written by a later",
        "version of Quindle: this one leaves",
        "it as it is, and cannot show it.",
    };
    static constexpr const char* UNREADABLE[] = {
        "Your history, quindle/history.txt,",
        "cannot be read.",
    };
    // The default covers every outcome but the two below, including a history that was read and
    // holds no games.
    const char* const* lines = NO_GAMES;
    int count = 5;
    if (layout.read == HistoryRead::LATER) {
        lines = LATER;
        count = 3;
    } else if (layout.read == HistoryRead::UNREADABLE) {
        lines = UNREADABLE;
        count = 2;
    }
    for (int i = 0; i < count; ++i) drawLine(lines[i], TEXT_X, 50 + LINE_PITCH * i);
}

void drawTotals()
{
    // The page exists as soon as a person has any game, and those left early count for that, so
    // there may be no finished total to chart.
    if (layout.figures.solo.finished == 0) {
        drawLine("No game of yours played to the end yet.", TEXT_X, 50);
        return;
    }
    drawLine("games", 2, AXIS_NOTE_Y, COLOUR_TITLE);
    drawLine("best play 254.6", layout.bestPlayLabelX, AXIS_NOTE_Y, COLOUR_BEST_PLAY);
    drawPicture(layout.spreadPicture, SPREAD_PLOT);
    const int bottom = SPREAD_PLOT.y + SPREAD_PLOT.h;
    // The tallest bar's top lies SPREAD_TOP_MARGIN rows below the plot's edge; 6 rows higher, the
    // number stands beside it.
    drawRight(layout.mostInBinText, TICK_RIGHT, SPREAD_PLOT.y + SPREAD_TOP_MARGIN - 6);
    drawRight("0", TICK_RIGHT, bottom - 14);
    static constexpr const char* TICKS[] = {"0", "100", "200", "300", "400+"};
    for (int i = 0; i < 5; ++i) {
        // Four bins of 16 columns make 64 columns a label, each starting at the left edge of its
        // bin: 0, 64, 128, 192 and 256 columns past the axis.
        const int x = SPREAD_PLOT.x + 1 + 4 * BIN_WIDTH * i;
        drawText(screen, TICKS[i], fontSmall, x, bottom, COLOUR_TEXT, ALIGN_LEFT);
    }
    drawLine(layout.spreadNote, TEXT_X, FOOT_NOTE_Y);
}

void drawCurve()
{
    // Tells whether any game can be placed on the curve, which is not the same as having finished
    // one: curveGames makes that choice.
    if (layout.curveCount == 0) {
        static constexpr const char* LINES[] = {
            "Each game you play to the end adds a",
            "point here: the mean of what your",
            "choices gave away, valued with the",
            "advisor's table, quindle/advisor.dat.",
        };
        for (int i = 0; i < 4; ++i) drawLine(LINES[i], TEXT_X, 50 + LINE_PITCH * i);
        return;
    }
    drawLine("loss per choice", 2, AXIS_NOTE_Y, COLOUR_TITLE);
    drawPicture(layout.curvePicture, CURVE_PLOT);
    const int bottom = CURVE_PLOT.y + CURVE_PLOT.h;
    drawRight(layout.scale.label, TICK_RIGHT, curveRow(layout.scale.top) - 7);
    const int expert = expertRow();
    drawRight("0.2", TICK_RIGHT, expert - 7, COLOUR_ASSIST);
    // The 0 is left out when the expert's row is fewer than 13 rows above the axis, where the two
    // labels would crowd each other.
    if (bottom - 1 - expert >= LINE_PITCH) {
        drawRight("0", TICK_RIGHT, bottom - 14);
    }
    drawLine(layout.curveNote, layout.curveNoteX, bottom + 1, COLOUR_TITLE);
    // Beside the curve: the same games' totals, averaged and split.
    for (int i = 0; i < layout.split.count; ++i) {
        // Each entry takes two lines, its label and its value below. Four entries fill the space
        // down to the legend, which starts 8 lines and 4 rows below SPLIT_Y.
        const int y = SPLIT_Y + 2 * LINE_PITCH * i;
        drawLine(layout.split.lines[i].label, SPLIT_X, y, COLOUR_TITLE);
        drawRight(layout.split.lines[i].value, SPLIT_VALUE_RIGHT, y + LINE_PITCH);
    }
    // What the marks are.
    const int legendY = SPLIT_Y + 8 * LINE_PITCH + 4;
    // The legend's marks repeat the colours and shapes drawCurvePicture uses, and have to change
    // with them.
    fillRect(screen, SPLIT_X + 2, legendY + 6, POINT_SIZE, POINT_SIZE, COLOUR_TEXT);
    drawLine("a game", SPLIT_X + 12, legendY);
    fillRect(screen, SPLIT_X, legendY + LINE_PITCH + 6, 8, 2, COLOUR_BEST_PLAY);
    drawLine("average of 10", SPLIT_X + 12, legendY + LINE_PITCH);
    fillRect(screen, SPLIT_X, legendY + 2 * LINE_PITCH + 7, 3, 1, COLOUR_ASSIST);
    fillRect(screen, SPLIT_X + 5, legendY + 2 * LINE_PITCH + 7, 3, 1, COLOUR_ASSIST);
    drawLine("expert", SPLIT_X + 12, legendY + 2 * LINE_PITCH, COLOUR_ASSIST);
}

}  // namespace

// Needs the screen and the small font ready, since the pictures take the screen's format and texts
// are measured here. The page order is the order of the addPage calls: with only games together,
// those are page 1.
void openHistoryPages()
{
    // Frees the pictures of an earlier opening before their pointers are replaced, and empties the
    // page list, which addPage only appends to.
    closeHistoryPages();
    layout.open = true;
    layout.read = readHistoryFigures(layout.figures);
    const HistoryFigures& figures = layout.figures;
    // Games left early count as well, so a person who finished none still gets the summary.
    const bool anySolo = figures.solo.finished + figures.solo.leftEarly > 0;
    const bool anyTogether = figures.together.finished + figures.together.leftEarly > 0;
    if (layout.read == HistoryRead::READ && anySolo) {
        addPage(PageKind::SUMMARY);
        addPage(PageKind::TOTALS);
        addPage(PageKind::CURVE);
        // Comes before layOutSpread, which takes the mean's text from these lines.
        layout.summary = soloSummary(figures.solo);
        for (int level = 1; level <= static_cast<int>(ComputerLevel::BEST); ++level) {
            const LevelRecord& record = figures.solo.against[level];
            const std::int64_t counts[] = {record.wins, record.losses, record.ties};
            for (int column = 0; column < 3; ++column) {
                std::snprintf(layout.recordTexts[level][column], sizeof layout.recordTexts[level][column], "%lld",
                              static_cast<long long>(counts[column]));
            }
        }
        layout.split = curveSplit(figures.solo);
        layOutSpread();
        layOutCurve();
    }
    if (layout.read == HistoryRead::READ && anyTogether) {
        addPage(PageKind::TOGETHER);
        layout.together = togetherSummary(figures.together);
    }
    // Ensures at least one page while the pages are open, so page 1 always has something to say.
    if (layout.pageCount == 0) {
        addPage(PageKind::EMPTY);
    }
    if (figures.damaged > 0) {
        std::snprintf(layout.damagedNote, sizeof layout.damagedNote, "%lld unreadable line%s skipped",
                      static_cast<long long>(figures.damaged), figures.damaged == 1 ? "" : "s");
    }
}

// May be called at any time, also twice. The figures stay as last read; what goes is the pictures,
// the page list and the note.
void closeHistoryPages()
{
    freePicture(layout.spreadPicture);
    freePicture(layout.curvePicture);
    layout.open = false;
    layout.pageCount = 0;
    layout.damagedNote[0] = '\0';
}

int historyPageCount() { return layout.pageCount; }

const char* historyPageTitle(int page)
{
    switch (kindOf(page)) {
    case PageKind::TOTALS:
        return "YOUR TOTALS";
    case PageKind::CURVE:
        return "LEARNING CURVE";
    case PageKind::TOGETHER:
        return "GAMES TOGETHER";
    case PageKind::EMPTY:
    case PageKind::SUMMARY:
        break;
    }
    return "YOUR GAMES";
}

void drawHistoryPage(int page)
{
    switch (kindOf(page)) {
    case PageKind::EMPTY:
        drawEmpty();
        break;
    case PageKind::SUMMARY:
        drawSummary();
        break;
    case PageKind::TOTALS:
        drawTotals();
        break;
    case PageKind::CURVE:
        drawCurve();
        break;
    case PageKind::TOGETHER:
        drawFigureLines(layout.together, TOGETHER_VALUE_RIGHT);
        break;
    }
    // The lines the history could not read, said on its first page.
    if (page == 1 && layout.damagedNote[0] != '\0') {
        drawLine(layout.damagedNote, TEXT_X, FOOT_NOTE_Y + (kindOf(page) == PageKind::TOTALS ? LINE_PITCH : 0),
                 COLOUR_ASSIST);
    }
}

// Refers to the layout's own figures, which the next opening overwrites: a caller that needs them
// longer has to copy them.
const HistoryFigures& shownHistory() { return layout.figures; }

// In screen coordinates, and valid once layOutSpread has found the fullest bin. A bin outside the
// range gives an empty box, and a bin without games one of no width or height.
ChartBox spreadBar(int bin)
{
    if (bin < 0 || bin >= SPREAD_BINS) {
        return ChartBox{0, 0, 0, 0};
    }
    const int height = barHeight(layout.figures.solo.spread[bin]);
    const int bottom = SPREAD_PLOT.y + SPREAD_PLOT.h - 1;  // the axis's row: bars stand on it
    // The first column is the axis's, hence the 1. Bin 2 starts 1 + 32 + 2 = 35 columns from the
    // plot's left edge.
    return ChartBox{SPREAD_PLOT.x + 1 + BIN_WIDTH * bin + (BIN_WIDTH - BAR_WIDTH) / 2, bottom - height,
                    height > 0 ? BAR_WIDTH : 0, height};
}

int bestPlayColumn()
{
    // A total's place across the bins, each SPREAD_BIN_POINTS wide in BIN_WIDTH columns.
    const std::int64_t scaled = BEST_PLAY_EXPECTED * BIN_WIDTH;
    const std::int64_t perColumn = std::int64_t{SPREAD_BIN_POINTS} * TABLE_SCALE;
    // Rounded to the nearest column. With bins of 25 points, 254.6 lies 254.6 * 16 / 25 = 162.9
    // columns along, so the line stands at 163 past the first column.
    return SPREAD_PLOT.x + 1 + static_cast<int>((2 * scaled + perColumn) / (2 * perColumn));
}

ScreenPoint curvePoint(int game)
{
    // A game's column depends on its index alone, so a short history fills only the left of the
    // plot. Four columns stay free at either end, and multiplying before dividing keeps rounding
    // from adding up across the games.
    const int x = CURVE_PLOT.x + 4 + game * (CURVE_PLOT.w - 8) / (CURVE_GAMES - 1);
    // An index outside the array is read as game 0, so the lookup never leaves it; the column
    // still follows the index given.
    const CurveGame& played = layout.curve[game >= 0 && game < CURVE_GAMES ? game : 0];
    return ScreenPoint{x, curveRow(meanLossThousandths(played))};
}

ScreenPoint averagePoint(int game)
{
    const std::int64_t average = movingAverageThousandths(layout.curve, layout.curveCount, game);
    // Shares the game's column, so the line passes directly over or under its point. An average
    // below 0 is put on the zero row, since curveRow limits values only at the top.
    return ScreenPoint{curvePoint(game).x, curveRow(average > 0 ? average : 0)};
}

// Moves with the scale, and lies on the top row if the scale ends below the expert's loss.
int expertRow() { return curveRow(EXPERT_LOSS_THOUSANDTHS); }
