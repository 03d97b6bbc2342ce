// What a second of music costs to decode to the mixer's 22,050 Hz, in every format the game plays,
// once the track is open: the game's own streams (mpg123 for MP3, Tremor for Ogg Vorbis, and the
// rate converter) on a second of full-band music made as MP3 and Ogg Vorbis at several rates, and
// libxmp on a second of the game's own module; and what opening a track costs, once
// a track. Beside them, for comparison, the mixer's own Ogg decoder (libvorbis, in floating point),
// which the game no longer gives any track. Each runs on the main thread here, where callgrind and
// the qemu plugin count it; in the game they run on the mixer's thread, at the music's pace. And
// what reading a track's tags for the panel costs as it starts.
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "music/module_stream.h"
#include "music/mp3_stream.h"
#include "music/ogg_stream.h"
#include "music/playlist.h"
#include "music/track_playback.h"
#include "music/track_stream.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"
#include "tests/harness/tagged_files.h"

namespace {

std::string benchMusic(const char* name) { return std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name; }

// The track's stream in the mixer's format: what the game makes of a track as it starts it.
SDL_RWops* openInMixerFormat(SDL_RWops* (*open)(SDL_RWops*, int, int), const std::string& path, int& rate,
                             int& frameBytes)
{
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    frameBytes = channels * 2;
    SDL_RWops* stream = open(SDL_RWFromFile(path.c_str(), "rb"), rate, channels);
    if (stream == nullptr) {
        failBenchmark("the track did not open");
    }
    return stream;
}

// A second of the track once it is open, read as the mixer reads it, 128 sample frames at a time:
// what the mixer's thread must keep up with while it plays.
void decodeSecond(SDL_RWops* (*open)(SDL_RWops*, int, int), const std::string& path)
{
    harness::startGame();
    int rate = 0;
    int frameBytes = 0;
    SDL_RWops* stream = openInMixerFormat(open, path, rate, frameBytes);
    SDL_RWseek(stream, TRACK_STREAM_HEADER_BYTES, RW_SEEK_SET);
    const int bufferBytes = 128 * frameBytes;
    Uint8 buffer[128 * 2 * 2];
    beginMeasurement();
    for (int read = 0; read < rate * frameBytes; read += bufferBytes) {
        SDL_RWread(stream, buffer, bufferBytes, 1);
    }
    endMeasurement(1);
}

// Opening the track: the decoder's set-up, the first stretch of sound decoded and converted.
void openTrack(SDL_RWops* (*open)(SDL_RWops*, int, int), const char* name)
{
    harness::startGame();
    const std::string path = benchMusic(name);
    int rate = 0;
    int frameBytes = 0;
    beginMeasurement();
    SDL_RWclose(openInMixerFormat(open, path, rate, frameBytes));
    endMeasurement(1);
}

// 44,100 Hz: mpg123 decodes at half the rate itself.
void mp3Second44k() { decodeSecond(openMp3Stream, benchMusic("bench-second.mp3")); }

// 48,000 Hz: mpg123 decodes at half the rate, 24,000 Hz, and the converter does the rest.
void mp3Second48k() { decodeSecond(openMp3Stream, benchMusic("bench-second-48k.mp3")); }

// 32,000 Hz mono: decoded whole, then converted.
void mp3Second32kMono() { decodeSecond(openMp3Stream, benchMusic("bench-second-32k-mono.mp3")); }

// Tremor decodes at the track's rate, the converter halves it.
void oggSecond44k() { decodeSecond(openOggStream, benchMusic("bench-second.ogg")); }

void oggSecond48k() { decodeSecond(openOggStream, benchMusic("bench-second-48k.ogg")); }

// The two costliest starts: Tremor's set-up of a stream, and the converter's most coefficients.
void openOgg48k() { openTrack(openOggStream, "bench-second-48k.ogg"); }

void openMp332kMono() { openTrack(openMp3Stream, "bench-second-32k-mono.mp3"); }

// What a track's tags cost as it starts: the game's own reading of them for the panel (done right
// after opening the track, on the main thread), repeated on the same file.
void readTags(const std::string& path, const char* title)
{
    harness::startGame();
    PlaylistEntry& entry = playlist.entries[0];
    std::snprintf(entry.path, sizeof entry.path, "%s", path.c_str());
    const int repetitions = countingInstructions() ? 1 : 200;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        fillPanelTexts(entry);
    }
    if (std::strcmp(entry.title, title) != 0) {
        failBenchmark("the tags did not give the title");
    }
    endMeasurement(repetitions);
}

// An MP3 tagged as a tagger tags it: an ID3v2.3 tag of eight frames, in UTF-16 as most write them,
// with a 200 KB cover picture ahead of the names, padding, and an ID3v1 tag at the end.
void mp3Tags()
{
    using namespace tagged;
    auto text = [](const std::string& id, const std::string& value) {
        return id3v2Frame(3, id, id3v2Text(1, Bytes{0xFF, 0xFE} + utf16(value, false)));
    };
    const Bytes file = id3v2Tag(3, {text("TALB", "Hold the Fives"), id3v2Frame(3, "APIC", Bytes(200000, 0x5A)),
                                    text("TIT2", u8"Café Table Swing"), text("TPE1", "Quindle Band"),
                                    text("TYER", "2026"), text("TCON", "Jazz"), text("TRCK", "3/9"),
                                    text("TCOP", "The Quindle developers")},
                                4096) +
                       harness::readFile(benchMusic("bench-second.mp3")) + id3v1Tag("Cafe Table Swing", "Quindle Band");
    harness::writeFile("quindle/tagged.mp3", file);
    readTags("quindle/tagged.mp3", "Caf\xE9 Table Swing");
}

void oggTags()
{
    const tagged::Bytes file = tagged::withVorbisComments(
        harness::readFile(benchMusic("bench-second.ogg")),
        {u8"TITLE=Café Table Swing", "ARTIST=Quindle Band", "ALBUM=Hold the Fives", "DATE=2026", "GENRE=Jazz",
         "TRACKNUMBER=3"});
    harness::writeFile("quindle/tagged.ogg", file);
    readTags("quindle/tagged.ogg", "Caf\xE9 Table Swing");
}

// The same names behind a 15 MB cover picture (20 MB in base64, as taggers write it into a
// comment): the comment is passed over page by page, a page header read for every 64 KB.
void oggTagsBehindACover()
{
    std::string picture = "METADATA_BLOCK_PICTURE=";
    picture.append(20 * 1000 * 1000, 'Q');
    harness::writeFile("quindle/covered.ogg",
                       tagged::withVorbisComments(harness::readFile(benchMusic("bench-second.ogg")),
                                                  {picture, u8"TITLE=Café Table Swing", "ARTIST=Quindle Band"}));
    readTags("quindle/covered.ogg", "Caf\xE9 Table Swing");
}

// The mixer's own Ogg decoder on the same second, decoded whole to its format: the decoder and
// the conversion its music stream used before the game decoded Ogg Vorbis itself.
void oggSecondByTheMixer()
{
    harness::startGame();
    const std::string path = benchMusic("bench-second.ogg");
    beginMeasurement();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk == nullptr) {
        failBenchmark("the mixer did not decode the Ogg Vorbis file");
    }
    Mix_FreeChunk(chunk);
    endMeasurement(1);
}

// The game's own module, its first second through libxmp as the mixer reads it.
void moduleSecond() { decodeSecond(openModuleStream, std::string(QUINDLE_DATA_DIR) + "/music/hold-fives.mod"); }

}  // namespace

QUINDLE_BENCHMARK(101, "MP3, 44.1 kHz stereo 128 kbit/s: 1 s decoded to the mixer's 22.05 kHz", BENCH_TASK,
                  mp3Second44k);
QUINDLE_BENCHMARK(102, "MP3, 48 kHz stereo 128 kbit/s: 1 s decoded to the mixer's 22.05 kHz", BENCH_TASK, mp3Second48k);
QUINDLE_BENCHMARK(103, "MP3, 32 kHz mono 64 kbit/s: 1 s decoded to the mixer's 22.05 kHz", BENCH_TASK,
                  mp3Second32kMono);
QUINDLE_BENCHMARK(104, "Ogg Vorbis, 44.1 kHz stereo 128 kbit/s: 1 s decoded to the mixer's 22.05 kHz", BENCH_TASK,
                  oggSecond44k);
QUINDLE_BENCHMARK(105, "Ogg Vorbis, 48 kHz stereo 128 kbit/s: 1 s decoded to the mixer's 22.05 kHz", BENCH_TASK,
                  oggSecond48k);
QUINDLE_BENCHMARK(106, "MOD, the game's own: 1 s through libxmp at 22.05 kHz", BENCH_TASK, moduleSecond);
QUINDLE_BENCHMARK(107, "Opening a track: the 48 kHz Ogg Vorbis one", BENCH_TASK, openOgg48k);
QUINDLE_BENCHMARK(108, "Opening a track: the 32 kHz mono MP3 one", BENCH_TASK, openMp332kMono);
QUINDLE_BENCHMARK(108, "Reading a track's tags as it starts: an MP3's ID3v2.3 tag, its names behind a 200 KB cover",
                  BENCH_TASK, mp3Tags);
QUINDLE_BENCHMARK(108, "Reading a track's tags as it starts: an Ogg Vorbis file's comments", BENCH_TASK, oggTags);
QUINDLE_BENCHMARK(108, "Reading a track's tags as it starts: an Ogg Vorbis file's comments, its names behind a 15 MB cover",
                  BENCH_TASK, oggTagsBehindACover);
QUINDLE_BENCHMARK(109, "Ogg Vorbis, 44.1 kHz: the file opened and decoded whole by libvorbis (the mixer's, no longer used)",
                  BENCH_TASK, oggSecondByTheMixer);
