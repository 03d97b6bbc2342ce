// The review pages, drawn from the totals the game kept as each choice was made.
#include "screens/review_screen.h"

#include <cstdio>
#include <cstring>

#include "game/game_record.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "screens/number_words.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"

namespace {

constexpr int TEXT_X = 10;
constexpr int VALUE_X = 250;
constexpr int CHOICE_DETAIL_X = 20;
constexpr int PLAYER_Y = 34;
constexpr int FIGURES_Y = 60;
constexpr int COSTLIEST_Y = 104;
constexpr int LINE_PITCH = 13;
constexpr int COSTLY_CHOICE_PITCH = 2 * LINE_PITCH + 3;

int reviewedSeat = 1;  // the seat whose page is up

// "keep 6 6 6", "roll all five", "keep all five", or the box's label on the sheet.
void describe(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], char (&text)[40])
{
    if (choice.kind == ChoiceKind::BOX) {
        const bool known = choice.category >= 1 && choice.category <= CATEGORY_COUNT;
        std::snprintf(text, sizeof text, "%s", known ? CATEGORY_ROWS[choice.category - 1].label : "?");
        return;
    }
    std::uint8_t wanted[FACE_COUNT];
    std::memcpy(wanted, choice.keep, sizeof wanted);
    int kept = 0;
    int length = std::snprintf(text, sizeof text, "keep");
    for (std::uint8_t face : faces) {
        if (face >= 1 && face <= FACE_COUNT && wanted[face - 1] > 0) {
            --wanted[face - 1];
            ++kept;
            length += std::snprintf(text + length, sizeof text - length, " %d", face);
        }
    }
    if (kept == 0) {
        std::snprintf(text, sizeof text, "roll all five");
    } else if (kept == DICE_COUNT) {
        std::snprintf(text, sizeof text, "keep all five");
    }
}

void drawLine(const char* text, int x, int y) { drawText(screen, text, fontSmall, x, y, COLOUR_TEXT, ALIGN_LEFT); }

void drawFigure(const char* label, const char* value, int y)
{
    drawLine(label, TEXT_X, y);
    drawLine(value, VALUE_X, y);
}

void drawCostlyChoice(const ReviewedChoice& choice, int y)
{
    const ChoicePlace& place = choice.place;
    char rollsText[24];
    if (place.rollsLeft == 0) {
        std::snprintf(rollsText, sizeof rollsText, "no roll left");
    } else {
        std::snprintf(rollsText, sizeof rollsText, "%d roll%s left", place.rollsLeft, place.rollsLeft == 1 ? "" : "s");
    }
    char where[64];
    std::snprintf(where, sizeof where, "Turn %d: %d %d %d %d %d, %s", turnOf(place.start), place.faces[0],
                  place.faces[1], place.faces[2], place.faces[3], place.faces[4], rollsText);
    char loss[POINTS_TEXT_BYTES];
    drawFigure(where, pointsText(choice.review.loss, loss), y);
    char chosen[40];
    char best[40];
    describe(choice.chosen, place.faces, chosen);
    describe(choice.review.best, place.faces, best);
    char what[96];
    std::snprintf(what, sizeof what, "chose %s, best %s", chosen, best);
    drawLine(what, CHOICE_DETAIL_X, y + LINE_PITCH);
}

void drawReview()
{
    const SeatReview& seat = seatReviews[reviewedSeat];
    char text[48];
    std::snprintf(text, sizeof text, "Player %s", NUMBER_WORDS[reviewedSeat]);
    drawText(screen, text, fontLarge, TEXT_X, PLAYER_Y, COLOUR_TEXT, ALIGN_LEFT);

    char figure[POINTS_TEXT_BYTES];
    drawFigure("Points given away", pointsText(seat.lossTotal, figure), FIGURES_Y);
    std::snprintf(text, sizeof text, "%d of %d", seat.matched, seat.choices);
    drawFigure("Choices as the best", text, FIGURES_Y + LINE_PITCH);
    drawFigure("Mean loss per choice", meanLossText(seat, figure), FIGURES_Y + 2 * LINE_PITCH);

    if (seat.costlyCount == 0) {
        drawLine("Every choice was the best one.", TEXT_X, COSTLIEST_Y);
        return;
    }
    drawText(screen, "The costliest choices", fontSmall, TEXT_X, COSTLIEST_Y, COLOUR_TITLE, ALIGN_LEFT);
    for (int i = 0; i < seat.costlyCount; ++i) {
        drawCostlyChoice(seat.costliest[i], COSTLIEST_Y + LINE_PITCH + 2 + COSTLY_CHOICE_PITCH * i);
    }
}

}  // namespace

// Each page ends on a continue press, as every page does; a quit request made on one (Escape
// leaves a page open) skips the pages after it.
void runGameReview()
{
    if (reviewTable == nullptr) {
        return;
    }
    for (int seat = 1; seat <= numPlayers && seat <= MAX_PLAYERS; ++seat) {
        if (quitRequested == 1) {
            return;
        }
        if (!isComputerSeat(seat) && seatReviews[seat].choices > 0) {
            reviewedSeat = seat;
            runPage("HOW YOU PLAYED", drawReview, PagePresses::ONLY_AFTER_SHOWN);
        }
    }
}
