// Module tracks (ProTracker MODs, and the other tracker formats a file named .mod may hold) for
// the music mixer: libxmp plays them in whole numbers at the mixer's rate, and the track stream
// shows them to the mixer as a WAV stream.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// A track stream (see track_stream.h) of the module in source, in the mixer's rate and channels (1
// or 2). A module is played once: where it would go back to a row it has already played (a jump
// back, its end leading to its start again), the track ends. Its own loops inside a pattern play
// as written. The stream owns source from here on and closes it with itself; null (source closed)
// when the bytes hold no module libxmp plays, or the mixer's rate is one libxmp cannot mix at.
SDL_RWops* openModuleStream(SDL_RWops* source, int rate, int channels);

// The mixer's music object for the module file at path, in the mixer's own format; null when the
// file cannot be read or played, or the mixer is not open. C linkage, so that the tests can stand
// between the player and this loader (ld --wrap).
extern "C" Mix_Music* loadModuleMusic(const char* path);
