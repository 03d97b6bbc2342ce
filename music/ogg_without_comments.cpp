// The Ogg file without its Vorbis comments: pages read one at a time, the comment header's
// segments replaced by those of an empty comment header.
#include "music/ogg_without_comments.h"

#include <algorithm>
#include <cstring>

namespace {

// The comment header Tremor is given: "\x03vorbis", no vendor, no comments, the framing bit.
constexpr Uint8 EMPTY_COMMENTS[] = {3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 0, 0, 0, 0, 1};
constexpr Uint8 VORBIS_FIRST_HEADER[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};

using Stream = CommentlessOgg::Stream;

Stream* streamOf(CommentlessOgg& ogg, Uint32 serial)
{
    for (Stream& stream : ogg.streams) {
        if (stream.used && stream.serial == serial) {
            return &stream;
        }
    }
    return nullptr;
}

// Follows a stream from its first page on; an earlier stream of the same serial is forgotten.
void followStream(CommentlessOgg& ogg, Uint32 serial, bool vorbis)
{
    Stream* stream = streamOf(ogg, serial);
    for (Stream& free : ogg.streams) {
        if (stream == nullptr && !free.used) {
            stream = &free;
        }
    }
    if (stream != nullptr) {
        *stream = {serial, true, vorbis, 0, 0};
    }
}

// Bytes of no page, given as they stand (Tremor passes over them itself): up to the next "O".
void giveAsTheyStand(CommentlessOgg& ogg, std::size_t read)
{
    const auto* next = std::find(ogg.page + 1, ogg.page + read, 'O');
    const auto kept = static_cast<std::size_t>(next - ogg.page);
    if (kept < read) {
        SDL_RWseek(ogg.source, -static_cast<int>(read - kept), RW_SEEK_CUR);
    }
    ogg.pageStart = 0;
    ogg.pageEnd = kept;
}

// Lays the page (whole in ogg.page, its header and table also in head) out again without the
// stream's comment header, whose last segment gives its place to an empty one. False when nothing
// of the page is left: it held comments alone.
bool leaveOutComments(CommentlessOgg& ogg, Stream& stream, const OggPageHead& head)
{
    const std::size_t segments = oggSegments(head);
    const bool startsInComments = stream.packet == 1 && (oggFlags(head) & OGG_CONTINUED) != 0;
    Uint8 table[OGG_MOST_SEGMENTS];
    std::size_t kept = 0;
    Uint8* body = ogg.laidOut;
    std::size_t bodyBytes = 0;
    const Uint8* from = ogg.page + head.headBytes;
    for (std::size_t segment = 0; segment < segments; ++segment) {
        const Uint8 length = oggSegmentBytes(head, segment);
        if (stream.packet != 1) {
            table[kept++] = length;
            std::memcpy(body + bodyBytes, from, length);
            bodyBytes += length;
        } else if (length < 255) {
            table[kept++] = sizeof EMPTY_COMMENTS;
            std::memcpy(body + bodyBytes, EMPTY_COMMENTS, sizeof EMPTY_COMMENTS);
            bodyBytes += sizeof EMPTY_COMMENTS;
        }
        from += length;
        if (length < 255 && stream.packet < 2) {
            ++stream.packet;
        }
    }
    if (kept == 0) {
        ++stream.pagesLeftOut;
        return false;
    }
    if (startsInComments) {
        ogg.page[5] = static_cast<Uint8>(ogg.page[5] & ~OGG_CONTINUED);
    }
    ogg.page[26] = static_cast<Uint8>(kept);
    std::memcpy(ogg.page + OGG_PAGE_HEADER_BYTES, table, kept);
    std::memcpy(ogg.page + OGG_PAGE_HEADER_BYTES + kept, body, bodyBytes);
    ogg.pageEnd = OGG_PAGE_HEADER_BYTES + kept + bodyBytes;
    return true;
}

// The page header at the start of what was read, its segment table read after it; false for
// bytes that are no page header (of the version Tremor reads).
bool takePageHead(CommentlessOgg& ogg, std::size_t read, OggPageHead& head)
{
    if (read < OGG_PAGE_HEADER_BYTES || std::memcmp(ogg.page, "OggS", 4) != 0 || ogg.page[4] != 0) {
        return false;
    }
    std::memcpy(head.bytes, ogg.page, OGG_PAGE_HEADER_BYTES);
    const std::size_t segments = oggSegments(head);
    if (segments > 0 && SDL_RWread(ogg.source, head.bytes + OGG_PAGE_HEADER_BYTES, 1, static_cast<int>(segments)) !=
                            static_cast<int>(segments)) {
        return false;  // the file ends inside the table: what there is goes as it stands
    }
    head.headBytes = OGG_PAGE_HEADER_BYTES + segments;
    head.bodyBytes = 0;
    for (std::size_t segment = 0; segment < segments; ++segment) {
        head.bodyBytes += oggSegmentBytes(head, segment);
    }
    std::memcpy(ogg.page, head.bytes, head.headBytes);
    return true;
}

// Whether the page carries nothing but the stream's comment header: no packet ends on it.
bool onlyComments(const Stream* stream, const OggPageHead& head)
{
    return stream != nullptr && stream->vorbis && stream->packet == 1 &&
           std::all_of(head.bytes + OGG_PAGE_HEADER_BYTES, head.bytes + head.headBytes, [](Uint8 l) { return l == 255; });
}

// Reads the next page into ogg.page as Tremor is to be given it; false at the end of the file.
bool nextPage(CommentlessOgg& ogg)
{
    for (;;) {
        ogg.pageStart = ogg.pageEnd = 0;
        const int read = SDL_RWread(ogg.source, ogg.page, 1, static_cast<int>(OGG_PAGE_HEADER_BYTES));
        if (read <= 0) {
            return false;
        }
        OggPageHead head{};
        if (!takePageHead(ogg, static_cast<std::size_t>(read), head)) {
            giveAsTheyStand(ogg, static_cast<std::size_t>(read));
            return true;
        }
        const Uint32 serial = oggSerial(head.bytes);
        const bool first = (oggFlags(head) & OGG_FIRST_PAGE) != 0;
        Stream* stream = first ? nullptr : streamOf(ogg, serial);
        if (onlyComments(stream, head)) {
            // Passed by unread: its checksum is never known, and it is left out all the same.
            if (SDL_RWseek(ogg.source, static_cast<int>(head.bodyBytes), RW_SEEK_CUR) < 0) {
                return false;
            }
            ++stream->pagesLeftOut;
            continue;
        }
        const int body = head.bodyBytes > 0
                             ? SDL_RWread(ogg.source, ogg.page + head.headBytes, 1, static_cast<int>(head.bodyBytes))
                             : 0;
        ogg.pageEnd = head.headBytes + static_cast<std::size_t>(std::max(body, 0));
        const bool whole = ogg.pageEnd == head.headBytes + head.bodyBytes;
        // Only the pages laid out or numbered anew are checked: a page cut short or damaged goes
        // as it stands, for Tremor to pass over as it would have. A stream is followed from a
        // first page that is whole, and no longer once a page of its headers is damaged: what
        // comes after could not be told apart, and is given as it stands.
        if (first) {
            if (Stream* earlier = streamOf(ogg, serial)) {
                earlier->used = false;
            }
            if (whole && oggChecksumHolds(ogg.page, ogg.pageEnd)) {
                const bool vorbis = head.bodyBytes >= sizeof VORBIS_FIRST_HEADER &&
                                    std::memcmp(ogg.page + head.headBytes, VORBIS_FIRST_HEADER,
                                                sizeof VORBIS_FIRST_HEADER) == 0;
                followStream(ogg, serial, vorbis);
                stream = streamOf(ogg, serial);
            }
        }
        if (stream == nullptr || !stream->vorbis || (stream->packet >= 2 && stream->pagesLeftOut == 0)) {
            // Given as it stands.
        } else if (!whole || !oggChecksumHolds(ogg.page, ogg.pageEnd)) {
            if (stream->packet < 2) {
                stream->used = false;
            }
            return true;
        } else {
            if (stream->packet < 2 && !leaveOutComments(ogg, *stream, head)) {
                continue;
            }
            setOggSequence(ogg.page, oggSequence(ogg.page) - stream->pagesLeftOut);
            sealOggPage(ogg.page, ogg.pageEnd);
        }
        if (stream != nullptr && (oggFlags(head) & OGG_LAST_PAGE) != 0) {
            stream->used = false;
        }
        return true;
    }
}

}  // namespace

void startCommentlessOgg(CommentlessOgg& ogg, SDL_RWops* source)
{
    ogg.source = source;
    ogg.pageStart = ogg.pageEnd = 0;
    ogg.given = 0;
    ogg.ended = false;
    for (Stream& stream : ogg.streams) {
        stream.used = false;
    }
}

std::size_t readCommentlessOgg(CommentlessOgg& ogg, Uint8* into, std::size_t count)
{
    std::size_t given = 0;
    while (given < count) {
        if (ogg.pageStart == ogg.pageEnd) {
            if (ogg.ended || !nextPage(ogg)) {
                ogg.ended = true;
                break;
            }
            continue;
        }
        const std::size_t part = std::min(count - given, ogg.pageEnd - ogg.pageStart);
        std::memcpy(into + given, ogg.page + ogg.pageStart, part);
        ogg.pageStart += part;
        given += part;
    }
    ogg.given += static_cast<long>(given);
    return given;
}
