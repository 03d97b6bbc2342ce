// MP3 tracks for the music mixer: libmpg123 decodes them, converted to the mixer's own rate and
// channels, and the mixer reads the result as a WAV stream, so that its music object plays,
// pauses, sets the volume of, halts and ends an MP3 track as it does any other.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

// The bytes of the WAV stream before its audio data.
constexpr int MP3_STREAM_HEADER_BYTES = 44;

// A read-only stream of the MP3 in source, as a WAV file of signed 16-bit little-endian samples
// at the given rate with the given channels (1 or 2). The stream owns source from here on and
// closes it with itself; null (source closed) when the bytes hold no MPEG audio that decodes.
// The WAV stream declares the longest data chunk it can; when the decoder runs out, the rest of
// that read is silence and the stream's position jumps to the chunk's end, which is how the
// mixer learns that the track has ended, whether the file is whole or cut short.
SDL_RWops* openMp3Stream(SDL_RWops* source, int rate, int channels);

// The mixer's music object for the MP3 file at path, in the mixer's own format; null when the
// file cannot be read or decoded, or the mixer is not open. C linkage, so that the tests can
// stand between the player and this loader (ld --wrap) as they stand between it and Mix_LoadMUS.
extern "C" Mix_Music* loadMp3Music(const char* path);
