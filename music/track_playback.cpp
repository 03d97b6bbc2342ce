// Track playback: loading, playing and advancing through the playlist, and the panel's texts.
#include "music/track_playback.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "music/mp3_stream.h"
#include "music/ogg_stream.h"
#include "music/track_check.h"
#include "shell/random.h"

Sint32 currentTrack = -1;
Mix_Music* currentMusic = nullptr;
std::atomic<Uint8> musicFinished{1};
Uint8 trackStarted = 0;
Uint32 trackStartedAt = 0;

// The hook runs on the mixer's audio thread while the main thread reads the flag: the byte must
// be shared without a lock. Only loads and stores touch it, which are plain byte accesses wherever
// a byte can be lock-free at all; on ARMv5 (armel) only read-modify-write needs the kernel's help,
// which makes the type "sometimes" rather than "always" lock-free there.
static_assert(ATOMIC_CHAR_LOCK_FREE != 0);

namespace {

constexpr std::size_t TAG_TITLE_OFFSET = 3;
constexpr std::size_t TAG_ARTIST_OFFSET = 33;
constexpr std::size_t TAG_FIELD_BYTES = 30;

// The first characters of a text that may end early on a terminator, as the panel shows them.
void copyDisplayText(const char* source, std::size_t available, char (&into)[PLAYLIST_TEXT_BYTES])
{
    std::size_t length = 0;
    while (length < DISPLAY_TEXT_LENGTH && length < available && source[length] != '\0') {
        ++length;
    }
    std::memcpy(into, source, length);
    into[length] = '\0';
}

std::string_view extensionOf(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr ? std::string_view(dot) : std::string_view();
}

// The last 128 bytes of the file; false when the file cannot be read or is shorter than a tag.
bool readTrailingTag(const char* path, Uint8 (&tag)[ID3V1_TAG_BYTES])
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool read = std::fseek(file, -ID3V1_TAG_BYTES, SEEK_END) == 0 &&
                      std::fread(tag, 1, sizeof tag, file) == sizeof tag;
    std::fclose(file);
    return read;
}

// The mixer's music object for a track; a file the mixer would crash, hang or leak on counts as
// one that cannot be loaded.
Mix_Music* loadTrack(const char* path)
{
    switch (routeTrack(path)) {
    case TrackRoute::MIXER:
        return Mix_LoadMUS(path);
    case TrackRoute::MP3_READER:
        return loadMp3Music(path);
    case TrackRoute::OGG_READER:
        return loadOggMusic(path);
    case TrackRoute::REFUSED:
        break;
    }
    return nullptr;
}

void fillPanelTexts(PlaylistEntry& entry)
{
    const std::string_view extension = extensionOf(entry.path);
    if (extension == ".mp3") {
        Uint8 tag[ID3V1_TAG_BYTES];
        if (!readTrailingTag(entry.path, tag) || !fillFromTag(tag, entry)) {
            fillFromFileName(entry);
        }
    } else if (extension == ".ogg" || extension == ".mod") {
        fillFromFileName(entry);
    }
    // Other files come only from a hand-written playlist; they keep what its "#EXTINF:" gave them.
}

}  // namespace

void onMusicFinished()
{
    // Runs on the audio thread: anything more than raising the flag would race the main thread.
    musicFinished = 1;
}

bool fillFromTag(const Uint8 (&tag)[ID3V1_TAG_BYTES], PlaylistEntry& entry)
{
    if (std::memcmp(tag, "TAG", 3) != 0) {
        return false;
    }
    copyDisplayText(reinterpret_cast<const char*>(tag + TAG_TITLE_OFFSET), TAG_FIELD_BYTES, entry.title);
    copyDisplayText(reinterpret_cast<const char*>(tag + TAG_ARTIST_OFFSET), TAG_FIELD_BYTES, entry.artist);
    return true;
}

bool fillFromFileName(PlaylistEntry& entry)
{
    const char* path = entry.path;
    const std::size_t length = strnlen(path, PLAYLIST_TEXT_BYTES - 1);
    int parts = 0;
    std::size_t lastStart = 0;
    std::size_t lastLength = 0;
    for (std::size_t i = 0; i < length;) {
        if (path[i] == '/') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < length && path[i] != '/') {
            ++i;
        }
        ++parts;
        lastStart = start;
        lastLength = i - start;
    }
    if (parts < 2) {
        return false;
    }
    copyDisplayText(path + lastStart, lastLength, entry.title);
    copyDisplayText(path + lastStart, lastLength, entry.artist);
    return true;
}

void startNextTrack()
{
    Mix_HaltMusic();
    if (currentMusic != nullptr) {
        Mix_FreeMusic(currentMusic);
        currentMusic = nullptr;
    }
    // The halt calls the finished hook too, but stopping a track is not its end.
    musicFinished = 0;

    const Sint32 count = playlist.trackCount < PLAYLIST_CAPACITY ? playlist.trackCount : PLAYLIST_CAPACITY;
    // Each entry is tried once at most: when none loads, the music stays silent until the next
    // skip or new start instead of retrying the whole list on every frame.
    for (Sint32 tried = 0; tried < count && currentMusic == nullptr; ++tried) {
        ++currentTrack;
        if (currentTrack < 0 || currentTrack >= count) {
            currentTrack = 0;
        }
        currentMusic = loadTrack(playlist.entries[currentTrack].path);
    }
    if (currentMusic == nullptr) {
        return;
    }
    Mix_PlayMusic(currentMusic, 1);
    trackStarted = 1;
    trackStartedAt = SDL_GetTicks();
    fillPanelTexts(playlist.entries[currentTrack]);
}

void startRandomTrack()
{
    if (playlist.trackCount <= 0) {
        // No index can be drawn; whatever still plays from an earlier list stops all the same.
        startNextTrack();
        return;
    }
    currentTrack = randomBelow(playlist.trackCount);
    startNextTrack();
}
