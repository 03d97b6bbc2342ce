// The high-score, help and credits pages. They differ only in what they show, between the title
// and the continue prompt of the page loop.
#include "screens/info_screens.h"

#include <iterator>

#include "screens/high_score_table.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"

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

void drawHelp() { drawLines(HELP_LINES, static_cast<int>(std::size(HELP_LINES))); }

void drawCredits() { drawLines(CREDIT_LINES, static_cast<int>(std::size(CREDIT_LINES))); }

}  // namespace

void runHighScoresScreen() { runPage("HIGHSCORES", drawHighScores); }

void runHelpScreen() { runPage("HELP", drawHelp); }

void runCreditsScreen() { runPage("CREDITS", drawCredits); }
