// An Ogg Vorbis file as Tremor is given it to decode: every Vorbis stream's comment header (the
// second of its three headers, where taggers put cover pictures of any size) is replaced by an
// empty one, and the pages after it are numbered and sealed anew. Tremor would hold the comments
// whole for as long as the track plays; the track's names are read apart (vorbis_names.h), and the
// pages that carry nothing but comments are passed by a seek, never read.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "music/ogg_pages.h"

// Streams followed at once: a file of more multiplexed streams gives the others as they stand.
constexpr std::size_t COMMENTLESS_STREAMS_MOST = 8;

struct CommentlessOgg {
    SDL_RWops* source;
    // The page the next reads give (or bytes of no page, given as they stand), and room to lay a
    // page out again.
    Uint8 page[OGG_PAGE_HEADER_BYTES + OGG_MOST_SEGMENTS + OGG_MOST_BODY_BYTES + 32];
    Uint8 laidOut[OGG_MOST_BODY_BYTES + 32];  // a page's segments, laid out again
    std::size_t pageStart;
    std::size_t pageEnd;
    long given;  // bytes given so far
    bool ended;
    struct Stream {
        Uint32 serial;
        bool used;
        bool vorbis;
        Uint8 packet;          // the header packet under way: 0 identification, 1 comments, 2 past them
        Uint32 pagesLeftOut;   // pages of nothing but comments, left out
    } streams[COMMENTLESS_STREAMS_MOST];
};

// Starts giving the file from the source's present position (its start).
void startCommentlessOgg(CommentlessOgg& ogg, SDL_RWops* source);

// Gives up to count bytes of the file without its comments; fewer only at its end.
std::size_t readCommentlessOgg(CommentlessOgg& ogg, Uint8* into, std::size_t count);
