// The score assist's numbers beside the open categories of the score sheet.
#include "game/score_assist.h"

#include "game/game_state.h"
#include "game/score_sheet.h"
#include "game/scoring.h"
#include "shell/assets.h"
#include "shell/draw.h"

Sint32 possibleScore(int category) { return categoryScore(tallyDice(), category, false); }

void drawScoreAssist()
{
    const ScoreCard& card = scoreCards[currentPlayer];
    for (const CategoryRow& row : CATEGORY_ROWS) {
        if (!categoryRecorded(card, row.category)) {
            drawNumber(screen, possibleScore(row.category), fontSmall, SHEET_NUMBER_X, row.y, COLOUR_ASSIST);
        }
    }
}
