// Fuzzes the advisor table's reader: any bytes in the file are refused with a reason, unless they
// are a whole table whose checksum holds. The bytes are read through a stream over memory, so that
// the search makes tens of thousands of inputs a second where a file per input made ten thousand.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/engine/advisor_table.h"
#include "game/engine/turn_solver.h"

namespace {
std::uint16_t table[TURN_START_COUNT];
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Only read: the stream is opened for reading, so the input's bytes are never written.
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        std::abort();
    }
    const char* refusal = readAdvisorTableFrom(file, RuleSet::QUINDLE, table);
    std::fclose(file);
    if (refusal == nullptr && size != std::size_t{ADVISOR_TABLE_HEADER_SIZE} + 2 * TURN_START_COUNT) {
        __builtin_trap();
    }
    return 0;
}
