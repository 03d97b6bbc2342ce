// Fuzzes the reading of an MP3's ID3v1 tag from any 128 bytes: without "TAG" the entry is left as
// it was; with it, title and artist are the tag's fields cut to 16 characters and terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "music/track_playback.h"

namespace {

constexpr std::size_t TITLE_OFFSET = 3;
constexpr std::size_t ARTIST_OFFSET = 33;
constexpr std::size_t FIELD_BYTES = 30;

// A tag field as the panel shows it: up to its first NUL, at most 16 characters.
std::string_view shownField(const Uint8 (&tag)[ID3V1_TAG_BYTES], std::size_t offset)
{
    std::string_view field(reinterpret_cast<const char*>(tag + offset), FIELD_BYTES);
    field = field.substr(0, field.find('\0'));
    return field.substr(0, DISPLAY_TEXT_LENGTH);
}

void checkText(const char (&text)[PLAYLIST_TEXT_BYTES], std::string_view expected)
{
    if (std::memchr(text, '\0', DISPLAY_TEXT_LENGTH + 1) == nullptr || std::string_view(text) != expected) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader always has 128 bytes: a short input is the start of a tag whose rest is zero.
    Uint8 tag[ID3V1_TAG_BYTES] = {};
    std::memcpy(tag, data, size < sizeof tag ? size : sizeof tag);

    // Texts left unterminated, so that a reader relying on an earlier terminator shows.
    static PlaylistEntry entry;
    static PlaylistEntry before;
    std::memset(&entry, 0xAA, sizeof entry);
    std::memcpy(entry.path, "/mnt/sd/music/track.mp3", sizeof "/mnt/sd/music/track.mp3");
    before = entry;

    const bool tagged = fillFromTag(tag, entry);
    if (tagged != (std::memcmp(tag, "TAG", 3) == 0)) {
        __builtin_trap();
    }
    if (!tagged) {
        if (std::memcmp(&entry, &before, sizeof entry) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    checkText(entry.title, shownField(tag, TITLE_OFFSET));
    checkText(entry.artist, shownField(tag, ARTIST_OFFSET));
    if (std::memcmp(entry.path, before.path, sizeof entry.path) != 0) {
        __builtin_trap();
    }
    return 0;
}
