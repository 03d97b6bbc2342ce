// Fuzzes the MP3 stream reader (mpg123 and syn123 under it) on any bytes, for mixers of several
// rates and channel counts: it must stay inside its buffers, end, and give the same sound when
// read again from the start of its data. The first byte picks the mixer and the reads' size.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "music/mp3_stream.h"

namespace {

struct Mixer {
    int rate;
    int channels;
};
constexpr Mixer MIXERS[] = {{22050, 2}, {22050, 1}, {44100, 2}, {48000, 1}, {11025, 2}, {8000, 2}, {32000, 1}, {96000, 2}};
constexpr int READ_SIZES[] = {512, 4, 1, 4096, 1332, 7};
// Enough for a few seconds of sound from the largest inputs; the rest is not read.
constexpr std::size_t MOST_READ = 1 << 20;

// Reads from the start of the data until the stream ends or MOST_READ bytes are in.
std::vector<unsigned char> readData(SDL_RWops* stream, int size)
{
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    std::vector<unsigned char> data;
    if (end < MP3_STREAM_HEADER_BYTES || SDL_RWseek(stream, MP3_STREAM_HEADER_BYTES, RW_SEEK_SET) != MP3_STREAM_HEADER_BYTES) {
        __builtin_trap();
    }
    std::vector<unsigned char> part(static_cast<std::size_t>(size));
    while (SDL_RWtell(stream) < end && data.size() < MOST_READ) {
        if (SDL_RWread(stream, part.data(), size, 1) != 1) {
            __builtin_trap();  // a read within the stream is always whole (silence at the end)
        }
        data.insert(data.end(), part.begin(), part.end());
    }
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const Mixer mixer = MIXERS[data[0] % (sizeof MIXERS / sizeof MIXERS[0])];
    const int readSize = READ_SIZES[(data[0] >> 3) % (sizeof READ_SIZES / sizeof READ_SIZES[0])];
    // An exact-size copy, so that AddressSanitizer sees any read past the file's last byte.
    std::vector<unsigned char> file(data + 1, data + size);
    if (file.empty()) {
        return 0;
    }
    SDL_RWops* stream = openMp3Stream(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), mixer.rate,
                                      mixer.channels);
    if (stream == nullptr) {
        return 0;
    }
    const std::vector<unsigned char> first = readData(stream, readSize);
    const std::vector<unsigned char> again = readData(stream, 512);
    const std::size_t common = first.size() < again.size() ? first.size() : again.size();
    if (std::memcmp(first.data(), again.data(), common) != 0) {
        __builtin_trap();
    }
    SDL_RWclose(stream);
    return 0;
}
