// Writing and reading the advisor's table: bytes assembled little-endian, so that the file is the
// same on every machine and read safely on any, whatever its byte order or alignment.
#include "game/engine/advisor_table.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/engine/advice.h"
#include "game/engine/turn_solver.h"

namespace {

// Four separate characters rather than a string literal, so sizeof MAGIC is 4 with no terminator
// and can size both the copy and the comparison.
constexpr unsigned char MAGIC[4] = {'Q', 'A', 'D', 'V'};
constexpr int CHUNK_ENTRIES = 4096;

// Takes the lowest byte first: 0x1234 with size 2 becomes 0x34, 0x12. Bits above `size` bytes are
// dropped.
void putLittle(unsigned char* bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// Undoes putLittle by starting from the highest byte: 0x34, 0x12 gives 0x12 first, then 0x1234.
std::uint32_t getLittle(const unsigned char* bytes, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// Runs over the entries as they are laid out in the file, not as they lie in memory, so it must
// convert them just as writeAdvisorTableTo does. The header is not covered.
std::uint32_t entriesChecksum(const std::uint16_t* table)
{
    unsigned char bytes[2 * CHUNK_ENTRIES];
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int first = 0; first < TURN_START_COUNT; first += CHUNK_ENTRIES) {
        for (int i = 0; i < CHUNK_ENTRIES; ++i) putLittle(&bytes[2 * i], table[first + i], 2);
        crc = crc32(crc, bytes, sizeof bytes);
    }
    return static_cast<std::uint32_t>(crc);
}

// The chunk loops always touch 4096 entries from `first`, so a partial last chunk would run past
// the end of the table.
static_assert(TURN_START_COUNT % CHUNK_ENTRIES == 0, "the entries go in whole chunks");

// The checksum goes in the last four bytes, 12 to 15; the offsets here must agree with those
// readAdvisorTableFrom checks.
void makeHeader(unsigned char (&header)[ADVISOR_TABLE_HEADER_SIZE], RuleSet rules, std::uint32_t checksum)
{
    std::memcpy(header, MAGIC, sizeof MAGIC);
    putLittle(&header[4], ADVISOR_TABLE_VERSION, 2);
    header[6] = static_cast<unsigned char>(rules);
    header[7] = TABLE_FRACTION_BITS;
    putLittle(&header[8], TURN_START_COUNT, 4);
    putLittle(&header[12], checksum, 4);
}

}  // namespace

bool tableFromValues(const double* values, std::uint16_t* table)
{
    for (int i = 0; i < TURN_START_COUNT; ++i) {
        // Adding a half before flooring rounds to the nearest: 254.6 points scale to 32588.8 and
        // become 32589.
        const double scaled = std::floor(values[i] * TABLE_SCALE + 0.5);
        // Written as a negated range test so that a NaN, which fails every comparison, is refused
        // too. The largest entry is just under 512 points. Entries before the refused one are
        // already stored.
        if (!(scaled >= 0 && scaled <= 65535)) {
            return false;
        }
        table[i] = static_cast<std::uint16_t>(scaled);
    }
    return true;
}

bool solveAdvisorTable(RuleSet rules, std::uint16_t* table)
{
    const std::unique_ptr<double[]> values = std::make_unique<double[]>(TURN_START_COUNT);
    solveTurnStarts(rules, values.get());
    return tableFromValues(values.get(), table);
}

bool writeAdvisorTable(const char* path, RuleSet rules, const std::uint16_t* table)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = writeAdvisorTableTo(file, rules, table);
    // Closed even after a failed write, so the stream is not leaked; a failing close also counts
    // as a failed write.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool writeAdvisorTableTo(std::FILE* file, RuleSet rules, const std::uint16_t* table)
{
    unsigned char header[ADVISOR_TABLE_HEADER_SIZE];
    // The header comes first in the file, so the checksum takes a full pass over the table before
    // any entry is written.
    makeHeader(header, rules, entriesChecksum(table));
    bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
    unsigned char bytes[2 * CHUNK_ENTRIES];
    for (int first = 0; written && first < TURN_START_COUNT; first += CHUNK_ENTRIES) {
        for (int i = 0; i < CHUNK_ENTRIES; ++i) putLittle(&bytes[2 * i], table[first + i], 2);
        written = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    }
    // Flushing brings out errors on bytes still buffered while the caller can act on them, as the
    // stream is not closed here.
    return written && std::fflush(file) == 0;
}

const char* readAdvisorTable(const char* path, RuleSet rules, std::uint16_t* table)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return "cannot be opened";
    }
    const char* refusal = readAdvisorTableFrom(file, rules, table);
    std::fclose(file);
    return refusal;
}

const char* readAdvisorTableFrom(std::FILE* file, RuleSet rules, std::uint16_t* table)
{
    unsigned char header[ADVISOR_TABLE_HEADER_SIZE];
    const char* refusal = nullptr;
    // Checked from the general to the particular: the later header fields mean something only once
    // the magic and version match.
    if (std::fread(header, 1, sizeof header, file) != sizeof header) {
        refusal = "is too short";
    } else if (std::memcmp(header, MAGIC, sizeof MAGIC) != 0) {
        refusal = "is not an advisor table";
    } else if (getLittle(&header[4], 2) != ADVISOR_TABLE_VERSION || header[7] != TABLE_FRACTION_BITS ||
               getLittle(&header[8], 4) != TURN_START_COUNT) {
        refusal = "was written by another version";
    } else if (header[6] != static_cast<unsigned char>(rules)) {
        refusal = "was made for other rules";
    }
    unsigned char bytes[2 * CHUNK_ENTRIES];
    uLong crc = crc32(0L, Z_NULL, 0);
    for (int first = 0; refusal == nullptr && first < TURN_START_COUNT; first += CHUNK_ENTRIES) {
        if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
            refusal = "is too short";
            break;
        }
        // Taken over the raw bytes, chunk by chunk, which gives the same CRC as one pass over them
        // all.
        crc = crc32(crc, bytes, sizeof bytes);
        for (int i = 0; i < CHUNK_ENTRIES; ++i) {
            table[first + i] = static_cast<std::uint16_t>(getLittle(&bytes[2 * i], 2));
        }
    }
    // Both last checks need the whole table read, so entries are already in `table` when either
    // refuses; a caller must not use them unless nullptr is returned.
    if (refusal == nullptr && std::fgetc(file) != EOF) {
        refusal = "is longer than a table";
    } else if (refusal == nullptr && static_cast<std::uint32_t>(crc) != getLittle(&header[12], 4)) {
        refusal = "is damaged (its checksum does not match)";
    }
    return refusal;
}
