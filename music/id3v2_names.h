// The title and artist of an MP3's ID3v2 tag (versions 2.2, 2.3 and 2.4), decoded by libmpg123.
// libmpg123 reads a tag whole, as large as its header says, so it is given a tag made of the two
// frames alone: only the tag's frame headers and those frames are read of the file.
#pragma once

#include <SDL.h>

#include "music/playlist.h"

// Puts the names the ID3v2 tag at the start of `file` (of `size` bytes) gives into entry's title
// and artist, as the panel draws them, and returns which it named (NAMES_TITLE, NAMES_ARTIST). A
// tag whose size claims more than the file holds names nothing.
Uint8 namesFromId3v2(SDL_RWops* file, long long size, PlaylistEntry& entry);
