// The MP3 stream: libmpg123 decodes, at the track's rate or at a half or a quarter of it, and the
// track stream does the rest.
#include "music/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <climits>
#include <new>

#include "music/track_stream.h"

namespace {

struct Mp3Decoder {
    SDL_RWops* source;
    mpg123_handle* handle;
    long mixerRate;
    int channels;  // the mixer's, which mpg123 gives every track
    long rate;     // of what mpg123 gives now
};

// ---- mpg123 reads the file through the source stream -------------------------------------------

mpg123_ssize_t readSource(void* handle, void* buffer, std::size_t count)
{
    const int want = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
    return SDL_RWread(static_cast<SDL_RWops*>(handle), buffer, 1, want);
}

off_t seekSource(void* handle, off_t offset, int whence)
{
    // off_t has 32 or 64 bits, as the machine and the build have it; a stream seeks with an int.
    const auto wide = static_cast<long long>(offset);
    if (wide < INT_MIN || wide > INT_MAX) {
        return -1;
    }
    return SDL_RWseek(static_cast<SDL_RWops*>(handle), static_cast<int>(offset), whence);
}

// ---- Decoding ------------------------------------------------------------------------------------

// The rate mpg123 is to give a track of the given rate: the lowest of the track's own rate, its
// half and its quarter that still carries every frequency the mixer's rate can (decoding at a
// half or a quarter leaves out the upper part of the band, and costs less than decoding it all),
// or the track's own rate when that is below the mixer's.
long decodingRate(long trackRate, long mixerRate, const long* rates, std::size_t count)
{
    long best = trackRate;
    for (const long divisor : {2L, 4L}) {
        const long reduced = trackRate / divisor;
        if (trackRate % divisor == 0 && reduced >= mixerRate && std::find(rates, rates + count, reduced) != rates + count) {
            best = reduced;
        }
    }
    return best;
}

// mpg123 tries each track at its own rate, then at a half and a quarter of it, and gives the first
// of these that is allowed: only the rate chosen for each MPEG rate is allowed, always in the
// mixer's channels.
bool setUpDecoder(Mp3Decoder& decoder)
{
    int error = MPG123_OK;
    decoder.handle = mpg123_new(nullptr, &error);
    if (decoder.handle == nullptr) {
        return false;
    }
    // Quiet, and ID3v2 tags skipped unread: the panel takes its texts from the ID3v1 tag.
    mpg123_param(decoder.handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    mpg123_format_none(decoder.handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    const int channels = decoder.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    for (std::size_t i = 0; i < count; ++i) {
        mpg123_format(decoder.handle, decodingRate(rates[i], decoder.mixerRate, rates, count), channels,
                      MPG123_ENC_SIGNED_16);
    }
    return mpg123_replace_reader_handle(decoder.handle, readSource, seekSource, nullptr) == MPG123_OK &&
           mpg123_open_handle(decoder.handle, decoder.source) == MPG123_OK;
}

// The format mpg123 gives now (it reads as far as the first frame to know it, and announces every
// later change); false for one the stream cannot take.
bool takeDecodedFormat(Mp3Decoder& decoder)
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder.handle, &rate, &channels, &encoding) != MPG123_OK ||
        channels != decoder.channels || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) {
        return false;
    }
    decoder.rate = rate;
    return true;
}

bool decodeMp3(void* state, const Sint16*& samples, std::size_t& frames, long& rate)
{
    auto& decoder = *static_cast<Mp3Decoder*>(state);
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(decoder.channels);
    for (;;) {
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(decoder.handle, &frame, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT) {
            if (!takeDecodedFormat(decoder)) {
                return false;
            }
            continue;
        }
        // The end of the track, or a fault mpg123 could not get past: either way the end.
        if (result != MPG123_OK || bytes % frameBytes != 0) {
            return false;
        }
        if (bytes > 0) {
            samples = reinterpret_cast<const Sint16*>(audio);
            frames = bytes / frameBytes;
            rate = decoder.rate;
            return true;
        }
    }
}

void closeMp3(void* state)
{
    auto* decoder = static_cast<Mp3Decoder*>(state);
    if (decoder->handle != nullptr) {
        mpg123_delete(decoder->handle);
    }
    SDL_RWclose(decoder->source);
    delete decoder;
}

// Starts from the beginning of the file again with a decoder made afresh, as when the stream was
// opened: one closed and opened again keeps something of the first pass, and a damaged track then
// read again gave slightly different sound from the first time.
bool restartMp3(void* state)
{
    auto& decoder = *static_cast<Mp3Decoder*>(state);
    mpg123_delete(decoder.handle);
    decoder.handle = nullptr;
    return SDL_RWseek(decoder.source, 0, RW_SEEK_SET) == 0 && setUpDecoder(decoder);
}

}  // namespace

SDL_RWops* openMp3Stream(SDL_RWops* source, int rate, int channels)
{
    if (source == nullptr) {
        return nullptr;
    }
    auto* decoder = new (std::nothrow) Mp3Decoder{source, nullptr, rate, channels, 0};
    if (decoder == nullptr) {
        SDL_RWclose(source);
        return nullptr;
    }
    if (rate <= 0 || (channels != 1 && channels != 2) || !setUpDecoder(*decoder)) {
        closeMp3(decoder);
        return nullptr;
    }
    return openTrackStream({decoder, decodeMp3, restartMp3, closeMp3}, rate, channels);
}

extern "C" Mix_Music* loadMp3Music(const char* path) { return loadTrackMusic(openMp3Stream, path); }
