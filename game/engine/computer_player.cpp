// The computer's choices: the best move from the table, the last turn played to win, and the
// person-like mistakes of the two lower levels.
#include "game/engine/computer_player.h"

namespace {

// How a lower level errs. It weighs every sensible move by its cost against the best: a move
// costing `halfCost` more is half as likely as one costing nothing, and one costing more than
// `maxCost` is never made. So it mostly slips between moves of nearly the same worth, now and then
// throws away a few points, and never many.
struct LevelStyle {
    std::int32_t halfCost;
    std::int32_t maxCost;
};

// Measured over many games (quindle-advisor play): GOOD gives away some 0.59 points a choice and
// averages about 232, EASY 1.5 points a choice and about 199, where BEST averages 254.6.
constexpr LevelStyle styleOf(ComputerLevel level)
{
    return level == ComputerLevel::EASY ? LevelStyle{2 * MOVE_POINT, 6 * MOVE_POINT}
                                        : LevelStyle{7 * MOVE_POINT / 10, 4 * MOVE_POINT};
}

// The weight of a move that costs `cost`: 2^16 halved for every halfCost, straight in between.
std::int32_t weightOf(std::int32_t cost, const LevelStyle& style)
{
    constexpr std::int32_t FULL_WEIGHT = 1 << 16;
    const std::int32_t halvings = cost / style.halfCost;
    if (halvings >= 16) {
        return 0;
    }
    const std::int32_t weight = FULL_WEIGHT >> halvings;
    const std::int32_t between = static_cast<std::int32_t>(
        (static_cast<std::int64_t>(cost % style.halfCost) << 8) / style.halfCost);  // 0..255
    return weight - ((weight * between) >> 9);
}

// Every move open at a roll: each open box, and with a roll left every keep but the whole roll.
struct Candidate {
    AdviceKind kind;
    int category;  // RECORD
    int keep;      // KEEP: the keep's index
    TableValues::Value value;
    int points;    // RECORD: the points recording adds now
};

constexpr int MAX_SUB_KEEPS = 32;  // five different faces: every subset of them
constexpr int MAX_CANDIDATES = CATEGORY_COUNT + MAX_SUB_KEEPS;

int listCandidates(const TableValues& values, const RecordingPlan& plan, int roll, int rollsRemaining,
                   Candidate (&out)[MAX_CANDIDATES])
{
    int count = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        if ((plan.start.recorded & recordedBit(category)) == 0) {
            const Recording recording = recordRoll(plan, roll, category);
            out[count++] = Candidate{AdviceKind::RECORD, category, 0,
                                     values.points(recording.points) + values.futureAt(recording.next),
                                     recording.points};
        }
    }
    if (rollsRemaining <= 0) {
        return count;
    }
    TableValues::Value lastRoll[KEEP_COUNT];
    TableValues::Value secondLastRoll[KEEP_COUNT];
    const TableValues::Value* keepValues =
        keepValuesBeforeRolling(values, plan, rollsRemaining, lastRoll, secondLastRoll);
    const DiceRollTables& rolls = diceRolls();
    for (int i = rolls.subKeepStart[roll]; i < rolls.subKeepStart[roll + 1]; ++i) {
        const int keep = rolls.subKeeps[i];
        if (keep != FIRST_ROLL_KEEP + roll) {
            out[count++] = Candidate{AdviceKind::KEEP, 0, keep, keepValues[keep], 0};
        }
    }
    return count;
}

// What no person who knows the rules does: record a zero while another open box would score, or
// roll again from a five of a kind.
bool absurd(const Candidate& candidate, bool someBoxScores, bool fiveOfAKind)
{
    if (candidate.kind == AdviceKind::RECORD) {
        return candidate.points == 0 && someBoxScores;
    }
    return fiveOfAKind;
}

ComputerMove moveOf(const Candidate& candidate, TableValues::Value best)
{
    ComputerMove move{candidate.kind, candidate.category, {}, best - candidate.value};
    if (candidate.kind == AdviceKind::KEEP) {
        for (int face = 0; face < FACE_COUNT; ++face) move.keep[face] = diceRolls().counts[candidate.keep][face];
    }
    return move;
}

ComputerMove personLikeMove(const std::uint16_t* table, RuleSet rules, const TurnStart& start, int roll,
                            int rollsRemaining, const LevelStyle& style, RandomBelow random)
{
    Candidate candidates[MAX_CANDIDATES];
    const int count = listCandidates(TableValues{table}, planRecording(start, rules), roll, rollsRemaining, candidates);
    TableValues::Value best = candidates[0].value;
    bool someBoxScores = false;
    for (int i = 0; i < count; ++i) {
        best = candidates[i].value > best ? candidates[i].value : best;
        someBoxScores = someBoxScores || (candidates[i].kind == AdviceKind::RECORD && candidates[i].points > 0);
    }
    const bool fiveOfAKind = rollScores().fiveOfAKindFace[roll] != 0;
    // The cheapest sensible move is always open, whatever its cost: the best itself may be a zero.
    int cheapest = -1;
    for (int i = 0; i < count; ++i) {
        if (!absurd(candidates[i], someBoxScores, fiveOfAKind) &&
            (cheapest < 0 || candidates[i].value > candidates[cheapest].value)) {
            cheapest = i;
        }
    }
    const std::int32_t cheapestCost = best - candidates[cheapest].value;
    std::int32_t weights[MAX_CANDIDATES];
    std::int32_t total = 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t cost = best - candidates[i].value - cheapestCost;
        const bool open = i == cheapest ||
                          (!absurd(candidates[i], someBoxScores, fiveOfAKind) && cost <= style.maxCost);
        weights[i] = open ? weightOf(cost, style) : 0;
        total += weights[i];
    }
    std::int32_t draw = random(total);
    int chosen = 0;
    while (draw >= weights[chosen]) {
        draw -= weights[chosen];
        ++chosen;
    }
    return moveOf(candidates[chosen], best);
}

int openBoxes(const TurnStart& start)
{
    int open = 0;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        open += (start.recorded & recordedBit(category)) == 0 ? 1 : 0;
    }
    return open;
}

template <typename Values>
ComputerMove moveOf(const BestMove<Values>& best, std::int32_t cost)
{
    ComputerMove move{best.kind, best.category, {}, cost};
    for (int face = 0; face < FACE_COUNT; ++face) move.keep[face] = best.keep[face];
    return move;
}

}  // namespace

BestMove<LastTurnValues> bestLastTurnMove(RuleSet rules, const TurnStart& start,
                                          const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining,
                                          int pointsNeeded)
{
    return bestMove(LastTurnValues{pointsNeeded}, rules, start, faces, rollsRemaining);
}

ComputerMove computerMove(const std::uint16_t* table, RuleSet rules, const TurnStart& start,
                          const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining, ComputerLevel level,
                          RandomBelow random, int pointsToWin)
{
    const int roll = rollIndex(faces);
    if (rollsRemaining >= 3 || roll < 0 || start.recorded == ALL_RECORDED) {
        return ComputerMove{AdviceKind::ROLL, 0, {}, 0};
    }
    if (level != ComputerLevel::BEST) {
        return personLikeMove(table, rules, start, roll, rollsRemaining, styleOf(level), random);
    }
    const BestMove<TableValues> best = bestMove(TableValues{table}, rules, start, faces, rollsRemaining);
    if (pointsToWin == NO_GOAL || openBoxes(start) != 1) {
        return moveOf(best, 0);
    }
    const BestMove<LastTurnValues> toWin = bestLastTurnMove(rules, start, faces, rollsRemaining, pointsToWin);
    return moveOf(toWin, best.value - toWin.value.points);
}
