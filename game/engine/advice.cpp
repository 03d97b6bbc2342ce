// The game's advice in whole numbers: the best move worked from the table of turn starts.
#include "game/engine/advice.h"

Advice adviseTurn(const std::uint16_t* table, RuleSet rules, const TurnStart& start,
                  const std::uint8_t (&faces)[DICE_COUNT], int rollsRemaining)
{
    const BestMove<TableValues> move = bestMove(TableValues{table}, rules, start, faces, rollsRemaining);
    Advice advice{move.kind, move.category, {}, 0};
    for (int face = 0; face < FACE_COUNT; ++face) advice.keep[face] = move.keep[face];
    constexpr int HALF = 1 << (TableValues::EXTRA_BITS - 1);
    advice.expected = (move.value + HALF) >> TableValues::EXTRA_BITS;
    return advice;
}
