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
// later; the now-playing panel stays up four seconds and is gone at six.
constexpr Uint32 VOLUME_SINK_AFTER_SECONDS = 1;
constexpr Uint32 VOLUME_GONE_AFTER_SECONDS = 3;
constexpr Uint32 TITLE_SINK_AFTER_SECONDS = 3;
constexpr Uint32 TITLE_GONE_AFTER_SECONDS = 5;

Uint32 wholeSecondsSince(Uint32 shownAt) { return (SDL_GetTicks() - shownAt) / 1000; }

// One pixel up while the panel is called up, one down once it is let go, within -1..20.
void slideOnePixel(Sint32& slide, Uint8 visible)
{
    if (slide < PANEL_FULL_SLIDE && visible == 1) {
        ++slide;
    }
    if (slide >= 0 && visible == 0) {
        --slide;
    }
}

int panelTop(Sint32 slide) { return SCREEN_HEIGHT - slide; }

}  // namespace

void changeVolume(int mode)
{
    if (mode == VOLUME_DOWN && settings.volumeLevel > 0) {
        --settings.volumeLevel;
    } else if (mode == VOLUME_UP && settings.volumeLevel <= 9) {
        ++settings.volumeLevel;
    }
    applyVolume(settings.volumeLevel);

    const Uint32 seconds = wholeSecondsSince(volumeOverlayShownAt);
    slideOnePixel(volumeOverlaySlide, volumeOverlayVisible);
    if (seconds > VOLUME_SINK_AFTER_SECONDS) {
        volumeOverlayVisible = 0;
    }
    if (seconds > VOLUME_GONE_AFTER_SECONDS) {
        return;
    }
    const int top = panelTop(volumeOverlaySlide);
    blitSprite(mediaPlayerSheet, PANEL_BACKGROUND, 0, top);
    blitSprite(mediaPlayerSheet, VOLUME_BAR, 22, top + 7);
    const Sint32 level = settings.volumeLevel;
    if (level >= 0 && level <= 10) {
        blitSprite(mediaPlayerSheet, VOLUME_KNOB, VOLUME_KNOB_X[level], top + 2);
        drawText(screen, VOLUME_LEVEL_TEXT[level], fontTrack, 75, top + 2, COLOUR_BLACK, ALIGN_LEFT);
    }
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

void showNowPlaying()
{
    titleOverlayShownAt = SDL_GetTicks();
    titleOverlayVisible = 1;
}

void drawNowPlaying()
{
    const Uint32 seconds = wholeSecondsSince(titleOverlayShownAt);
    slideOnePixel(titleOverlaySlide, titleOverlayVisible);
    if (seconds > TITLE_SINK_AFTER_SECONDS) {
        titleOverlayVisible = 0;
    }
    if (seconds > TITLE_GONE_AFTER_SECONDS) {
        return;
    }
    const int top = panelTop(titleOverlaySlide);
    blitSprite(mediaPlayerSheet, PANEL_BACKGROUND, 0, top);
    // Before the first track there is no entry to name.
    if (currentTrack >= 0 && currentTrack < PLAYLIST_CAPACITY) {
        const PlaylistEntry& entry = playlist.entries[currentTrack];
        drawText(screen, entry.title, fontTrack, 5, top, COLOUR_BLACK, ALIGN_LEFT);
        drawText(screen, entry.artist, fontTrack, 5, top + 6, COLOUR_BLACK, ALIGN_LEFT);
    }
}

void updateMusicPlayer()
{
    if (settings.musicOn == 1) {
        Mix_HookMusicFinished(onMusicFinished);
        if (musicFinished == 1) {
            startNextTrack();
        }
    }
    if (settings.musicOn == 1) {
        drawNowPlaying();
        changeVolume(VOLUME_SHOW);
    }
}
