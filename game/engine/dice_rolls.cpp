// The keep and roll tables, built once, on first use.
#include "game/engine/dice_rolls.h"

namespace {

// A keep's code: its counts as digits of base 6 (no count exceeds 5), face 1 lowest.
int countsCode(const std::uint8_t* counts)
{
    int code = 0;
    for (int face = FACE_COUNT; face >= 1; --face) {
        code = code * 6 + counts[face - 1];
    }
    return code;
}

constexpr int CODE_COUNT = 6 * 6 * 6 * 6 * 6 * 6;

// Keeps in order of size, and within a size in order of code.
struct Built {
    DiceRollTables tables;
    std::int16_t indexOfCode[CODE_COUNT];
};

// The counts of each face a code stands for; returns how many dice they make.
int countsOfCode(int code, std::uint8_t (&counts)[FACE_COUNT])
{
    int size = 0;
    for (int face = 0; face < FACE_COUNT; ++face) {
        counts[face] = static_cast<std::uint8_t>(code % 6);
        size += code % 6;
        code /= 6;
    }
    return size;
}

// Every keep of up to five dice into its place, and its index by code; -1 for the other codes.
void orderKeeps(Built& b)
{
    for (int code = 0; code < CODE_COUNT; ++code) {
        b.indexOfCode[code] = -1;
    }
    // Two passes over the codes: how many keeps of each size, then each keep into its place.
    int sizeStart[DICE_COUNT + 2]{};
    for (int pass = 0; pass < 2; ++pass) {
        int placed[DICE_COUNT + 1]{};
        for (int code = 0; code < CODE_COUNT; ++code) {
            std::uint8_t counts[FACE_COUNT]{};
            const int size = countsOfCode(code, counts);
            if (size > DICE_COUNT) {
                continue;
            }
            if (pass == 0) {
                ++sizeStart[size + 1];
                continue;
            }
            const int keep = sizeStart[size] + placed[size]++;
            for (int face = 0; face < FACE_COUNT; ++face) {
                b.tables.counts[keep][face] = counts[face];
            }
            b.tables.size[keep] = static_cast<std::uint8_t>(size);
            b.indexOfCode[code] = static_cast<std::int16_t>(keep);
        }
        for (int size = 1; pass == 0 && size <= DICE_COUNT + 1; ++size) {
            sizeStart[size] += sizeStart[size - 1];
        }
    }
}

// A keep of fewer than five dice: the keep each face's one more die makes.
void linkGrownKeeps(Built& b, int keep)
{
    const std::uint8_t* counts = b.tables.counts[keep];
    for (int face = 0; face < FACE_COUNT; ++face) {
        std::uint8_t more[FACE_COUNT]{};
        for (int f = 0; f < FACE_COUNT; ++f) more[f] = counts[f];
        ++more[face];
        b.tables.withDie[keep][face] = static_cast<std::uint16_t>(b.indexOfCode[countsCode(more)]);
    }
}

// A whole roll: how many of the falls give it, and the keeps within it from subKeeps[first] on.
// Returns where the next roll's keeps start.
int listRoll(Built& b, int keep, int first)
{
    constexpr int FACTORIAL[DICE_COUNT + 1] = {1, 1, 2, 6, 24, 120};
    const std::uint8_t* counts = b.tables.counts[keep];
    const int roll = keep - FIRST_ROLL_KEEP;
    int ways = FACTORIAL[DICE_COUNT];
    for (int face = 0; face < FACE_COUNT; ++face) ways /= FACTORIAL[counts[face]];
    b.tables.rollWays[roll] = static_cast<std::uint16_t>(ways);
    b.tables.subKeepStart[roll] = static_cast<std::uint16_t>(first);
    // Every sub-multiset: each face kept 0..count times.
    int next = first;
    std::uint8_t kept[FACE_COUNT]{};
    for (;;) {
        b.tables.subKeeps[next++] = static_cast<std::uint16_t>(b.indexOfCode[countsCode(kept)]);
        int face = 0;
        while (face < FACE_COUNT && kept[face] == counts[face]) {
            kept[face] = 0;
            ++face;
        }
        if (face == FACE_COUNT) {
            return next;
        }
        ++kept[face];
    }
}

void build(Built& b)
{
    orderKeeps(b);
    int subKeepsSoFar = 0;
    for (int keep = 0; keep < KEEP_COUNT; ++keep) {
        if (b.tables.size[keep] < DICE_COUNT) {
            linkGrownKeeps(b, keep);
        } else {
            subKeepsSoFar = listRoll(b, keep, subKeepsSoFar);
        }
    }
    b.tables.subKeepStart[ROLL_COUNT] = static_cast<std::uint16_t>(subKeepsSoFar);
}

// Built on first use rather than at start-up, so that other files' start-up may use it.
const Built& built()
{
    static Built tables;
    static const bool ready = (build(tables), true);
    (void)ready;
    return tables;
}

}  // namespace

const DiceRollTables& diceRolls() { return built().tables; }

int rollDieFace(RandomBelow random)
{
    std::int32_t face = random(FACE_COUNT + 1);
    while (face == 0) {
        face = random(FACE_COUNT + 1);
    }
    return face;
}

int keepIndex(const std::uint8_t (&counts)[FACE_COUNT])
{
    int total = 0;
    for (std::uint8_t count : counts) {
        total += count;
    }
    return total <= DICE_COUNT ? built().indexOfCode[countsCode(counts)] : -1;
}

int rollIndex(const std::uint8_t (&faces)[DICE_COUNT])
{
    std::uint8_t counts[FACE_COUNT]{};
    for (std::uint8_t face : faces) {
        if (face < 1 || face > FACE_COUNT) {
            return -1;
        }
        ++counts[face - 1];
    }
    return keepIndex(counts) - FIRST_ROLL_KEEP;
}
