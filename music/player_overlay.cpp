// The panels and keys of the music player. Only these panels time themselves in milliseconds;
// they move one pixel per call, that is per frame.
#include "music/player_overlay.h"

#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "shell/assets.h"
#include "shell/input.h"

Uint8 volumeOverlayVisible = 0;
Sint32 volumeOverlaySlide = 0;
Uint32 volumeOverlayShownAt = 0;
Uint8 titleOverlayVisible = 0;
Sint32 titleOverlaySlide = 0;
Uint32 titleOverlayShownAt = 0;

namespace {

// The volume panel starts sinking two seconds after the last press and is gone two seconds
// later; the now-playing panel stays up four seconds and is gone at six. Whole seconds count.
constexpr Uint32 VOLUME_SINKS_AT_SECONDS = 2;
constexpr Uint32 VOLUME_GONE_AT_SECONDS = 4;
constexpr Uint32 TITLE_SINKS_AT_SECONDS = 4;
constexpr Uint32 TITLE_GONE_AT_SECONDS = 6;

constexpr int VOLUME_BAR_X = 22;
constexpr int VOLUME_TEXT_X = 75;
constexpr int TITLE_TEXT_X = 5;

Uint32 wholeSecondsSince(Uint32 shownAt) { return (SDL_GetTicks() - shownAt) / 1000; }

// One frame of a panel's motion: one pixel up while it is called up, one down once it is let go
// (within -1..20), and let go once it has been up long enough. Returns whether it is still drawn.
bool stepPanel(Sint32& slide, Uint8& visible, Uint32 shownAt, Uint32 sinksAtSeconds, Uint32 goneAtSeconds)
{
    const Uint32 seconds = wholeSecondsSince(shownAt);
    if (slide < PANEL_FULL_SLIDE && visible == 1) {
        ++slide;
    }
    if (slide >= 0 && visible == 0) {
        --slide;
    }
    if (seconds >= sinksAtSeconds) {
        visible = 0;
    }
    return seconds < goneAtSeconds;
}

int panelTop(Sint32 slide) { return SCREEN_HEIGHT - slide; }

// Steps the volume level by mode (VOLUME_SHOW leaves it) and applies it.
void stepVolume(int mode)
{
    if (mode == VOLUME_DOWN && settings.volumeLevel > 0) {
        --settings.volumeLevel;
    } else if (mode == VOLUME_UP && settings.volumeLevel < MAX_VOLUME_LEVEL) {
        ++settings.volumeLevel;
    }
    applyVolume(settings.volumeLevel);
}

// Moves the volume panel and draws it while it shows: the bar, the knob at the level, the level.
void drawVolumePanel()
{
    if (!stepPanel(volumeOverlaySlide, volumeOverlayVisible, volumeOverlayShownAt, VOLUME_SINKS_AT_SECONDS,
                   VOLUME_GONE_AT_SECONDS)) {
        return;
    }
    const int top = panelTop(volumeOverlaySlide);
    blitSprite(mediaPlayerSheet, PANEL_BACKGROUND, 0, top);
    blitSprite(mediaPlayerSheet, VOLUME_BAR, VOLUME_BAR_X, top + 7);
    const Sint32 level = settings.volumeLevel;
    if (isVolumeLevel(level)) {
        blitSprite(mediaPlayerSheet, VOLUME_KNOB, VOLUME_KNOB_X[level], top + 2);
        drawText(screen, VOLUME_LEVEL_TEXT[level], fontTrack, VOLUME_TEXT_X, top + 2, COLOUR_BLACK, ALIGN_LEFT);
    }
}

}  // namespace

void changeVolume(int mode)
{
    stepVolume(mode);
    drawVolumePanel();
}

void handleVolumeKey(int mode)
{
    changeVolume(mode);
    volumeOverlayShownAt = SDL_GetTicks();
    volumeOverlayVisible = 1;
}

void handleSkipKey()
{
    if (settings.musicOn == 1) {
        startNextTrack();
    }
    clearInput();
}

void handleQuitAndVolumeKeys()
{
    if (isHeld(QUIT_KEYS)) {
        quitRequested = 1;
    }
    if (isHeld(VOLUME_DOWN_KEYS)) {
        handleVolumeKey(VOLUME_DOWN);
    }
    if (isHeld(VOLUME_UP_KEYS)) {
        handleVolumeKey(VOLUME_UP);
    }
}

void handleCommonKeys()
{
    handleQuitAndVolumeKeys();
    if (isHeld(NEXT_TRACK_KEYS)) {
        handleSkipKey();
    }
}

void drawNowPlaying()
{
    // Playback only records that a track started; the panel rises from the moment it did.
    if (trackStarted == 1) {
        trackStarted = 0;
        titleOverlayShownAt = trackStartedAt;
        titleOverlayVisible = 1;
    }
    if (!stepPanel(titleOverlaySlide, titleOverlayVisible, titleOverlayShownAt, TITLE_SINKS_AT_SECONDS,
                   TITLE_GONE_AT_SECONDS)) {
        return;
    }
    const int top = panelTop(titleOverlaySlide);
    blitSprite(mediaPlayerSheet, PANEL_BACKGROUND, 0, top);
    // Before the first track there is no entry to name.
    if (currentTrack >= 0 && currentTrack < PLAYLIST_CAPACITY) {
        const PlaylistEntry& entry = playlist.entries[currentTrack];
        drawText(screen, entry.title, fontTrack, TITLE_TEXT_X, top, COLOUR_BLACK, ALIGN_LEFT);
        drawText(screen, entry.artist, fontTrack, TITLE_TEXT_X, top + 6, COLOUR_BLACK, ALIGN_LEFT);
    }
}

namespace {

void keepThePlaylistGoing()
{
    if (settings.musicOn == 1) {
        Mix_HookMusicFinished(onMusicFinished);
        if (musicFinished == 1) {
            startNextTrack();
        }
    }
}

}  // namespace

void keepPlayingAtRest()
{
    keepThePlaylistGoing();
    pumpEvents();
    handleQuitAndVolumeKeys();
}

void updateMusicPlayer()
{
    keepThePlaylistGoing();
    if (settings.musicOn == 1) {
        drawNowPlaying();
        changeVolume(VOLUME_SHOW);
    }
}
