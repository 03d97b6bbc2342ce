// MP3 tracks for the music mixer: libmpg123 decodes them, in the mixer's channels, and the track
// stream converts them to the mixer's rate and shows them to the mixer as a WAV stream.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// A track stream (see track_stream.h) of the MP3 in source, in the mixer's rate and channels (1 or
// 2). The stream owns source from here on and closes it with itself; null (source closed) when the
// bytes hold no MPEG audio that decodes.
SDL_RWops* openMp3Stream(SDL_RWops* source, int rate, int channels);

// The mixer's music object for the MP3 file at path, in the mixer's own format; null when the
// file cannot be read or decoded, or the mixer is not open. C linkage, so that the tests can
// stand between the player and this loader (ld --wrap) as they stand between it and Mix_LoadMUS.
extern "C" Mix_Music* loadMp3Music(const char* path);
