// The review pages, drawn from the totals the game kept as each choice was made: the standings, then
// each person's split of their total and their figures, and their costliest choices.
#include "screens/review_screen.h"

#include <cstdio>
#include <cstring>

#include "game/game_record.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "game/seat_names.h"
#include "game/take_back.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"

namespace {

// Where the pages draw: labels at TEXT_X, figures ending at VALUE_RIGHT, lines LINE_PITCH apart.
constexpr int TEXT_X = 10;
constexpr int VALUE_RIGHT = 300;  // the right edge of the figures
constexpr int CHOICE_DETAIL_X = 20;
constexpr int PLAYER_Y = 34;
constexpr int FIGURES_Y = 60;
constexpr int LINE_PITCH = 13;
constexpr int CHOICES_Y = FIGURES_Y + 4 * LINE_PITCH + 6;
constexpr int COSTLIEST_Y = 60;
constexpr int COSTLY_CHOICE_PITCH = 2 * LINE_PITCH + 3;
constexpr int STANDINGS_Y = 64;
constexpr int STANDINGS_PITCH = 17;
constexpr int PLACE_X = 40;
constexpr int STANDING_NAME_X = 60;  // the longest name the name entry takes ends clear of a total
constexpr int HEADLINE_WIDTH = 300;  // wider, a heading drops to the small font

int reviewedSeat = 1;  // the seat whose page is up

// The standings' line over the seats, and the font that fits it: worked out as the page opens.
char standingsHeadline[64];
TTF_Font* standingsHeadlineFont = nullptr;
TTF_Font* seatNameFont = nullptr;  // the reviewed seat's name's font, likewise

// "keep 6 6 6", "roll all five", "keep all five", or the box's label on the sheet.
void describe(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], char (&text)[40])
{
    if (choice.kind == ChoiceKind::BOX) {
        const bool known = choice.category >= 1 && choice.category <= CATEGORY_COUNT;
        std::snprintf(text, sizeof text, "%s", known ? CATEGORY_ROWS[choice.category - 1].label : "?");
        return;
    }
    std::uint8_t kept[DICE_COUNT];
    std::uint8_t unmatched[FACE_COUNT];
    const int count = keptInDiceOrder(choice, faces, kept, unmatched);
    if (count == 0) {
        std::snprintf(text, sizeof text, "roll all five");
    } else if (count == DICE_COUNT) {
        std::snprintf(text, sizeof text, "keep all five");
    } else {
        int length = std::snprintf(text, sizeof text, "keep");
        for (int i = 0; i < count; ++i) length += std::snprintf(text + length, sizeof text - length, " %d", kept[i]);
    }
}

// A figure with its unit: "254.61 points", "1 point".
const char* inPoints(const char* figure, char (&text)[48])
{
    const bool one = std::strcmp(figure, "1") == 0 || std::strcmp(figure, "-1") == 0;
    std::snprintf(text, sizeof text, "%s %s", figure, one ? "point" : "points");
    return text;
}

void drawLine(const char* text, int x, int y) { drawText(screen, text, fontSmall, x, y, COLOUR_TEXT, ALIGN_LEFT); }

// A value whose right edge stands at VALUE_RIGHT, so that the figures of a sum line up.
void drawValue(const char* value, int y)
{
    drawText(screen, value, fontSmall, VALUE_RIGHT, y, COLOUR_TEXT, ALIGN_RIGHT_AT_X);
}

void drawRightFigure(const char* label, const char* value, int y)
{
    drawLine(label, TEXT_X, y);
    drawValue(value, y);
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
    char shown[48];
    drawRightFigure(where, inPoints(pointsText(choice.review.loss, loss), shown), y);
    char chosen[40];
    char best[40];
    describe(choice.chosen, place.faces, chosen);
    describe(choice.review.best, place.faces, best);
    char what[96];
    std::snprintf(what, sizeof what, "chose %s, best %s", chosen, best);
    drawLine(what, CHOICE_DETAIL_X, y + LINE_PITCH);
}

bool cardFull(const ScoreCard& card)
{
    return card.upperFilled == ALL_UPPER_FILLED && card.lowerFilled == ALL_LOWER_FILLED;
}

// The seat's name over its pages, in the large font unless it is too wide for it.
void drawSeatName(int seat, int y)
{
    drawText(screen, seatName(seat), seatNameFont != nullptr ? seatNameFont : fontLarge, TEXT_X, y, COLOUR_TEXT,
             ALIGN_LEFT);
}

TTF_Font* fontFitting(const char* text)
{
    int width = 0;
    return TTF_SizeText(fontLarge, text, &width, nullptr) == 0 && width > HEADLINE_WIDTH ? fontSmall : fontLarge;
}

// The total split three ways: the best play's expectation, less what the choices gave away, plus
// what the dice gave. A card left unfinished has no such split: its total so far is shown instead.
void drawSplit(const SeatReview& seat, const ScoreCard& card)
{
    char figure[HUNDREDTHS_TEXT_BYTES];
    char shown[48];
    char total[24];
    std::snprintf(total, sizeof total, "%ld", static_cast<long>(card.grandTotal));
    if (!cardFull(card)) {
        char given[POINTS_TEXT_BYTES];
        drawRightFigure("Points given away", inPoints(pointsText(seat.lossTotal, given), shown), FIGURES_Y);
        drawRightFigure("Your total so far", inPoints(total, shown), FIGURES_Y + LINE_PITCH);
        drawLine("The game ended early: no split of it.", TEXT_X, FIGURES_Y + 2 * LINE_PITCH);
        return;
    }
    const SplitHundredths split = splitInHundredths(seatSplit(reviewedSeat), card.grandTotal);
    drawRightFigure("Best play's expected total", inPoints(hundredthsText(split.expected, false, figure), shown),
                    FIGURES_Y);
    drawRightFigure("Given away by your choices", inPoints(hundredthsText(-split.givenAway, false, figure), shown),
                    FIGURES_Y + LINE_PITCH);
    drawRightFigure("What the dice gave", inPoints(hundredthsText(split.dice, true, figure), shown),
                    FIGURES_Y + 2 * LINE_PITCH);
    drawRightFigure("Your total", inPoints(total, shown), FIGURES_Y + 3 * LINE_PITCH);
}

// A person's first page: the split of their total, how many choices were the best, the mean loss.
void drawReview()
{
    const SeatReview& seat = seatReviews[reviewedSeat];
    drawSeatName(reviewedSeat, PLAYER_Y);
    drawSplit(seat, scoreCards[reviewedSeat]);
    char text[48];
    std::snprintf(text, sizeof text, "%lld of %lld", static_cast<long long>(seat.matched),
                  static_cast<long long>(seat.choices));
    drawRightFigure("Choices as the best", text, CHOICES_Y);
    char figure[POINTS_TEXT_BYTES];
    char shown[48];
    drawRightFigure("Mean loss per choice", inPoints(meanLossText(seat, figure), shown), CHOICES_Y + LINE_PITCH);
    // Only the boxes finally kept are valued above; those taken back are counted here.
    if (boxesTakenBack[reviewedSeat] > 0) {
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(boxesTakenBack[reviewedSeat]));
        drawRightFigure("Boxes taken back", text, CHOICES_Y + 2 * LINE_PITCH);
    }
    if (seat.costlyCount == 0) {
        drawLine("Every choice was the best one.", TEXT_X, CHOICES_Y + 3 * LINE_PITCH);
    }
}

// Their second page, when a choice gave something away: the costliest ones.
void drawCostliest()
{
    const SeatReview& seat = seatReviews[reviewedSeat];
    drawSeatName(reviewedSeat, PLAYER_Y);
    drawText(screen, "The costliest choices", fontSmall, TEXT_X, COSTLIEST_Y, COLOUR_TITLE, ALIGN_LEFT);
    for (int i = 0; i < seat.costlyCount; ++i) {
        drawCostlyChoice(seat.costliest[i], COSTLIEST_Y + LINE_PITCH + 2 + COSTLY_CHOICE_PITCH * i);
    }
}

bool everyCardFull()
{
    for (int seat = 1; seat <= numPlayers && seat <= MAX_PLAYERS; ++seat) {
        if (!cardFull(scoreCards[seat])) {
            return false;
        }
    }
    return true;
}

// The line over the standings: the winner named, a tie for first said as one, and a game left
// before its end naming nobody.
void setStandingsHeadline()
{
    const Standings standings = gameStandings();
    if (!everyCardFull()) {
        std::snprintf(standingsHeadline, sizeof standingsHeadline, "The game ended early");
    } else if (standings.leaders > 1) {
        std::snprintf(standingsHeadline, sizeof standingsHeadline, "A tie for first");
    } else {
        std::snprintf(standingsHeadline, sizeof standingsHeadline, "%s wins", seatName(standings.seat[0]));
    }
    standingsHeadlineFont = fontFitting(standingsHeadline);
}

// Every seat by its total under the headline.
void drawStandings()
{
    drawText(screen, standingsHeadline, standingsHeadlineFont, 0, PLAYER_Y, COLOUR_TEXT, ALIGN_CENTRE);
    const Standings standings = gameStandings();
    for (int i = 0; i < standings.count; ++i) {
        const int y = STANDINGS_Y + STANDINGS_PITCH * i;
        char place[8];
        std::snprintf(place, sizeof place, "%d.", standings.place[i]);
        drawLine(place, PLACE_X, y);
        drawLine(seatName(standings.seat[i]), STANDING_NAME_X, y);
        char total[24];
        std::snprintf(total, sizeof total, "%lld", static_cast<long long>(standings.total[i]));
        drawValue(total, y);
    }
}

bool hasPage(int seat) { return !isComputerSeat(seat) && seatReviews[seat].choices > 0; }

}  // namespace

// Each page ends on a continue press made once it is up, as the results' does; a quit request
// made on one (Escape leaves a page open) skips the pages after it.
void runGameReview()
{
    if (reviewTable == nullptr) {
        return;
    }
    const int seats = numPlayers <= MAX_PLAYERS ? numPlayers : MAX_PLAYERS;
    bool anyPage = false;
    for (int seat = 1; seat <= seats; ++seat) anyPage = anyPage || hasPage(seat);
    if (!anyPage) {
        return;
    }
    if (seats > 1 && quitRequested == 0) {
        setStandingsHeadline();
        runPage(everyCardFull() ? "FINAL STANDINGS" : "STANDINGS", drawStandings, PagePresses::ONLY_AFTER_SHOWN);
    }
    for (int seat = 1; seat <= seats; ++seat) {
        if (quitRequested == 1) {
            return;
        }
        if (hasPage(seat)) {
            reviewedSeat = seat;
            seatNameFont = fontFitting(seatName(seat));
            runPage("HOW YOU PLAYED", drawReview, PagePresses::ONLY_AFTER_SHOWN);
            if (quitRequested == 0 && seatReviews[seat].costlyCount > 0) {
                runPage("HOW YOU PLAYED", drawCostliest, PagePresses::ONLY_AFTER_SHOWN);
            }
        }
    }
}
