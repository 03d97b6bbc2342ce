// Fuzzes the reading of a game's record line and the review of the choice it names: any bytes are
// refused with a reason, or read into a line that is written back to the same line, and whose choice
// is refused or reviewed with a loss of at least 0 against a best choice that itself loses nothing.
// The table's values are made up: these hold whatever the values are.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/engine/choice_review.h"
#include "game/engine/record_text.h"
#include "game/engine/turn_solver.h"

namespace {

std::uint16_t table[TURN_START_COUNT];

const bool tableMade = [] {
    for (std::uint32_t i = 0; i < TURN_START_COUNT; ++i) {
        table[i] = static_cast<std::uint16_t>((i * 2654435761u) >> 17);
    }
    return true;
}();

bool sameLine(const RecordLine& a, const RecordLine& b)
{
    bool same = a.seat == b.seat && a.rollsLeft == b.rollsLeft && a.card.recorded == b.card.recorded &&
                a.choice.kind == b.choice.kind && std::memcmp(a.faces, b.faces, sizeof a.faces) == 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        same = same && ((a.card.recorded & recordedBit(category)) == 0 || a.card.score[category] == b.card.score[category]);
    }
    if (a.choice.kind == ChoiceKind::BOX) {
        return same && a.choice.category == b.choice.category;
    }
    return same && std::memcmp(a.choice.keep, b.choice.keep, sizeof a.choice.keep) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)tableMade;
    RecordLine line{};
    char why[REASON_BYTES];
    if (!parseRecordLine(std::string_view(reinterpret_cast<const char*>(data), size), &line, why)) {
        if (std::strlen(why) == 0) __builtin_trap();
        return 0;
    }
    char text[RECORD_LINE_BYTES];
    RecordLine again{};
    if (formatRecordLine(line, text) < 0 || !parseRecordLine(text, &again, why) || !sameLine(line, again)) {
        __builtin_trap();
    }
    ChoiceReview review{};
    if (reviewChoice(table, RuleSet::QUINDLE, placeOf(line), line.choice, &review) != nullptr) {
        return 0;
    }
    ChoiceReview ofBest{};
    if (review.loss < 0 || reviewChoice(table, RuleSet::QUINDLE, placeOf(line), review.best, &ofBest) != nullptr ||
        ofBest.loss != 0) {
        __builtin_trap();
    }
    return 0;
}
