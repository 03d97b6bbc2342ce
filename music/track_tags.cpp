// Reading a track's tags: an MP3's ID3v2 tag (id3v2_names.cpp) and ID3v1 tag, Vorbis comments
// (vorbis_names.cpp), a module's song name.
#include "music/track_tags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "music/id3v2_names.h"
#include "music/vorbis_names.h"
#include "music/track_text.h"

namespace {

// Puts a tag's text on one of the panel's lines, unless it shows nothing but spaces; returns the
// line's flag when it did.
Uint8 nameLine(std::string_view text, TextEncoding encoding, char (&line)[PLAYLIST_TEXT_BYTES], Uint8 flag)
{
    return toPanelLine(text, encoding, line, sizeof line) ? flag : 0;
}

// ---- ID3v1 ---------------------------------------------------------------------------------------

constexpr std::size_t ID3V1_TITLE_OFFSET = 3;
constexpr std::size_t ID3V1_ARTIST_OFFSET = 33;
constexpr std::size_t ID3V1_FIELD_BYTES = 30;

std::string_view id3v1Field(const Uint8 (&tag)[ID3V1_TAG_BYTES], std::size_t offset)
{
    const std::string_view field(reinterpret_cast<const char*>(tag + offset), ID3V1_FIELD_BYTES);
    return field.substr(0, field.find('\0'));
}

// The lines in wanted from the last 128 bytes, when they are a tag: its fields as they stand,
// trailing spaces included. A field of nothing but zero bytes and spaces names nothing (taggers
// write one for a name they were not given, and some tags are zeros throughout). A file shorter
// than a tag has none.
Uint8 namesFromId3v1(SDL_RWops* file, long long size, Uint8 wanted, PlaylistEntry& entry)
{
    Uint8 tag[ID3V1_TAG_BYTES];
    if (size < ID3V1_TAG_BYTES || SDL_RWseek(file, -ID3V1_TAG_BYTES, RW_SEEK_END) < 0 ||
        SDL_RWread(file, tag, sizeof tag, 1) != 1 || std::memcmp(tag, "TAG", 3) != 0) {
        return 0;
    }
    Uint8 named = 0;
    if ((wanted & NAMES_TITLE) != 0) {
        named |= nameLine(id3v1Field(tag, ID3V1_TITLE_OFFSET), TextEncoding::UNSTATED, entry.title, NAMES_TITLE);
    }
    if ((wanted & NAMES_ARTIST) != 0) {
        named |= nameLine(id3v1Field(tag, ID3V1_ARTIST_OFFSET), TextEncoding::UNSTATED, entry.artist, NAMES_ARTIST);
    }
    return named;
}

// ---- Modules -------------------------------------------------------------------------------------

// A module's name lies at its start: 20 bytes in a MOD file, elsewhere in the other formats the
// mixer's MOD player takes under the same name.
constexpr std::size_t MODULE_HEAD_BYTES = 48;

std::string_view moduleName(const Uint8 (&head)[MODULE_HEAD_BYTES], std::size_t length)
{
    const auto* text = reinterpret_cast<const char*>(head);
    std::string_view name(text, std::min<std::size_t>(length, 20));
    if (length >= 37 && std::memcmp(head, "Extended Module: ", 17) == 0) {
        name = std::string_view(text + 17, 20);
    } else if (length >= 30 && std::memcmp(head, "IMPM", 4) == 0) {
        name = std::string_view(text + 4, 26);
    } else if (length >= 48 && std::memcmp(head + 44, "SCRM", 4) == 0) {
        name = std::string_view(text, 28);
    }
    return name.substr(0, name.find('\0'));
}

Uint8 namesFromModule(SDL_RWops* file, PlaylistEntry& entry)
{
    Uint8 head[MODULE_HEAD_BYTES];
    if (SDL_RWseek(file, 0, RW_SEEK_SET) != 0) {
        return 0;
    }
    const int read = SDL_RWread(file, head, 1, sizeof head);
    const std::string_view name = moduleName(head, read > 0 ? static_cast<std::size_t>(read) : 0);
    // Control characters are no song name but the bytes of another kind of file.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return 0;
    }
    return nameLine(name, TextEncoding::UNSTATED, entry.title, NAMES_TITLE);
}

}  // namespace

Uint8 readTrackTags(SDL_RWops* file, long long size, TrackFormat format, PlaylistEntry& entry)
{
    if (file == nullptr) {
        return 0;
    }
    switch (format) {
    case TrackFormat::MP3: {
        const Uint8 named = namesFromId3v2(file, size, entry);
        if (named == NAMES_BOTH) {
            return named;
        }
        return static_cast<Uint8>(named | namesFromId3v1(file, size, static_cast<Uint8>(NAMES_BOTH & ~named), entry));
    }
    case TrackFormat::OGG_VORBIS:
        return namesFromVorbisComments(file, size, entry);
    case TrackFormat::MODULE:
        return namesFromModule(file, entry);
    }
    return 0;
}

Uint8 readTrackTags(const char* path, TrackFormat format, PlaylistEntry& entry)
{
    // Not blocking on open, and only a regular file: a named pipe would never end.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK);
    if (descriptor < 0) {
        return 0;
    }
    struct stat status {};
    std::FILE* stream = nullptr;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || (stream = fdopen(descriptor, "rb")) == nullptr) {
        close(descriptor);
        return 0;
    }
    SDL_RWops* file = SDL_RWFromFP(stream, 1);
    if (file == nullptr) {
        std::fclose(stream);
        return 0;
    }
    const Uint8 named = readTrackTags(file, static_cast<long long>(status.st_size), format, entry);
    SDL_RWclose(file);
    return named;
}
