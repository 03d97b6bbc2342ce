// Fuzzes the playlist file's reader on whole files: cut into lines all at once or in pieces of any
// size down to a byte (as reads of the file may end anywhere), it gives the same list; the list
// never passes its capacity, holds exactly the path lines a plain line split finds, and every text
// it stores is terminated inside its field. Nothing is allocated per input and only the bytes an
// input can reach are reset, so that the search makes tens of thousands of inputs a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "music/playlist.h"

namespace {

constexpr std::size_t MAX_TEXT_LENGTH = PLAYLIST_TEXT_BYTES - 1;
constexpr unsigned char UNWRITTEN = 0xAA;

// The texts of the entries the first read stored, for the second read to be compared with.
PlaylistEntry firstRead[PLAYLIST_CAPACITY];

void checkTerminated(const char (&text)[PLAYLIST_TEXT_BYTES])
{
    if (std::memchr(text, '\0', sizeof text) == nullptr) {
        __builtin_trap();
    }
}

// Every path the reader must store, in order, against the list it stored: the lines split at
// every LF, a CR before the LF the line end's, a line too long for a path and every "#" line
// adding nothing, the list stopping at its capacity.
void checkPaths(std::string_view text)
{
    int index = 0;
    std::size_t start = 0;
    while (start < text.size() && index < PLAYLIST_CAPACITY) {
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
        if (index >= playlist.trackCount ||
            std::string_view(playlist.entries[index].path) != line.substr(0, line.find('\0'))) {
            __builtin_trap();
        }
        ++index;
    }
    if (index != playlist.trackCount) {
        __builtin_trap();
    }
}

void read(std::string_view text, std::size_t piece)
{
    playlist.trackCount = 0;
    PlaylistLineSplit split{};
    for (std::size_t at = 0; at < text.size(); at += piece) {
        applyPlaylistBytes(split, text.data() + at, std::min(piece, text.size() - at));
    }
    endPlaylistBytes(split);
}

void copyText(const char (&from)[PLAYLIST_TEXT_BYTES], char (&to)[PLAYLIST_TEXT_BYTES])
{
    std::memcpy(to, from, std::strlen(from) + 1);
}

bool sameText(const char (&one)[PLAYLIST_TEXT_BYTES], const char (&other)[PLAYLIST_TEXT_BYTES])
{
    return std::strcmp(one, other) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Every line makes one entry at most, and an "#EXTINF:" line names the one after the last: these
    // are the entries the input can reach. Their paths are marked as never written as far as a
    // line of the input could fill them, so that a path stored without its terminator shows.
    const std::size_t touched =
        std::min<std::size_t>(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2,
                              PLAYLIST_CAPACITY);
    std::size_t longestLine = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        longestLine = std::max(longestLine, end - start);
        start = end + 1;
    }
    const std::size_t marked = std::min<std::size_t>(longestLine + 1, PLAYLIST_TEXT_BYTES);
    for (std::size_t i = 0; i < touched; ++i) {
        std::memset(playlist.entries[i].path, UNWRITTEN, marked);
        playlist.entries[i].path[PLAYLIST_TEXT_BYTES - 1] = static_cast<char>(UNWRITTEN);
        playlist.entries[i].title[0] = '\0';
        playlist.entries[i].artist[0] = '\0';
    }

    read(text, text.size() == 0 ? 1 : text.size());
    if (playlist.trackCount < 0 || playlist.trackCount > PLAYLIST_CAPACITY) {
        __builtin_trap();
    }
    const std::size_t count = static_cast<std::size_t>(playlist.trackCount);
    const std::size_t named = std::min(count + 1, touched);  // the entries whose title an input can set
    for (std::size_t i = 0; i < named; ++i) {
        const PlaylistEntry& entry = playlist.entries[i];
        if (i < count) {
            checkTerminated(entry.path);
            copyText(entry.path, firstRead[i].path);
        }
        checkTerminated(entry.title);
        checkTerminated(entry.artist);
        copyText(entry.title, firstRead[i].title);
        copyText(entry.artist, firstRead[i].artist);
    }
    // No path is stored beyond the list's end.
    for (std::size_t i = count; i < touched; ++i) {
        if (static_cast<unsigned char>(playlist.entries[i].path[0]) != UNWRITTEN) {
            __builtin_trap();
        }
    }
    checkPaths(text);

    // Again in pieces whose size the input's first byte chooses, down to a byte at a time.
    if (text.empty()) {
        return 0;
    }
    read(text, 1 + static_cast<std::uint8_t>(text[0]) % 64);
    if (static_cast<std::size_t>(playlist.trackCount) != count) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < named; ++i) {
        const PlaylistEntry& entry = playlist.entries[i];
        if ((i < count && !sameText(entry.path, firstRead[i].path)) || !sameText(entry.title, firstRead[i].title) ||
            !sameText(entry.artist, firstRead[i].artist)) {
            __builtin_trap();
        }
    }
    return 0;
}
