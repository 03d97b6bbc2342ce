// Tagged track files: tags built byte by byte as taggers write them, and Ogg pages laid out anew
// around a comment header of our own.
#include "tests/harness/tagged_files.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace tagged {

namespace {

// The code points of valid UTF-8.
std::vector<std::uint32_t> codePoints(const std::string& utf8)
{
    std::vector<std::uint32_t> points;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // The lead byte alone gives the length of the sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, else four. A stray continuation byte is not recognised, so the
        // input must be valid.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 it leaves 3, and the loop below makes 3 << 6 | 0x29 = 0xE9.
        std::uint32_t point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            // at() throws when the text ends in the middle of a sequence.
            point = point << 6 | (static_cast<unsigned char>(utf8.at(at + i)) & 0x3Fu);
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

// Overwrites four bytes in place and never grows the vector, so at + 4 must not exceed its size.
void putLittleEndian(Bytes& into, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        into[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

Bytes littleEndian32(std::uint32_t value)
{
    Bytes bytes(4);
    putLittleEndian(bytes, 0, value);
    return bytes;
}

// Seven bits to a byte, highest first, with the top bit of each byte clear: 300 becomes 0, 0, 2,
// 44. Only the low 28 bits of the value are kept.
Bytes syncsafe(std::size_t value)
{
    return {static_cast<unsigned char>((value >> 21) & 0x7F), static_cast<unsigned char>((value >> 14) & 0x7F),
            static_cast<unsigned char>((value >> 7) & 0x7F), static_cast<unsigned char>(value & 0x7F)};
}

// ---- Ogg pages ---------------------------------------------------------------------------------

constexpr std::size_t PAGE_HEADER_BYTES = 27;
constexpr std::size_t SEQUENCE_OFFSET = 18;
constexpr std::size_t CHECKSUM_OFFSET = 22;

// The CRC of Ogg pages takes the highest bit first, starts from zero and has no final inversion,
// so zlib's crc32 gives other values. The page's own checksum field must be zero while this runs.
std::uint32_t oggChecksum(const Bytes& page)
{
    std::uint32_t crc = 0;
    for (const unsigned char byte : page) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? crc << 1 ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// Comes last, once the page is complete: the checksum covers the header, the sequence number and
// the body, so a later change to any byte would make it wrong.
void seal(Bytes& page, std::uint32_t sequence)
{
    putLittleEndian(page, SEQUENCE_OFFSET, sequence);
    putLittleEndian(page, CHECKSUM_OFFSET, 0);
    putLittleEndian(page, CHECKSUM_OFFSET, oggChecksum(page));
}

// The packets laid out in pages of the stream, numbered from `sequence` on.
Bytes pagesOf(const std::vector<Bytes>& packets, std::uint32_t serial, std::uint32_t& sequence)
{
    // The segments point into the caller's packets and copy nothing, so the packets must stay
    // unchanged until the pages are built.
    struct Segment {
        const unsigned char* data;
        std::size_t length;
        bool endsPacket;
    };
    std::vector<Segment> segments;
    for (const Bytes& packet : packets) {
        std::size_t at = 0;
        // A packet ends with its first segment shorter than 255 bytes. 600 bytes give 255, 255,
        // 90; exactly 510 give 255, 255, 0, and without that empty segment the next packet would
        // run on from this one. An empty packet gives one empty segment.
        for (;;) {
            const std::size_t length = std::min<std::size_t>(255, packet.size() - at);
            segments.push_back({packet.data() + at, length, length < 255});
            at += length;
            if (length < 255) {
                break;
            }
        }
    }
    Bytes pages;
    bool continued = false;
    for (std::size_t first = 0; first < segments.size();) {
        // The segment count is a single byte in the page header, so a page takes at most 255
        // segments and a longer packet goes on in the next page.
        const std::size_t count = std::min<std::size_t>(255, segments.size() - first);
        Bytes page(PAGE_HEADER_BYTES, 0);
        std::memcpy(page.data(), "OggS", 4);
        // Flag 1 marks a page that opens in the middle of a packet.
        page[5] = continued ? 1 : 0;
        putLittleEndian(page, 14, serial);
        page[26] = static_cast<unsigned char>(count);
        for (std::size_t i = 0; i < count; ++i) {
            page.push_back(static_cast<unsigned char>(segments[first + i].length));
        }
        for (std::size_t i = 0; i < count; ++i) {
            page.insert(page.end(), segments[first + i].data, segments[first + i].data + segments[first + i].length);
        }
        continued = !segments[first + count - 1].endsPacket;
        // The caller's counter moves on too, so it can number the pages that follow.
        seal(page, sequence++);
        pages.insert(pages.end(), page.begin(), page.end());
        first += count;
    }
    return pages;
}

}  // namespace

// Bytes is only an alias of a std::vector, so argument-dependent lookup does not find this
// operator from outside the namespace.
Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes latin1(const std::string& utf8)
{
    Bytes bytes;
    for (const std::uint32_t point : codePoints(utf8)) {
        if (point > 0xFF) {
            throw std::invalid_argument("no Latin-1 byte for a character of " + utf8);
        }
        bytes.push_back(static_cast<unsigned char>(point));
    }
    return bytes;
}

// Writes no byte order mark; a caller who wants one puts it in front.
Bytes utf16(const std::string& utf8, bool bigEndian)
{
    Bytes bytes;
    auto put = [&](std::uint32_t unit) {
        const auto high = static_cast<unsigned char>(unit >> 8);
        const auto low = static_cast<unsigned char>(unit);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    };
    for (const std::uint32_t point : codePoints(utf8)) {
        // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives
        // D83D and DE00.
        if (point >= 0x10000) {
            put(0xD800 + ((point - 0x10000) >> 10));
            put(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            put(point);
        }
    }
    return bytes;
}

Bytes id3v2Text(unsigned char encoding, const Bytes& text) { return Bytes{encoding} + text; }

Bytes id3v2Frame(int version, const std::string& id, const Bytes& body)
{
    Bytes frame(id.begin(), id.end());
    const std::size_t size = body.size();
    if (version == 2) {
        frame = frame + Bytes{static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 8),
                              static_cast<unsigned char>(size)};
    } else {
        // Version 2.4 writes the size syncsafe, 2.3 as a plain big-endian number: a body of 200
        // bytes is 0, 0, 1, 72 in the one and 0, 0, 0, 200 in the other. Below 128 the two look
        // the same.
        frame = frame + (version == 4 ? syncsafe(size)
                                      : Bytes{static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                                              static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)}) +
                Bytes{0, 0};
    }
    return frame + body;
}

Bytes id3v2Tag(int version, const std::vector<Bytes>& frames, std::size_t padding)
{
    Bytes body;
    for (const Bytes& frame : frames) {
        body = body + frame;
    }
    body.resize(body.size() + padding, 0);
    // The tag's size is syncsafe in every version, unlike the frame sizes, and leaves out these
    // ten header bytes.
    return Bytes{'I', 'D', '3', static_cast<unsigned char>(version), 0, 0} + syncsafe(body.size()) + body;
}

Bytes id3v1Tag(const std::string& title, const std::string& artist)
{
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    // Longer text is cut at 30 bytes, and a field filled to the end has no closing zero.
    std::memcpy(tag.data() + 3, title.data(), std::min<std::size_t>(title.size(), 30));
    std::memcpy(tag.data() + 33, artist.data(), std::min<std::size_t>(artist.size(), 30));
    tag[127] = 255;  // no genre
    return tag;
}

Bytes vorbisCommentHeader(const std::vector<std::string>& comments)
{
    const std::string vendor = "Quindle tests";
    Bytes comment = Bytes{3, 'v', 'o', 'r', 'b', 'i', 's'} + littleEndian32(static_cast<std::uint32_t>(vendor.size())) +
                    Bytes(vendor.begin(), vendor.end()) + littleEndian32(static_cast<std::uint32_t>(comments.size()));
    for (const std::string& text : comments) {
        // Makes room for the length, which counts bytes and not characters, then fills it in.
        comment.insert(comment.end(), 4, 0);
        putLittleEndian(comment, comment.size() - 4, static_cast<std::uint32_t>(text.size()));
        comment.insert(comment.end(), text.begin(), text.end());
    }
    comment.push_back(1);  // the framing bit
    return comment;
}

Bytes withVorbisComments(const Bytes& ogg, const std::vector<std::string>& comments)
{
    return withVorbisCommentHeader(ogg, vorbisCommentHeader(comments));
}

Bytes withVorbisCommentHeader(const Bytes& ogg, const Bytes& comment)
{
    // The stream's three header packets, and where the first page after them begins.
    std::vector<Bytes> packets(1);
    std::size_t at = 0;
    std::size_t firstPageEnd = 0;
    // The last element is always the packet still being gathered, so four elements mean three
    // complete headers. Whole pages are read, and Vorbis begins its audio on a fresh page, so `at`
    // ends on the first audio page.
    while (packets.size() <= 3) {
        if (at + PAGE_HEADER_BYTES > ogg.size() || std::memcmp(ogg.data() + at, "OggS", 4) != 0) {
            throw std::invalid_argument("not an Ogg stream with three headers");
        }
        const std::size_t count = ogg[at + 26];
        std::size_t body = at + PAGE_HEADER_BYTES + count;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t length = ogg[at + PAGE_HEADER_BYTES + i];
            packets.back().insert(packets.back().end(), ogg.begin() + static_cast<long>(body),
                                  ogg.begin() + static_cast<long>(body + length));
            body += length;
            if (length < 255) {
                packets.emplace_back();
            }
        }
        at = body;
        // The identification header has the first page to itself, so that page can be kept byte
        // for byte.
        if (firstPageEnd == 0) {
            firstPageEnd = at;
        }
    }
    std::uint32_t serial = 0;
    for (int i = 0; i < 4; ++i) {
        serial |= static_cast<std::uint32_t>(ogg[14 + static_cast<std::size_t>(i)]) << (8 * i);
    }

    // The page kept from the original is number 0.
    std::uint32_t sequence = 1;
    Bytes file(ogg.begin(), ogg.begin() + static_cast<long>(firstPageEnd));  // the identification header
    // The setup header is laid out again as well, since it may share its pages with the old
    // comment header.
    file = file + pagesOf({comment, packets[2]}, serial, sequence);
    // The new headers may fill another number of pages, so each later page gets a new number and
    // with it a new checksum; its other bytes stay as they were.
    while (at + PAGE_HEADER_BYTES <= ogg.size()) {
        const std::size_t count = ogg[at + 26];
        std::size_t length = PAGE_HEADER_BYTES + count;
        for (std::size_t i = 0; i < count; ++i) {
            length += ogg[at + PAGE_HEADER_BYTES + i];
        }
        Bytes page(ogg.begin() + static_cast<long>(at), ogg.begin() + static_cast<long>(at + length));
        seal(page, sequence++);
        file = file + page;
        at += length;
    }
    return file;
}

Bytes withModuleName(const Bytes& module, const std::string& name)
{
    Bytes renamed = module;
    // Clearing all 20 bytes first leaves nothing of a longer old name behind a shorter new one.
    // The module must hold at least these 20 bytes.
    std::memset(renamed.data(), 0, 20);
    std::memcpy(renamed.data(), name.data(), std::min<std::size_t>(name.size(), 20));
    return renamed;
}

}  // namespace tagged
