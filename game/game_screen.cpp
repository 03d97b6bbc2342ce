// The game screen's frame: the score sheet of the player whose turn it is, the score assist, the
// dice and pips, and the pointer. Only the current player's card is shown.
#include "game/game_screen.h"

#include "game/best_move.h"
#include "game/computer_turn.h"
#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_state.h"
#include "game/score_assist.h"
#include "game/score_sheet.h"
#include "game/seat_names.h"
#include "game/take_back.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/screen_loop.h"

namespace {

void drawHeading()
{
    if (currentPlayer >= 1 && currentPlayer <= MAX_PLAYERS) {
        drawScreenTitle(seatHeading(currentPlayer));
    }
}

void drawLabels()
{
    for (const CategoryRow& row : CATEGORY_ROWS) {
        drawText(screen, row.label, fontSmall, SHEET_LABEL_X, row.y, COLOUR_TEXT, ALIGN_LEFT);
    }
    for (const TotalRow& row : TOTAL_ROWS) {
        drawText(screen, row.label, fontSmall, SHEET_LABEL_X, row.y, COLOUR_TEXT, ALIGN_LEFT);
    }
}

// The totals are those of the last turn closed: they stand still while a turn is played.
void drawRecordedScores()
{
    const ScoreCard& card = scoreCards[currentPlayer];
    for (const CategoryRow& row : CATEGORY_ROWS) {
        if (categoryRecorded(card, row.category)) {
            drawNumber(screen, recordedScore(card, row.category), fontSmall, SHEET_NUMBER_X, row.y, COLOUR_TEXT);
        }
    }
    for (const TotalRow& row : TOTAL_ROWS) {
        drawNumber(screen, card.*row.value, fontSmall, SHEET_NUMBER_X, row.y, COLOUR_TEXT);
    }
}

// Not before the first roll, when there is nothing to score yet, not while the dice tumble, when
// the faces shown are not the roll's result, and not once a box has been recorded and is shown.
bool scoreAssistShowing()
{
    return scoreAssistOff == 0 && rolledThisTurn() && diceRolling == 0 && !computerBoxShown() && !personsBoxShown();
}

// The UNDO button, while the box just recorded can be taken back: gold with dark letters, as the
// screen's other buttons are.
void drawTakeBackButton()
{
    if (!takeBackPossible()) {
        return;
    }
    fillRect(screen, TAKE_BACK_BUTTON_X, TAKE_BACK_BUTTON_Y, TAKE_BACK_BUTTON_W, TAKE_BACK_BUTTON_H, COLOUR_TEXT);
    // Centred in the button: the text's own box is centred on the screen, then shifted.
    drawText(screen, "UNDO", fontTrack, TAKE_BACK_BUTTON_X + TAKE_BACK_BUTTON_W / 2 - SCREEN_WIDTH / 2,
             TAKE_BACK_BUTTON_Y + TAKE_BACK_BUTTON_H / 2 - SCREEN_HEIGHT / 2, COLOUR_BUTTON_LETTER, ALIGN_CENTRE_BOTH);
}

}  // namespace

void drawGameScreen()
{
    fillSurface(screen, COLOUR_WHITE);
    blitRegion(backgroundImage, screen, 0, 0, 0, 0, static_cast<Uint16>(backgroundImage->w),
               static_cast<Uint16>(backgroundImage->h));
    drawHeading();
    drawLabels();
    drawRecordedScores();
    if (scoreAssistShowing()) {
        drawScoreAssist();
    }
    stepRollAnimation();
    drawDice();
    drawRollPips();
    drawAdvice();
    // After the advice, which drops itself when stale. The advice is a person's: a computer's seat
    // shows no button, as A does nothing in its turn.
    if (!isComputerSeat(currentPlayer)) {
        drawAdviceButton();
    }
    drawTakeBackButton();
    // A computer's card always shows where its cursor goes, that a person may follow it.
    if (settings.gameCursorOn == 1 || isComputerSeat(currentPlayer)) {
        blitSprite(spriteSheet, MENU_CURSOR_SPRITE, pointerX, pointerY);
    }
    updateMusicPlayer();
    presentFrame();
}
