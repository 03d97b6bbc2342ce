// The music player's controls.
#include "music/player_overlay.h"

#include "music/settings.h"
#include "shell/assets.h"
#include "shell/input.h"

TTF_Font* fontTrack = nullptr;

namespace {

constexpr const char* TRACK_FONT_PATH = "quindle/track.ttf";

}  // namespace

void openTrackFont(Uint8 pointSize)
{
    if (fontTrack != nullptr) {
        TTF_CloseFont(fontTrack);
        fontTrack = nullptr;
    }
    fontTrack = TTF_OpenFont(TRACK_FONT_PATH, pointSize);
    if (fontTrack == nullptr) {
        failToLoad(TRACK_FONT_PATH, TTF_GetError());
    }
}

void changeVolume(int mode)
{
    if (mode == VOLUME_DOWN && settings.volumeLevel > 0) {
        --settings.volumeLevel;
    } else if (mode == VOLUME_UP && settings.volumeLevel <= 9) {
        ++settings.volumeLevel;
    }
    applyVolume(settings.volumeLevel);
}

void handleVolumeKey(int mode) { changeVolume(mode); }

void handleSkipKey() { clearInput(); }

void updateMusicPlayer() {}
