// A whole game alone at a level: roll, choose, record, thirteen times.
#include "game/engine/solitaire_game.h"

namespace {

// The dice the move keeps stay (in any order: only the faces count), the others fall anew.
void rollTheRest(const std::uint8_t (&keep)[FACE_COUNT], std::uint8_t (&faces)[DICE_COUNT], RandomBelow random)
{
    // Kept dice go to the front by rising face, and `die` then marks where the new ones start:
    // three kept sixes fill places 0 to 2, and two dice are rolled.
    int die = 0;
    for (int face = 1; face <= FACE_COUNT; ++face) {
        for (int n = 0; n < keep[face - 1]; ++n) faces[die++] = static_cast<std::uint8_t>(face);
    }
    for (; die < DICE_COUNT; ++die) faces[die] = static_cast<std::uint8_t>(rollDieFace(random));
}

}  // namespace

SolitaireGame playSolitaireGame(const std::uint16_t* table, ComputerLevel level, RandomBelow random)
{
    SolitaireGame game{0, false, false, 0, 0};
    TurnStart start{0, 0, false};
    for (int turn = 0; turn < CATEGORY_COUNT; ++turn) {
        std::uint8_t faces[DICE_COUNT]{};
        // Keeping nothing makes the first pass roll all five dice.
        std::uint8_t keep[FACE_COUNT]{};
        // Has no end test of its own: it relies on computerMove choosing to record by the time no
        // rolls remain.
        for (int rollsRemaining = 2;; --rollsRemaining) {
            rollTheRest(keep, faces, random);
            const ComputerMove move = computerMove(table, RuleSet::QUINDLE, start, faces, rollsRemaining, level, random);
            ++game.decisions;
            game.cost += move.cost;
            if (move.kind == AdviceKind::RECORD) {
                const Recording recording = recordRoll(start, rollIndex(faces), move.category, RuleSet::QUINDLE);
                // The points already include the upper bonus and any QUINDLE bonus, so nothing is
                // added after the last turn.
                game.total += recording.points;
                start = turnStartAt(recording.next);
                break;
            }
            for (int face = 0; face < FACE_COUNT; ++face) keep[face] = move.keep[face];
        }
    }
    game.upperBonus = start.upperSum >= UPPER_BONUS_THRESHOLD;
    game.quindle = start.quindleHolds50;
    return game;
}
