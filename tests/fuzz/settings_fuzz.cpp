// Fuzzes the settings file's reader: any bytes, any length, become a record that saves back to
// the same leading bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "music/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int count = static_cast<int>(size < SETTINGS_FILE_BYTES ? size : SETTINGS_FILE_BYTES);
    Settings record{};
    settingsFromBytes(data, count, record);
    Uint8 bytes[SETTINGS_FILE_BYTES];
    settingsToBytes(record, bytes);
    if (std::memcmp(bytes, data, static_cast<std::size_t>(count)) != 0) {
        __builtin_trap();
    }
    applyVolume(record.volumeLevel);
    return 0;
}
