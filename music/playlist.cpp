// The playlist and its file: written after each scan, read at every start.
#include "music/playlist.h"

#include <cstdio>
#include <cstring>

#include "music/track_text.h"
#include "music/settings.h"
#include "shell/data_file.h"
#include "shell/save_failure.h"

Playlist playlist;
Uint8 playlistUnsaved = 0;

namespace {

constexpr std::string_view PLAYLIST_HEADER = "#EXTM3U\n";
constexpr std::string_view EXTINF_PREFIX = "#EXTINF:";
constexpr std::string_view ARTIST_TITLE_SEPARATOR = " - ";
constexpr std::size_t MAX_TEXT_LENGTH = PLAYLIST_TEXT_BYTES - 1;
constexpr std::size_t READ_CHUNK_BYTES = 4096;

void copyText(std::string_view text, char (&into)[PLAYLIST_TEXT_BYTES])
{
    const std::size_t length = text.size() < MAX_TEXT_LENGTH ? text.size() : MAX_TEXT_LENGTH;
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
}

// A display text of the list, as the panel draws it: a playlist states no encoding, and is
// written in UTF-8 or in the Latin-1 of older players.
void copyDisplayText(std::string_view text, char (&into)[PLAYLIST_TEXT_BYTES])
{
    toPanelText(text, TextEncoding::UNSTATED, into, sizeof into, MAX_TEXT_LENGTH);
}

// "#EXTINF:<seconds>,<artist> - <title>" names the track on the next path line.
void applyExtinf(std::string_view line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return;  // a duration with no display text
    }
    PlaylistEntry& entry = playlist.entries[playlist.trackCount];
    const std::string_view text = line.substr(comma + 1);
    const std::size_t separator = text.find(ARTIST_TITLE_SEPARATOR);
    if (separator == std::string_view::npos) {
        copyDisplayText(text, entry.title);
        return;
    }
    copyDisplayText(text.substr(0, separator), entry.artist);
    copyDisplayText(text.substr(separator + ARTIST_TITLE_SEPARATOR.size()), entry.title);
}

}  // namespace

bool playlistFull() { return playlist.trackCount >= PLAYLIST_CAPACITY; }

void applyPlaylistLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (playlistFull() || line.size() > MAX_TEXT_LENGTH) {
        return;
    }
    if (!line.empty() && line.front() == '#') {
        // The header, a comment, or the name of the track on the next path line; a path line, by
        // far the most common, is told apart by its first byte alone.
        if (line.substr(0, EXTINF_PREFIX.size()) == EXTINF_PREFIX) {
            applyExtinf(line);
        }
        return;
    }
    copyText(line, playlist.entries[playlist.trackCount].path);
    ++playlist.trackCount;
}

bool playlistCanHold(const char* path)
{
    return std::strpbrk(path, "\r\n") == nullptr && path[0] != '#';
}

std::size_t playlistToText(char (&text)[PLAYLIST_FILE_MAX_BYTES])
{
    static_assert(PLAYLIST_FILE_MAX_BYTES == PLAYLIST_HEADER.size() + PLAYLIST_CAPACITY * PLAYLIST_TEXT_BYTES);
    std::size_t length = PLAYLIST_HEADER.size();
    std::memcpy(text, PLAYLIST_HEADER.data(), length);
    for (int i = 0; i < playlist.trackCount && i < PLAYLIST_CAPACITY; ++i) {
        const char* path = playlist.entries[i].path;
        // Written anyway, such a path would come back as some other path, or as none.
        if (!playlistCanHold(path)) {
            continue;
        }
        const std::size_t pathLength = strnlen(path, MAX_TEXT_LENGTH);
        std::memcpy(text + length, path, pathLength);
        length += pathLength;
        text[length++] = '\n';
    }
    return length;
}

bool savePlaylist()
{
    static char text[PLAYLIST_FILE_MAX_BYTES];
    const bool saved = saveReportingFailure(PLAYLIST_PATH, "Playlist", text, playlistToText(text));
    playlistUnsaved = saved ? 0 : 1;
    return saved;
}

void musicOffWithoutTracks()
{
    if (playlist.trackCount <= 0) {
        settings.musicOn = 0;
    }
}

void applyPlaylistBytes(PlaylistLineSplit& split, const char* bytes, std::size_t count)
{
    // A line at a time rather than a byte at a time: the handheld reads a full list in a fraction
    // of the instructions.
    const char* const end = bytes + count;
    while (bytes < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        std::string_view line(bytes, static_cast<std::size_t>((lineEnd == nullptr ? end : lineEnd) - bytes));
        // A whole line among these bytes, the usual case, is taken where it lies; one begun in
        // earlier bytes, or going on in later ones, is gathered in the buffer first.
        if (split.lineStarted || lineEnd == nullptr) {
            split.lineStarted = true;
            // Past the buffer the line is too long to be used, and the kept part says so.
            const std::size_t room = sizeof split.line - split.length;
            const std::size_t kept = line.size() < room ? line.size() : room;
            std::memcpy(split.line + split.length, line.data(), kept);
            split.length += kept;
            if (lineEnd == nullptr) {
                return;
            }
            line = std::string_view(split.line, split.length);
            split.length = 0;
            split.lineStarted = false;
        }
        applyPlaylistLine(line);
        bytes = lineEnd + 1;
    }
}

void endPlaylistBytes(PlaylistLineSplit& split)
{
    // An empty end of file is no line, though.
    if (split.lineStarted) {
        applyPlaylistLine(std::string_view(split.line, split.length));
    }
    split.length = 0;
    split.lineStarted = false;
}

void loadPlaylist()
{
    playlist.trackCount = 0;
    std::FILE* file = openDataFile(PLAYLIST_PATH, WhenMissing::QUIET, "the list is empty");
    if (file != nullptr) {
        PlaylistLineSplit split{};
        char bytes[READ_CHUNK_BYTES];
        // Once the list is full no further line can add to it, so the rest is not read.
        while (!playlistFull()) {
            const std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
            if (count == 0) {
                break;
            }
            applyPlaylistBytes(split, bytes, count);
        }
        endPlaylistBytes(split);
        std::fclose(file);
    }
    musicOffWithoutTracks();
}
