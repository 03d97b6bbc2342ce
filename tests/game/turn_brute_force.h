// A turn played out by brute force, to check the review's losses against: every keep as a set of
// dice (32 of them, the same faces kept in several ways included), every reroll as each of the 6^k
// ordered falls of the dice rolled, and the recording scored from the game's rules written out
// again here, with the table's value of the turn start it leads to. In double; only the rolls
// already valued are remembered, by the faces they hold.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/engine/advice.h"
#include "game/engine/category_score.h"
#include "game/engine/choice_review.h"
#include "game/engine/turn_solver.h"

namespace brute {

class Turn {
public:
    Turn(const std::uint16_t* table, const TurnStart& start)
        : table_(table), start_(start), known_(3, std::vector<double>(CODES, NAN))
    {
    }

    // The points recording these faces in an open box brings, with the value of what follows.
    double recorded(const std::uint8_t (&faces)[DICE_COUNT], int category) const
    {
        std::uint8_t counts[FACE_COUNT]{};
        for (std::uint8_t face : faces) ++counts[face - 1];
        const DiceTally tally = tallyCounts(counts);
        const bool quindleRecorded = (start_.recorded & recordedBit(CATEGORY_QUINDLE)) != 0;
        bool joker = false;
        bool bonus = false;
        for (int face = 1; face <= FACE_COUNT; ++face) {
            if (counts[face - 1] == DICE_COUNT && quindleRecorded) {
                joker = (start_.recorded & recordedBit(face)) != 0;
                bonus = start_.quindleHolds50;
            }
        }
        const int score = categoryScore(tally, category, joker);
        double points = score + (bonus ? QUINDLE_BONUS : 0);
        TurnStart next = start_;
        next.recorded = static_cast<std::uint16_t>(next.recorded | recordedBit(category));
        if (category <= CATEGORY_SIXES) {
            const int upper = start_.upperSum + score;
            if (start_.upperSum < UPPER_BONUS_THRESHOLD && upper >= UPPER_BONUS_THRESHOLD) {
                points += UPPER_BONUS;
            }
            next.upperSum = static_cast<std::uint8_t>(upper < UPPER_BONUS_THRESHOLD ? upper : UPPER_BONUS_THRESHOLD);
        }
        if (category == CATEGORY_QUINDLE) {
            next.quindleHolds50 = score >= QUINDLE_SCORE;
        }
        return points + table_[turnStartIndex(next)] / double(TABLE_SCALE);
    }

    // The dice in `keptDice` (bit i: die i) kept, the others rolled in every way, then played best
    // with rollsLeft - 1 rolls after.
    double kept(const std::uint8_t (&faces)[DICE_COUNT], unsigned keptDice, int rollsLeft)
    {
        int rolled[DICE_COUNT];
        int count = 0;
        for (int i = 0; i < DICE_COUNT; ++i) {
            if ((keptDice >> i & 1u) == 0) rolled[count++] = i;
        }
        int falls = 1;
        for (int i = 0; i < count; ++i) falls *= FACE_COUNT;
        double sum = 0;
        for (int fall = 0; fall < falls; ++fall) {
            std::uint8_t next[DICE_COUNT];
            for (int i = 0; i < DICE_COUNT; ++i) next[i] = faces[i];
            for (int i = 0, rest = fall; i < count; ++i, rest /= FACE_COUNT) {
                next[rolled[i]] = static_cast<std::uint8_t>(1 + rest % FACE_COUNT);
            }
            sum += best(next, rollsLeft - 1);
        }
        return sum / falls;
    }

    // The most a roll is worth with these rolls left: its best box, or its best keep.
    double best(const std::uint8_t (&faces)[DICE_COUNT], int rollsLeft)
    {
        double& known = known_[rollsLeft][code(faces)];
        if (!std::isnan(known)) return known;
        double most = -1;
        for (int category = 1; category <= CATEGORY_COUNT; ++category) {
            if ((start_.recorded & recordedBit(category)) == 0) most = std::fmax(most, recorded(faces, category));
        }
        for (unsigned keptDice = 0; rollsLeft > 0 && keptDice < 32; ++keptDice) {
            most = std::fmax(most, kept(faces, keptDice, rollsLeft));
        }
        known = most;
        return most;
    }

    // What a choice is worth.
    double worth(const std::uint8_t (&faces)[DICE_COUNT], int rollsLeft, const Choice& choice)
    {
        if (choice.kind == ChoiceKind::BOX) return recorded(faces, choice.category);
        std::uint8_t wanted[FACE_COUNT];
        for (int face = 0; face < FACE_COUNT; ++face) wanted[face] = choice.keep[face];
        unsigned keptDice = 0;
        for (int i = 0; i < DICE_COUNT; ++i) {
            if (wanted[faces[i] - 1] > 0) {
                --wanted[faces[i] - 1];
                keptDice |= 1u << i;
            }
        }
        return kept(faces, keptDice, rollsLeft);
    }

    // The loss of a choice in 1/TABLE_SCALE of a point, unrounded.
    double loss(const std::uint8_t (&faces)[DICE_COUNT], int rollsLeft, const Choice& choice)
    {
        return (best(faces, rollsLeft) - worth(faces, rollsLeft, choice)) * TABLE_SCALE;
    }

private:
    static constexpr int CODES = 6 * 6 * 6 * 6 * 6 * 6;
    // The faces as counts in base 6: the same for any order of the dice.
    static int code(const std::uint8_t (&faces)[DICE_COUNT])
    {
        int counts[FACE_COUNT]{};
        for (std::uint8_t face : faces) ++counts[face - 1];
        int value = 0;
        for (int count : counts) value = value * 6 + count;
        return value;
    }

    const std::uint16_t* table_;
    TurnStart start_;
    std::vector<std::vector<double>> known_;
};

// The review's rounding: the exact loss to within half a 1/128 point, plus the table arithmetic's
// own few 1/32768 points.
constexpr double LOSS_TOLERANCE = 0.51;

}  // namespace brute
