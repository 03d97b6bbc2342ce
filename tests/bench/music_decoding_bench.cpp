// What decoding a second of music costs, MP3 beside Ogg Vorbis: the game's MP3 reader (mpg123,
// and the rate change to the mixer's) against the mixer's own Ogg decoder, on the same second of
// 44,100 Hz stereo music at 128 kbit/s. Both run on the main thread here, where callgrind counts
// them; in the game they run on the mixer's thread, at the music's pace.
#include <SDL_mixer.h>

#include <string>

#include "music/mp3_stream.h"
#include "music/track_stream.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

std::string benchMusic(const char* extension)
{
    return std::string(QUINDLE_FIXTURES_DIR) + "/audio/bench-second" + extension;
}

// Opens the MP3 in the mixer's format and reads a second of it as the mixer does, a buffer of
// 128 sample frames at a time.
void decodeMp3Second(const std::string& path)
{
    harness::startGame();
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const int bufferBytes = 128 * channels * 2;
    const int secondBytes = rate * channels * 2;
    Uint8 buffer[128 * 2 * 2];
    beginMeasurement();
    SDL_RWops* stream = openMp3Stream(SDL_RWFromFile(path.c_str(), "rb"), rate, channels);
    if (stream == nullptr) {
        failBenchmark("the MP3 did not open");
    }
    SDL_RWseek(stream, TRACK_STREAM_HEADER_BYTES, RW_SEEK_SET);
    for (int read = 0; read < secondBytes; read += bufferBytes) {
        SDL_RWread(stream, buffer, bufferBytes, 1);
    }
    SDL_RWclose(stream);
    endMeasurement(1);
}

// 44,100 Hz: mpg123 decodes at half the rate itself.
void decodeMp3Second44k() { decodeMp3Second(benchMusic(".mp3")); }

// 48,000 Hz: decoded as it is, its rate converted by syn123.
void decodeMp3Second48k() { decodeMp3Second(benchMusic("-48k.mp3")); }

// The mixer decodes the whole Ogg file to its own format: the decoder and the conversion its
// music stream uses as it plays.
void decodeOggSecond()
{
    harness::startGame();
    beginMeasurement();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(benchMusic(".ogg").c_str(), "rb"), 1);
    if (chunk == nullptr) {
        failBenchmark("the mixer did not decode the Ogg Vorbis file");
    }
    Mix_FreeChunk(chunk);
    endMeasurement(1);
}

}  // namespace

QUINDLE_BENCHMARK(105, "Decoding 1 s of 44.1 kHz stereo 128 kbit/s MP3 to the mixer's 22.05 kHz", BENCH_TASK,
                  decodeMp3Second44k);
QUINDLE_BENCHMARK(106, "Decoding 1 s of 48 kHz stereo 128 kbit/s MP3 to the mixer's 22.05 kHz", BENCH_TASK,
                  decodeMp3Second48k);
QUINDLE_BENCHMARK(107, "Decoding the same second as Ogg Vorbis, by the mixer's own decoder", BENCH_TASK,
                  decodeOggSecond);
