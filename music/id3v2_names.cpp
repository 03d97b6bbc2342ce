// The title and artist of an MP3's ID3v2 tag, decoded by libmpg123 from the frames found here.
#include "music/id3v2_names.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "music/track_text.h"

namespace {

// libmpg123 decodes ID3v2 text in every version and encoding, but it reads a tag whole: it
// allocates as much as the tag's header says (up to 256 MB) and reads that much of the file, the
// sound behind a damaged header included, before it looks at a frame. So it is handed a tag made
// here of the title and artist frames alone, found by a walk over the frame headers that reads
// nothing but them and seeks past the rest (a cover picture most of all).

constexpr std::size_t ID3V2_HEADER_BYTES = 10;
constexpr Uint8 ID3V2_UNSYNCHRONISED = 0x80;
constexpr Uint8 ID3V2_EXTENDED_HEADER = 0x40;  // in version 2.2: compressed, which nothing reads
constexpr Uint8 ID3V2_FOOTER = 0x10;
constexpr Uint8 ID3V2_UNKNOWN_FLAGS = 0x0F;
// What is kept of a title or artist frame: far more than the panel's 16 characters take in any
// encoding. libmpg123 reads a longer frame whole; its start gives the same first characters.
constexpr std::size_t NAME_FRAME_MOST_BYTES = 1024;
// libmpg123 takes a tag shorter than this for a damaged one: the made tag ends in padding.
constexpr std::size_t MADE_TAG_PADDING = 10;
constexpr std::size_t BYTE_ORDER_MARK_BYTES = 2;

struct Id3v2Header {
    Uint8 version;  // 2, 3 or 4
    Uint8 flags;
    Uint32 end;     // where the tag's frames end in the file
};

bool syncsafe(const Uint8* bytes, Uint32& value)
{
    if (((bytes[0] | bytes[1] | bytes[2] | bytes[3]) & 0x80) != 0) {
        return false;
    }
    value = static_cast<Uint32>(bytes[0]) << 21 | static_cast<Uint32>(bytes[1]) << 14 |
            static_cast<Uint32>(bytes[2]) << 7 | bytes[3];
    return true;
}

void putSyncsafe(Uint8* at, Uint32 value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<Uint8>((value >> (7 * (3 - i))) & 0x7F);
    }
}

Uint32 bigEndian(const Uint8* bytes, int count)
{
    Uint32 value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

void putBigEndian(Uint8* at, Uint32 value, int count)
{
    for (int i = 0; i < count; ++i) {
        at[i] = static_cast<Uint8>(value >> (8 * (count - 1 - i)));
    }
}

// The tag at the file's start, as libmpg123 would take it: a version it reads, flags it knows,
// and a size the file holds. A size beyond the file's end is a damaged header, and nothing after
// it can be trusted.
bool readId3v2Header(SDL_RWops* file, long long size, Id3v2Header& header)
{
    Uint8 bytes[ID3V2_HEADER_BYTES];
    Uint32 tagSize = 0;
    if (size < static_cast<long long>(ID3V2_HEADER_BYTES) || SDL_RWseek(file, 0, RW_SEEK_SET) != 0 ||
        SDL_RWread(file, bytes, sizeof bytes, 1) != 1 || std::memcmp(bytes, "ID3", 3) != 0 || bytes[3] < 2 ||
        bytes[3] > 4 || bytes[4] == 0xFF || !syncsafe(bytes + 6, tagSize)) {
        return false;
    }
    header.version = bytes[3];
    header.flags = bytes[5];
    if ((header.flags & ID3V2_UNKNOWN_FLAGS) != 0 || (header.version == 2 && (header.flags & ID3V2_EXTENDED_HEADER) != 0)) {
        return false;
    }
    const long long footer = header.version == 4 && (header.flags & ID3V2_FOOTER) != 0 ? 10 : 0;
    if (static_cast<long long>(ID3V2_HEADER_BYTES) + tagSize + footer > size) {
        return false;
    }
    header.end = static_cast<Uint32>(ID3V2_HEADER_BYTES + tagSize);
    return true;
}

// The tag's bytes, read a window at a time: its frame headers lie close together, and what lies
// between them far apart is passed by a seek. Nothing at or past the tag's end is read.
struct TagWindow {
    SDL_RWops* file;
    Uint32 end;
    Uint32 start;  // the window's place in the file
    std::size_t length;
    Uint8 bytes[4096];
};

// count bytes at offset; null when the tag does not hold them or the file cannot give them.
const Uint8* bytesAt(TagWindow& window, Uint32 offset, std::size_t count)
{
    if (count > sizeof window.bytes || offset > window.end || count > window.end - offset) {
        return nullptr;
    }
    if (offset < window.start || offset - window.start + count > window.length) {
        const std::size_t wanted = std::min<std::size_t>(sizeof window.bytes, window.end - offset);
        window.length = 0;
        if (SDL_RWseek(window.file, static_cast<int>(offset), RW_SEEK_SET) != static_cast<int>(offset)) {
            return nullptr;
        }
        const int read = SDL_RWread(window.file, window.bytes, 1, static_cast<int>(wanted));
        window.start = offset;
        window.length = read > 0 ? static_cast<std::size_t>(read) : 0;
        if (count > window.length) {
            return nullptr;
        }
    }
    return window.bytes + (offset - window.start);
}

// Where the first frame begins: after the header and its extended header, if any. 0 for an
// extended header libmpg123 would refuse.
Uint32 firstFrame(TagWindow& window, const Id3v2Header& header)
{
    if ((header.flags & ID3V2_EXTENDED_HEADER) == 0) {
        return ID3V2_HEADER_BYTES;
    }
    const Uint8* bytes = bytesAt(window, ID3V2_HEADER_BYTES, 4);
    Uint32 length = 0;
    if (bytes == nullptr) {
        return 0;
    }
    if (header.version == 3) {
        length = bigEndian(bytes, 4);
    } else if (!syncsafe(bytes, length)) {
        return 0;
    }
    if (length < 6) {
        return 0;
    }
    if (header.version == 3) {
        length += 4;  // its size leaves out itself
    }
    if (length >= header.end - ID3V2_HEADER_BYTES) {
        return 0;
    }
    return static_cast<Uint32>(ID3V2_HEADER_BYTES) + length;
}

// A name frame as it goes into the made tag: its header, and its body or the start of it.
constexpr std::size_t NAME_FRAME_BYTES = ID3V2_HEADER_BYTES + BYTE_ORDER_MARK_BYTES + NAME_FRAME_MOST_BYTES;

// The tag handed to libmpg123: the header, the name frames, the padding. Where a tag has two
// frames of one name, libmpg123 takes the last (a blank first title followed by the real one
// reads as the real one): only the last of each is kept.
struct NameTag {
    Uint8 frames[2][NAME_FRAME_BYTES];  // the last title frame, the last artist frame
    std::size_t frameLengths[2];        // 0: none found
    Uint8 bytes[ID3V2_HEADER_BYTES + 2 * NAME_FRAME_BYTES + MADE_TAG_PADDING];
    std::size_t length;
};

// Which name a frame's identifier gives, 0 for none.
Uint8 nameOfFrame(const Uint8* id, Uint8 version)
{
    const std::string_view frame(reinterpret_cast<const char*>(id), version == 2 ? 3 : 4);
    if (frame == (version == 2 ? "TT2" : "TIT2")) {
        return NAMES_TITLE;
    }
    return frame == (version == 2 ? "TP1" : "TPE1") ? NAMES_ARTIST : 0;
}

// As libmpg123 tells a frame from the padding after the last: capitals and digits.
bool isFrameId(const Uint8* id, std::size_t length)
{
    return std::all_of(id, id + length, [](Uint8 c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Mends two ways taggers write a text frame that libmpg123 misreads: UTF-8 marked as Latin-1 (it
// would take every byte of a character for a letter of its own), and UTF-16 without the byte
// order mark its encoding promises (it would read it in the wrong order, or skip a zero byte and
// read every pair out of step). The order of such UTF-16 shows in which bytes of its pairs are
// zero, as they are for every Latin letter. Returns the frame's new length.
std::size_t mendText(Uint8* body, std::size_t length)
{
    if (length < 2) {
        return length;
    }
    const std::string_view text(reinterpret_cast<const char*>(body + 1), length - 1);
    if (body[0] == 0 && readsAsUtf8(text)) {
        body[0] = 3;
        return length;
    }
    if (body[0] != 1 || length < 3 || (body[1] == 0xFF && body[2] == 0xFE) || (body[1] == 0xFE && body[2] == 0xFF)) {
        return length;
    }
    std::size_t zerosFirst = 0;
    std::size_t zerosSecond = 0;
    for (std::size_t i = 1; i + 1 < length; i += 2) {
        zerosFirst += body[i] == 0 ? 1 : 0;
        zerosSecond += body[i + 1] == 0 ? 1 : 0;
    }
    std::memmove(body + 1 + BYTE_ORDER_MARK_BYTES, body + 1, length - 1);
    body[1] = zerosFirst > zerosSecond ? 0xFE : 0xFF;
    body[2] = zerosFirst > zerosSecond ? 0xFF : 0xFE;
    return length + BYTE_ORDER_MARK_BYTES;
}

// How much of a name frame's body is kept: all of it, or its first NAME_FRAME_MOST_BYTES cut
// where a character of its encoding ends. UTF-16 is cut at a whole unit, and before a unit that
// could be the first half of a pair (in either byte order); a UTF-8 character cut short is left
// out when the text is shown.
std::size_t keptBodyBytes(const Uint8* body, std::size_t frameSize)
{
    if (frameSize <= NAME_FRAME_MOST_BYTES) {
        return frameSize;
    }
    std::size_t kept = NAME_FRAME_MOST_BYTES;
    if (body[0] == 1 || body[0] == 2) {
        kept -= (kept - 1) % 2;
        const auto firstHalf = [](Uint8 byte) { return byte >= 0xD8 && byte <= 0xDB; };
        if (firstHalf(body[kept - 2]) || firstHalf(body[kept - 1])) {
            kept -= 2;
        }
    }
    return kept;
}

// Copies a name frame (or the start of a long one) into its place in the made tag, its size
// written anew as its version writes sizes.
bool copyNameFrame(TagWindow& window, const Id3v2Header& header, Uint32 position, const Uint8 (&head)[10],
                   std::size_t headBytes, Uint32 frameSize, Uint8* frame, std::size_t& frameLength)
{
    const Uint8* body = bytesAt(window, position + static_cast<Uint32>(headBytes),
                                std::min<std::size_t>(frameSize, NAME_FRAME_MOST_BYTES));
    if (body == nullptr) {
        return false;
    }
    const std::size_t kept = frameSize > 0 ? keptBodyBytes(body, frameSize) : 0;
    std::memcpy(frame, head, headBytes);
    std::memcpy(frame + headBytes, body, kept);
    std::size_t length = kept;
    // Frame flags (compression, a length field, unsynchronisation) change what the body holds.
    const bool plain = (header.flags & ID3V2_UNSYNCHRONISED) == 0 && (headBytes == 6 || (head[8] == 0 && head[9] == 0));
    if (plain) {
        length = mendText(frame + headBytes, kept);
    }
    const auto written = static_cast<Uint32>(length);
    if (header.version == 2) {
        putBigEndian(frame + 3, written, 3);
    } else if (header.version == 3) {
        putBigEndian(frame + 4, written, 4);
    } else {
        putSyncsafe(frame + 4, written);
    }
    frameLength = headBytes + length;
    return true;
}

// Walks the frames as libmpg123 would, to the last, stopping where it would (padding, a size it
// cannot read or beyond the tag's end), and keeps the last frame of each name. Every step moves
// on by at least a frame header, so the walk ends within the tag.
void findNameFrames(SDL_RWops* file, const Id3v2Header& header, NameTag& tag)
{
    static TagWindow window;
    window.file = file;
    window.end = header.end;
    window.start = 0;
    window.length = 0;
    const std::size_t headBytes = header.version == 2 ? 6 : 10;
    Uint32 position = firstFrame(window, header);
    while (position != 0) {
        const Uint8* bytes = bytesAt(window, position, headBytes);
        if (bytes == nullptr || !isFrameId(bytes, headBytes == 6 ? 3 : 4)) {
            return;
        }
        Uint8 head[10];
        std::memcpy(head, bytes, headBytes);
        Uint32 frameSize = 0;
        if (header.version == 2) {
            frameSize = bigEndian(head + 3, 3);
        } else if (header.version == 3) {
            frameSize = bigEndian(head + 4, 4);
        } else if (!syncsafe(head + 4, frameSize)) {
            return;
        }
        const Uint32 frameStart = position + static_cast<Uint32>(headBytes);
        if (frameStart > header.end || frameSize > header.end - frameStart) {
            return;
        }
        const Uint8 name = nameOfFrame(head, header.version);
        if (name != 0) {
            const int slot = name == NAMES_TITLE ? 0 : 1;
            if (!copyNameFrame(window, header, position, head, headBytes, frameSize, tag.frames[slot],
                               tag.frameLengths[slot])) {
                return;
            }
        }
        position = frameStart + frameSize;
    }
}

// The first of the strings a text frame may hold, as libmpg123 gives it: UTF-8.
Uint8 nameLineFrom(const mpg123_string* text, char (&line)[PLAYLIST_TEXT_BYTES], Uint8 flag)
{
    if (text == nullptr || text->p == nullptr) {
        return 0;
    }
    const std::string_view first(text->p, strnlen(text->p, text->fill));
    return toPanelLine(first, TextEncoding::UTF8, line, sizeof line) ? flag : 0;
}

// The tag handed to libmpg123: the header of the file's tag, the name frames found in it, padding.
// False when the file's tag has none of them.
bool makeNameTag(SDL_RWops* file, long long size, NameTag& tag)
{
    Id3v2Header header{};
    if (!readId3v2Header(file, size, header)) {
        return false;
    }
    tag.frameLengths[0] = tag.frameLengths[1] = 0;
    findNameFrames(file, header, tag);
    if (tag.frameLengths[0] == 0 && tag.frameLengths[1] == 0) {
        return false;
    }
    tag.length = ID3V2_HEADER_BYTES;
    for (int slot = 0; slot < 2; ++slot) {
        std::memcpy(tag.bytes + tag.length, tag.frames[slot], tag.frameLengths[slot]);
        tag.length += tag.frameLengths[slot];
    }
    std::memset(tag.bytes + tag.length, 0, MADE_TAG_PADDING);
    tag.length += MADE_TAG_PADDING;
    std::memcpy(tag.bytes, "ID3", 3);
    tag.bytes[3] = header.version;
    tag.bytes[4] = 0;
    tag.bytes[5] = header.flags & ID3V2_UNSYNCHRONISED;
    putSyncsafe(tag.bytes + 6, static_cast<Uint32>(tag.length - ID3V2_HEADER_BYTES));
    return true;
}

// The names libmpg123 decodes from the made tag, fed to it as a stream of nothing else.
Uint8 namesDecoded(const NameTag& tag, PlaylistEntry& entry)
{
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (handle == nullptr) {
        return 0;
    }
    Uint8 named = 0;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open_feed(handle) == MPG123_OK && mpg123_feed(handle, tag.bytes, tag.length) == MPG123_OK) {
        // It reads the tag, then asks for the sound behind it, which it is not given.
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        mpg123_decode_frame(handle, &frame, &audio, &bytes);
        mpg123_id3v1* v1 = nullptr;
        mpg123_id3v2* v2 = nullptr;
        if ((mpg123_meta_check(handle) & MPG123_ID3) != 0 && mpg123_id3(handle, &v1, &v2) == MPG123_OK &&
            v2 != nullptr) {
            named |= nameLineFrom(v2->title, entry.title, NAMES_TITLE);
            named |= nameLineFrom(v2->artist, entry.artist, NAMES_ARTIST);
        }
    }
    mpg123_delete(handle);
    return named;
}

}  // namespace

Uint8 namesFromId3v2(SDL_RWops* file, long long size, PlaylistEntry& entry)
{
    static NameTag tag;
    return makeNameTag(file, size, tag) ? namesDecoded(tag, entry) : 0;
}
