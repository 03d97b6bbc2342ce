// Ogg page headers and checksums.
#include "music/ogg_pages.h"

#include <array>
#include <cstring>

namespace {

constexpr std::size_t SERIAL_OFFSET = 14;
constexpr std::size_t SEQUENCE_OFFSET = 18;
constexpr std::size_t CHECKSUM_OFFSET = 22;

// Built byte by byte, so the result doesn't depend on the machine's byte order or on the field's
// alignment.
Uint32 littleEndian32(const Uint8* bytes)
{
    return static_cast<Uint32>(bytes[0]) | static_cast<Uint32>(bytes[1]) << 8 | static_cast<Uint32>(bytes[2]) << 16 |
           static_cast<Uint32>(bytes[3]) << 24;
}

void putLittleEndian32(Uint8* at, Uint32 value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<Uint8>(value >> (8 * i));
    }
}

// Ogg's CRC-32: the polynomial 0x04C11DB7, most significant bit first, from 0, not inverted.
constexpr std::array<Uint32, 256> checksumTable()
{
    std::array<Uint32, 256> table{};
    // Each entry is what eight shifts make of one byte in the top place: for 1, seven shifts bring
    // its bit to the top and the eighth leaves 0x04C11DB7.
    for (Uint32 i = 0; i < 256; ++i) {
        Uint32 value = i << 24;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x80000000u) != 0 ? value << 1 ^ 0x04C11DB7u : value << 1;
        }
        table[i] = value;
    }
    return table;
}
constexpr std::array<Uint32, 256> CHECKSUM_TABLE = checksumTable();

}  // namespace

bool readOggPageHead(SDL_RWops* file, OggPageHead& head)
{
    if (SDL_RWread(file, head.bytes, OGG_PAGE_HEADER_BYTES, 1) != 1 || std::memcmp(head.bytes, "OggS", 4) != 0 ||
        head.bytes[4] != 0) {
        return false;
    }
    const std::size_t segments = oggSegments(head);
    // A page without segments has no table, and a read of nothing could not be told from a failed
    // one.
    if (segments > 0 && SDL_RWread(file, head.bytes + OGG_PAGE_HEADER_BYTES, static_cast<int>(segments), 1) != 1) {
        return false;
    }
    head.headBytes = OGG_PAGE_HEADER_BYTES + segments;
    head.bodyBytes = 0;
    // Lengths of 255, 255 and 10 make a body of 520 bytes.
    for (std::size_t segment = 0; segment < segments; ++segment) {
        head.bodyBytes += oggSegmentBytes(head, segment);
    }
    return true;
}

Uint32 oggSerial(const Uint8* pageHeader) { return littleEndian32(pageHeader + SERIAL_OFFSET); }

Uint32 oggSequence(const Uint8* pageHeader) { return littleEndian32(pageHeader + SEQUENCE_OFFSET); }

// The checksum covers these bytes too, so the page needs sealOggPage after this.
void setOggSequence(Uint8* pageHeader, Uint32 sequence) { putLittleEndian32(pageHeader + SEQUENCE_OFFSET, sequence); }

Uint32 oggChecksum(const Uint8* page, std::size_t bytes)
{
    Uint32 crc = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        // Counting the field as zeros gives the same sum whether or not the page is sealed yet.
        const Uint8 byte = i >= CHECKSUM_OFFSET && i < CHECKSUM_OFFSET + 4 ? 0 : page[i];
        crc = crc << 8 ^ CHECKSUM_TABLE[(crc >> 24) ^ byte];
    }
    return crc;
}

bool oggChecksumHolds(const Uint8* page, std::size_t bytes)
{
    // The size is tested first: a shorter buffer may end before the checksum field.
    return bytes >= OGG_PAGE_HEADER_BYTES && oggChecksum(page, bytes) == littleEndian32(page + CHECKSUM_OFFSET);
}

// Comes after every other change to the page; unlike oggChecksumHolds it doesn't test the size, so
// the caller must pass at least a whole header.
void sealOggPage(Uint8* page, std::size_t bytes) { putLittleEndian32(page + CHECKSUM_OFFSET, oggChecksum(page, bytes)); }
