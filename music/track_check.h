// The files the music mixer must never be given: SDL_mixer 1.2.12, as Debian builds it over
// sdl12-compat, overruns its MP3 decoder's buffer, loops for ever on a WAV stream without audio
// data, leaks the open file of one too short to guess its format from, and a copy of every MIDI
// file it loads.
#pragma once

#include <cstddef>

// Whether the file at path can be handed to Mix_LoadMUS without harm to the program. A file
// that cannot be opened is left to the mixer, which fails on it cleanly.
bool trackSafeToLoad(const char* path);

// The MP3 rule, over the bytes of a file: every frame the decoder would decode, reading the file
// as the mixer hands it over, has the mixer's sample rate, and a stream with mono frames has no
// stereo frame long enough to outgrow the buffer once made stereo.
bool mp3FramesFitMixer(const unsigned char* bytes, std::size_t size, int mixerRate);

// The WAV rule: the mixer's WAV stream loader, walking the chunks after the format chunk, comes
// to a "data" chunk inside the file without ever stepping back.
bool wavStreamReachesData(const unsigned char* bytes, std::size_t size);
