// The track streams on their own, MP3 and Ogg Vorbis: the WAV stream each shows the mixer, how
// that stream ends, plays again and refuses what is no track of its kind, and how an Ogg Vorbis
// file's channels come to the mixer's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "music/mp3_stream.h"
#include "music/ogg_stream.h"
#include "music/track_stream.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes fixture(const std::string& name) { return harness::readFile(std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name); }

Uint32 littleEndian(const Bytes& bytes, std::size_t at, int count)
{
    Uint32 value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

using Opener = SDL_RWops* (*)(SDL_RWops*, int, int);

// A stream over the bytes, which must outlive it.
SDL_RWops* streamOf(const Bytes& file, int rate, int channels, Opener open = openMp3Stream)
{
    return open(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), rate, channels);
}

// The opener a fixture's name calls for.
Opener openerFor(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0 ? openOggStream : openMp3Stream;
}

// Reads the stream as the mixer does, a buffer at a time, until its position reaches the end.
Bytes readToEnd(SDL_RWops* stream, int buffer = 512)
{
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, TRACK_STREAM_HEADER_BYTES, RW_SEEK_SET);
    Bytes data;
    std::vector<unsigned char> part(static_cast<std::size_t>(buffer));
    for (int reads = 0; SDL_RWtell(stream) < end && reads < 100000; ++reads) {
        EXPECT_EQ(SDL_RWread(stream, part.data(), buffer, 1), 1);
        data.insert(data.end(), part.begin(), part.end());
    }
    return data;
}

}  // namespace

TEST(TrackStreamTest, TheStreamIsAWavFileInTheMixersFormat)
{
    struct Case {
        const char* name;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"tone-44100-stereo-cbr-id3v1.mp3", 22050, 2}, {"tone-44100-stereo-cbr-id3v1.mp3", 22050, 1},
        {"tone-44100-stereo-cbr-id3v1.mp3", 48000, 2}, {"tone-44100-stereo-cbr-id3v1.mp3", 11025, 1},
        {"tone-48000-stereo.ogg", 22050, 2},           {"tone-48000-stereo.ogg", 22050, 1},
        {"tone-44100-mono.ogg", 48000, 2},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) +
                     " channels");
        const Bytes file = fixture(c.name);
        SDL_RWops* stream = streamOf(file, c.rate, c.channels, openerFor(c.name));
        ASSERT_NE(stream, nullptr);
        Bytes header(TRACK_STREAM_HEADER_BYTES);
        ASSERT_EQ(SDL_RWread(stream, header.data(), 1, TRACK_STREAM_HEADER_BYTES), TRACK_STREAM_HEADER_BYTES);
        EXPECT_EQ(std::string(header.begin(), header.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(header.begin() + 8, header.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(littleEndian(header, 16, 4), 16u);
        EXPECT_EQ(littleEndian(header, 20, 2), 1u);  // PCM
        EXPECT_EQ(littleEndian(header, 22, 2), static_cast<Uint32>(c.channels));
        EXPECT_EQ(littleEndian(header, 24, 4), static_cast<Uint32>(c.rate));
        EXPECT_EQ(littleEndian(header, 28, 4), static_cast<Uint32>(c.rate * c.channels * 2));
        EXPECT_EQ(littleEndian(header, 32, 2), static_cast<Uint32>(c.channels * 2));
        EXPECT_EQ(littleEndian(header, 34, 2), 16u);
        EXPECT_EQ(std::string(header.begin() + 36, header.begin() + 40), "data");
        const Uint32 dataBytes = littleEndian(header, 40, 4);
        EXPECT_EQ(littleEndian(header, 4, 4), dataBytes + 36);
        EXPECT_EQ(dataBytes % static_cast<Uint32>(c.channels * 2), 0u);
        // The end of the declared data is where a seek to the end goes.
        EXPECT_EQ(SDL_RWseek(stream, 0, RW_SEEK_END), static_cast<int>(dataBytes) + TRACK_STREAM_HEADER_BYTES);

        // Half a second of sound at the mixer's rate, then the position jumps to the end.
        const Bytes data = readToEnd(stream);
        const std::size_t frames = data.size() / static_cast<std::size_t>(c.channels * 2);
        EXPECT_GE(frames, static_cast<std::size_t>(c.rate / 2));
        EXPECT_LE(frames, static_cast<std::size_t>(c.rate / 2 + 512));
        EXPECT_EQ(SDL_RWtell(stream), static_cast<int>(dataBytes) + TRACK_STREAM_HEADER_BYTES);
        SDL_RWclose(stream);
    }
}

// The mixer plays a stream again from the start of its data: the decoder starts over and gives
// the same bytes. Reads in any size give the same bytes as well.
TEST(TrackStreamTest, PlayedAgainTheStreamGivesTheSameSound)
{
    for (const char* name : {"tone-48000-stereo-cbr.mp3", "tone-22050-mono-cbr.mp3", "tone-8000-mono-cbr-id3v1.mp3",
                             "tone-48000-stereo.ogg", "chained-48000-then-11025.ogg"}) {
        SCOPED_TRACE(name);
        const Bytes file = fixture(name);  // the stream reads it where it lies
        SDL_RWops* stream = streamOf(file, 22050, 2, openerFor(name));
        ASSERT_NE(stream, nullptr);
        const Bytes first = readToEnd(stream);
        const Bytes again = readToEnd(stream, 333 * 4);
        // The same sound, each rounded up to whole reads with silence.
        const std::size_t common = std::min(first.size(), again.size());
        EXPECT_LT(std::max(first.size(), again.size()) - common, 333u * 4);
        EXPECT_TRUE(std::equal(first.begin(), first.begin() + static_cast<long>(common), again.begin()));
        EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<long>(first.size()));

        // Past the end, or before the start, a seek fails and leaves the place as it was.
        EXPECT_EQ(SDL_RWseek(stream, 1, RW_SEEK_END), -1);
        EXPECT_EQ(SDL_RWseek(stream, -1, RW_SEEK_SET), -1);
        EXPECT_EQ(SDL_RWseek(stream, 7, RW_SEEK_SET), 7);
        EXPECT_EQ(SDL_RWwrite(stream, "x", 1, 1), -1);
        SDL_RWclose(stream);
    }
}

// Files joined end to end, each at a rate of its own (mpg123 reads on through the second one's
// tags; an Ogg file chains its streams): the stream goes on at the mixer's rate through every
// change, what the converter held of the last rate heard before the next one begins.
TEST(TrackStreamTest, ATrackWhoseRateChangesPlaysOnAtTheMixersRate)
{
    const Bytes parts[] = {fixture("tone-48000-stereo-cbr.mp3"), fixture("tone-32000-mono-cbr-id3v2.mp3"),
                           fixture("tone-22050-mono-cbr.mp3"), fixture("tone-11025-mono-vbr-id3v2.mp3")};
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    SDL_RWops* stream = streamOf(joined, 22050, 2);
    ASSERT_NE(stream, nullptr);
    const std::size_t frames = readToEnd(stream).size() / 4;
    EXPECT_GT(frames, 4 * 22050 * 9 / 20);  // four half seconds, give or take the encoders' edges
    EXPECT_LT(frames, 4 * 22050 * 12 / 20);
    SDL_RWclose(stream);

    // Vorbis keeps every sample: two half seconds exactly, within the converter's rounding.
    const Bytes chained = fixture("chained-48000-then-11025.ogg");
    stream = streamOf(chained, 22050, 2, openOggStream);
    ASSERT_NE(stream, nullptr);
    const Bytes sound = readToEnd(stream, 4);
    EXPECT_NEAR(static_cast<double>(sound.size() / 4), 22050.0, 2.0);
    SDL_RWclose(stream);
}

// An Ogg Vorbis file's channels come to the mixer's: mono to both sides, stereo to a mono mixer as
// the mean of its two, and of three (left, centre, right) the front pair.
TEST(TrackStreamTest, AnOggFilesChannelsComeToTheMixers)
{
    const auto samples = [](const Bytes& bytes) {
        std::vector<int> values;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) values.push_back(static_cast<Sint16>(littleEndian(bytes, i, 2)));
        return values;
    };
    const auto soundOf = [&](const char* name, int channels) {
        const Bytes file = fixture(name);
        SDL_RWops* stream = streamOf(file, 22050, channels, openOggStream);
        EXPECT_NE(stream, nullptr);
        const std::vector<int> values = stream != nullptr ? samples(readToEnd(stream, 2 * channels)) : std::vector<int>{};
        if (stream != nullptr) SDL_RWclose(stream);
        return values;
    };
    const std::vector<int> mono = soundOf("tone-44100-mono.ogg", 2);
    ASSERT_GT(mono.size(), 20000u);
    for (std::size_t i = 0; i < mono.size(); i += 2) ASSERT_EQ(mono[i], mono[i + 1]) << i;

    // The mean is taken (rounded down) before the rate changes, each side rounded after it: within
    // two steps of each other.
    const std::vector<int> stereo = soundOf("tone-11025-stereo.ogg", 2);
    const std::vector<int> mixed = soundOf("tone-11025-stereo.ogg", 1);
    ASSERT_EQ(mixed.size() * 2, stereo.size());
    int loudest = 0;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_NEAR(mixed[i], (stereo[2 * i] + stereo[2 * i + 1]) / 2, 2) << i;
        loudest = std::max(loudest, std::abs(mixed[i]));
    }
    EXPECT_GT(loudest, 8000);

    // The three-channel file's left and right tones, and not its silent centre.
    const std::vector<int> three = soundOf("tone-22050-three-channels.ogg", 2);
    const std::vector<int> pair = soundOf("tone-11025-stereo.ogg", 2);
    int left = 0;
    int right = 0;
    for (std::size_t i = 0; i < three.size(); i += 2) {
        left = std::max(left, std::abs(three[i]));
        right = std::max(right, std::abs(three[i + 1]));
    }
    EXPECT_GT(left, 12000);
    EXPECT_GT(right, 12000);
    // Each side carries its own tone: a side's rises through zero count its cycles.
    const auto rises = [](const std::vector<int>& values, std::size_t channel) {
        int count = 0;
        for (std::size_t i = channel + 2; i < values.size(); i += 2) count += values[i - 2] < 0 && values[i] >= 0;
        return count;
    };
    EXPECT_NEAR(rises(three, 0), 220, 3);  // 440 Hz for half a second
    EXPECT_NEAR(rises(three, 1), 330, 3);  // 660 Hz
    EXPECT_NEAR(rises(pair, 0), 220, 3);
}

// Whatever holds no MPEG audio is no MP3 stream, whatever holds no Vorbis sound no Ogg one; the
// source is closed all the same (the leak check at exit sees a source left open).
TEST(TrackStreamTest, BytesWithoutTheirKindOfSoundGiveNoStream)
{
    const Bytes tone = fixture("tone-44100-stereo-cbr-id3v1.mp3");
    Bytes random(20000);
    unsigned state = 7;
    for (unsigned char& byte : random) byte = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    const std::string text = "An ordinary text file with a name that ends in .mp3, as people make by mistake.";
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"nothing", Bytes{}},
        {"text", Bytes(text.begin(), text.end())},
        {"random bytes", random},
        {"an Ogg Vorbis file", fixture("short.ogg")},
        {"a module", fixture("short.mod")},
        {"a PNG image", harness::readFile(std::string(QUINDLE_DATA_DIR) + "/gfx/die1.png")},
        {"the first 100 bytes of an MP3", Bytes(tone.begin(), tone.begin() + 100)},
        {"only an ID3v1 tag", Bytes(tone.end() - 128, tone.end())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(streamOf(c.bytes, 22050, 2), nullptr) << c.what;
    }
    EXPECT_EQ(openMp3Stream(nullptr, 22050, 2), nullptr);
    EXPECT_EQ(streamOf(tone, 22050, 3), nullptr);  // no such mixer
    EXPECT_EQ(streamOf(tone, 0, 2), nullptr);

    const Bytes ogg = fixture("tone-48000-stereo.ogg");
    // The three header packets end within the first 4,000 bytes; the sound follows.
    const Case oggCases[] = {
        {"nothing", Bytes{}},
        {"text", Bytes(text.begin(), text.end())},
        {"random bytes", random},
        {"an MP3", tone},
        {"a module", fixture("short.mod")},
        {"the first 100 bytes of an Ogg Vorbis file", Bytes(ogg.begin(), ogg.begin() + 100)},
        {"the first page of one", Bytes(ogg.begin(), ogg.begin() + 58)},
    };
    for (const Case& c : oggCases) {
        EXPECT_EQ(streamOf(c.bytes, 22050, 2, openOggStream), nullptr) << c.what;
    }
    EXPECT_EQ(openOggStream(nullptr, 22050, 2), nullptr);
    EXPECT_EQ(streamOf(ogg, 22050, 3, openOggStream), nullptr);
    EXPECT_EQ(streamOf(ogg, 0, 2, openOggStream), nullptr);
}
