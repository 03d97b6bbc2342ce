// What the tests of the computer's choices in the engine share: faces as the engine takes them, a
// card with only some boxes open, a random source the tests steer, and a move compared with the
// advice's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "game/engine/computer_player.h"

namespace computerplayer {

// A random source the tests steer: each draw is `nextDraw` (kept below n), and the draws are counted.
inline int drawsTaken = 0;
inline std::int32_t nextDraw = 0;
inline std::int32_t lastRange = 0;
inline std::int32_t steeredRandom(std::int32_t n)
{
    ++drawsTaken;
    lastRange = n;
    return nextDraw < n ? nextDraw : n - 1;
}

// Every box recorded but these.
inline std::uint16_t allBut(std::initializer_list<int> open)
{
    std::uint16_t recorded = ALL_RECORDED;
    for (int category : open) recorded = static_cast<std::uint16_t>(recorded & ~recordedBit(category));
    return recorded;
}

using Faces = std::uint8_t[DICE_COUNT];
inline const Faces& asFaces(const std::array<std::uint8_t, DICE_COUNT>& faces)
{
    return *reinterpret_cast<const Faces*>(faces.data());
}

inline bool sameMove(const ComputerMove& move, AdviceKind kind, int category, const std::uint8_t (&keep)[FACE_COUNT])
{
    return move.kind == kind && (kind != AdviceKind::RECORD || move.category == category) &&
           (kind != AdviceKind::KEEP || std::equal(keep, keep + FACE_COUNT, move.keep));
}

}  // namespace computerplayer
