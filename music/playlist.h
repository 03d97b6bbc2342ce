// The playlist: the tracks the music player cycles through, and "quindle/playlist.m3u", the
// extended M3U file that saves the media scan's result from one run to the next.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string_view>

constexpr int PLAYLIST_CAPACITY = 1024;
constexpr int PLAYLIST_TEXT_BYTES = 255;  // at most 254 characters and a terminator
constexpr const char* PLAYLIST_PATH = "quindle/playlist.m3u";
// The longest line kept while reading: a full path and a CR, plus one character more so that a
// longer line is still seen to be too long after its CR is removed.
constexpr int PLAYLIST_LINE_BUFFER_BYTES = PLAYLIST_TEXT_BYTES + 1;
// The largest file the list can make: the header, then every path with its line end.
constexpr std::size_t PLAYLIST_FILE_MAX_BYTES = 8 + PLAYLIST_CAPACITY * PLAYLIST_TEXT_BYTES;

struct PlaylistEntry {
    char path[PLAYLIST_TEXT_BYTES];    // the track's file, absolute when the scan found it
    char title[PLAYLIST_TEXT_BYTES];   // the now-playing panel's first line
    char artist[PLAYLIST_TEXT_BYTES];  // its second line
};

// An entry's lines of the panel, as flags: which of them a track's own tags name.
constexpr Uint8 NAMES_TITLE = 1;
constexpr Uint8 NAMES_ARTIST = 2;
constexpr Uint8 NAMES_BOTH = NAMES_TITLE | NAMES_ARTIST;

struct Playlist {
    PlaylistEntry entries[PLAYLIST_CAPACITY];  // 0 .. trackCount - 1 in play order; later slots may keep old text
    Sint32 trackCount;
};

extern Playlist playlist;      // filled by the scan and by loadPlaylist
extern Uint8 playlistUnsaved;  // 1 while the list holds a scan's result that its file could not take

// Writes the header and one path per line, replacing the file whole. Returns whether it was
// written; a failure is reported, and the list is written again when the program ends.
bool savePlaylist();

// Empties the list and reads the file back; switches the music off when no track comes out.
void loadPlaylist();

// Switches the music off when the list holds no track.
void musicOffWithoutTracks();

// The file's text for the list, and its length. A path the file cannot give back as it is (one
// holding a line break, or beginning with "#", which reads as a comment) is left out.
std::size_t playlistToText(char (&text)[PLAYLIST_FILE_MAX_BYTES]);
bool playlistCanHold(const char* path);

// Applies one line of a playlist file to the list. The line comes without its LF (a CR before
// it is removed here); a line longer than a path can be is skipped whole, and nothing is added
// once the list is full.
void applyPlaylistLine(std::string_view line);

// A playlist file being cut into lines as its bytes arrive: the line read so far, which the next
// bytes may go on with.
struct PlaylistLineSplit {
    char line[PLAYLIST_LINE_BUFFER_BYTES];  // its first bytes; past them the line is too long anyway
    std::size_t length;                     // how many of them are kept
    bool lineStarted;                       // a byte of it has arrived, so the file's end still ends a line
};

// Applies every line the bytes complete; a line they leave open waits in split for the next call.
void applyPlaylistBytes(PlaylistLineSplit& split, const char* bytes, std::size_t count);

// The end of the file: a last line without its line end is a line all the same.
void endPlaylistBytes(PlaylistLineSplit& split);

// Whether the list has room for no further entry.
bool playlistFull();
