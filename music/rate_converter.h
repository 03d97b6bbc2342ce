// Changes the rate of a track's sound to the mixer's, in whole numbers only: the handheld has no
// floating-point unit, where every float operation is a call into a library routine. A windowed
// sinc filter, its coefficients worked out once for each change of rate, its sums in 32 bits.
#pragma once

#include <SDL.h>

#include <cstddef>

// Coefficient sets (one for each place between two input samples that an output sample can fall
// on), taps each, and input frames held at a time. A change between two usual rates has at most
// 441 places (32,000 or 8,000 Hz to 22,050); any other is rounded to the nearest of 512.
constexpr std::size_t RATE_PHASES = 512;
constexpr std::size_t RATE_TAPS = 64;  // a multiple of four
constexpr std::size_t RATE_BLOCK_FRAMES = 1024;
// The coefficients' scale: each set sums to 1 << 14. A set's coefficients add up, taken without
// their signs, to less than four times that, so a sum over 16-bit samples fits in 32 bits.
constexpr int RATE_COEFFICIENT_BITS = 14;

struct RateConverter {
    int channels;
    Uint32 step;          // whole input frames between two output frames
    Uint32 stepFraction;  // and the part of one, in units of 1 / places
    Uint32 places;        // the output rate divided by what it has in common with the input rate
    Uint32 phases;        // coefficient sets in use: places, or RATE_PHASES when that is more
    Uint32 fraction;      // where the next output frame falls after window[next], in 1 / places
    std::size_t taps;     // a multiple of four
    std::size_t next;     // the window's first frame under the next output frame's taps
    std::size_t held;     // input frames in the window
    std::size_t endPadding;  // silent frames still to take in after the last input
    Sint16 coefficients[RATE_PHASES][RATE_TAPS];  // each set sums to 1 << RATE_COEFFICIENT_BITS
    Sint16 window[(RATE_TAPS + RATE_BLOCK_FRAMES) * 2];
};

// Prepares a conversion from inRate to outRate of sound with 1 or 2 channels; false for rates
// that are not positive.
bool setUpRateConverter(RateConverter& converter, long inRate, long outRate, int channels);

// Converts from the frames at in as far as there is room for out: takes in as many input frames
// as it can (counted in used), makes output frames (returned). What it has taken but not yet used
// stays with it for the next call.
std::size_t convertRate(RateConverter& converter, const Sint16* in, std::size_t frames, std::size_t& used,
                        Sint16* out, std::size_t room);

// After the last input: makes the output frames that still fall within it (returned, at most
// room); 0 once all are made.
std::size_t finishRate(RateConverter& converter, Sint16* out, std::size_t room);
