// Vorbis comments read a field at a time, through the pages of the Vorbis stream.
#include "music/vorbis_names.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "music/ogg_pages.h"
#include "music/track_text.h"

namespace {

// Bytes ahead of the first page Tremor passes over to find it (a tag some taggers put there).
constexpr std::size_t LEADING_MOST_BYTES = 64 * 1024;
// What is read of a name's value: far more than the panel's 16 characters take.
constexpr std::size_t VALUE_MOST_BYTES = 1024;
// The longest of the keys read, with its "=".
constexpr std::size_t KEY_MOST_BYTES = 7;

constexpr Uint8 VORBIS_FIRST_HEADER[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr Uint8 VORBIS_COMMENT_HEADER[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};

// One packet of one stream, read where it lies in the file: a stretch is the packet's segments in
// one page, which lie together; a page of another stream between is passed over.
struct PacketReader {
    SDL_RWops* file;
    Uint32 serial;
    OggPageHead head;      // of the page now read
    long long bodyAt;      // where its body begins in the file
    std::size_t segment;   // its next segment
    long long at;          // where the stretch's next byte lies
    std::size_t left;      // bytes of the stretch not yet taken
    bool packetEnds;       // the stretch ends its packet
};

// The next page of the stream after the one read; false at the end of the file.
bool nextPageOfStream(PacketReader& reader)
{
    long long next = reader.bodyAt + static_cast<long long>(reader.head.bodyBytes);
    for (;;) {
        if (next > INT_MAX || SDL_RWseek(reader.file, static_cast<int>(next), RW_SEEK_SET) != next ||
            !readOggPageHead(reader.file, reader.head)) {
            return false;
        }
        next += static_cast<long long>(reader.head.headBytes);
        if (oggSerial(reader.head.bytes) == reader.serial) {
            reader.bodyAt = next;
            reader.segment = 0;
            reader.at = next;
            return true;
        }
        next += static_cast<long long>(reader.head.bodyBytes);
    }
}

// Moves on to the packet's next stretch; false when the packet has ended or the file does.
bool nextStretch(PacketReader& reader)
{
    if (reader.packetEnds) {
        return false;
    }
    while (reader.segment == oggSegments(reader.head)) {
        if (!nextPageOfStream(reader)) {
            return false;
        }
    }
    reader.left = 0;
    while (reader.segment < oggSegments(reader.head)) {
        const Uint8 length = oggSegmentBytes(reader.head, reader.segment++);
        reader.left += length;
        if (length < 255) {
            reader.packetEnds = true;
            break;
        }
    }
    return true;
}

// Takes count bytes of the packet into `into`, or passes them over when it is null; false when
// the packet or the file ends first.
bool take(PacketReader& reader, Uint8* into, unsigned long long count)
{
    while (count > 0) {
        if (reader.left == 0 && !nextStretch(reader)) {
            return false;
        }
        const auto part = static_cast<std::size_t>(std::min<unsigned long long>(count, reader.left));
        if (into != nullptr) {
            if (reader.at > INT_MAX || SDL_RWseek(reader.file, static_cast<int>(reader.at), RW_SEEK_SET) != reader.at ||
                SDL_RWread(reader.file, into, static_cast<int>(part), 1) != 1) {
                return false;
            }
            into += part;
        }
        reader.at += static_cast<long long>(part);
        reader.left -= part;
        count -= part;
    }
    return true;
}

bool takeLittleEndian32(PacketReader& reader, Uint32& value)
{
    Uint8 bytes[4];
    if (!take(reader, bytes, sizeof bytes)) {
        return false;
    }
    value = static_cast<Uint32>(bytes[0]) | static_cast<Uint32>(bytes[1]) << 8 | static_cast<Uint32>(bytes[2]) << 16 |
            static_cast<Uint32>(bytes[3]) << 24;
    return true;
}

// Passes the rest of the packet over, and makes ready for the next.
bool finishPacket(PacketReader& reader)
{
    while (reader.left > 0 || !reader.packetEnds) {
        if (!take(reader, nullptr, reader.left > 0 ? reader.left : 1)) {
            return false;
        }
    }
    reader.packetEnds = false;
    return true;
}

// Where the first page begins: at the start, or after what a tagger put ahead of it.
bool findFirstPage(SDL_RWops* file, long long& at)
{
    static Uint8 leading[LEADING_MOST_BYTES];
    at = 0;
    if (SDL_RWseek(file, 0, RW_SEEK_SET) != 0 || SDL_RWread(file, leading, 4, 1) != 1) {
        return false;
    }
    if (std::memcmp(leading, "OggS", 4) == 0) {
        return SDL_RWseek(file, 0, RW_SEEK_SET) == 0;
    }
    const int read = SDL_RWseek(file, 0, RW_SEEK_SET) == 0 ? SDL_RWread(file, leading, 1, sizeof leading) : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(leading), read > 0 ? static_cast<std::size_t>(read) : 0);
    const std::size_t found = bytes.find("OggS");
    at = static_cast<long long>(found);
    return found != std::string_view::npos && SDL_RWseek(file, static_cast<int>(found), RW_SEEK_SET) == at;
}

// Sets the reader on the first page of the file's first Vorbis stream, among the streams that
// begin the file.
bool findVorbisStream(SDL_RWops* file, PacketReader& reader)
{
    long long at = 0;
    if (!findFirstPage(file, at)) {
        return false;
    }
    reader.file = file;
    for (;;) {
        Uint8 first[sizeof VORBIS_FIRST_HEADER];
        if (!readOggPageHead(file, reader.head) || (oggFlags(reader.head) & OGG_FIRST_PAGE) == 0) {
            return false;
        }
        at += static_cast<long long>(reader.head.headBytes);
        if (reader.head.bodyBytes >= sizeof first && SDL_RWread(file, first, sizeof first, 1) == 1 &&
            std::memcmp(first, VORBIS_FIRST_HEADER, sizeof first) == 0) {
            reader.serial = oggSerial(reader.head.bytes);
            reader.bodyAt = reader.at = at;
            reader.segment = 0;
            reader.left = 0;
            reader.packetEnds = false;
            return true;
        }
        at += static_cast<long long>(reader.head.bodyBytes);
        if (at > INT_MAX || SDL_RWseek(file, static_cast<int>(at), RW_SEEK_SET) != at) {
            return false;
        }
    }
}

// Which of the names the field's first bytes give ("TITLE=", "ARTIST=", in any case), and the
// length of its key with the "="; 0 for another.
Uint8 nameOfField(std::string_view start, std::size_t& keyBytes)
{
    for (const auto& [key, line] : {std::pair<std::string_view, Uint8>{"TITLE=", NAMES_TITLE}, {"ARTIST=", NAMES_ARTIST}}) {
        if (start.size() >= key.size() && strncasecmp(start.data(), key.data(), key.size()) == 0) {
            keyBytes = key.size();
            return line;
        }
    }
    return 0;
}

// Reads the fields of the comment header, the reader at its start, until both names are found.
Uint8 namesFromFields(PacketReader& reader, long long size, PlaylistEntry& entry)
{
    Uint8 start[sizeof VORBIS_COMMENT_HEADER];
    Uint32 vendorBytes = 0;
    Uint32 fields = 0;
    if (!take(reader, start, sizeof start) || std::memcmp(start, VORBIS_COMMENT_HEADER, sizeof start) != 0 ||
        !takeLittleEndian32(reader, vendorBytes) || vendorBytes > size || !take(reader, nullptr, vendorBytes) ||
        !takeLittleEndian32(reader, fields)) {
        return 0;
    }
    static char value[KEY_MOST_BYTES + VALUE_MOST_BYTES];
    Uint8 named = 0;
    for (Uint32 field = 0; field < fields && named != NAMES_BOTH; ++field) {
        Uint32 length = 0;
        if (!takeLittleEndian32(reader, length) || length > size) {
            break;  // a size beyond the file's: nothing after it can be found
        }
        const std::size_t first = std::min<std::size_t>(length, KEY_MOST_BYTES);
        if (!take(reader, reinterpret_cast<Uint8*>(value), first)) {
            break;
        }
        std::size_t keyBytes = 0;
        const Uint8 line = nameOfField(std::string_view(value, first), keyBytes);
        if (line == 0 || (named & line) != 0) {
            if (!take(reader, nullptr, length - first)) {
                break;
            }
            continue;
        }
        const std::size_t valueBytes = std::min<std::size_t>(length - keyBytes, VALUE_MOST_BYTES);
        const std::size_t already = first - keyBytes;
        std::memmove(value, value + keyBytes, already);
        if (!take(reader, reinterpret_cast<Uint8*>(value) + already, valueBytes - already) ||
            !take(reader, nullptr, length - keyBytes - valueBytes)) {
            break;
        }
        char(&text)[PLAYLIST_TEXT_BYTES] = line == NAMES_TITLE ? entry.title : entry.artist;
        if (toPanelLine(std::string_view(value, valueBytes), TextEncoding::UTF8, text, sizeof text)) {
            named |= line;
        }
    }
    return named;
}

}  // namespace

Uint8 namesFromVorbisComments(SDL_RWops* file, long long size, PlaylistEntry& entry)
{
    static PacketReader reader;
    if (!findVorbisStream(file, reader) || !finishPacket(reader)) {
        return 0;
    }
    return namesFromFields(reader, size, entry);
}
