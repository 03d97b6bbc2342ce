// Fuzzes the playlist file's reader on whole files: cut into lines all at once or in pieces of any
// size down to a byte (as reads of the file may end anywhere), it gives the same list; the list
// never passes its capacity, holds exactly the path lines a plain line split finds, each with its
// terminator, stores no path past its end, and every title it stores is terminated inside its
// field. Nothing is allocated per input, the input's lines are found once, and only the bytes an
// input can reach are reset, so that the search makes tens of thousands of inputs a second.
//
// The reader adds to whatever the list already holds. For half the inputs the list starts within
// a few entries of its capacity, so that a short input fills it too: the search runs on inputs of
// a few hundred bytes (see tools/fuzz.sh) rather than the thousand lines that fill an empty list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "music/playlist.h"

namespace {

constexpr std::size_t MAX_TEXT_LENGTH = PLAYLIST_TEXT_BYTES - 1;
constexpr char UNWRITTEN = static_cast<char>(0xAA);

// A path line of the input: where it starts, and its length without the line end.
struct Line {
    std::size_t start;
    std::size_t length;
};

// The paths the reader must store, in order, as a plain line split finds them: lines split at
// every LF, a CR before the LF the line end's, a line too long for a path and every "#" line adding
// nothing, the list stopping at its capacity.
Line expected[PLAYLIST_CAPACITY];
// The titles and artists of the first read, for the second read to be compared with.
PlaylistEntry firstRead[PLAYLIST_CAPACITY];

// The entries the list holds before the reading, as the input's last byte chooses: none, or 0 to 31
// fewer than it can hold.
int startCount(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t last = size == 0 ? 0 : data[size - 1];
    return (last & 0x80) != 0 ? PLAYLIST_CAPACITY - (last & 0x1F) : 0;
}

// Finds the input's path lines, to be stored from entry start on; returns how many entries a reader
// can reach (to one for every line, and one more that an "#EXTINF:" line names after the last), at
// most the list's capacity.
std::size_t findPaths(const char* text, std::size_t size, int start, int& count)
{
    count = start;
    std::size_t lines = static_cast<std::size_t>(start);
    const char* const end = text + size;
    for (const char* at = text; at < end; ++lines) {
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (lineEnd == nullptr) {
            lineEnd = end;
        }
        std::size_t length = static_cast<std::size_t>(lineEnd - at);
        if (length > 0 && at[length - 1] == '\r') {
            --length;
        }
        if (count < PLAYLIST_CAPACITY && length <= MAX_TEXT_LENGTH && (length == 0 || at[0] != '#')) {
            expected[count++] = Line{static_cast<std::size_t>(at - text), length};
        }
        at = lineEnd + 1;
    }
    return std::min<std::size_t>(lines + 1, PLAYLIST_CAPACITY);
}

// Marks what a reading must write: the terminator of every path it must store, and the start of
// every reachable entry past them; titles and artists start empty.
void markUnwritten(int start, int count, std::size_t reachable)
{
    for (std::size_t i = static_cast<std::size_t>(start); i < reachable; ++i) {
        PlaylistEntry& entry = playlist.entries[i];
        entry.path[i < static_cast<std::size_t>(count) ? expected[i].length : 0] = UNWRITTEN;
        entry.title[0] = '\0';
        entry.artist[0] = '\0';
    }
}

void read(const char* text, std::size_t size, int start, std::size_t piece)
{
    playlist.trackCount = start;
    PlaylistLineSplit split{};
    for (std::size_t at = 0; at < size; at += piece) {
        applyPlaylistBytes(split, text + at, std::min(piece, size - at));
    }
    endPlaylistBytes(split);
}

void checkTerminated(const char (&text)[PLAYLIST_TEXT_BYTES])
{
    if (std::memchr(text, '\0', sizeof text) == nullptr) {
        __builtin_trap();
    }
}

// The list the reader made against the input's path lines.
void checkPaths(const char* text, int start, int count, std::size_t reachable)
{
    if (playlist.trackCount != count) {
        __builtin_trap();
    }
    for (std::size_t i = static_cast<std::size_t>(start); i < reachable; ++i) {
        const char* path = playlist.entries[i].path;
        if (i >= static_cast<std::size_t>(count)) {
            if (path[0] != UNWRITTEN) {
                __builtin_trap();  // stored past the list's end
            }
            continue;
        }
        const Line& line = expected[i];
        if (std::memcmp(path, text + line.start, line.length) != 0 || path[line.length] != '\0') {
            __builtin_trap();
        }
    }
}

void keepTexts(int start, std::size_t named)
{
    for (std::size_t i = static_cast<std::size_t>(start); i < named; ++i) {
        const PlaylistEntry& entry = playlist.entries[i];
        checkTerminated(entry.title);
        checkTerminated(entry.artist);
        // Most entries have neither, and an empty text is kept without a copy.
        firstRead[i].title[0] = '\0';
        firstRead[i].artist[0] = '\0';
        if (entry.title[0] != '\0') {
            std::strcpy(firstRead[i].title, entry.title);
        }
        if (entry.artist[0] != '\0') {
            std::strcpy(firstRead[i].artist, entry.artist);
        }
    }
}

bool sameText(const char (&one)[PLAYLIST_TEXT_BYTES], const char (&other)[PLAYLIST_TEXT_BYTES])
{
    return one[0] == other[0] && (one[0] == '\0' || std::strcmp(one, other) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const int start = startCount(data, size);
    int count = 0;
    const std::size_t reachable = findPaths(text, size, start, count);
    // The entries whose title an input can set: those it adds to the list, and the one after them.
    const std::size_t named = std::min(static_cast<std::size_t>(count) + 1, reachable);

    markUnwritten(start, count, reachable);
    read(text, size, start, size == 0 ? 1 : size);
    checkPaths(text, start, count, reachable);
    keepTexts(start, named);

    // Again in pieces whose size the input's first byte chooses, down to a byte at a time.
    if (size == 0) {
        return 0;
    }
    markUnwritten(start, count, reachable);
    read(text, size, start, 1 + data[0] % 64);
    checkPaths(text, start, count, reachable);
    for (std::size_t i = static_cast<std::size_t>(start); i < named; ++i) {
        const PlaylistEntry& entry = playlist.entries[i];
        if (!sameText(entry.title, firstRead[i].title) || !sameText(entry.artist, firstRead[i].artist)) {
            __builtin_trap();
        }
    }
    return 0;
}
