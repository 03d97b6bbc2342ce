// The pages of an Ogg file, read a page header at a time: what the reading of Vorbis comments and
// the stream Tremor decodes from share. A page is a header of 27 bytes, a table of up to 255
// segment lengths (a packet ends with a segment shorter than 255) and the segments themselves.
#pragma once

#include <SDL.h>

#include <cstddef>

constexpr std::size_t OGG_PAGE_HEADER_BYTES = 27;
constexpr std::size_t OGG_MOST_SEGMENTS = 255;
constexpr std::size_t OGG_MOST_BODY_BYTES = 255 * 255;
constexpr Uint8 OGG_CONTINUED = 0x01;  // the page's first segment carries on a packet
constexpr Uint8 OGG_FIRST_PAGE = 0x02;  // of its logical stream
constexpr Uint8 OGG_LAST_PAGE = 0x04;

// A page's header and segment table as they stand in the file.
struct OggPageHead {
    Uint8 bytes[OGG_PAGE_HEADER_BYTES + OGG_MOST_SEGMENTS];
    std::size_t headBytes;  // the header and its table
    std::size_t bodyBytes;  // the segments after them
};

// Reads the page header at the file's position, leaving the file at the page's body; false at
// the end of the file or at bytes that are no page header (of the version Tremor reads).
bool readOggPageHead(SDL_RWops* file, OggPageHead& head);

inline Uint8 oggFlags(const OggPageHead& head) { return head.bytes[5]; }
inline std::size_t oggSegments(const OggPageHead& head) { return head.bytes[26]; }
inline Uint8 oggSegmentBytes(const OggPageHead& head, std::size_t segment)
{
    return head.bytes[OGG_PAGE_HEADER_BYTES + segment];
}
Uint32 oggSerial(const Uint8* pageHeader);
Uint32 oggSequence(const Uint8* pageHeader);
void setOggSequence(Uint8* pageHeader, Uint32 sequence);

// The page's checksum, as its header carries it: over the page with the checksum's four bytes as
// zeros.
Uint32 oggChecksum(const Uint8* page, std::size_t bytes);
bool oggChecksumHolds(const Uint8* page, std::size_t bytes);
// Writes the page's checksum into its header.
void sealOggPage(Uint8* page, std::size_t bytes);
