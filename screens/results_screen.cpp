// The results screen: the end of every game, however it ended.
#include "screens/results_screen.h"

#include <cstdio>

#include "game/game_record.h"
#include "game/game_state.h"
#include "game/seat_names.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"

// The name entry's name is the one a seat is named by.
static_assert(MAX_NAME_LENGTH == SEAT_NAME_LENGTH);

namespace {

// A row a seat: its label, and its total at a column of its own.
constexpr int PLAYER_ROW_X = 40;
constexpr int PLAYER_TOTAL_X = 200;
constexpr int FIRST_PLAYER_ROW_Y = 50;
constexpr int PLAYER_ROW_PITCH = 20;
constexpr int WINNER_LINE_Y = 200;

// Worked out once as the screen opens: nothing changes the totals or the table while it is up.
HighScoreWinner winner{0, 0, 0};

void drawResults()
{
    for (int player = 1; player <= numPlayers; ++player) {
        const int rowY = FIRST_PLAYER_ROW_Y + PLAYER_ROW_PITCH * (player - 1);
        char label[32];
        std::snprintf(label, sizeof label, isComputerSeat(player) ? "CPU %d Score:" : "Player %d Score:", player);
        drawText(screen, label, fontLarge, PLAYER_ROW_X, rowY, COLOUR_TEXT, ALIGN_LEFT);
        drawNumber(screen, scoreCards[player].grandTotal, fontLarge, PLAYER_TOTAL_X, rowY, COLOUR_TEXT);
    }
    if (winner.hasHighScore == 1) {
        char line[64];
        std::snprintf(line, sizeof line, "Player %s has a new highscore!", NUMBER_WORDS[winner.player]);
        drawText(screen, line, fontSmall, 0, WINNER_LINE_Y, COLOUR_TEXT, ALIGN_CENTRE);
    }
}

}  // namespace

// Only one name per game goes into the table, even when several totals would fit: the best one.
// Equal totals go to the later player, and a total equal to the tenth row's score qualifies. The
// table is for people: a computer's total never enters it, so a game of computers alone has no
// name to enter.
HighScoreWinner findHighScoreWinner()
{
    HighScoreWinner best{0, 0, 0};
    const Sint32 lowest = lowestHighScore();
    for (int player = 1; player <= numPlayers; ++player) {
        const Sint32 total = scoreCards[player].grandTotal;
        if (!isComputerSeat(player) && total >= lowest && total >= best.total) {
            best = HighScoreWinner{1, player, total};
        }
    }
    return best;
}

// Escape leaves the screen open: the name entry that may follow ends at once for it. An Escape in
// the name entry (it leaves without storing) is a request to leave as much as one here.
bool runResultsScreen()
{
    winner = findHighScoreWinner();
    runPage("RESULTS", drawResults, PagePresses::ONLY_AFTER_SHOWN);
    bool leaving = quitRequested == 1;
    if (winner.hasHighScore == 1) {
        const bool stored = runNameEntry(winner.player, winner.total);
        leaving = leaving || !stored;
        // The name stored names the seat from here on: on the pages after these and in the game's
        // record, written again with it.
        if (stored) {
            nameSeat(winner.player, nameBuffer);
            saveGameRecord();
        }
    }
    return leaving;
}
