// Fuzzes the display name taken from a track's path: the file name after the last "/", cut to 16
// characters and terminated, on both lines of the panel, in characters the track font draws (a
// name of printable ASCII exactly as it is); a path of fewer than two parts leaves the entry as it
// was, and the path itself never changes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "music/track_playback.h"
#include "music/track_text.h"

namespace {

// The last non-empty part of the path and how many there are.
std::string_view lastPart(std::string_view path, int& parts)
{
    parts = 0;
    std::string_view last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            ++parts;
            last = path.substr(start, end - start);
        }
        start = end + 1;
    }
    return last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Every path in the list is terminated within its field: the scan and the playlist reader
    // store at most 254 characters.
    static PlaylistEntry entry;
    static PlaylistEntry before;
    std::memset(&entry, 0xAA, sizeof entry);
    const std::size_t length = size < PLAYLIST_TEXT_BYTES - 1 ? size : PLAYLIST_TEXT_BYTES - 1;
    std::memcpy(entry.path, data, length);
    entry.path[length] = '\0';
    before = entry;

    int parts = 0;
    const std::string_view name = lastPart(entry.path, parts);
    const bool named = fillFromFileName(entry);
    if (named != (parts >= 2) || std::memcmp(entry.path, before.path, sizeof entry.path) != 0) {
        __builtin_trap();
    }
    if (!named) {
        if (std::memcmp(&entry, &before, sizeof entry) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    bool ascii = true;
    for (const char c : name) {
        ascii = ascii && c >= 0x20 && c < 0x7F;
    }
    const std::string_view shown = name.substr(0, DISPLAY_TEXT_LENGTH);
    for (const char* text : {entry.title, entry.artist}) {
        if (std::memchr(text, '\0', DISPLAY_TEXT_LENGTH + 1) == nullptr || (ascii && std::string_view(text) != shown) ||
            std::strcmp(text, entry.title) != 0) {
            __builtin_trap();
        }
        for (const char* c = text; *c != '\0'; ++c) {
            if (!trackFontDraws(static_cast<unsigned char>(*c))) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
