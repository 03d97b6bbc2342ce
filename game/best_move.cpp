// The advice on the game screen: the best move for the dice on the table, and the marks that show
// it, against the holds as they stand, for as long as the dice and the card stay as they were.
#include "game/best_move.h"

#include <cstdio>
#include <cstring>

#include "game/advisor_cache.h"
#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "shell/assets.h"

Uint8 adviceShowing = 0;
Advice shownAdvice;
Uint8 adviceKeepsDie[DICE_COUNT];

namespace {

// Everything the advice was worked out from: when any of it changes the advice is stale. The holds
// are not part of it: the best keep depends on the faces, the rolls left and the card alone, so the
// advice stays while the player follows it die by die (or strays from it).
struct AdviceSituation {
    Uint8 player;
    Uint8 rollsLeft;
    Uint8 faces[DICE_COUNT];
    Uint8 upperFilled;
    Uint8 lowerFilled;
};

AdviceSituation adviceSituation;

AdviceSituation currentSituation()
{
    AdviceSituation situation{};
    situation.player = currentPlayer;
    situation.rollsLeft = rollsLeft;
    for (int i = 0; i < DICE_COUNT; ++i) situation.faces[i] = dice[i].value;
    situation.upperFilled = scoreCards[currentPlayer].upperFilled;
    situation.lowerFilled = scoreCards[currentPlayer].lowerFilled;
    return situation;
}

bool sameSituation(const AdviceSituation& a, const AdviceSituation& b)
{
    bool same = a.player == b.player && a.rollsLeft == b.rollsLeft && a.upperFilled == b.upperFilled &&
                a.lowerFilled == b.lowerFilled;
    for (int i = 0; i < DICE_COUNT; ++i) {
        same = same && a.faces[i] == b.faces[i];
    }
    return same;
}

void fillBox(int x, int y, int w, int h, Colour colour) { fillRect(screen, x, y, w, h, colour); }

// A frame of `thick` pixels just inside the rectangle (x, y, w, h): a mark never reaches past what
// it marks, so neighbouring dice keep separate marks and a row's mark leaves the labels around it.
void frameWithin(int x, int y, int w, int h, int thick, Colour colour)
{
    fillBox(x, y, w, thick, colour);
    fillBox(x, y + h - thick, w, thick, colour);
    fillBox(x, y + thick, thick, h - 2 * thick, colour);
    fillBox(x + w - thick, y + thick, thick, h - 2 * thick, colour);
}

// The mark of a held die to free: its four corners only, in a colour of their own, so that it reads
// neither as the frame of a die to hold nor as the gold of a held die.
void cornersWithin(int x, int y, int size, Colour colour)
{
    for (int cornerY : {y, y + size - DIE_MARK_THICKNESS}) {
        fillBox(x, cornerY, FREE_MARK_LEG, DIE_MARK_THICKNESS, colour);
        fillBox(x + size - FREE_MARK_LEG, cornerY, FREE_MARK_LEG, DIE_MARK_THICKNESS, colour);
    }
    for (int cornerX : {x, x + size - DIE_MARK_THICKNESS}) {
        fillBox(cornerX, y, DIE_MARK_THICKNESS, FREE_MARK_LEG, colour);
        fillBox(cornerX, y + size - FREE_MARK_LEG, DIE_MARK_THICKNESS, FREE_MARK_LEG, colour);
    }
}

constexpr int ROLL_BUTTON_X = 266;
constexpr int ROLL_BUTTON_Y = 211;
constexpr int ROLL_BUTTON_W = 34;
constexpr int ROLL_BUTTON_H = 21;
constexpr int ROW_FRAME_WIDTH = CATEGORY_BAND_RIGHT - CATEGORY_BAND_LEFT + 1;

// Marks each die whose hold differs from the keep; true when none does, the keep being held. The
// dice that make up the keep are chosen again each frame, those held first: of two dice with the
// face the keep wants, holding either one satisfies it.
bool markDiceAgainstHolds()
{
    diceForKeep(shownAdvice.keep, adviceKeepsDie);
    bool holdsMatch = true;
    for (int die = 1; die <= DICE_COUNT; ++die) {
        const bool kept = adviceKeepsDie[die - 1] == 1;
        const bool held = dice[die - 1].held == 1;
        if (kept && !held) {
            frameWithin(DIE_X, dieTopY(die), DIE_SIZE, DIE_SIZE, DIE_MARK_THICKNESS, COLOUR_ADVICE);
        } else if (!kept && held) {
            cornersWithin(DIE_X, dieTopY(die), DIE_SIZE, COLOUR_ADVICE_FREE);
        }
        holdsMatch = holdsMatch && kept == held;
    }
    return holdsMatch;
}

// The expected final score with one decimal: the card's points and the table's 1/128 points.
void drawExpectedScore()
{
    const Sint32 eighths = scoreCards[currentPlayer].grandTotal * TABLE_SCALE + shownAdvice.expected;
    const Sint32 tenths = (eighths * 10 + TABLE_SCALE / 2) / TABLE_SCALE;
    char text[16];
    std::snprintf(text, sizeof text, "%ld.%ld", static_cast<long>(tenths / 10), static_cast<long>(tenths % 10));
    drawText(screen, EXPECTED_SCORE_CAPTION, fontTrack, EXPECTED_SCORE_X, EXPECTED_CAPTION_Y, COLOUR_ADVICE,
             ALIGN_LEFT);
    drawText(screen, text, fontSmall, EXPECTED_SCORE_X, EXPECTED_SCORE_Y, COLOUR_ADVICE, ALIGN_LEFT);
}

}  // namespace

void toggleAdvice()
{
    if (adviceShowing == 1) {
        adviceShowing = 0;
        return;
    }
    if (currentPlayer < 1 || currentPlayer > MAX_PLAYERS || !advisorTableReady()) {
        return;
    }
    std::uint8_t faces[DICE_COUNT];
    diceFaces(faces);
    shownAdvice = adviseTurn(advisorTable, RuleSet::QUINDLE, turnStartOf(scoreCards[currentPlayer]), faces, rollsLeft);
    diceForKeep(shownAdvice.keep, adviceKeepsDie);
    adviceSituation = currentSituation();
    adviceShowing = 1;
}

void dismissAdvice() { adviceShowing = 0; }

void drawAdvice()
{
    if (adviceShowing == 0) {
        return;
    }
    if (!sameSituation(adviceSituation, currentSituation())) {
        adviceShowing = 0;
        return;
    }
    drawExpectedScore();
    if (shownAdvice.kind == AdviceKind::KEEP) {
        // ROLL is the last step: it is marked once the holds are as the advice keeps.
        if (markDiceAgainstHolds()) {
            frameWithin(ROLL_BUTTON_X, ROLL_BUTTON_Y, ROLL_BUTTON_W, ROLL_BUTTON_H, DIE_MARK_THICKNESS, COLOUR_ADVICE);
        }
    } else if (shownAdvice.kind == AdviceKind::RECORD && shownAdvice.category >= 1) {
        const CategoryRow& row = CATEGORY_ROWS[shownAdvice.category - 1];
        frameWithin(CATEGORY_BAND_LEFT, row.y + ROW_MARK_TOP, ROW_FRAME_WIDTH, ROW_MARK_HEIGHT, 1, COLOUR_ADVICE);
    }
}

void drawAdviceButton()
{
    const Colour face = adviceShowing == 1 ? COLOUR_ADVICE : COLOUR_TEXT;
    fillRect(screen, ADVICE_BUTTON_X, ADVICE_BUTTON_Y, ADVICE_BUTTON_W, ADVICE_BUTTON_H, face);
    // Centred in the button: the text's own box is centred on the screen, then shifted.
    drawText(screen, "A", fontSmall, ADVICE_BUTTON_X + ADVICE_BUTTON_W / 2 - SCREEN_WIDTH / 2,
             ADVICE_BUTTON_Y + ADVICE_BUTTON_H / 2 - SCREEN_HEIGHT / 2, COLOUR_BUTTON_LETTER, ALIGN_CENTRE_BOTH);
}
