// The rate converter: a Kaiser-windowed sinc, tabulated while the game is compiled, so that
// working out a conversion's coefficients and converting both take whole numbers only.
#include "music/rate_converter.h"

#include <algorithm>
#include <array>
#include <cstring>

static_assert(RATE_TAPS % 4 == 0, "the taps are summed four at a time");

namespace {

// ---- The filter, tabulated at compile time -----------------------------------------------------

// Zero crossings of the sinc on each side of its centre, at the lower of the two rates.
constexpr int ZERO_CROSSINGS = 8;
// Where the band ends, as a share of the lower rate's half: a little below it, so that the
// filter's slope lies under the highest frequency the lower rate can carry.
constexpr double CUTOFF = 0.9;
// The Kaiser window's shape: the larger, the deeper the stop band and the wider the slope.
constexpr double KAISER_BETA = 7.0;
// Table entries for each zero crossing; values in between are interpolated.
constexpr int TABLE_STEPS = 128;
constexpr int TABLE_SIZE = ZERO_CROSSINGS * TABLE_STEPS + 2;  // one past the end, which is zero
constexpr int TABLE_BITS = 30;                                // the table's values: 1.0 is 1 << 30

constexpr double PI = 3.14159265358979323846;

constexpr double sinOfPiTimes(double x)
{
    // sin(pi x), x brought into [-0.5, 0.5] first, where the series converges quickly.
    x -= 2.0 * static_cast<double>(static_cast<long long>(x / 2.0));
    if (x > 1.0) x -= 2.0;
    if (x < -1.0) x += 2.0;
    if (x > 0.5) x = 1.0 - x;
    if (x < -0.5) x = -1.0 - x;
    const double a = PI * x;
    double term = a;
    double sum = a;
    for (int n = 1; n < 20; ++n) {
        term *= -a * a / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

constexpr double squareRoot(double x)
{
    if (x <= 0.0) return 0.0;
    double r = x < 1.0 ? 1.0 : x;
    for (int i = 0; i < 60; ++i) r = 0.5 * (r + x / r);
    return r;
}

// The modified Bessel function of the first kind, of order zero.
constexpr double besselI0(double x)
{
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; k < 60; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// The filter at x zero crossings of the lower rate from its centre.
constexpr double filterAt(double x)
{
    if (x >= ZERO_CROSSINGS) return 0.0;
    const double sinc = x == 0.0 ? CUTOFF : sinOfPiTimes(CUTOFF * x) / (PI * x);
    const double t = x / ZERO_CROSSINGS;
    return sinc * besselI0(KAISER_BETA * squareRoot(1.0 - t * t)) / besselI0(KAISER_BETA);
}

constexpr std::array<Sint32, TABLE_SIZE> makeFilterTable()
{
    std::array<Sint32, TABLE_SIZE> table{};
    for (int i = 0; i < TABLE_SIZE; ++i) {
        const double value = filterAt(static_cast<double>(i) / TABLE_STEPS) * (1 << TABLE_BITS);
        table[static_cast<std::size_t>(i)] = static_cast<Sint32>(value < 0 ? value - 0.5 : value + 0.5);
    }
    return table;
}

constexpr std::array<Sint32, TABLE_SIZE> FILTER = makeFilterTable();

// The filter at a distance given in 1 / (1 << 16) zero crossings, interpolated in the table.
Sint32 filterAtFixed(Uint64 distance)
{
    const Uint64 steps = distance * TABLE_STEPS;  // in 1 / (1 << 16) table steps
    if ((steps >> 16) >= TABLE_SIZE - 1) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(steps >> 16);
    const Sint64 between = static_cast<Sint64>(steps & 0xFFFF);
    const Sint64 low = FILTER[index];
    const Sint64 high = FILTER[index + 1];
    return static_cast<Sint32>(low + (((high - low) * between) >> 16));
}

Uint32 greatestCommonDivisor(Uint32 a, Uint32 b)
{
    while (b != 0) {
        const Uint32 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// One coefficient set: for an output frame that falls phase / phases of the way from the input
// frame under tap taps / 2 - 1 to the next one. frameCrossings is an input frame in zero crossings
// of the lower rate, in 1 / (1 << 32). Two divisions a set, none a coefficient: on the handheld a
// division of 64-bit numbers is a library routine of a hundred instructions and more.
void makeCoefficients(RateConverter& converter, Uint32 phase, Uint64 frameCrossings)
{
    Sint32 raw[RATE_TAPS];
    Sint64 sum = 0;
    const auto half = static_cast<Sint64>(converter.taps / 2);
    const auto fraction = static_cast<Sint64>((static_cast<Uint64>(phase) << 16) / converter.phases);
    for (std::size_t k = 0; k < converter.taps; ++k) {
        // The tap's distance from the output frame, in input frames, then in zero crossings, both
        // in 1 / (1 << 16).
        const Sint64 offset = (static_cast<Sint64>(k) - (half - 1)) * 65536 - fraction;
        const auto distance = static_cast<Uint64>(offset < 0 ? -offset : offset);
        raw[k] = filterAtFixed((distance * frameCrossings) >> 32);
        sum += raw[k];
    }
    // Scaled so that the set sums to exactly 1 << RATE_COEFFICIENT_BITS: a steady input comes out at
    // its own level. The sum is the filter's area in the table's units, 1 << 30 or more, so the
    // reciprocal of 1 << 62 keeps over 25 bits and each product stays within 62; rounding leaves a
    // remainder, which the largest tap takes.
    const Sint64 reciprocal = (Sint64{1} << 62) / sum;
    constexpr int SHIFT = 62 - RATE_COEFFICIENT_BITS;
    Sint32 total = 0;
    std::size_t largest = 0;
    for (std::size_t k = 0; k < converter.taps; ++k) {
        const auto coefficient = static_cast<Sint32>((raw[k] * reciprocal + (Sint64{1} << (SHIFT - 1))) >> SHIFT);
        converter.coefficients[phase][k] = static_cast<Sint16>(coefficient);
        total += coefficient;
        if (raw[k] > raw[largest]) largest = k;
    }
    converter.coefficients[phase][largest] =
        static_cast<Sint16>(converter.coefficients[phase][largest] + ((1 << RATE_COEFFICIENT_BITS) - total));
}

// The output frame whose taps start at window[next], with the coefficient set for fraction. Four
// taps a step: the taps are a multiple of four.
template <int CHANNELS>
void makeFrame(const RateConverter& converter, Sint16* out)
{
    // Rounded down where the sets are fewer than the places: the frame falls up to 1 / RATE_PHASES
    // of an input frame early.
    const Uint32 phase = converter.phases == converter.places
                             ? converter.fraction
                             : static_cast<Uint32>(static_cast<Uint64>(converter.fraction) * converter.phases /
                                                   converter.places);
    const Sint16* c = converter.coefficients[phase];
    const Sint16* s = converter.window + converter.next * CHANNELS;
    Sint32 sums[CHANNELS] = {};
    for (std::size_t k = 0; k < converter.taps; k += 4, c += 4, s += 4 * CHANNELS) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            sums[channel] += c[0] * s[channel] + c[1] * s[CHANNELS + channel] + c[2] * s[2 * CHANNELS + channel] +
                             c[3] * s[3 * CHANNELS + channel];
        }
    }
    for (int channel = 0; channel < CHANNELS; ++channel) {
        const Sint32 value = (sums[channel] + (1 << (RATE_COEFFICIENT_BITS - 1))) >> RATE_COEFFICIENT_BITS;
        out[channel] = static_cast<Sint16>(std::clamp<Sint32>(value, -32768, 32767));
    }
}

// Makes output frames while the window holds all of the next one's taps and out has room.
std::size_t makeFrames(RateConverter& converter, Sint16* out, std::size_t room)
{
    std::size_t made = 0;
    const auto channels = static_cast<std::size_t>(converter.channels);
    while (made < room && converter.next + converter.taps <= converter.held) {
        if (channels == 1) {
            makeFrame<1>(converter, out + made);
        } else {
            makeFrame<2>(converter, out + made * 2);
        }
        ++made;
        converter.next += converter.step;
        converter.fraction += converter.stepFraction;
        if (converter.fraction >= converter.places) {
            converter.fraction -= converter.places;
            ++converter.next;
        }
    }
    // The frames before the next one's taps are done with; a large step may skip past the window's
    // end, into frames still to come.
    const std::size_t done = std::min(converter.next, converter.held);
    std::memmove(converter.window, converter.window + done * channels,
                 (converter.held - done) * channels * sizeof(Sint16));
    converter.held -= done;
    converter.next -= done;
    return made;
}

// Takes in up to frames input frames (in null: silence); returns how many it took.
std::size_t takeFrames(RateConverter& converter, const Sint16* in, std::size_t frames)
{
    const auto channels = static_cast<std::size_t>(converter.channels);
    const std::size_t capacity = sizeof converter.window / sizeof converter.window[0] / channels;
    const std::size_t taken = std::min(frames, capacity - converter.held);
    Sint16* at = converter.window + converter.held * channels;
    if (in != nullptr) {
        std::memcpy(at, in, taken * channels * sizeof(Sint16));
    } else {
        std::memset(at, 0, taken * channels * sizeof(Sint16));
    }
    converter.held += taken;
    return taken;
}

}  // namespace

bool setUpRateConverter(RateConverter& converter, long inRate, long outRate, int channels)
{
    if (inRate <= 0 || outRate <= 0 || inRate > 0x7FFFFFFF || outRate > 0x7FFFFFFF ||
        (channels != 1 && channels != 2)) {
        return false;
    }
    const auto in = static_cast<Uint32>(inRate);
    const auto out = static_cast<Uint32>(outRate);
    const Uint32 common = greatestCommonDivisor(in, out);
    converter.channels = channels;
    converter.places = out / common;
    converter.step = (in / common) / converter.places;
    converter.stepFraction = (in / common) % converter.places;
    converter.phases = std::min<Uint32>(converter.places, RATE_PHASES);
    converter.fraction = 0;
    // Taps enough for the filter's zero crossings at the lower rate: more input frames when the
    // input's rate is the higher. A reduction beyond what RATE_TAPS spans keeps the middle of the
    // filter only.
    const Uint32 lower = std::min(in, out);
    const Uint64 span = (static_cast<Uint64>(ZERO_CROSSINGS) * in + lower - 1) / lower;
    converter.taps = static_cast<std::size_t>(std::min<Uint64>((2 * span + 3) / 4 * 4, RATE_TAPS));
    const Uint64 frameCrossings = (static_cast<Uint64>(lower) << 32) / in;
    for (Uint32 phase = 0; phase < converter.phases; ++phase) {
        makeCoefficients(converter, phase, frameCrossings);
    }
    // Silence before the first input frame, so that the first output frame falls on it; as much
    // after the last one, so that the last output frames fall within the sound.
    converter.next = 0;
    converter.held = 0;
    takeFrames(converter, nullptr, converter.taps / 2 - 1);
    converter.endPadding = converter.taps / 2;
    return true;
}

std::size_t convertRate(RateConverter& converter, const Sint16* in, std::size_t frames, std::size_t& used,
                        Sint16* out, std::size_t room)
{
    used = 0;
    std::size_t made = 0;
    const auto channels = static_cast<std::size_t>(converter.channels);
    for (;;) {
        const std::size_t taken = takeFrames(converter, in + used * channels, frames - used);
        used += taken;
        const std::size_t now = makeFrames(converter, out + made * channels, room - made);
        made += now;
        if (taken == 0 && now == 0) {
            return made;
        }
    }
}

std::size_t finishRate(RateConverter& converter, Sint16* out, std::size_t room)
{
    std::size_t made = 0;
    const auto channels = static_cast<std::size_t>(converter.channels);
    for (;;) {
        const std::size_t taken = takeFrames(converter, nullptr, converter.endPadding);
        converter.endPadding -= taken;
        const std::size_t now = makeFrames(converter, out + made * channels, room - made);
        made += now;
        if (taken == 0 && now == 0) {
            return made;
        }
    }
}
