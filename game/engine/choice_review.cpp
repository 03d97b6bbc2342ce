// Reviewing a choice: the best move and the choice made, valued in the one pass the advice makes.
#include "game/engine/choice_review.h"

#include <cstdio>

#include "game/engine/advice.h"
#include "game/engine/dice_rolls.h"

namespace {

// Half of a 1/TABLE_SCALE point in the table's finer arithmetic: a loss rounds to the nearest.
constexpr int ROUNDING_HALF = 1 << (TableValues::EXTRA_BITS - 1);

Choice choiceOf(const BestMove<TableValues>& move)
{
    Choice choice{move.kind == AdviceKind::KEEP ? ChoiceKind::KEEP : ChoiceKind::BOX, {},
                  static_cast<std::uint8_t>(move.category)};
    for (int face = 0; face < FACE_COUNT; ++face) choice.keep[face] = move.keep[face];
    return choice;
}

// Whether a game can reach this turn start: only the card's boxes are recorded, and the upper sum is
// one the recorded upper boxes can hold.
bool reachableStart(const TurnStart& start)
{
    return (start.recorded & ~ALL_RECORDED) == 0 && upperSumReachable(start);
}

// Why no choice can be made after this roll, or nullptr.
const char* placeRefusal(const ChoicePlace& place, int roll)
{
    if (roll < 0) {
        return "the dice are not five faces 1 to 6";
    }
    if (place.rollsLeft > 2) {
        return "nothing is chosen before the turn's first roll";
    }
    if (place.start.recorded == ALL_RECORDED) {
        return "every box is recorded: a full card has nothing left to play";
    }
    if (!reachableStart(place.start)) {
        return "no game reaches this card";
    }
    return nullptr;
}

// What recording the roll in the choice's box is worth, or why it cannot be recorded there.
const char* boxValue(const TableValues& values, const RecordingPlan& plan, const ChoicePlace& place, int roll,
                     int category, TableValues::Value* value)
{
    if (category < CATEGORY_ACES || category > CATEGORY_QUINDLE) {
        return "no such box";
    }
    if ((place.start.recorded & recordedBit(category)) != 0) {
        return "that box is already recorded";
    }
    const Recording recording = recordRoll(plan, roll, category);
    *value = values.points(recording.points) + values.futureAt(recording.next);
    return nullptr;
}

// What keeping the choice's dice and rolling the others is worth, or why they cannot be kept.
const char* keepValue(const TableValues::Value* keepValues, int roll, const Choice& choice, TableValues::Value* value)
{
    if (keepValues == nullptr) {
        return "no roll is left to keep dice for";
    }
    const DiceTally rolled = rollScores().tally[roll];
    for (int face = 0; face < FACE_COUNT; ++face) {
        if (choice.keep[face] > rolled.counts[face]) {
            return "the kept dice are not among the dice";
        }
    }
    *value = keepValues[keepIndex(choice.keep)];
    return nullptr;
}

}  // namespace

int keptInDiceOrder(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], std::uint8_t (&kept)[DICE_COUNT],
                    std::uint8_t (&unmatched)[FACE_COUNT])
{
    for (int face = 0; face < FACE_COUNT; ++face) unmatched[face] = choice.keep[face];
    int count = 0;
    for (std::uint8_t face : faces) {
        if (face >= 1 && face <= FACE_COUNT && unmatched[face - 1] > 0) {
            --unmatched[face - 1];
            kept[count++] = face;
        }
    }
    return count;
}

const char* reviewChoice(const std::uint16_t* table, RuleSet rules, const ChoicePlace& place, const Choice& choice,
                         ChoiceReview* review)
{
    const int roll = rollIndex(place.faces);
    if (const char* refusal = placeRefusal(place, roll)) {
        return refusal;
    }
    const TableValues values{table};
    const RecordingPlan plan = planRecording(place.start, rules);
    TableValues::Value buffers[2][KEEP_COUNT];
    const TableValues::Value* keepValues = nullptr;
    if (place.rollsLeft > 0) {
        keepValues = keepValuesBeforeRolling(values, plan, place.rollsLeft, buffers[0], buffers[1]);
    }
    TableValues::Value chosen = 0;
    const char* refusal = choice.kind == ChoiceKind::BOX
                              ? boxValue(values, plan, place, roll, choice.category, &chosen)
                              : keepValue(keepValues, roll, choice, &chosen);
    if (refusal != nullptr) {
        return refusal;
    }
    const BestMove<TableValues> best = bestMoveForRoll(values, plan, roll, keepValues);
    // Keeping all five is never worth more than the best move, nor is anything else: the difference
    // is at least 0 in the table's own arithmetic, and rounds to a whole number of 1/128 points.
    review->best = choiceOf(best);
    review->loss = (best.value - chosen + ROUNDING_HALF) >> TableValues::EXTRA_BITS;
    return nullptr;
}

int turnOf(const TurnStart& start)
{
    int recorded = 0;
    for (std::uint16_t bits = start.recorded; bits != 0; bits = static_cast<std::uint16_t>(bits & (bits - 1))) {
        ++recorded;
    }
    return recorded + 1;
}

void addToSeatReview(SeatReview& seat, const ReviewedChoice& choice)
{
    ++seat.choices;
    const std::int32_t loss = choice.review.loss;
    if (loss == 0) {
        ++seat.matched;
        return;
    }
    seat.lossTotal += loss;
    // Into its place among the costliest, after those at least as dear.
    int place = seat.costlyCount;
    while (place > 0 && seat.costliest[place - 1].review.loss < loss) {
        --place;
    }
    if (place >= COSTLIEST_SHOWN) {
        return;
    }
    const int last = seat.costlyCount < COSTLIEST_SHOWN ? seat.costlyCount : COSTLIEST_SHOWN - 1;
    for (int i = last; i > place; --i) {
        seat.costliest[i] = seat.costliest[i - 1];
    }
    seat.costliest[place] = choice;
    if (seat.costlyCount < COSTLIEST_SHOWN) {
        ++seat.costlyCount;
    }
}

namespace {

// numerator / denominator (above 0) with `decimals` decimals, rounded half away from zero, the sign
// before the whole part. Worked digit by digit on the magnitudes, so that no step can overflow
// whatever the numerator; the denominator is kept below 2^59.
void writeDecimal(std::int64_t numerator, std::uint64_t denominator, int decimals, char (&text)[POINTS_TEXT_BYTES])
{
    const bool negative = numerator < 0;
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(numerator) + 1 : static_cast<std::uint64_t>(numerator);
    std::uint64_t whole = magnitude / denominator;
    std::uint64_t remainder = magnitude % denominator;
    std::uint64_t fraction = 0;
    std::uint64_t unit = 1;
    for (int digit = 0; digit < decimals; ++digit) {
        remainder *= 10;
        fraction = fraction * 10 + remainder / denominator;
        remainder %= denominator;
        unit *= 10;
    }
    if (remainder >= denominator - remainder) {  // half or more of the last decimal: up
        if (++fraction == unit) {
            fraction = 0;
            ++whole;
        }
    }
    const bool zero = whole == 0 && fraction == 0;
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", negative && !zero ? "-" : "",
                  static_cast<unsigned long long>(whole), decimals, static_cast<unsigned long long>(fraction));
}

}  // namespace

const char* pointsText(std::int64_t points, char (&text)[POINTS_TEXT_BYTES])
{
    writeDecimal(points, TABLE_SCALE, 2, text);
    return text;
}

const char* meanLossText(const SeatReview& seat, char (&text)[POINTS_TEXT_BYTES])
{
    const std::uint64_t choices = seat.choices > 0 ? static_cast<std::uint64_t>(seat.choices) : 1;
    writeDecimal(seat.lossTotal, choices * TABLE_SCALE, 3, text);
    return text;
}
