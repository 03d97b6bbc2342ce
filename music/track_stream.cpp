// The track stream: the WAV file the mixer reads, its data made by a decoder as the mixer reads
// on, converted to the mixer's rate in whole numbers where the decoder's differs.
#include "music/track_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "music/rate_converter.h"

namespace {

constexpr std::size_t SAMPLE_BYTES = 2;  // signed 16-bit, what the WAV stream carries
// What a refill makes at most, in sample frames: a stretch of the decoder's sound is converted
// in parts of this size.
constexpr std::size_t PENDING_FRAMES = 4096;

struct TrackStream {
    TrackDecoder decoder;
    long rate;                 // the mixer's
    int channels;
    std::size_t frameBytes;    // one sample for each channel
    Uint32 dataBytes;          // the length the data chunk declares
    Uint8 header[TRACK_STREAM_HEADER_BYTES];

    Uint32 position;           // where the next read starts, header included
    Uint32 dataRead;           // how much of the data the decoder's sound has given so far
    bool decoderDone;

    // The decoder's sound not yet converted or copied: the decoder's own buffer, valid until it
    // is next asked, at its rate.
    const Sint16* unconverted;
    std::size_t unconvertedFrames;
    long unconvertedRate;

    long convertedRate;        // the rate the converter is set up for; 0 before the first sound
    bool converting;           // whether that rate differs from the mixer's
    bool convertingDone;       // whether the converter has made everything it had

    // What the next reads return: bytes of the WAV data, in the mixer's format.
    Sint16 pending[PENDING_FRAMES * 2];
    std::size_t pendingStart;  // in bytes
    std::size_t pendingEnd;

    RateConverter converter;
};

void putLittleEndian(Uint8* at, Uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<Uint8>(value >> (8 * i));
    }
}

void writeWavHeader(TrackStream& stream)
{
    Uint8* h = stream.header;
    std::memcpy(h, "RIFF", 4);
    putLittleEndian(h + 4, stream.dataBytes + TRACK_STREAM_HEADER_BYTES - 8, 4);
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

// ---- Decoding and converting ------------------------------------------------------------------

// Sets the stream up for sound at the rate of what waits unconverted: copied as it is at the
// mixer's rate, converted at any other.
bool takeRate(TrackStream& stream)
{
    stream.convertedRate = stream.unconvertedRate;
    stream.converting = stream.convertedRate != stream.rate;
    stream.convertingDone = false;
    return !stream.converting || setUpRateConverter(stream.converter, stream.convertedRate, stream.rate, stream.channels);
}

// Makes the next part of pending from the sound waiting unconverted; false when there is none
// to make it from.
bool makePending(TrackStream& stream)
{
    std::size_t frames = 0;
    if (stream.unconvertedFrames > 0 && stream.unconvertedRate == stream.convertedRate) {
        std::size_t used = 0;
        if (stream.converting) {
            frames = convertRate(stream.converter, stream.unconverted, stream.unconvertedFrames, used, stream.pending,
                                 PENDING_FRAMES);
        } else {
            frames = used = std::min(stream.unconvertedFrames, PENDING_FRAMES);
            std::memcpy(stream.pending, stream.unconverted, frames * stream.frameBytes);
        }
        stream.unconverted += used * static_cast<std::size_t>(stream.channels);
        stream.unconvertedFrames -= used;
    } else if (stream.converting && !stream.convertingDone && (stream.unconvertedFrames > 0 || stream.decoderDone)) {
        // The sound at the converter's rate has ended (the track's, or a stretch before a change
        // of rate): what the converter still holds comes out first.
        frames = finishRate(stream.converter, stream.pending, PENDING_FRAMES);
        stream.convertingDone = frames == 0;
    } else if (stream.unconvertedFrames > 0) {
        if (!takeRate(stream)) {
            stream.unconvertedFrames = 0;
            stream.decoderDone = true;
        }
        return true;
    } else {
        return false;
    }
    stream.pendingStart = 0;
    stream.pendingEnd = frames * stream.frameBytes;
    return true;
}

// Fills pending with the next stretch of the track; false once the decoder has nothing more.
// Each call decodes at most as far as the decoder's next stretch with sound, so that a read
// costs about one.
bool refillPending(TrackStream& stream)
{
    stream.pendingStart = stream.pendingEnd = 0;
    while (stream.pendingEnd == 0) {
        if (makePending(stream)) {
            continue;
        }
        if (stream.decoderDone) {
            return false;
        }
        const Sint16* samples = nullptr;
        std::size_t frames = 0;
        long rate = 0;
        if (!stream.decoder.decode(stream.decoder.state, samples, frames, rate) || rate <= 0) {
            stream.decoderDone = true;
            continue;
        }
        stream.unconverted = samples;
        stream.unconvertedFrames = frames;
        stream.unconvertedRate = rate;
    }
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
    // The WAV stream is little-endian, the decoder's samples are the machine's own.
    for (std::size_t i = 0; i < stream.pendingEnd / SAMPLE_BYTES; ++i) {
        stream.pending[i] = static_cast<Sint16>(SDL_SwapLE16(static_cast<Uint16>(stream.pending[i])));
    }
#endif
    return true;
}

// Copies up to count bytes of data into to (nothing is copied when to is null); fewer only once
// the decoder has run out.
std::size_t takeData(TrackStream& stream, Uint8* to, std::size_t count)
{
    std::size_t taken = 0;
    const auto* pending = reinterpret_cast<const Uint8*>(stream.pending);
    while (taken < count) {
        if (stream.pendingStart == stream.pendingEnd && !refillPending(stream)) {
            break;
        }
        const std::size_t part = std::min(count - taken, stream.pendingEnd - stream.pendingStart);
        if (to != nullptr) {
            std::memcpy(to + taken, pending + stream.pendingStart, part);
        }
        stream.pendingStart += part;
        taken += part;
    }
    stream.dataRead += static_cast<Uint32>(taken);
    return taken;
}

void resetDecoding(TrackStream& stream)
{
    stream.dataRead = 0;
    stream.decoderDone = false;
    stream.unconvertedFrames = 0;
    stream.convertedRate = 0;
    stream.converting = false;
    stream.pendingStart = stream.pendingEnd = 0;
}

// Brings the decoder to the given place in the data: the mixer reads the data in order from its
// start, so this only ever restarts or skips when a stream is played again.
bool decoderAt(TrackStream& stream, Uint32 offset)
{
    if (offset < stream.dataRead) {
        resetDecoding(stream);
        if (!stream.decoder.restart(stream.decoder.state)) {
            stream.decoderDone = true;
            return false;
        }
    }
    if (offset > stream.dataRead) {
        takeData(stream, nullptr, offset - stream.dataRead);
    }
    return offset == stream.dataRead;
}

// ---- The WAV stream -------------------------------------------------------------------------------

TrackStream& streamOf(SDL_RWops* context) { return *static_cast<TrackStream*>(context->hidden.unknown.data1); }

Uint32 streamEnd(const TrackStream& stream) { return TRACK_STREAM_HEADER_BYTES + stream.dataBytes; }

int SDLCALL seekStream(SDL_RWops* context, int offset, int whence)
{
    TrackStream& stream = streamOf(context);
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
    TrackStream& stream = streamOf(context);
    if (size <= 0 || count <= 0) {
        return 0;
    }
    const Uint32 end = streamEnd(stream);
    const auto wanted = static_cast<std::size_t>(std::min<unsigned long long>(
        static_cast<unsigned long long>(size) * static_cast<unsigned>(count), end - stream.position));
    auto* to = static_cast<Uint8*>(buffer);
    std::size_t given = 0;
    if (stream.position < TRACK_STREAM_HEADER_BYTES) {
        given = std::min<std::size_t>(wanted, TRACK_STREAM_HEADER_BYTES - stream.position);
        std::memcpy(to, stream.header + stream.position, given);
        stream.position += static_cast<Uint32>(given);
    }
    if (given < wanted) {
        const Uint32 offset = stream.position - TRACK_STREAM_HEADER_BYTES;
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
    SDL_SetError("a track stream is read-only");
    return -1;
}

void freeStream(TrackStream* stream)
{
    stream->decoder.close(stream->decoder.state);
    delete stream;
}

int SDLCALL closeStream(SDL_RWops* context)
{
    freeStream(&streamOf(context));
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

SDL_RWops* openTrackStream(const TrackDecoder& decoder, int rate, int channels)
{
    auto* stream = new (std::nothrow) TrackStream{};
    if (stream == nullptr) {
        decoder.close(decoder.state);
        return nullptr;
    }
    stream->decoder = decoder;
    if (rate <= 0 || (channels != 1 && channels != 2)) {
        freeStream(stream);
        return nullptr;
    }
    stream->rate = rate;
    stream->channels = channels;
    stream->frameBytes = SAMPLE_BYTES * static_cast<std::size_t>(channels);
    // The longest data chunk whose end a stream position (a signed 32-bit number) still reaches.
    stream->dataBytes = static_cast<Uint32>((INT_MAX - TRACK_STREAM_HEADER_BYTES) / stream->frameBytes * stream->frameBytes);
    writeWavHeader(*stream);
    // A track is one only if it decodes to sound: the first stretch is decoded here.
    SDL_RWops* context = nullptr;
    if (!refillPending(*stream) || (context = SDL_AllocRW()) == nullptr) {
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

Mix_Music* loadTrackMusic(SDL_RWops* (*open)(SDL_RWops* source, int rate, int channels), const char* path)
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        return nullptr;
    }
    // The mixer changes nothing but, for a mixer of more than two channels, their number.
    SDL_RWops* stream = open(SDL_RWFromFile(path, "rb"), rate, std::min(channels, 2));
    if (stream == nullptr) {
        return nullptr;
    }
    return Mix_LoadMUSType_RW(stream, MUS_WAV, 1);
}
