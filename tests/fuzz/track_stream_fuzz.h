// What the fuzz targets of the game's track streams share: a stream over any bytes, for mixers of
// several rates and channel counts, must stay inside its buffers, end, and give the same sound
// when read again from the start of its data.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "music/track_stream.h"

namespace trackStreamFuzz {

struct Mixer {
    int rate;
    int channels;
};
constexpr Mixer MIXERS[] = {{22050, 2}, {22050, 1}, {44100, 2}, {48000, 1},
                            {11025, 2}, {8000, 2},  {32000, 1}, {96000, 2}};
// The sizes of the first reading's reads, taken in turn from the one the input's first byte picks:
// a mixer's reads beside reads of one, four and seven bytes, so that on every input reads end at
// every kind of place (inside the header, across its end, inside a decoded frame, at a refill, past
// the end of the sound). A whole sound read a byte at a time cost a call per byte, up to a million
// of them for one input.
constexpr int LARGEST_READ = 4096;
constexpr int READ_SIZES[] = {512, 4, 1, LARGEST_READ, 1332, 7};
constexpr std::size_t READ_SIZE_COUNT = sizeof READ_SIZES / sizeof READ_SIZES[0];
// A fifth of a second of sound is read, whatever the mixer: about three MPEG frames at the
// lowest rates, eight at the highest, so that a change of rate between frames is reached. Further
// sound takes the same paths through the reader again, while converting it cost most of each
// input's time: the whole sound of a 512-byte MP3 input can last a second, made for a 96 kHz mixer.
constexpr std::size_t mostRead(const Mixer& mixer)
{
    return static_cast<std::size_t>(mixer.rate) * static_cast<std::size_t>(mixer.channels) * 2 / 5;
}
constexpr std::size_t MOST_READ = mostRead({96000, 2});  // the most of any mixer

// What the two reads of an input gave. Kept from one input to the next, so that reading a
// fifth of a second of 96 kHz stereo costs no allocation and no fresh pages each time.
inline unsigned char firstData[MOST_READ + LARGEST_READ];
inline unsigned char againData[MOST_READ + LARGEST_READ];

// Reads from the start of the data until the stream ends or most bytes are in, in reads of
// the given sizes in turn; returns how many bytes it put in data.
inline std::size_t readData(SDL_RWops* stream, const int* sizes, std::size_t sizeCount, std::size_t firstSize,
                            std::size_t most, unsigned char* data)
{
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (end < TRACK_STREAM_HEADER_BYTES ||
        SDL_RWseek(stream, TRACK_STREAM_HEADER_BYTES, RW_SEEK_SET) != TRACK_STREAM_HEADER_BYTES) {
        __builtin_trap();
    }
    // Each read goes to the end of a buffer of exactly LARGEST_READ bytes, so that AddressSanitizer
    // sees one that writes past its size.
    static std::vector<unsigned char> part(LARGEST_READ);
    std::size_t length = 0;
    for (std::size_t turn = firstSize; SDL_RWtell(stream) < end && length < most; ++turn) {
        const int size = sizes[turn % sizeCount];
        unsigned char* into = part.data() + (LARGEST_READ - size);
        if (SDL_RWread(stream, into, size, 1) != 1) {
            __builtin_trap();  // a read within the stream is always whole (silence at the end)
        }
        std::memcpy(data + length, into, static_cast<std::size_t>(size));
        length += static_cast<std::size_t>(size);
    }
    return length;
}

// One input: its first byte picks the mixer and the first reading's read sizes, the rest is the
// track's file.
inline int fuzzTrackStream(SDL_RWops* (*open)(SDL_RWops*, int, int), const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const Mixer mixer = MIXERS[data[0] % (sizeof MIXERS / sizeof MIXERS[0])];
    const std::size_t firstSize = (data[0] >> 3) % READ_SIZE_COUNT;
    // An exact-size copy, so that AddressSanitizer sees any read past the file's last byte.
    std::vector<unsigned char> file(data + 1, data + size);
    if (file.empty()) {
        return 0;
    }
    SDL_RWops* stream =
        open(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), mixer.rate, mixer.channels);
    if (stream == nullptr) {
        return 0;
    }
    constexpr int MIXER_READ = 512;
    const std::size_t most = mostRead(mixer);
    const std::size_t first = readData(stream, READ_SIZES, READ_SIZE_COUNT, firstSize, most, firstData);
    const std::size_t again = readData(stream, &MIXER_READ, 1, 0, most, againData);
    if (std::memcmp(firstData, againData, first < again ? first : again) != 0) {
        __builtin_trap();
    }
    SDL_RWclose(stream);
    return 0;
}

}  // namespace trackStreamFuzz
