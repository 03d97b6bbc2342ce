// Fuzzes the playlist writer against its reader: a list of any paths (the input's NUL bytes part
// them), written as the file's text and read back, gives every path the writer took, in order; the
// writer refuses exactly the paths the file cannot give back (a line break inside, "#" in front).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "music/playlist.h"

namespace {

constexpr std::size_t MAX_TEXT_LENGTH = PLAYLIST_TEXT_BYTES - 1;

bool fileCanHold(std::string_view path)
{
    // Two searches for one byte each, rather than a test of every byte against a set.
    return path.find('\r') == std::string_view::npos && path.find('\n') == std::string_view::npos &&
           (path.empty() || path.front() != '#');
}

// The paths the writer must take, in list order.
std::string_view expected[PLAYLIST_CAPACITY];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    playlist.trackCount = 0;
    int expectedCount = 0;
    std::size_t start = 0;
    while (start <= input.size() && playlist.trackCount < PLAYLIST_CAPACITY) {
        std::size_t end = input.find('\0', start);
        if (end == std::string_view::npos) {
            end = input.size();
        }
        std::string_view path = input.substr(start, end - start);
        path = path.substr(0, MAX_TEXT_LENGTH);  // what an entry holds
        char (&entry)[PLAYLIST_TEXT_BYTES] = playlist.entries[playlist.trackCount++].path;
        std::memcpy(entry, path.data(), path.size());
        entry[path.size()] = '\0';
        if (playlistCanHold(entry) != fileCanHold(path)) {
            __builtin_trap();
        }
        if (fileCanHold(path)) {
            expected[expectedCount++] = path;
        }
        start = end + 1;
    }

    static char text[PLAYLIST_FILE_MAX_BYTES];
    const std::size_t length = playlistToText(text);
    playlist.trackCount = 0;
    PlaylistLineSplit split{};
    applyPlaylistBytes(split, text, length);
    endPlaylistBytes(split);

    if (playlist.trackCount != expectedCount) {
        __builtin_trap();
    }
    for (int i = 0; i < expectedCount; ++i) {
        if (std::string_view(playlist.entries[i].path) != expected[i]) {
            __builtin_trap();
        }
    }
    return 0;
}
