// The music player on every screen: the now-playing and volume panels that slide up in the
// bottom-left corner, the per-frame music step, and the volume and skip keys.
#pragma once

#include <SDL.h>

#include "music/settings.h"
#include "shell/draw.h"

enum VolumeMode : int {
    VOLUME_DOWN = 0,
    VOLUME_UP = 1,
    VOLUME_SHOW = 2,
};

// Regions of mediaPlayerSheet.
inline constexpr SpriteRegion PANEL_BACKGROUND{0, 0, 102, 20};
inline constexpr SpriteRegion VOLUME_BAR{0, 20, 50, 6};
inline constexpr SpriteRegion VOLUME_KNOB{0, 26, 15, 16};

constexpr int PANEL_FULL_SLIDE = 20;  // the panel's height: fully up

// The knob's x and the text shown for each volume level 0..MAX_VOLUME_LEVEL.
inline constexpr int VOLUME_KNOB_X[MAX_VOLUME_LEVEL + 1] = {22, 22, 28, 33, 38, 43, 48, 53, 58, 63, 68};
inline constexpr const char* VOLUME_LEVEL_TEXT[MAX_VOLUME_LEVEL + 1] = {"OFF", "10%", "20%", "30%", "40%", "50%",
                                                      "60%", "70%", "80%", "90%", "100%"};

// Each panel: whether it is rising or up (1) or sinking or gone (0), how many pixel rows of it
// stand above the screen's bottom edge (-1..20), and when it was last called up (SDL ticks).
extern Uint8 volumeOverlayVisible;
extern Sint32 volumeOverlaySlide;
extern Uint32 volumeOverlayShownAt;
extern Uint8 titleOverlayVisible;
extern Sint32 titleOverlaySlide;
extern Uint32 titleOverlayShownAt;

// Steps the volume level by mode (not for VOLUME_SHOW), applies it, and moves and draws the
// volume panel.
void changeVolume(int mode);

// A volume key held this frame: step the level and call the volume panel up.
void handleVolumeKey(int mode);

// The skip key: the next track when the music is on; the input is cleared in any case.
void handleSkipKey();

// The keys every screen with a music step answers: Escape sets the quit flag, the volume keys
// act on every frame they are held, and the skip key (where answered) moves to the next track.
void handleQuitAndVolumeKeys();
void handleCommonKeys();  // the above, then the skip key

// Moves and draws the now-playing panel, called up first when playback has started a track since
// the last call.
void drawNowPlaying();

// The music player's step, once per frame on every screen, after the screen's own drawing: the
// next track when one has ended, then both panels over the picture.
void updateMusicPlayer();

// The music player while the desktop window is minimised and nothing is drawn: the next track when
// one has ended, and the quit and volume keys of one event.
void keepPlayingAtRest();
