// The review pages, drawn from the totals the game kept as each choice was made: the standings, then
// each person's split of their total and their figures, and their costliest choices.
#include "screens/review_screen.h"

#include <cstdio>
#include <cstring>

#include "game/game_record.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "game/take_back.h"
#include "screens/number_words.h"
#include "screens/page.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"

namespace {

constexpr int TEXT_X = 10;
constexpr int VALUE_X = 250;      // a costly choice's loss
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
constexpr int STANDING_NAME_X = 70;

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

bool cardFull(const ScoreCard& card)
{
    return card.upperFilled == ALL_UPPER_FILLED && card.lowerFilled == ALL_LOWER_FILLED;
}

void drawSeatName(int seat, int y)
{
    char text[48];
    std::snprintf(text, sizeof text, "Player %s", NUMBER_WORDS[seat]);
    drawText(screen, text, fontLarge, TEXT_X, y, COLOUR_TEXT, ALIGN_LEFT);
}

// The total split three ways: the best play's expectation, less what the choices gave away, plus
// what the dice gave. A card left unfinished has no such split: its total so far is shown instead.
void drawSplit(const SeatReview& seat, const ScoreCard& card)
{
    char figure[HUNDREDTHS_TEXT_BYTES];
    char total[24];
    std::snprintf(total, sizeof total, "%ld", static_cast<long>(card.grandTotal));
    if (!cardFull(card)) {
        char given[POINTS_TEXT_BYTES];
        drawRightFigure("Points given away", pointsText(seat.lossTotal, given), FIGURES_Y);
        drawRightFigure("Your total so far", total, FIGURES_Y + LINE_PITCH);
        drawLine("The game ended early: no split of it.", TEXT_X, FIGURES_Y + 2 * LINE_PITCH);
        return;
    }
    const SplitHundredths split = splitInHundredths(seatSplit(reviewedSeat), card.grandTotal);
    drawRightFigure("Best play's expected total", hundredthsText(split.expected, false, figure), FIGURES_Y);
    drawRightFigure("Given away by your choices", hundredthsText(-split.givenAway, false, figure),
                    FIGURES_Y + LINE_PITCH);
    drawRightFigure("What the dice gave", hundredthsText(split.dice, true, figure), FIGURES_Y + 2 * LINE_PITCH);
    drawRightFigure("Your total", total, FIGURES_Y + 3 * LINE_PITCH);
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
    drawRightFigure("Mean loss per choice", meanLossText(seat, figure), CHOICES_Y + LINE_PITCH);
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

// "Player Two" or "CPU Three", as the seat's heading names it.
void seatName(int seat, char (&text)[24])
{
    std::snprintf(text, sizeof text, "%s %s", isComputerSeat(seat) ? "CPU" : "Player", NUMBER_WORDS[seat]);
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

// Every seat by its total, the winner named above them: a tie for first is said as one, and a game
// left before its end names nobody.
void drawStandings()
{
    const Standings standings = gameStandings();
    char line[64];
    if (!everyCardFull()) {
        std::snprintf(line, sizeof line, "The game ended early");
    } else if (standings.leaders > 1) {
        std::snprintf(line, sizeof line, "A tie for first");
    } else {
        char name[24];
        seatName(standings.seat[0], name);
        std::snprintf(line, sizeof line, "%s wins", name);
    }
    drawText(screen, line, fontLarge, 0, PLAYER_Y, COLOUR_TEXT, ALIGN_CENTRE);
    for (int i = 0; i < standings.count; ++i) {
        const int y = STANDINGS_Y + STANDINGS_PITCH * i;
        char place[8];
        std::snprintf(place, sizeof place, "%d.", standings.place[i]);
        drawLine(place, PLACE_X, y);
        char name[24];
        seatName(standings.seat[i], name);
        drawLine(name, STANDING_NAME_X, y);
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
        runPage(everyCardFull() ? "FINAL STANDINGS" : "STANDINGS", drawStandings, PagePresses::ONLY_AFTER_SHOWN);
    }
    for (int seat = 1; seat <= seats; ++seat) {
        if (quitRequested == 1) {
            return;
        }
        if (hasPage(seat)) {
            reviewedSeat = seat;
            runPage("HOW YOU PLAYED", drawReview, PagePresses::ONLY_AFTER_SHOWN);
            if (quitRequested == 0 && seatReviews[seat].costlyCount > 0) {
                runPage("HOW YOU PLAYED", drawCostliest, PagePresses::ONLY_AFTER_SHOWN);
            }
        }
    }
}
