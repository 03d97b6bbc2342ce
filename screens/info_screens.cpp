// The high-score, help and credits pages. They differ only in what they show: each draws a fixed
// page over the menu background, keeps the music going and returns on a continue press.
#include "screens/info_screens.h"

#include <iterator>

#include "music/player_overlay.h"
#include "screens/high_score_table.h"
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

void drawHelp() { drawLines(HELP_LINES, static_cast<int>(std::size(HELP_LINES))); }

void drawCredits() { drawLines(CREDIT_LINES, static_cast<int>(std::size(CREDIT_LINES))); }

// The loop the three pages share. Escape leaves the page open: the main menu ends the program for
// it once the page is left. All three answer the volume keys, so that a held volume key works the
// same on every page of the main menu.
void runInfoScreen(const char* title, void (*drawBody)())
{
    Uint8 leave = 0;
    while (leave == 0) {
        drawMenuBackdrop(menusPlainImage);
        drawScreenTitle(title);
        drawBody();
        drawContinuePrompt();
        updateMusicPlayer();

        pumpEvents();
        handleCommonKeys();
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = 1;
        }
        if (readPointer()) {
            clearInput();
            leave = 1;  // wherever the click is
        }

        presentFrame();
    }
    // The main menu tests its remaining click boxes in the frame that opened this page.
    mouseX = 0;
    mouseY = 0;
}

}  // namespace

void runHighScoresScreen() { runInfoScreen("HIGHSCORES", drawHighScores); }

void runHelpScreen() { runInfoScreen("HELP", drawHelp); }

void runCreditsScreen() { runInfoScreen("CREDITS", drawCredits); }
