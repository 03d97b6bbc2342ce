// Ogg Vorbis tracks for the music mixer: Tremor decodes them in whole numbers, the game brings
// them to the mixer's channels, and the track stream converts them to the mixer's rate and shows
// them to the mixer as a WAV stream. The mixer's own Ogg decoder is never given a track: it
// decodes in floating point, which the handheld does not have.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// A track stream (see track_stream.h) of the Ogg Vorbis file in source, in the mixer's rate and
// channels (1 or 2). The stream owns source from here on and closes it with itself; null (source
// closed) when the bytes hold no Vorbis sound that decodes.
SDL_RWops* openOggStream(SDL_RWops* source, int rate, int channels);

// The mixer's music object for the Ogg Vorbis file at path, in the mixer's own format; null when
// the file cannot be read or decoded, or the mixer is not open. C linkage, so that the tests can
// stand between the player and this loader (ld --wrap).
extern "C" Mix_Music* loadOggMusic(const char* path);
