// The Ogg Vorbis stream: Tremor (libvorbisidec), the integer Vorbis decoder, reads the file through
// the source stream, without its comments; its sound is brought to the mixer's channels here and
// the track stream does the rest.
#include "music/ogg_stream.h"

#include <tremor/ivorbisfile.h>

#include <climits>
#include <new>

#include "music/ogg_without_comments.h"
#include "music/track_stream.h"

namespace {

// What Tremor decodes at a time, in bytes: 512 frames of the most channels Vorbis names places
// for, 1,024 of stereo.
constexpr int DECODED_BYTES = 4096;
// Rates above any a Vorbis encoder makes are refused: what a read of the mixer's costs to decode
// grows with the rate, without a bound.
constexpr long HIGHEST_RATE = 192000;

struct OggDecoder {
    SDL_RWops* source;
    CommentlessOgg pages;  // what Tremor reads
    OggVorbis_File file;
    bool open;
    int channels;  // the mixer's
    Sint16 decoded[DECODED_BYTES / 2];
    Sint16 mixed[DECODED_BYTES];  // the same sound in the mixer's channels (mono made stereo: twice)
};

// ---- Tremor reads the file without its comments ----------------------------------------------

std::size_t readPages(void* buffer, std::size_t size, std::size_t count, void* pages)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t most = static_cast<std::size_t>(INT_MAX) / size;
    return readCommentlessOgg(*static_cast<CommentlessOgg*>(pages), static_cast<Uint8*>(buffer),
                              size * (count < most ? count : most)) / size;
}

long tellPages(void* pages) { return static_cast<CommentlessOgg*>(pages)->given; }

// Read in order only, with no seek: Tremor then reads the headers of each stream of a chained
// file as it comes to it, and nothing ahead of the sound (a seekable file it would walk to its end
// first, and hold every stream's comments).
constexpr ov_callbacks PAGES = {readPages, nullptr, nullptr, tellPages};

// Opens Tremor on the file from its start.
bool openVorbis(OggDecoder& decoder)
{
    startCommentlessOgg(decoder.pages, decoder.source);
    decoder.open = ov_open_callbacks(&decoder.pages, &decoder.file, nullptr, 0, PAGES) == 0;
    return decoder.open;
}

// ---- Decoding ------------------------------------------------------------------------------------

// The channels a Vorbis stream of that many places carries at its front left and right: its first
// two in mono and stereo and with four (front, then rear), its first and third where the centre
// comes between them (three, five and more).
void frontPair(int channels, int& left, int& right)
{
    left = 0;
    right = channels == 1 ? 0 : channels == 2 || channels == 4 ? 1 : 2;
}

// Brings frames of the stream's channels to the mixer's: mono to both sides, the front pair of
// more, both sides' mean for a mono mixer.
void mixToMixer(OggDecoder& decoder, int channels, std::size_t frames)
{
    int left = 0;
    int right = 0;
    frontPair(channels, left, right);
    const Sint16* from = decoder.decoded;
    Sint16* to = decoder.mixed;
    for (std::size_t f = 0; f < frames; ++f, from += channels) {
        if (decoder.channels == 2) {
            *to++ = from[left];
            *to++ = from[right];
        } else {
            *to++ = static_cast<Sint16>((from[left] + from[right]) >> 1);
        }
    }
}

bool decodeOgg(void* state, const Sint16*& samples, std::size_t& frames, long& rate)
{
    auto& decoder = *static_cast<OggDecoder*>(state);
    for (;;) {
        int link = 0;
        const long bytes = ov_read(&decoder.file, reinterpret_cast<char*>(decoder.decoded), DECODED_BYTES, &link);
        if (bytes == OV_HOLE) {
            continue;  // a gap in the data, which Tremor has passed over
        }
        const vorbis_info* info = bytes > 0 ? ov_info(&decoder.file, link) : nullptr;
        // The end of the track, or a fault Tremor could not get past: either way the end.
        if (info == nullptr || info->channels <= 0 || info->rate <= 0 || info->rate > HIGHEST_RATE ||
            bytes % (2 * info->channels) != 0) {
            return false;
        }
        frames = static_cast<std::size_t>(bytes / (2 * info->channels));
        if (info->channels == decoder.channels) {
            samples = decoder.decoded;
        } else {
            mixToMixer(decoder, info->channels, frames);
            samples = decoder.mixed;
        }
        rate = info->rate;
        return true;
    }
}

void closeOgg(void* state)
{
    auto* decoder = static_cast<OggDecoder*>(state);
    if (decoder->open) {
        ov_clear(&decoder->file);
    }
    SDL_RWclose(decoder->source);
    delete decoder;
}

// Starts from the beginning of the file again, with a decoder made afresh as when the stream was
// opened.
bool restartOgg(void* state)
{
    auto& decoder = *static_cast<OggDecoder*>(state);
    if (decoder.open) {
        ov_clear(&decoder.file);
        decoder.open = false;
    }
    return SDL_RWseek(decoder.source, 0, RW_SEEK_SET) == 0 && openVorbis(decoder);
}

}  // namespace

SDL_RWops* openOggStream(SDL_RWops* source, int rate, int channels)
{
    if (source == nullptr) {
        return nullptr;
    }
    auto* decoder = new (std::nothrow) OggDecoder{};
    if (decoder == nullptr) {
        SDL_RWclose(source);
        return nullptr;
    }
    decoder->source = source;
    decoder->channels = channels;
    if (rate <= 0 || (channels != 1 && channels != 2) || !openVorbis(*decoder)) {
        closeOgg(decoder);
        return nullptr;
    }
    return openTrackStream({decoder, decodeOgg, restartOgg, closeOgg}, rate, channels);
}

extern "C" Mix_Music* loadOggMusic(const char* path) { return loadTrackMusic(openOggStream, path); }
