// A track the game decodes itself, as the music mixer reads it: a WAV stream of signed 16-bit
// little-endian samples in the mixer's rate and channels, made from the decoder's sound as the
// mixer reads on, so that its music object plays, pauses, sets the volume of, halts and ends such
// a track as it does any other.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>

// The bytes of the WAV stream before its audio data.
constexpr int TRACK_STREAM_HEADER_BYTES = 44;

// A decoder under the stream: its state and what the stream asks of it.
struct TrackDecoder {
    void* state;
    // The next stretch of sound, in the mixer's channels: frames sample frames at samples (valid
    // until the next call) at rate. False at the end of the track or at a fault the decoder cannot
    // get past.
    bool (*decode)(void* state, const Sint16*& samples, std::size_t& frames, long& rate);
    // Starts again from the beginning of the track, as when it was opened; false when it cannot.
    bool (*restart)(void* state);
    // Frees the state, closing the track's source.
    void (*close)(void* state);
};

// The stream of what the decoder gives, converted to the mixer's rate where its own differs. The
// stream owns the decoder from here on and closes it with itself; null (decoder closed) when the
// decoder gives no sound at its start, or the mixer's format is none (rate not positive, channels
// not 1 or 2). The WAV stream declares the longest data chunk it can; when the decoder runs out,
// the rest of that read is silence and the stream's position jumps to the chunk's end, which is
// how the mixer learns that the track has ended, whether the file is whole or cut short.
SDL_RWops* openTrackStream(const TrackDecoder& decoder, int rate, int channels);

// The mixer's music object for the file at path, through the track stream open makes of it in the
// mixer's own format; null when the file cannot be read or decoded, or the mixer is not open.
Mix_Music* loadTrackMusic(SDL_RWops* (*open)(SDL_RWops* source, int rate, int channels), const char* path);
