// Track playback: loading, playing and advancing through the playlist, and the panel's texts.
#include "music/track_playback.h"

#include <cstring>
#include <string_view>

#include "music/module_stream.h"
#include "music/mp3_stream.h"
#include "music/ogg_stream.h"
#include "music/track_text.h"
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

std::string_view extensionOf(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr ? std::string_view(dot) : std::string_view();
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
    case TrackRoute::MODULE_READER:
        return loadModuleMusic(path);
    case TrackRoute::REFUSED:
        break;
    }
    return nullptr;
}

}  // namespace

void onMusicFinished()
{
    // Runs on the audio thread: anything more than raising the flag would race the main thread.
    musicFinished = 1;
}

void fillPanelTexts(PlaylistEntry& entry)
{
    const std::string_view extension = extensionOf(entry.path);
    TrackFormat format = TrackFormat::MP3;
    if (extension == ".ogg") {
        format = TrackFormat::OGG_VORBIS;
    } else if (extension == ".mod") {
        format = TrackFormat::MODULE;
    } else if (extension != ".mp3") {
        return;  // only in a hand-written playlist: it keeps what its "#EXTINF:" gave it
    }
    const Uint8 named = readTrackTags(entry.path, format, entry);
    if (named != NAMES_BOTH) {
        fillFromFileName(entry, static_cast<Uint8>(NAMES_BOTH & ~named));
    }
}

bool fillFromFileName(PlaylistEntry& entry, Uint8 lines)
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
    // The name's bytes are as the file system keeps them: UTF-8 nearly everywhere now.
    const std::string_view name(path + lastStart, lastLength);
    if ((lines & NAMES_TITLE) != 0) {
        toPanelText(name, TextEncoding::UNSTATED, entry.title, sizeof entry.title, DISPLAY_TEXT_LENGTH);
    }
    if ((lines & NAMES_ARTIST) != 0) {
        toPanelText(name, TextEncoding::UNSTATED, entry.artist, sizeof entry.artist, DISPLAY_TEXT_LENGTH);
    }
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
