// The change of rate in whole numbers: tones come out at their pitch, level and length whatever
// the rates and however the sound arrives, what lies above the lower rate's band is kept out, and
// music converted by the game's own streams stays close to a careful conversion of the same
// decoded sound (worked out here in double precision with a filter eight times as long).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "music/mp3_stream.h"
#include "music/ogg_stream.h"
#include "music/rate_converter.h"
#include "music/track_stream.h"
#include "tests/harness/harness.h"

namespace {

constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<Sint16>;

// The converter is large: one of its own for the test's process.
RateConverter converter;

// A tone at hz on every channel (the second a quarter turn later), at amplitude.
Samples toneAt(long rate, double hz, std::size_t frames, int channels, double amplitude = 16000.0)
{
    Samples samples;
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const double phase = 2.0 * PI * hz * static_cast<double>(f) / static_cast<double>(rate) + c * PI / 2.0;
            samples.push_back(static_cast<Sint16>(std::lround(amplitude * std::sin(phase))));
        }
    }
    return samples;
}

// Converts the whole of in, handing it over in parts of the given sizes in turn, and taking the
// output in parts of at most room frames.
Samples convertAll(const Samples& in, long inRate, long outRate, int channels, const std::vector<std::size_t>& parts,
                   std::size_t room = 4096)
{
    EXPECT_TRUE(setUpRateConverter(converter, inRate, outRate, channels));
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = in.size() / width;
    Samples out;
    Samples buffer(room * width);
    std::size_t at = 0;
    for (std::size_t turn = 0; at < frames; ++turn) {
        const std::size_t part = std::min(parts[turn % parts.size()], frames - at);
        std::size_t taken = 0;
        while (taken < part) {
            std::size_t used = 0;
            const std::size_t made = convertRate(converter, in.data() + (at + taken) * width, part - taken, used,
                                                 buffer.data(), room);
            out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(made * width));
            taken += used;
        }
        at += part;
    }
    while (const std::size_t made = finishRate(converter, buffer.data(), room)) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(made * width));
    }
    return out;
}

// Signal to noise of got against want, in dB, over the frames from first to last of one channel.
double signalToNoise(const Samples& got, const std::vector<double>& want, int channels, int channel,
                     std::size_t first, std::size_t last)
{
    double signal = 0.0;
    double noise = 0.0;
    for (std::size_t f = first; f < last; ++f) {
        const std::size_t i = f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
        signal += want[i] * want[i];
        noise += (got[i] - want[i]) * (got[i] - want[i]);
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

std::vector<double> exactTone(long rate, double hz, std::size_t frames, int channels, double amplitude = 16000.0)
{
    std::vector<double> samples;
    for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            samples.push_back(amplitude * std::sin(2.0 * PI * hz * static_cast<double>(f) / static_cast<double>(rate) +
                                                   c * PI / 2.0));
        }
    }
    return samples;
}

// ---- A careful conversion, in double precision ----------------------------------------------------

// A Kaiser-windowed sinc of 64 zero crossings on each side at the lower rate (a stop band some
// 100 dB down), its band ending at 95 % of the lower rate's half.
constexpr double REFERENCE_CROSSINGS = 64.0;
constexpr double REFERENCE_CUTOFF = 0.95;
constexpr double REFERENCE_BETA = 10.0;

double referenceFilter(double crossings)
{
    if (std::abs(crossings) >= REFERENCE_CROSSINGS) return 0.0;
    const double t = crossings / REFERENCE_CROSSINGS;
    const double sinc = crossings == 0.0 ? 1.0 : std::sin(PI * REFERENCE_CUTOFF * crossings) / (PI * REFERENCE_CUTOFF * crossings);
    return sinc * std::cyl_bessel_i(0.0, REFERENCE_BETA * std::sqrt(1.0 - t * t));
}

long commonDivisor(long a, long b) { return b == 0 ? a : commonDivisor(b, a % b); }

// The conversion of one channel of in, over the output frames from first to last (the others are
// left at zero), each taken delay half input frames later than it falls.
std::vector<double> referenceConversion(const Samples& in, long inRate, long outRate, int channels, int channel,
                                        long first, long last, long delay)
{
    const auto width = static_cast<std::size_t>(channels);
    const auto frames = static_cast<long>(in.size() / width);
    const long common = commonDivisor(inRate, outRate);
    // Where an output frame falls, in half input frames times places: places for each half frame.
    const long places = outRate / common;
    const double scale = static_cast<double>(std::min(inRate, outRate)) / static_cast<double>(inRate);
    const long half = static_cast<long>(std::ceil(REFERENCE_CROSSINGS / scale)) + 1;
    // The filter for each place an output frame falls on, normalised to a gain of one; made when
    // first needed.
    std::vector<std::vector<double>> kernels(static_cast<std::size_t>(2 * places));
    const long outFrames = (frames * outRate + inRate - 1) / inRate;
    std::vector<double> out(static_cast<std::size_t>(outFrames) * width);
    for (long n = first; n < std::min(last, outFrames); ++n) {
        const long position = 2 * n * (inRate / common) + delay * places;
        const long base = (position >= 0 ? position : position - 2 * places + 1) / (2 * places);  // rounded down
        const long place = position - base * 2 * places;
        std::vector<double>& kernel = kernels[static_cast<std::size_t>(place)];
        if (kernel.empty()) {
            const double fraction = static_cast<double>(place) / static_cast<double>(2 * places);
            double sum = 0.0;
            for (long k = -half + 1; k <= half; ++k) {
                kernel.push_back(referenceFilter((static_cast<double>(k) - fraction) * scale));
                sum += kernel.back();
            }
            for (double& value : kernel) value /= sum;
        }
        const auto c = static_cast<std::size_t>(channel);
        double sum = 0.0;
        for (long k = -half + 1; k <= half; ++k) {
            const long f = base + k;
            if (f >= 0 && f < frames) {
                sum += kernel[static_cast<std::size_t>(k + half - 1)] * in[static_cast<std::size_t>(f) * width + c];
            }
        }
        out[static_cast<std::size_t>(n) * width + c] = sum;
    }
    return out;
}

// ---- The game's streams -----------------------------------------------------------------------------

// The whole sound of a track stream in the given format, through the opener of its kind.
Samples streamSound(SDL_RWops* (*open)(SDL_RWops*, int, int), const std::vector<unsigned char>& file, int rate,
                    int channels)
{
    SDL_RWops* stream = open(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), rate, channels);
    EXPECT_NE(stream, nullptr);
    if (stream == nullptr) return {};
    const int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, TRACK_STREAM_HEADER_BYTES, RW_SEEK_SET);
    Samples sound;
    Samples part(512);
    while (SDL_RWtell(stream) < end) {
        SDL_RWread(stream, part.data(), static_cast<int>(part.size() * 2), 1);
        sound.insert(sound.end(), part.begin(), part.end());
    }
    SDL_RWclose(stream);
    return sound;
}

}  // namespace

// A 1 kHz tone through every kind of change the game meets (a half, the MPEG rates to the mixer's,
// a rise, a rate with no small ratio to the mixer's), handed over whole and in awkward parts:
// the same output either way, as long as the input lasted, at the tone's pitch and level.
TEST(RateConversionTest, ATonePassesAtItsPitchLevelAndLengthHoweverItArrives)
{
    struct Case {
        long in;
        long out;
        int channels;
        double leastDb;
    };
    const Case cases[] = {
        {44100, 22050, 2, 60.0}, {48000, 22050, 2, 60.0}, {24000, 22050, 2, 60.0}, {32000, 22050, 1, 60.0},
        {11025, 22050, 1, 60.0}, {8000, 22050, 2, 60.0},  {22050, 48000, 2, 60.0},
        // 11,025 places between two input frames, rounded to the nearest of 512 below: the tone
        // comes out up to 1/512 of an input frame early at places.
        {44101, 22050, 2, 45.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + " Hz to " + std::to_string(c.out) + " Hz");
        const std::size_t inFrames = static_cast<std::size_t>(c.in) / 4;
        const Samples in = toneAt(c.in, 1000.0, inFrames, c.channels);
        const Samples whole = convertAll(in, c.in, c.out, c.channels, {inFrames});
        const Samples parts = convertAll(in, c.in, c.out, c.channels, {1, 7, 1152, 333, 4096}, 97);
        EXPECT_EQ(parts, whole);
        const std::size_t outFrames = whole.size() / static_cast<std::size_t>(c.channels);
        EXPECT_EQ(outFrames, (inFrames * static_cast<std::size_t>(c.out) + static_cast<std::size_t>(c.in) - 1) /
                                 static_cast<std::size_t>(c.in));
        // The tone as the output rate should carry it, from the same start; the filter's edges
        // left out.
        const std::vector<double> want = exactTone(c.out, 1000.0, outFrames, c.channels);
        for (int channel = 0; channel < c.channels; ++channel) {
            EXPECT_GT(signalToNoise(whole, want, c.channels, channel, 200, outFrames - 200), c.leastDb);
        }
    }
}

// What the lower rate cannot carry stays out: a 14 kHz tone converted to 22,050 Hz would fold to
// 8 kHz, and one at 10 kHz converted to 16,000 Hz to 6 kHz.
TEST(RateConversionTest, WhatTheLowerRateCannotCarryIsKeptOut)
{
    struct Case {
        long in;
        long out;
        double hz;
    };
    for (const Case c : {Case{48000, 22050, 14000.0}, Case{44100, 22050, 14000.0}, Case{22050, 16000, 10000.0}}) {
        SCOPED_TRACE(std::to_string(c.in) + " Hz to " + std::to_string(c.out) + " Hz");
        const Samples in = toneAt(c.in, c.hz, static_cast<std::size_t>(c.in) / 4, 1);
        const Samples out = convertAll(in, c.in, c.out, 1, {4096});
        double energy = 0.0;
        for (std::size_t i = 200; i + 200 < out.size(); ++i) energy += static_cast<double>(out[i]) * out[i];
        const double rms = std::sqrt(energy / static_cast<double>(out.size() - 400));
        EXPECT_LT(20.0 * std::log10(rms / (16000.0 / std::sqrt(2.0))), -50.0);
    }
}

// Full-scale sound of the worst shape (each sample's sign that of its coefficient, changing at
// every frame) comes out clipped at most, never wrapped round: the sums stay within 32 bits.
TEST(RateConversionTest, FullScaleSoundIsClippedNeverWrappedRound)
{
    for (const long in : {48000L, 44100L, 32000L, 11025L}) {
        SCOPED_TRACE(in);
        ASSERT_TRUE(setUpRateConverter(converter, in, 22050, 1));
        for (Uint32 phase = 0; phase < converter.phases; ++phase) {
            Sint64 absolute = 0;
            for (std::size_t k = 0; k < converter.taps; ++k) absolute += std::abs(converter.coefficients[phase][k]);
            EXPECT_LT(absolute * 32768, Sint64{1} << 31) << "phase " << phase;
        }
        Samples square;
        for (int f = 0; f < 4000; ++f) square.push_back(f % 2 == 0 ? 32767 : -32768);
        const Samples out = convertAll(square, in, 22050, 1, {4096});
        // Far above any rate's band: nearly nothing of it passes, and certainly no full-scale
        // sample of the wrong sign.
        for (std::size_t i = 100; i + 100 < out.size(); ++i) EXPECT_LT(std::abs(out[i]), 16384) << i;
    }
    EXPECT_FALSE(setUpRateConverter(converter, 0, 22050, 2));
    EXPECT_FALSE(setUpRateConverter(converter, 44100, -1, 2));
    EXPECT_FALSE(setUpRateConverter(converter, 44100, 22050, 3));
}

// A second of full-band music (chords, bass, hi-hat) as each kind of track the game converts:
// its sound at the mixer's 22,050 Hz against a careful conversion of the same track decoded at its
// own rate, by the same decoder. The figures are printed; the README quotes them.
TEST(RateConversionTest, MusicStaysCloseToACarefulConversion)
{
    struct Case {
        const char* name;
        SDL_RWops* (*open)(SDL_RWops*, int, int);
        long rate;
        int channels;
        long delay;  // in half frames of the track's rate: mpg123's halving is a whole frame early
        double leastDb;
    };
    const Case cases[] = {
        // mpg123 decodes at half the rate itself.
        {"bench-second.mp3", openMp3Stream, 44100, 2, -2, 35.0},
        // mpg123 at half the rate, 24,000 Hz, then the converter.
        {"bench-second-48k.mp3", openMp3Stream, 48000, 2, -2, 35.0},
        {"bench-second-32k-mono.mp3", openMp3Stream, 32000, 1, 0, 35.0},
        {"bench-second.ogg", openOggStream, 44100, 2, 0, 35.0},
        {"bench-second-48k.ogg", openOggStream, 48000, 2, 0, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> file = harness::readFile(std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + c.name);
        const Samples decoded = streamSound(c.open, file, static_cast<int>(c.rate), c.channels);
        const Samples converted = streamSound(c.open, file, 22050, c.channels);
        // Half a second of the left channel, after the encoders' silence and the filters' start:
        // the careful conversion costs a second or two of soft floating point for each 100,000
        // output samples on armel.
        constexpr long FIRST = 2000;
        constexpr long LAST = FIRST + 22050 / 2;
        ASSERT_GT(converted.size(), static_cast<std::size_t>(LAST * c.channels));
        const std::vector<double> want = referenceConversion(decoded, c.rate, 22050, c.channels, 0, FIRST, LAST, c.delay);
        const double db = signalToNoise(converted, want, c.channels, 0, FIRST, LAST);
        std::printf("%s to 22,050 Hz: %.1f dB signal to noise against a careful conversion\n", c.name, db);
        EXPECT_GT(db, c.leastDb);
    }
}
