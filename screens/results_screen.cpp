// The results screen: the end of every game, however it ended.
#include "screens/results_screen.h"

#include <cstdio>

#include "game/game_state.h"
#include "music/player_overlay.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

constexpr int PLAYER_ROW_X = 40;
constexpr int PLAYER_TOTAL_X = 200;
constexpr int FIRST_PLAYER_ROW_Y = 50;
constexpr int PLAYER_ROW_PITCH = 20;
constexpr int WINNER_LINE_Y = 200;

void drawResults(const HighScoreWinner& winner)
{
    drawMenuBackdrop(menusPlainImage);
    drawScreenTitle("RESULTS");
    for (int player = 1; player <= numPlayers; ++player) {
        const int rowY = FIRST_PLAYER_ROW_Y + PLAYER_ROW_PITCH * (player - 1);
        char label[32];
        std::snprintf(label, sizeof label, "Player %d Score:", player);
        drawText(screen, label, fontLarge, PLAYER_ROW_X, rowY, COLOUR_TEXT, ALIGN_LEFT);
        drawNumber(screen, scoreCards[player].grandTotal, fontLarge, PLAYER_TOTAL_X, rowY, COLOUR_TEXT);
    }
    if (winner.hasHighScore == 1) {
        char line[64];
        std::snprintf(line, sizeof line, "Player %s has a new highscore!", NUMBER_WORDS[winner.player]);
        drawText(screen, line, fontSmall, 0, WINNER_LINE_Y, COLOUR_TEXT, ALIGN_CENTRE);
    }
    drawContinuePrompt();
}

}  // namespace

// Only one name per game goes into the table, even when several totals would fit: the best one.
// Equal totals go to the later player, and a total equal to the tenth row's score qualifies.
HighScoreWinner findHighScoreWinner()
{
    HighScoreWinner winner{0, 0, 0};
    const Sint32 lowest = lowestHighScore();
    for (int player = 1; player <= numPlayers; ++player) {
        const Sint32 total = scoreCards[player].grandTotal;
        if (total >= lowest && total >= winner.total) {
            winner = HighScoreWinner{1, player, total};
        }
    }
    return winner;
}

void runResultsScreen()
{
    Uint8 leave = 0;
    HighScoreWinner winner{0, 0, 0};
    while (leave == 0) {
        winner = findHighScoreWinner();
        drawResults(winner);
        updateMusicPlayer();

        pumpEvents();
        // Escape leaves the screen open: the name entry that may follow ends at once for it.
        handleCommonKeys();
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = 1;
        }
        if (readPointer()) {
            clearInput();
            leave = 1;
        }

        presentFrame();
    }
    mouseX = 0;
    mouseY = 0;
    if (winner.hasHighScore == 1) {
        runNameEntry(winner.player, winner.total);
    }
}
