// Category scoring without SDL: the one table of what the dice score in each box.
#include "game/engine/category_score.h"

namespace {

constexpr int FULL_HOUSE_SCORE = 25;
constexpr int SMALL_STRAIGHT_SCORE = 30;
constexpr int LARGE_STRAIGHT_SCORE = 40;

bool someFaceOnAtLeast(const DiceTally& tally, int dice)
{
    for (std::uint8_t count : tally.counts) {
        if (count >= dice) {
            return true;
        }
    }
    return false;
}

// Exact, because a full house needs two different faces: with four 4s and a 1, "at least 3" and
// "at least 2" would both be met by the 4s.
bool someFaceOnExactly(const DiceTally& tally, int dice)
{
    for (std::uint8_t count : tally.counts) {
        if (count == dice) {
            return true;
        }
    }
    return false;
}

// Whether `length` consecutive faces are present: duplicates do not break a run, gaps do.
bool hasRun(const DiceTally& tally, int length)
{
    int run = 0;
    for (std::uint8_t count : tally.counts) {
        // A missing face starts the count again. Dice 1, 2, 3, 3, 4 give counts 1, 1, 2, 1, so the
        // run reaches 4 at face 4.
        run = count == 0 ? 0 : run + 1;
        if (run >= length) {
            return true;
        }
    }
    return false;
}

}  // namespace

DiceTally tallyCounts(const std::uint8_t (&counts)[FACE_COUNT])
{
    DiceTally tally{};
    for (int face = 1; face <= FACE_COUNT; ++face) {
        tally.counts[face - 1] = counts[face - 1];
        // Three 3s and two 5s add 9 and 10, making 19.
        tally.sum += face * counts[face - 1];
    }
    // Reads the counts, so it must follow the loop that fills them.
    tally.isQuindle = someFaceOnExactly(tally, DICE_COUNT);
    return tally;
}

FiveOfAKindRules fiveOfAKindRules(const DiceTally& tally, bool quindleRecorded, bool faceBoxRecorded,
                                  bool quindleHolds50)
{
    FiveOfAKindRules rules{false, false};
    // The two rules are independent: a "QUINDLE" box recorded with 0 still allows the joker but
    // earns no bonus.
    if (tally.isQuindle && quindleRecorded) {
        rules.joker = faceBoxRecorded;
        rules.quindleBonus = quindleHolds50;
    }
    return rules;
}

// Takes `joker` as given, without checking it against the dice, and leaves the 100-point bonus out
// of the score.
int categoryScore(const DiceTally& tally, int category, bool joker, RuleSet rules)
{
    switch (category) {
    case CATEGORY_ACES:
    case CATEGORY_TWOS:
    case CATEGORY_THREES:
    case CATEGORY_FOURS:
    case CATEGORY_FIVES:
    case CATEGORY_SIXES:
        return category * tally.counts[category - 1];  // the category number is its face
    case CATEGORY_THREE_OF_A_KIND:
        // Four or five alike qualify as well, and all five dice count, not just the matching ones.
        return someFaceOnAtLeast(tally, 3) ? tally.sum : 0;
    case CATEGORY_FOUR_OF_A_KIND:
        return someFaceOnAtLeast(tally, 4) ? tally.sum : 0;
    case CATEGORY_FULL_HOUSE:
        // Decided apart because five alike have no face on exactly three or two dice, so the test
        // below would give 0.
        if (tally.isQuindle) {
            return rules == RuleSet::QUINDLE || joker ? FULL_HOUSE_SCORE : 0;
        }
        return someFaceOnExactly(tally, 3) && someFaceOnExactly(tally, 2) ? FULL_HOUSE_SCORE : 0;
    case CATEGORY_SMALL_STRAIGHT:
        // A run of five passes here too, so a large straight can be recorded as a small one for
        // 30.
        return hasRun(tally, 4) || joker ? SMALL_STRAIGHT_SCORE : 0;
    case CATEGORY_LARGE_STRAIGHT:
        return hasRun(tally, 5) || joker ? LARGE_STRAIGHT_SCORE : 0;
    case CATEGORY_CHANCE:
        return tally.sum;
    case CATEGORY_QUINDLE:
        return tally.isQuindle ? QUINDLE_SCORE : 0;
    default:
        return 0;
    }
}
