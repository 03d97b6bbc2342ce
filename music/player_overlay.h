// The music player's controls: the volume keys and the skip key, answered on every screen.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

enum VolumeMode : int {
    VOLUME_DOWN = 0,
    VOLUME_UP = 1,
    VOLUME_SHOW = 2,
};

extern TTF_Font* fontTrack;  // the panels' font, 10 point

// (Re)opens "quindle/track.ttf" at the given size.
void openTrackFont(Uint8 pointSize);

// Steps the volume level by mode (or not, for VOLUME_SHOW) and applies it.
void changeVolume(int mode);

// A volume key held this frame: step the level.
void handleVolumeKey(int mode);

// The skip key: the input is cleared in any case.
void handleSkipKey();

// The music player's step, once per frame on every screen.
void updateMusicPlayer();
