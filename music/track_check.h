// The files the music mixer must never be given: SDL_mixer 1.2.12, as Debian builds it over
// sdl12-compat, overruns its MP3 decoder's buffer (so MP3 files take the game's own MP3 reader
// instead), loops for ever on a WAV stream without audio data, leaks the open file of one too
// short to guess its format from, and a copy of every MIDI file it loads. Ogg Vorbis files take the
// game's own Ogg reader, which decodes in whole numbers where the mixer's decoder works in floating
// point; modules take the game's module reader, which plays a module once and at its pitch.
#pragma once

#include <cstddef>

// Which loader a track goes to.
enum class TrackRoute {
    REFUSED,     // neither: the file would harm the program, or is no music of any kind
    MIXER,       // Mix_LoadMUS with the path
    MP3_READER,  // the mixer would decode it as MP3: the game's MP3 reader decodes it instead
    OGG_READER,  // the mixer would decode it as Ogg Vorbis: the game's Ogg reader decodes it instead
    MODULE_READER,  // the mixer would try it as a module: the game's module reader plays it instead
};

// The loader for the file at path. A file that cannot be opened goes to the loader its name
// picks, which fails on it cleanly.
TrackRoute routeTrack(const char* path);

// The WAV rule: the mixer's WAV stream loader, walking the chunks after the format chunk, comes
// to a "data" chunk inside the file without ever stepping back.
bool wavStreamReachesData(const unsigned char* bytes, std::size_t size);
