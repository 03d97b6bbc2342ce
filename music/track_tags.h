// What a track's own file names it, for the now-playing panel: an MP3's ID3v2 tag (versions 2.2,
// 2.3 and 2.4, decoded by libmpg123), else its ID3v1 tag; an Ogg Vorbis file's TITLE and ARTIST
// comments; a module's song name. Reading them takes a few reads at the file's start and end: no
// more of the file is read than its tags, a cover picture among them is passed over, and a size
// that claims more than the file holds is never believed.
#pragma once

#include <SDL.h>

#include "music/playlist.h"

constexpr int ID3V1_TAG_BYTES = 128;

enum class TrackFormat : Uint8 { MP3, OGG_VORBIS, MODULE };

// Puts what the file at path names into entry's title and artist, as the panel draws them (16
// characters at most), and returns which of the two it named; a line it does not name is left as
// it was. An empty name, or one of nothing but spaces (an ID3v1 field of zero bytes and spaces),
// is none; a name with text keeps its trailing spaces. Only a regular file is read.
Uint8 readTrackTags(const char* path, TrackFormat format, PlaylistEntry& entry);

// The same for a file already open: `file`, of `size` bytes, is read from wherever it stands.
Uint8 readTrackTags(SDL_RWops* file, long long size, TrackFormat format, PlaylistEntry& entry);
