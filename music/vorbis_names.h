// The title and artist of an Ogg Vorbis file: its first TITLE and ARTIST comments, the names in
// any case. The comment header is read a field at a time and a field the panel does not use is
// passed over unread, page by page: a cover picture of any size costs a read of each page header
// it spans, and no memory.
#pragma once

#include <SDL.h>

#include "music/playlist.h"

// Puts the names the Vorbis comments of `file` (of `size` bytes) give into entry's title and
// artist, as the panel draws them, and returns which it named (NAMES_TITLE, NAMES_ARTIST). A name
// that shows nothing but spaces is none (a later comment of the same name may give it). The
// fields up to one whose size claims more than the comment header holds still name.
Uint8 namesFromVorbisComments(SDL_RWops* file, long long size, PlaylistEntry& entry);
