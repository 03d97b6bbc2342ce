// Fuzzes the advisor table's reader: any bytes in the file are refused with a reason, unless they
// are a whole table whose checksum holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/advisor_table.h"
#include "game/turn_solver.h"

namespace {
std::uint16_t table[TURN_START_COUNT];
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = "/tmp/quindle_advisor_fuzz_" + std::to_string(getpid()) + ".dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const char* refusal = readAdvisorTable(path.c_str(), RuleSet::QUINDLE, table);
    std::remove(path.c_str());
    if (refusal == nullptr && size != std::size_t{ADVISOR_TABLE_HEADER_SIZE} + 2 * TURN_START_COUNT) {
        __builtin_trap();
    }
    return 0;
}
