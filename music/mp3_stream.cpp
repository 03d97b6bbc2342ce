// The MP3 stream reader: libmpg123 decodes, syn123 changes the rate where mpg123 cannot do it
// exactly itself, and the mixer reads the result through an SDL_RWops shaped like a WAV file.
#include "music/mp3_stream.h"

#include <mpg123.h>
#include <syn123.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// The most samples one MPEG audio frame decodes to, per channel (MPEG-1 layers II and III).
constexpr std::size_t MAX_FRAME_SAMPLES = 1152;
constexpr std::size_t MAX_CHANNELS = 2;
constexpr std::size_t SAMPLE_BYTES = 2;  // signed 16-bit, what the WAV stream carries
// What the rate conversion writes at a time, in sample frames: enough for one MPEG frame at the
// steepest rise (8,000 Hz to 48,000 Hz makes 576 samples 3,456); a longer stretch of input is
// converted in parts.
constexpr std::size_t CONVERTED_FRAMES = 4096;
constexpr std::size_t PENDING_BYTES = CONVERTED_FRAMES * MAX_CHANNELS * SAMPLE_BYTES;
static_assert(PENDING_BYTES >= MAX_FRAME_SAMPLES * MAX_CHANNELS * SAMPLE_BYTES);

struct Mp3Stream {
    SDL_RWops* source;
    mpg123_handle* decoder;
    syn123_handle* resampler;  // made when a track first needs another rate
    long rate;                 // the mixer's
    int channels;
    std::size_t frameBytes;    // one sample for each channel
    Uint32 dataBytes;          // the length the data chunk declares
    Uint8 header[MP3_STREAM_HEADER_BYTES];

    Uint32 position;           // where the next read starts, header included
    Uint32 dataRead;           // how much of the data the decoder's output has given so far
    bool decoderDone;
    long decodedRate;          // the rate of what mpg123 gives now
    bool converting;           // whether that rate differs from the mixer's

    // Decoded samples at decodedRate still to be converted: mpg123's own buffer, valid until the
    // next decoding call.
    const Uint8* unconverted;
    std::size_t unconvertedFrames;

    // What the next reads return: bytes of the WAV data, in the mixer's format.
    Uint8 pending[PENDING_BYTES];
    std::size_t pendingStart;
    std::size_t pendingEnd;

    float convertIn[MAX_FRAME_SAMPLES * MAX_CHANNELS];
    float convertOut[CONVERTED_FRAMES * MAX_CHANNELS];
};

void putLittleEndian(Uint8* at, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<Uint8>(value >> (8 * i));
    }
}

void writeWavHeader(Mp3Stream& stream)
{
    Uint8* h = stream.header;
    std::memcpy(h, "RIFF", 4);
    putLittleEndian(h + 4, stream.dataBytes + MP3_STREAM_HEADER_BYTES - 8, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    putLittleEndian(h + 16, 16, 4);                  // the format chunk's length
    putLittleEndian(h + 20, 1, 2);                   // PCM
    putLittleEndian(h + 22, static_cast<Uint32>(stream.channels), 2);
    putLittleEndian(h + 24, static_cast<Uint32>(stream.rate), 4);
    putLittleEndian(h + 28, static_cast<Uint32>(stream.rate) * static_cast<Uint32>(stream.frameBytes), 4);
    putLittleEndian(h + 32, static_cast<Uint32>(stream.frameBytes), 2);
    putLittleEndian(h + 34, 16, 2);                  // bits a sample
    std::memcpy(h + 36, "data", 4);
    putLittleEndian(h + 40, stream.dataBytes, 4);
}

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

// ---- Decoding and converting ------------------------------------------------------------------

// mpg123 gives each track the mixer's channels, and its rate wherever it can reach it exactly:
// from the track's own rate, or by decoding at half or a quarter of it (leaving out the upper
// part of the band, which costs less than decoding it all). Every other rate is decoded as it is
// and converted by syn123.
bool setUpDecoder(Mp3Stream& stream)
{
    int error = MPG123_OK;
    stream.decoder = mpg123_new(nullptr, &error);
    if (stream.decoder == nullptr) {
        return false;
    }
    // Quiet, and ID3v2 tags skipped unread: the panel takes its texts from the ID3v1 tag.
    mpg123_param(stream.decoder, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
    mpg123_format_none(stream.decoder);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    const bool mixerRateIsMpegRate = std::find(rates, rates + count, stream.rate) != rates + count;
    const int channels = stream.channels == 1 ? MPG123_MONO : MPG123_STEREO;
    for (std::size_t i = 0; i < count; ++i) {
        const bool reducedExactly = rates[i] == 2 * stream.rate || rates[i] == 4 * stream.rate;
        if (!(mixerRateIsMpegRate && reducedExactly)) {
            mpg123_format(stream.decoder, rates[i], channels, MPG123_ENC_SIGNED_16);
        }
    }
    return mpg123_replace_reader_handle(stream.decoder, readSource, seekSource, nullptr) == MPG123_OK &&
           mpg123_open_handle(stream.decoder, stream.source) == MPG123_OK;
}

void dropResampler(Mp3Stream& stream)
{
    if (stream.resampler != nullptr) {
        syn123_del(stream.resampler);
        stream.resampler = nullptr;
    }
}

// The output format mpg123 gives now (it reads as far as the first frame to know it, and
// announces every later change): converting from its rate, or not at all.
bool takeDecodedFormat(Mp3Stream& stream)
{
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(stream.decoder, &rate, &channels, &encoding) != MPG123_OK ||
        channels != stream.channels || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) {
        return false;
    }
    stream.decodedRate = rate;
    stream.converting = rate != stream.rate;
    if (!stream.converting) {
        return true;
    }
    // A converter of its own for each rate: setting one up again for another rate (as a damaged
    // file asks for) frees its buffers twice in this libsyn123 (1.31). Its "dirty" mode keeps 72 dB
    // of the band instead of 108 dB, beyond what a handheld's output shows, for a fifth less work
    // on a processor without floating-point hardware.
    dropResampler(stream);
    stream.resampler = syn123_new(stream.rate, stream.channels, MPG123_ENC_FLOAT_32, 0, nullptr);
    return stream.resampler != nullptr &&
           syn123_setup_resample(stream.resampler, rate, stream.rate, stream.channels, 1, 0) == SYN123_OK;
}

// Converts the next part of the decoded samples into pending.
bool convertSome(Mp3Stream& stream)
{
    const std::size_t fits = syn123_resample_fillcount(stream.decodedRate, stream.rate, CONVERTED_FRAMES);
    const std::size_t frames = std::min({stream.unconvertedFrames, fits, MAX_FRAME_SAMPLES});
    if (frames == 0) {
        return false;
    }
    const std::size_t bytes = frames * stream.frameBytes;
    std::size_t floatBytes = 0;
    if (syn123_conv(stream.convertIn, MPG123_ENC_FLOAT_32, sizeof stream.convertIn,
                    const_cast<Uint8*>(stream.unconverted), MPG123_ENC_SIGNED_16, bytes, &floatBytes, nullptr,
                    nullptr) != SYN123_OK) {
        return false;
    }
    stream.unconverted += bytes;
    stream.unconvertedFrames -= frames;
    const std::size_t made = syn123_resample(stream.resampler, stream.convertOut, stream.convertIn, frames);
    std::size_t madeBytes = 0;
    if (syn123_conv(stream.pending, MPG123_ENC_SIGNED_16, sizeof stream.pending, stream.convertOut,
                    MPG123_ENC_FLOAT_32, made * stream.channels * sizeof(float), &madeBytes, nullptr,
                    nullptr) != SYN123_OK) {
        return false;
    }
    stream.pendingStart = 0;
    stream.pendingEnd = madeBytes;
    return true;
}

// Fills pending with the next stretch of the track; false once the decoder has nothing more.
// Each call decodes at most as far as the next frame with sound, so a read costs about a frame.
bool refillPending(Mp3Stream& stream)
{
    stream.pendingStart = stream.pendingEnd = 0;
    while (stream.pendingEnd == 0) {
        if (stream.unconvertedFrames > 0) {
            if (!convertSome(stream)) {
                stream.unconvertedFrames = 0;
                stream.decoderDone = true;
            }
            continue;
        }
        if (stream.decoderDone) {
            return false;
        }
        off_t frame = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(stream.decoder, &frame, &audio, &bytes);
        if (result == MPG123_NEW_FORMAT) {
            stream.decoderDone = !takeDecodedFormat(stream);
            continue;
        }
        // The end of the track, or a fault mpg123 could not get past: either way the end.
        if (result != MPG123_OK || bytes % stream.frameBytes != 0 ||
            bytes > sizeof stream.pending) {
            stream.decoderDone = true;
            continue;
        }
        if (stream.converting) {
            stream.unconverted = audio;
            stream.unconvertedFrames = bytes / stream.frameBytes;
        } else {
            std::memcpy(stream.pending, audio, bytes);
            stream.pendingEnd = bytes;
        }
    }
    // The WAV stream is little-endian, the decoder's samples are the machine's own.
    syn123_host2le(stream.pending, SAMPLE_BYTES, stream.pendingEnd / SAMPLE_BYTES);
    return true;
}

// Copies up to count bytes of data into to (nothing is copied when to is null); fewer only once
// the decoder has run out.
std::size_t takeData(Mp3Stream& stream, Uint8* to, std::size_t count)
{
    std::size_t taken = 0;
    while (taken < count) {
        if (stream.pendingStart == stream.pendingEnd && !refillPending(stream)) {
            break;
        }
        const std::size_t part = std::min(count - taken, stream.pendingEnd - stream.pendingStart);
        if (to != nullptr) {
            std::memcpy(to + taken, stream.pending + stream.pendingStart, part);
        }
        stream.pendingStart += part;
        taken += part;
    }
    stream.dataRead += static_cast<Uint32>(taken);
    return taken;
}

// Starts decoding from the beginning of the file again, with a decoder made afresh as when the
// stream was opened: one closed and opened again keeps something of the first pass, and a damaged
// track then read again gave slightly different sound from the first time.
bool restartDecoder(Mp3Stream& stream)
{
    mpg123_delete(stream.decoder);
    stream.decoder = nullptr;
    stream.dataRead = 0;
    stream.decoderDone = false;
    stream.unconvertedFrames = 0;
    stream.pendingStart = stream.pendingEnd = 0;
    return SDL_RWseek(stream.source, 0, RW_SEEK_SET) == 0 && setUpDecoder(stream) && takeDecodedFormat(stream);
}

// Brings the decoder to the given place in the data: the mixer reads the data in order from its
// start, so this only ever restarts or skips when a stream is played again.
bool decoderAt(Mp3Stream& stream, Uint32 offset)
{
    if (offset < stream.dataRead && !restartDecoder(stream)) {
        return false;
    }
    if (offset > stream.dataRead) {
        takeData(stream, nullptr, offset - stream.dataRead);
    }
    return offset == stream.dataRead;
}

// ---- The WAV stream -------------------------------------------------------------------------------

Mp3Stream& streamOf(SDL_RWops* context) { return *static_cast<Mp3Stream*>(context->hidden.unknown.data1); }

Uint32 streamEnd(const Mp3Stream& stream) { return MP3_STREAM_HEADER_BYTES + stream.dataBytes; }

int SDLCALL seekStream(SDL_RWops* context, int offset, int whence)
{
    Mp3Stream& stream = streamOf(context);
    long long target = offset;
    if (whence == RW_SEEK_CUR) {
        target += stream.position;
    } else if (whence == RW_SEEK_END) {
        target += streamEnd(stream);
    } else if (whence != RW_SEEK_SET) {
        return -1;
    }
    if (target < 0 || target > streamEnd(stream)) {
        return -1;
    }
    stream.position = static_cast<Uint32>(target);
    return static_cast<int>(stream.position);
}

int SDLCALL readStream(SDL_RWops* context, void* buffer, int size, int count)
{
    Mp3Stream& stream = streamOf(context);
    if (size <= 0 || count <= 0) {
        return 0;
    }
    const Uint32 end = streamEnd(stream);
    const std::size_t wanted = std::min<unsigned long long>(static_cast<unsigned long long>(size) * static_cast<unsigned>(count),
                                                            end - stream.position);
    auto* to = static_cast<Uint8*>(buffer);
    std::size_t given = 0;
    if (stream.position < MP3_STREAM_HEADER_BYTES) {
        given = std::min<std::size_t>(wanted, MP3_STREAM_HEADER_BYTES - stream.position);
        std::memcpy(to, stream.header + stream.position, given);
        stream.position += static_cast<Uint32>(given);
    }
    if (given < wanted) {
        const Uint32 offset = stream.position - MP3_STREAM_HEADER_BYTES;
        const std::size_t data = decoderAt(stream, offset) ? takeData(stream, to + given, wanted - given) : 0;
        stream.position += static_cast<Uint32>(data);
        given += data;
        if (given < wanted) {
            // The decoder has run out: the rest of this read is silence, and the stream ends.
            std::memset(to + given, 0, wanted - given);
            given = wanted;
            stream.position = end;
        }
    }
    return static_cast<int>(given / static_cast<unsigned>(size));
}

int SDLCALL writeStream(SDL_RWops*, const void*, int, int)
{
    SDL_SetError("the MP3 stream is read-only");
    return -1;
}

void freeStream(Mp3Stream* stream)
{
    if (stream->decoder != nullptr) {
        mpg123_delete(stream->decoder);
    }
    dropResampler(*stream);
    SDL_RWclose(stream->source);
    delete stream;
}

int SDLCALL closeStream(SDL_RWops* context)
{
    freeStream(&streamOf(context));
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

SDL_RWops* openMp3Stream(SDL_RWops* source, int rate, int channels)
{
    if (source == nullptr) {
        return nullptr;
    }
    auto* stream = new (std::nothrow) Mp3Stream{};
    if (stream == nullptr) {
        SDL_RWclose(source);
        return nullptr;
    }
    stream->source = source;
    if (rate <= 0 || (channels != 1 && channels != 2)) {
        freeStream(stream);
        return nullptr;
    }
    stream->rate = rate;
    stream->channels = channels;
    stream->frameBytes = SAMPLE_BYTES * static_cast<std::size_t>(channels);
    // The longest data chunk whose end a stream position (a signed 32-bit number) still reaches.
    stream->dataBytes = static_cast<Uint32>((INT_MAX - MP3_STREAM_HEADER_BYTES) / stream->frameBytes * stream->frameBytes);
    writeWavHeader(*stream);
    // A track is one only if it decodes to sound: the first stretch is decoded here.
    SDL_RWops* context = nullptr;
    if (!setUpDecoder(*stream) || !takeDecodedFormat(*stream) || !refillPending(*stream) ||
        (context = SDL_AllocRW()) == nullptr) {
        freeStream(stream);
        return nullptr;
    }
    context->seek = seekStream;
    context->read = readStream;
    context->write = writeStream;
    context->close = closeStream;
    context->hidden.unknown.data1 = stream;
    return context;
}

extern "C" Mix_Music* loadMp3Music(const char* path)
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return nullptr;
    }
    // The mixer changes nothing but, for a mixer of more than two channels, their number.
    SDL_RWops* stream = openMp3Stream(SDL_RWFromFile(path, "rb"), rate, std::min(channels, 2));
    if (stream == nullptr) {
        return nullptr;
    }
    return Mix_LoadMUSType_RW(stream, MUS_WAV, 1);
}
