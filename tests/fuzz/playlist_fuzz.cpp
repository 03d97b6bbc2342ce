// Fuzzes the playlist file's reader on whole files: cut into lines all at once or a byte at a time
// (as reads of the file may end anywhere), it gives the same list; the list never passes its
// capacity, holds exactly the path lines a plain line split finds, and every text it stores is
// terminated inside its field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "music/playlist.h"

namespace {

constexpr std::size_t MAX_TEXT_LENGTH = PLAYLIST_TEXT_BYTES - 1;
constexpr unsigned char UNWRITTEN = 0xAA;

struct Texts {
    std::vector<std::string> paths;
    std::vector<std::string> titles;   // entries 0 .. trackCount, the one an "#EXTINF:" names included
    std::vector<std::string> artists;
};

// The paths of the file, split at every LF: a CR before the LF is the line end's, a line too long
// for a path and every "#" line add nothing, the list stops at its capacity.
std::vector<std::string> expectedPaths(std::string_view text)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < text.size() && paths.size() < PLAYLIST_CAPACITY) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.size() > MAX_TEXT_LENGTH || (!line.empty() && line.front() == '#')) {
            continue;
        }
        paths.emplace_back(line.substr(0, line.find('\0')));
    }
    return paths;
}

std::string terminatedText(const char (&text)[PLAYLIST_TEXT_BYTES])
{
    if (std::memchr(text, '\0', sizeof text) == nullptr) {
        __builtin_trap();
    }
    return text;
}

// Reads the text into a list whose texts are marked as never written, and checks what it holds.
Texts read(std::string_view text, bool byteByByte, std::size_t touched)
{
    for (std::size_t i = 0; i < touched; ++i) {
        std::memset(playlist.entries[i].path, UNWRITTEN, PLAYLIST_TEXT_BYTES);
        playlist.entries[i].title[0] = '\0';
        playlist.entries[i].artist[0] = '\0';
    }
    playlist.trackCount = 0;
    PlaylistLineSplit split{};
    if (byteByByte) {
        for (const char& c : text) {
            applyPlaylistBytes(split, &c, 1);
        }
    } else {
        applyPlaylistBytes(split, text.data(), text.size());
    }
    endPlaylistBytes(split);

    if (playlist.trackCount < 0 || playlist.trackCount > PLAYLIST_CAPACITY) {
        __builtin_trap();
    }
    const std::size_t count = static_cast<std::size_t>(playlist.trackCount);
    Texts texts;
    for (std::size_t i = 0; i < count; ++i) {
        texts.paths.push_back(terminatedText(playlist.entries[i].path));
    }
    for (std::size_t i = 0; i <= count && i < PLAYLIST_CAPACITY; ++i) {
        texts.titles.push_back(terminatedText(playlist.entries[i].title));
        texts.artists.push_back(terminatedText(playlist.entries[i].artist));
    }
    // No path is stored beyond the list's end.
    for (std::size_t i = count; i < touched; ++i) {
        if (static_cast<unsigned char>(playlist.entries[i].path[0]) != UNWRITTEN) {
            __builtin_trap();
        }
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every line makes one entry at most, and an "#EXTINF:" line names the one after the last.
    std::size_t touched = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
    if (touched > PLAYLIST_CAPACITY) {
        touched = PLAYLIST_CAPACITY;
    }
    const Texts whole = read(text, false, touched);
    if (whole.paths != expectedPaths(text)) {
        __builtin_trap();
    }
    const Texts pieces = read(text, true, touched);
    if (pieces.paths != whole.paths || pieces.titles != whole.titles || pieces.artists != whole.artists) {
        __builtin_trap();
    }
    return 0;
}
