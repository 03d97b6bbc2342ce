// Checks a track before the mixer opens it, against faults of the mixer that no error code
// reports: each rule below follows the library's own code path for the file and refuses the
// files on which that path would corrupt memory, hang or leak.
#include "music/track_check.h"

#include <SDL.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {

// The mixer reads this many bytes to guess the format of a file whose name does not give it;
// when the file is shorter it returns no music and never closes the file it opened.
constexpr std::size_t FORMAT_GUESS_BYTES = 12;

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

// The names the mixer decodes as MP3.
constexpr std::initializer_list<const char*> MP3_NAMES = {"MP3", "MPG", "MPEG", "MAD"};

// The names the mixer decodes as Ogg Vorbis.
constexpr std::initializer_list<const char*> OGG_NAMES = {"OGG"};

// The decoders the mixer picks, from the name first and from the first bytes otherwise.
enum class Decoder { MP3, OGG, WAV_STREAM, MIDI, OTHER };

Decoder decoderFor(const char* path, const unsigned char* bytes)
{
    if (extensionIsOneOf(path, MP3_NAMES)) {
        return Decoder::MP3;
    }
    if (extensionIsOneOf(path, {"WAV"})) {
        return Decoder::WAV_STREAM;
    }
    if (extensionIsOneOf(path, {"MID", "MIDI", "KAR"})) {
        return Decoder::MIDI;
    }
    if (extensionIsOneOf(path, OGG_NAMES)) {
        return Decoder::OGG;
    }
    if (extensionIsOneOf(path, {"FLAC"})) {
        return Decoder::OTHER;
    }
    if ((std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) ||
        std::memcmp(bytes, "FORM", 4) == 0) {
        return Decoder::WAV_STREAM;
    }
    if (std::memcmp(bytes, "MThd", 4) == 0) {
        return Decoder::MIDI;
    }
    if (std::memcmp(bytes, "OggS", 4) == 0) {
        return Decoder::OGG;
    }
    if (std::memcmp(bytes, "fLaC", 4) == 0) {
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

}  // namespace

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

namespace {

// A file that cannot be opened goes to the loader its name picks, which fails on it cleanly.
TrackRoute routeByName(const char* path)
{
    if (extensionIsOneOf(path, MP3_NAMES)) {
        return TrackRoute::MP3_READER;
    }
    if (extensionIsOneOf(path, OGG_NAMES)) {
        return TrackRoute::OGG_READER;
    }
    return extensionIsOneOf(path, {"MOD"}) ? TrackRoute::MODULE_READER : TrackRoute::MIXER;
}

// The loader for the file's bytes, by the decoder the mixer would pick for it.
TrackRoute routeByDecoder(const char* path, const unsigned char* bytes, std::size_t size)
{
    switch (decoderFor(path, bytes)) {
    case Decoder::MP3:
        // The mixer's own MP3 decoder overruns its buffer on any rate but its own: the game's
        // MP3 reader decodes these instead, at every rate.
        return TrackRoute::MP3_READER;
    case Decoder::OGG:
        return TrackRoute::OGG_READER;
    case Decoder::WAV_STREAM:
        // An AIFF file takes another loader, which stops at the end of the file.
        if (std::memcmp(bytes, "RIFF", 4) == 0 && !wavStreamReachesData(bytes, size)) {
            return TrackRoute::REFUSED;
        }
        return TrackRoute::MIXER;
    case Decoder::MIDI:
        // The MIDI loader keeps a copy of the whole file that nothing ever frees, at every load;
        // MIDI is none of the game's formats anyway.
        return TrackRoute::REFUSED;
    case Decoder::OTHER:
        // The mixer would try it as a module last (a FLAC file has a decoder of its own there).
        return extensionIsOneOf(path, {"FLAC"}) || std::memcmp(bytes, "fLaC", 4) == 0 ? TrackRoute::MIXER
                                                                                       : TrackRoute::MODULE_READER;
    }
    return TrackRoute::MIXER;
}

}  // namespace

TrackRoute routeTrack(const char* path)
{
    // Not blocking on open: a named pipe in the media folder must not stop the game.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return routeByName(path);
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) < FORMAT_GUESS_BYTES) {
        // A pipe or a device would never end; a file this short is no music of any kind.
        close(fd);
        return TrackRoute::REFUSED;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) {
        return TrackRoute::REFUSED;
    }
    const TrackRoute route = routeByDecoder(path, static_cast<const unsigned char*>(mapped), size);
    munmap(mapped, size);
    return route;
}
