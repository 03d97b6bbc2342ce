// Fuzzes the check that reads a track's bytes before the mixer may have them: the WAV chunk walk
// must take any bytes, stay inside them, and give the same answer twice.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/track_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so that AddressSanitizer sees any read past the file's last byte.
    const std::vector<unsigned char> bytes(data, data + size);
    const unsigned char* file = bytes.empty() ? nullptr : bytes.data();
    if (wavStreamReachesData(file, size) != wavStreamReachesData(file, size)) {
        __builtin_trap();
    }
    return 0;
}
