// The high-score, help and credits pages. The help and the credits differ only in what they show,
// between the title and the continue prompt of the page loop; the high-score table is the first of
// the pages of the history of games, turned with the stick or the arrows at their foot.
#include "screens/info_screens.h"

#include <iterator>

#include "music/player_overlay.h"
#include "screens/high_score_table.h"
#include "screens/history_pages.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

constexpr int NAME_X = 10;
constexpr int SCORE_X = 250;
constexpr int HEADING_Y = 50;
constexpr int FIRST_ROW_Y = 70;
constexpr int ROW_PITCH = 10;  // tighter than the font, so that all ten rows fit above the prompt

struct TextLine {
    const char* text;
    int y;
};

constexpr TextLine HELP_LINES[] = {
    {"Please refer to the user guide for full details.", 50},
};

// The author, the testers, then one list of thanks wrapped over three lines.
constexpr TextLine CREDIT_LINES[] = {
    {"Written by the Quindle team", 50},
    {"Tested by the Quindle team and friends", 70},
    {"Thanks to everyone who sent in a wish,", 90},
    {"a bug report or a new best score, and to", 100},
    {"all who kept rolling for one more QUINDLE.", 110},
};

void drawLines(const TextLine* lines, int count)
{
    for (int i = 0; i < count; ++i) {
        drawText(screen, lines[i].text, fontSmall, NAME_X, lines[i].y, COLOUR_TEXT, ALIGN_LEFT);
    }
}

void drawHighScores()
{
    drawText(screen, "NAME", fontSmall, NAME_X, HEADING_Y, COLOUR_TEXT, ALIGN_LEFT);
    drawText(screen, "SCORE", fontSmall, SCORE_X, HEADING_Y, COLOUR_TEXT, ALIGN_LEFT);
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
        const int rowY = FIRST_ROW_Y + ROW_PITCH * row;
        drawText(screen, highScoreTable[row].name, fontSmall, NAME_X, rowY, COLOUR_TEXT, ALIGN_LEFT);
        drawNumber(screen, highScoreTable[row].score, fontSmall, SCORE_X, rowY, COLOUR_TEXT);
    }
}

// The arrows at the foot of the high-score table and of the history's pages, those of the setup
// menu's rows. A tap need not hit the small arrow itself: its box is the corner around it.
constexpr SpriteRegion PREVIOUS_PAGE_ARROW{141, 65, 8, 14};
constexpr SpriteRegion NEXT_PAGE_ARROW{133, 65, 8, 14};
constexpr int PREVIOUS_ARROW_X = 10;
constexpr int NEXT_ARROW_X = 302;
constexpr int PAGE_ARROW_Y = 199;
constexpr int ARROW_BOX_WIDTH = 46;
constexpr int ARROW_BOX_TOP = 188;
constexpr int ARROW_BOX_BOTTOM = 217;

bool pointerOnPreviousArrow() { return pointerIn(0, ARROW_BOX_WIDTH - 1, ARROW_BOX_TOP, ARROW_BOX_BOTTOM); }
bool pointerOnNextArrow()
{
    return pointerIn(SCREEN_WIDTH - ARROW_BOX_WIDTH, SCREEN_WIDTH - 1, ARROW_BOX_TOP, ARROW_BOX_BOTTOM);
}

// Page 0 is the table; the history's pages follow it, read as the first of them is turned to.
struct HighScorePages {
    int page;
    bool historyOpen;

    // Until the history is read there is at least its one page to come.
    int lastPage() const { return historyOpen ? historyPageCount() : 1; }

    void turnTo(int next)
    {
        if (next < 0 || next > lastPage()) {
            return;
        }
        if (next > 0 && !historyOpen) {
            openHistoryPages();
            historyOpen = true;
        }
        page = next;
    }

    void draw() const
    {
        drawMenuBackdrop(menusPlainImage);
        drawScreenTitle(page == 0 ? "HIGHSCORES" : historyPageTitle(page));
        if (page == 0) {
            drawHighScores();
        } else {
            drawHistoryPage(page);
        }
        if (page > 0) {
            blitSprite(spriteSheet, PREVIOUS_PAGE_ARROW, PREVIOUS_ARROW_X, PAGE_ARROW_Y);
        }
        if (page < lastPage()) {
            blitSprite(spriteSheet, NEXT_PAGE_ARROW, NEXT_ARROW_X, PAGE_ARROW_Y);
        }
        drawContinuePrompt();
    }
};

void drawHelp() { drawLines(HELP_LINES, static_cast<int>(std::size(HELP_LINES))); }

void drawCredits() { drawLines(CREDIT_LINES, static_cast<int>(std::size(CREDIT_LINES))); }

}  // namespace

// The page loop's keys and click, with the page turns besides: right and left, and a click on an
// arrow drawn; a click anywhere else leaves, from any page, as on every page.
void runHighScoresScreen()
{
    HighScorePages pages{0, false};
    bool leave = false;
    while (!leave) {
        pages.draw();
        updateMusicPlayer();

        pumpEvents();
        handleCommonKeys();
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = true;
        } else if (isHeld(RIGHT_KEYS)) {
            clearInput();
            pages.turnTo(pages.page + 1);
        } else if (isHeld(LEFT_KEYS)) {
            clearInput();
            pages.turnTo(pages.page - 1);
        }
        if (readPointer()) {
            clearInput();
            if (pages.page < pages.lastPage() && pointerOnNextArrow()) {
                pages.turnTo(pages.page + 1);
            } else if (pages.page > 0 && pointerOnPreviousArrow()) {
                pages.turnTo(pages.page - 1);
            } else {
                leave = true;
            }
        }

        presentFrame();
    }
    closeHistoryPages();
    forgetPointer();
}

void runHelpScreen() { runPage("HELP", drawHelp); }

void runCreditsScreen() { runPage("CREDITS", drawCredits); }
