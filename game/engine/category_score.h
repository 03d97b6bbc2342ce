// What five dice score in each of the thirteen categories, and the rules for a repeated five of a
// kind: plain C++ without SDL, shared by the game's recording and by the best-move advisor. The
// advisor's table and every figure drawn from it follow from these rules: docs/advisor.md says what
// to do after changing one.
#pragma once

#include <cstdint>

constexpr int DICE_COUNT = 5;
constexpr int FACE_COUNT = 6;
constexpr int CATEGORY_COUNT = 13;

// The scoring categories, numbered in score-sheet order; the cursor holds these numbers.
enum Category : int {
    CATEGORY_ACES = 1,
    CATEGORY_TWOS,
    CATEGORY_THREES,
    CATEGORY_FOURS,
    CATEGORY_FIVES,
    CATEGORY_SIXES,
    CATEGORY_THREE_OF_A_KIND,
    CATEGORY_FOUR_OF_A_KIND,
    CATEGORY_FULL_HOUSE,
    CATEGORY_SMALL_STRAIGHT,
    CATEGORY_LARGE_STRAIGHT,
    CATEGORY_CHANCE,
    CATEGORY_QUINDLE,
};

constexpr int UPPER_BONUS = 35;
constexpr int UPPER_BONUS_THRESHOLD = 63;
constexpr int QUINDLE_SCORE = 50;
constexpr int QUINDLE_BONUS = 100;  // for every further five of a kind once "QUINDLE" holds 50

// The game's own rules, and the common rules of this kind of game, which differ in one point: there
// a five of a kind counts as a full house only as a joker (see fiveOfAKindRules), here always.
enum class RuleSet : std::uint8_t {
    QUINDLE = 1,
    STANDARD = 2,
};

// What the dice on the table come to, counted afresh whenever a score is needed.
struct DiceTally {
    std::uint8_t counts[FACE_COUNT];  // element f - 1: how many dice show face f
    bool isQuindle;                   // one face on all five dice
    int sum;                          // the five faces added together
};

// The tally of dice given by how many show each face.
DiceTally tallyCounts(const std::uint8_t (&counts)[FACE_COUNT]);

// What a five of a kind earns beyond its box, from the card it is recorded on.
struct FiveOfAKindRules {
    bool joker;         // it may stand in for either straight (and, by the common rules, a full house)
    bool quindleBonus;  // 100 more in "QUINDLE", whichever box it goes to
};

// Both hold only for a five of a kind once "QUINDLE" is recorded: the joker once the upper box of
// its face is recorded too, the bonus once "QUINDLE" holds a real 50.
FiveOfAKindRules fiveOfAKindRules(const DiceTally& tally, bool quindleRecorded, bool faceBoxRecorded,
                                  bool quindleHolds50);

// The score the tallied dice make in a category (1..13; 0 for any other number).
int categoryScore(const DiceTally& tally, int category, bool joker, RuleSet rules = RuleSet::QUINDLE);
