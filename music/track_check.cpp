// Checks a track before the mixer opens it, against faults of the mixer that no error code
// reports: each rule below follows the library's own code path for the file and refuses the
// files on which that path would corrupt memory, hang or leak.
#include "music/track_check.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// The mixer reads this many bytes to guess the format of a file whose name does not give it;
// when the file is shorter it returns no music and never closes the file it opened.
constexpr std::size_t FORMAT_GUESS_BYTES = 12;

// The MP3 decoder keeps one frame's 16-bit samples in a buffer of this size and converts them to
// the mixer's format inside it, as the first decoded frame set it up. Changing the sample rate
// (up or down) needs far more room than the buffer has, so only the mixer's rate is safe. A
// stream set up from a mono frame doubles every later frame as if mono, which overflows for a
// stereo frame of 1152 samples; a stereo stream at the mixer's rate needs no conversion at all.
constexpr int DECODER_BUFFER_BYTES = 8192;

// How much of the file the mixer hands the MP3 decoder at a time, and the zeros it adds after
// the file's end so that the decoder can finish the last frame.
constexpr std::size_t DECODER_WINDOW_BYTES = 5 * 8192;
constexpr std::size_t DECODER_GUARD_BYTES = 8;

struct FrameHeader {
    int sampleRate;
    int channels;
    int samples;        // per channel
    std::size_t length; // bytes from this header to the next
    bool freeFormat;    // no bit rate in the header: the length is only found by searching on
};

// Reads a frame header exactly as the decoder does: false for every header it rejects.
bool readFrameHeader(const unsigned char* p, FrameHeader& header)
{
    static constexpr int BITRATE_KBPS[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
    };
    static constexpr int SAMPLE_RATES[3] = {44100, 48000, 32000};

    const bool mpeg25 = (p[1] & 0x10) == 0;
    const bool lowRate = (p[1] & 0x08) == 0;  // MPEG-2 or 2.5: half the rates
    if (mpeg25 && !lowRate) {
        return false;
    }
    const int layer = 4 - ((p[1] >> 1) & 3);
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (layer == 4 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    header.sampleRate = SAMPLE_RATES[rateIndex] / (lowRate ? (mpeg25 ? 4 : 2) : 1);
    header.channels = (p[3] >> 6) == 3 ? 1 : 2;
    header.samples = layer == 1 ? 384 : (layer == 3 && lowRate) ? 576 : 1152;
    header.freeFormat = bitrateIndex == 0;
    const long bitrate = 1000L * BITRATE_KBPS[lowRate ? 3 + (layer >> 1) : layer - 1][bitrateIndex];
    const long padding = (p[2] >> 1) & 1;
    if (layer == 1) {
        header.length = static_cast<std::size_t>((12 * bitrate / header.sampleRate + padding) * 4);
    } else {
        const long slots = (layer == 3 && lowRate) ? 72 : 144;
        header.length = static_cast<std::size_t>(slots * bitrate / header.sampleRate + padding);
    }
    return true;
}

// Whether the text after the path's last "." is one of the names, in any case, as the mixer
// compares them.
bool extensionIsOneOf(const char* path, std::initializer_list<const char*> names)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) {
        return false;
    }
    for (const char* name : names) {
        if (strcasecmp(dot + 1, name) == 0) {
            return true;
        }
    }
    return false;
}

// The decoders the mixer picks, from the name first and from the first bytes otherwise.
enum class Decoder { MP3, WAV_STREAM, MIDI, OTHER };

Decoder decoderFor(const char* path, const unsigned char* bytes)
{
    if (extensionIsOneOf(path, {"MP3", "MPG", "MPEG", "MAD"})) {
        return Decoder::MP3;
    }
    if (extensionIsOneOf(path, {"WAV"})) {
        return Decoder::WAV_STREAM;
    }
    if (extensionIsOneOf(path, {"MID", "MIDI", "KAR"})) {
        return Decoder::MIDI;
    }
    if (extensionIsOneOf(path, {"OGG", "FLAC"})) {
        return Decoder::OTHER;
    }
    if ((std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) ||
        std::memcmp(bytes, "FORM", 4) == 0) {
        return Decoder::WAV_STREAM;
    }
    if (std::memcmp(bytes, "MThd", 4) == 0) {
        return Decoder::MIDI;
    }
    if (std::memcmp(bytes, "OggS", 4) == 0 || std::memcmp(bytes, "fLaC", 4) == 0) {
        return Decoder::OTHER;
    }
    // The mixer's MP3 test: a tag, or a frame sync with a bit rate, rate and layer that exist.
    const bool mp3 = std::memcmp(bytes, "ID3", 3) == 0 ||
                     (bytes[0] == 0xFF && (bytes[1] & 0xF0) == 0xF0 && (bytes[2] & 0xF0) != 0 &&
                      (bytes[2] & 0xF0) != 0xF0 && (bytes[2] & 0x0C) != 0x0C && (bytes[1] & 0x06) != 0);
    return mp3 ? Decoder::MP3 : Decoder::OTHER;  // anything else is tried as a module
}

Uint32 littleEndian32(const unsigned char* p)
{
    return static_cast<Uint32>(p[0]) | static_cast<Uint32>(p[1]) << 8 | static_cast<Uint32>(p[2]) << 16 |
           static_cast<Uint32>(p[3]) << 24;
}

bool mixerSampleRate(int& rate)
{
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

}  // namespace

bool mp3FramesFitMixer(const unsigned char* bytes, std::size_t size, int mixerRate)
{
    // The decoder's reading as the mixer drives it. The mixer hands it a window of the file;
    // when the decoder runs out (or a frame does not fit), the mixer keeps the unread tail, reads
    // on, and the decoder takes the new window's first byte as a frame start. Otherwise, having
    // lost its place, the decoder searches byte by byte, through ID3v2 tags like anything else,
    // and takes a header only when another frame's sync follows where that header says its frame
    // ends. At the end of the file the mixer adds zeros; after that the first failure ends all.
    const auto byteAt = [&](std::size_t i) -> unsigned char { return i < size ? bytes[i] : 0; };
    const auto syncAt = [&](std::size_t i) { return byteAt(i) == 0xFF && (byteAt(i + 1) & 0xE0) == 0xE0; };
    std::size_t windowEnd = 0;  // past the file's size: the zeros added at its end
    std::size_t read = 0;
    std::size_t next = 0;  // where the decoder goes on
    bool refill = true;
    bool locked = false;
    bool endOfFile = false;
    bool monoFrames = false;
    bool framesTooLongToDouble = false;
    for (;;) {
        if (refill) {
            const std::size_t kept = windowEnd - next;
            const std::size_t more = std::min(DECODER_WINDOW_BYTES - std::min(kept, DECODER_WINDOW_BYTES), size - read);
            read += more;
            windowEnd += more;
            if (more == 0 && !endOfFile) {
                endOfFile = true;
                windowEnd += DECODER_GUARD_BYTES;
            }
            refill = false;
            locked = true;
        }

        // One frame asked of the decoder: found, failed here (it goes on after this byte), or
        // the window ran short.
        enum { FOUND, FAILED, SHORT } result = FAILED;
        FrameHeader header{};
        std::size_t at = next;
        for (;;) {
            if (locked) {
                if (windowEnd - at < DECODER_GUARD_BYTES) {
                    next = at;
                    result = SHORT;
                    break;
                }
                if (!syncAt(at)) {
                    next = at + 1;
                    break;
                }
            } else {
                std::size_t found = at;
                while (found + 1 < windowEnd && !syncAt(found)) {
                    ++found;
                }
                if (windowEnd - found < DECODER_GUARD_BYTES) {
                    if (windowEnd - next >= DECODER_GUARD_BYTES) {
                        next = windowEnd - DECODER_GUARD_BYTES;
                    }
                    result = SHORT;
                    break;
                }
                at = found;
            }
            next = at + 1;
            const unsigned char four[4] = {byteAt(at), byteAt(at + 1), byteAt(at + 2), byteAt(at + 3)};
            if (!readFrameHeader(four, header)) {
                break;
            }
            if (header.freeFormat) {
                return false;  // its length is the decoder's own guess, which this walk cannot follow
            }
            if (header.length + DECODER_GUARD_BYTES > windowEnd - at) {
                next = at;
                result = SHORT;
                break;
            }
            next = at + header.length;
            if (!locked) {
                if (!syncAt(next)) {
                    at = next = at + 1;
                    continue;
                }
                locked = true;
            }
            result = FOUND;
            break;
        }

        if (result != FOUND) {
            if (endOfFile) {
                return true;
            }
            locked = false;
            refill = result == SHORT;
            continue;
        }
        // A frame the decoder decodes; whichever of them decodes first sets the conversion.
        if (header.sampleRate != mixerRate) {
            return false;
        }
        monoFrames = monoFrames || header.channels == 1;
        const int doubledBytes = header.samples * header.channels * 2 * 2;
        framesTooLongToDouble = framesTooLongToDouble || doubledBytes > DECODER_BUFFER_BYTES;
        if (monoFrames && framesTooLongToDouble) {
            return false;
        }
    }
}

bool wavStreamReachesData(const unsigned char* bytes, std::size_t size)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return false;
    }
    // The format chunk, behind any "fact" and "LIST" chunks, is read whole.
    std::size_t position = 12;
    for (;;) {
        if (position + 8 > size) {
            return false;
        }
        const Uint32 length = littleEndian32(bytes + position + 4);
        const bool skipped = std::memcmp(bytes + position, "fact", 4) == 0 ||
                             std::memcmp(bytes + position, "LIST", 4) == 0;
        if (length > size - position - 8) {
            return false;
        }
        position += 8 + length;
        if (!skipped) {
            break;
        }
    }
    // Then the loader seeks from chunk to chunk until it meets "data". It never stops at the end
    // of the file (reading there gives zeros: an empty chunk, again and again), and it takes a
    // length of 2 GB or more as a step backwards.
    for (;;) {
        if (position + 8 > size) {
            return false;
        }
        if (std::memcmp(bytes + position, "data", 4) == 0) {
            return true;
        }
        const auto step = static_cast<Sint32>(littleEndian32(bytes + position + 4));
        if (step < 0) {
            return false;
        }
        position += 8 + static_cast<std::size_t>(step);
    }
}

bool trackSafeToLoad(const char* path)
{
    // Not blocking on open: a named pipe in the media folder must not stop the game.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return true;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) < FORMAT_GUESS_BYTES) {
        // A pipe or a device would never end; a file this short is no music of any kind.
        close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    bool safe = true;
    switch (decoderFor(path, bytes)) {
    case Decoder::MP3: {
        int rate = 0;
        safe = mixerSampleRate(rate) && mp3FramesFitMixer(bytes, size, rate);
        break;
    }
    case Decoder::WAV_STREAM:
        // An AIFF file takes another loader, which stops at the end of the file.
        safe = std::memcmp(bytes, "RIFF", 4) != 0 || wavStreamReachesData(bytes, size);
        break;
    case Decoder::MIDI:
        // The MIDI loader keeps a copy of the whole file that nothing ever frees, at every load;
        // MIDI is none of the game's formats anyway.
        safe = false;
        break;
    case Decoder::OTHER:
        break;
    }
    munmap(mapped, size);
    return safe;
}
