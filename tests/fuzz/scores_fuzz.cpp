// Fuzzes the scores file's reader and the table's sort and insertion on whatever it loaded: every
// name must end up terminated inside its row.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "screens/high_score_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::memset(highScoreTable, 0, sizeof highScoreTable);
    const int count = static_cast<int>(size < HIGH_SCORE_FILE_BYTES ? size : HIGH_SCORE_FILE_BYTES);
    highScoresFromBytes(data, count);
    sortHighScores();
    for (const HighScoreEntry& entry : highScoreTable) {
        if (std::memchr(entry.name, '\0', HIGH_SCORE_NAME_BYTES) == nullptr) {
            __builtin_trap();
        }
    }
    for (int row = 1; row < HIGH_SCORE_ROWS; ++row) {
        if (highScoreTable[row].score > highScoreTable[row - 1].score) {
            __builtin_trap();
        }
    }
    return 0;
}
