// The exact solution of the whole game: every turn start's expected points still to come, from the
// full card back to the empty one.
#include "game/engine/turn_solver.h"

namespace {

// Solves the game backwards over numbered turn starts. solveTurnStarts goes from full cards to
// emptier ones, so solveTurn finds the value of each turn start it can lead to already in the
// shared `values` array. recordRoll gets those places from a RecordingPlan by plain addition, with
// the scores looked up in a table built once. The additions depend on the layout set by
// turnStartIndex, with the upper sum lowest and the QUINDLE state highest, so the numbering cannot
// change without planRecording and recordRoll.
constexpr int QUINDLE_BIT = CATEGORY_QUINDLE - 1;
constexpr std::uint16_t OTHER_BOXES = ALL_RECORDED & ~recordedBit(CATEGORY_QUINDLE);
// From "QUINDLE" recorded with 0 to holding 50: the next block of turn starts.
constexpr int QUINDLE_50_STEP = 4096 * UPPER_SUMS;

RollScores buildRollScores()
{
    // Starts zeroed, which leaves fiveOfAKindFace at 0 for every roll that is not a five of a
    // kind; recordRoll tests for that.
    RollScores scores{};
    for (int roll = 0; roll < ROLL_COUNT; ++roll) {
        scores.tally[roll] = tallyCounts(diceRolls().counts[FIRST_ROLL_KEEP + roll]);
        for (int face = 1; face <= FACE_COUNT; ++face) {
            if (scores.tally[roll].counts[face - 1] == DICE_COUNT) {
                scores.fiveOfAKindFace[roll] = static_cast<std::uint8_t>(face);
            }
        }
        for (RuleSet rules : {RuleSet::QUINDLE, RuleSet::STANDARD}) {
            for (int joker = 0; joker < 2; ++joker) {
                for (int category = 1; category <= CATEGORY_COUNT; ++category) {
                    scores.score[static_cast<int>(rules) - 1][joker][roll][category] =
                        static_cast<std::uint8_t>(categoryScore(scores.tally[roll], category, joker == 1, rules));
                }
            }
        }
    }
    return scores;
}


// The sums (counted up to 63) each set of recorded upper boxes can hold: bit s of reachable[m].
struct UpperReach {
    std::uint64_t reachable[64];
};

UpperReach buildUpperReach()
{
    UpperReach reach{};
    // With no upper box recorded the only sum is 0, hence bit 0 alone.
    reach.reachable[0] = 1;
    for (int boxes = 1; boxes < 64; ++boxes) {
        int face = 1;
        while ((boxes & (1 << (face - 1))) == 0) {
            ++face;
        }
        // Takes away the lowest recorded box. The smaller set has a lower number, so it is already
        // finished: for boxes = 5, aces and threes, it is 4, threes alone.
        const std::uint64_t without = reach.reachable[boxes & ~(1 << (face - 1))];
        for (int sum = 0; sum < UPPER_SUMS; ++sum) {
            if ((without >> sum & 1u) == 0) {
                continue;
            }
            for (int dice = 0; dice <= DICE_COUNT; ++dice) {
                const int total = sum + face * dice < UPPER_BONUS_THRESHOLD ? sum + face * dice : UPPER_BONUS_THRESHOLD;
                // Each sum of the smaller set is extended by 0 to 5 dice of this face. Twos alone
                // give bits 0, 2, 4, 6, 8 and 10; the cap at 63 keeps the shift within 64 bits.
                reach.reachable[boxes] |= std::uint64_t{1} << total;
            }
        }
    }
    return reach;
}

const UpperReach UPPER_REACH = buildUpperReach();

int popCount(unsigned bits)
{
    int count = 0;
    // Each pass clears the lowest set bit: 12 becomes 8, then 0, which counts 2.
    for (; bits != 0; bits &= bits - 1) {
        ++count;
    }
    return count;
}

}  // namespace

const RollScores& rollScores()
{
    static const RollScores scores = buildRollScores();
    return scores;
}

int turnStartIndex(const TurnStart& start)
{
    int quindle = 0;
    if ((start.recorded & recordedBit(CATEGORY_QUINDLE)) != 0) {
        quindle = start.quindleHolds50 ? 2 : 1;
    }
    // Sixes recorded with 24 and QUINDLE holding 50 give (8192 + 32) * 64 + 24 = 526360.
    return ((quindle << 12) + (start.recorded & OTHER_BOXES)) * UPPER_SUMS + start.upperSum;
}

TurnStart turnStartAt(int index)
{
    // Undoes turnStartIndex: 526360 / 64 is 8224 with 24 left over, 8224 >> 12 is 2, and the lower
    // twelve bits are 32, the sixes.
    const int boxes = index / UPPER_SUMS;
    const int quindle = boxes >> 12;
    TurnStart start{static_cast<std::uint16_t>(boxes & OTHER_BOXES), static_cast<std::uint8_t>(index % UPPER_SUMS),
                    quindle == 2};
    if (quindle != 0) {
        start.recorded = static_cast<std::uint16_t>(start.recorded | recordedBit(CATEGORY_QUINDLE));
    }
    return start;
}

bool upperSumReachable(const TurnStart& start)
{
    // The range test comes first, since shifting a 64-bit number by 64 or more is undefined. With
    // only the sixes recorded, 24 is reachable and 25 is not.
    return start.upperSum < UPPER_SUMS &&
           (UPPER_REACH.reachable[start.recorded & UPPER_RECORDED] >> start.upperSum & 1u) != 0;
}

RecordingPlan planRecording(const TurnStart& start, RuleSet rules)
{
    RecordingPlan plan{start, rules, {}};
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        TurnStart next = start;
        next.recorded = static_cast<std::uint16_t>(start.recorded | recordedBit(category));
        if (category <= CATEGORY_SIXES) {
            // The score is not known yet, so the index is taken at a sum of 0 and recordRoll adds
            // the new sum to it. QUINDLE is likewise taken as scoring 0 until the roll is known.
            next.upperSum = 0;
        } else if (category == CATEGORY_QUINDLE) {
            next.quindleHolds50 = false;
        }
        plan.nextIndex[category] = turnStartIndex(next);
    }
    return plan;
}

Recording recordRoll(const RecordingPlan& plan, int roll, int category)
{
    const RollScores& scores = rollScores();
    const TurnStart& start = plan.start;
    // Any other roll is neither a joker nor worth a bonus, so the rules are asked only for a five
    // of a kind.
    FiveOfAKindRules fiveOfAKind{false, false};
    const int face = scores.fiveOfAKindFace[roll];
    if (face != 0) {
        fiveOfAKind = fiveOfAKindRules(scores.tally[roll], (start.recorded & recordedBit(CATEGORY_QUINDLE)) != 0,
                                       (start.recorded & recordedBit(face)) != 0, start.quindleHolds50);
    }
    const int score = scores.score[static_cast<int>(plan.rules) - 1][fiveOfAKind.joker ? 1 : 0][roll][category];
    Recording recording{score + (fiveOfAKind.quindleBonus ? QUINDLE_BONUS : 0), plan.nextIndex[category]};
    if (category <= CATEGORY_SIXES) {
        const int upper = start.upperSum + score;
        recording.next += upper < UPPER_BONUS_THRESHOLD ? upper : UPPER_BONUS_THRESHOLD;
        // Pays the upper bonus only on the turn that crosses the threshold: 60 + 9 moves on to 63
        // with the bonus, while 63 + 6 stays at 63 without it.
        if (start.upperSum < UPPER_BONUS_THRESHOLD && upper >= UPPER_BONUS_THRESHOLD) {
            recording.points += UPPER_BONUS;
        }
    } else if (category == CATEGORY_QUINDLE && score >= QUINDLE_SCORE) {
        recording.next += QUINDLE_50_STEP;
    }
    return recording;
}

Recording recordRoll(const TurnStart& start, int roll, int category, RuleSet rules)
{
    // Works out a whole plan for a single roll; for many rolls from one turn start, make the plan
    // once and use the other overload.
    return recordRoll(planRecording(start, rules), roll, category);
}

double solveTurn(RuleSet rules, const double* values, const TurnStart& start)
{
    const ExactValues exact{values};
    double first[KEEP_COUNT];
    double second[KEEP_COUNT];
    // The two arrays take turns: averageKeeps fills in the smaller keeps of one, and bestKeeps
    // reads it to write the whole rolls of the other. The three averages stand for no, one and two
    // rolls left.
    valuesWhenRecorded(exact, planRecording(start, rules), first);
    averageKeeps<ExactValues>(first);
    bestKeeps<ExactValues>(first, second);
    averageKeeps<ExactValues>(second);
    bestKeeps<ExactValues>(second, first);
    averageKeeps<ExactValues>(first);
    // Keep 0 holds no dice, so this is the value before the first roll of the turn.
    return first[0];
}

double solveTurnStarts(RuleSet rules, double* values, const TurnStart& from)
{
    // Recording fills one more box, so cards with more boxes filled must be solved first. Cards
    // lacking a box of `from` cannot follow it and are skipped.
    for (int filled = CATEGORY_COUNT; filled >= popCount(from.recorded); --filled) {
        for (unsigned recorded = 0; recorded <= ALL_RECORDED; ++recorded) {
            if (popCount(recorded) != filled || (recorded & from.recorded) != from.recorded) {
                continue;
            }
            const bool quindleRecorded = (recorded >> QUINDLE_BIT & 1u) != 0;
            for (int holds50 = 0; holds50 <= (quindleRecorded ? 1 : 0); ++holds50) {
                // Once every upper box is recorded the upper sum no longer matters: one solve for all.
                const bool upperDone = (recorded & UPPER_RECORDED) == UPPER_RECORDED;
                bool solvedOne = false;
                double upperDoneValue = 0;
                for (int upper = 0; upper < UPPER_SUMS; ++upper) {
                    const TurnStart start{static_cast<std::uint16_t>(recorded), static_cast<std::uint8_t>(upper),
                                          holds50 == 1};
                    double& value = values[turnStartIndex(start)];
                    // A full card has nothing still to come. Sums the recorded boxes cannot make
                    // get 0 without the cost of a solve.
                    if (!upperSumReachable(start) || recorded == ALL_RECORDED) {
                        value = 0;
                    } else if (upperDone && solvedOne) {
                        value = upperDoneValue;
                    } else {
                        value = solveTurn(rules, values, start);
                        upperDoneValue = value;
                        solvedOne = true;
                    }
                }
            }
        }
    }
    // If the upper sum of `from` does not fit its recorded boxes, this is the 0 stored above, not
    // an expected score.
    return values[turnStartIndex(from)];
}
