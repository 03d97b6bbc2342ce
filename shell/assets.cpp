// Loading the images, fonts and sounds of the data folder at start-up. Every path is relative to
// the directory the game was started from, which holds the data folder "quindle/".
#include "shell/assets.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

#include "shell/data_file.h"

SDL_Surface* screen = nullptr;
SDL_Surface* splashImage = nullptr;
SDL_Surface* spriteSheet = nullptr;
SDL_Surface* backgroundImage = nullptr;
SDL_Surface* mediaPlayerSheet = nullptr;
SDL_Surface* menusImage = nullptr;
SDL_Surface* menusPlainImage = nullptr;
SDL_Surface* dieImages[7] = {};
TTF_Font* fontSmall = nullptr;
TTF_Font* fontLarge = nullptr;
TTF_Font* fontTrack = nullptr;
Mix_Chunk* diceRollSound1 = nullptr;
Mix_Chunk* diceRollSound2 = nullptr;
Mix_Chunk* diceRollSound3 = nullptr;

namespace {

constexpr const char* FONT_PATH = "quindle/arial.ttf";
constexpr const char* TRACK_FONT_PATH = "quindle/track.ttf";
constexpr const char* SPLASH_PATH = "quindle/gfx/splashscreen.png";

// A named pipe in a file's place would hold the loader up for ever, and a device could feed it
// anything: the start stops as for a missing file.
void refuseAnythingButAFile(const char* path)
{
    if (const char* kind = notAFile(path)) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "it is not a file but %s", kind);
        failToLoad(path, reason);
    }
}

// The images keep whatever colour key their files carry; the conversion only matches the display.
SDL_Surface* loadDisplayImage(const char* path)
{
    refuseAnythingButAFile(path);
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        failToLoad(path, IMG_GetError());
    }
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        failToLoad(path, SDL_GetError());
    }
    return converted;
}

Mix_Chunk* loadSound(const char* path)
{
    refuseAnythingButAFile(path);
    Mix_Chunk* sound = Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1);
    if (sound == nullptr) {
        failToLoad(path, Mix_GetError());
    }
    return sound;
}

void openBoldFont(TTF_Font*& slot, Uint8 pointSize)
{
    openFont(slot, FONT_PATH, pointSize);
    TTF_SetFontStyle(slot, TTF_STYLE_BOLD);
}

}  // namespace

[[noreturn]] void failToLoad(const char* path, const char* reason)
{
    std::fprintf(stderr, "quindle: cannot load %s: %s\n", path, reason);
    stopAndExit(EXIT_FAILURE);
}

[[noreturn]] void stopAndExit(int status)
{
    // The mixer's audio thread must stop before the process's static data is torn down under it,
    // or the exit itself can crash.
    Mix_CloseAudio();
    SDL_Quit();
    std::exit(status);
}

void openFont(TTF_Font*& slot, const char* path, Uint8 pointSize)
{
    if (slot != nullptr) {
        TTF_CloseFont(slot);
        slot = nullptr;
    }
    refuseAnythingButAFile(path);
    slot = TTF_OpenFont(path, pointSize);
    if (slot == nullptr) {
        failToLoad(path, TTF_GetError());
    }
}

void openFontSmall(Uint8 pointSize) { openBoldFont(fontSmall, pointSize); }

void openFontLarge(Uint8 pointSize) { openBoldFont(fontLarge, pointSize); }

void openTrackFont(Uint8 pointSize) { openFont(fontTrack, TRACK_FONT_PATH, pointSize); }

void loadAssets()
{
    // The splash stays on the display until the next screen flips its first frame.
    refuseAnythingButAFile(SPLASH_PATH);
    splashImage = IMG_Load(SPLASH_PATH);
    if (splashImage == nullptr) {
        failToLoad(SPLASH_PATH, IMG_GetError());
    }
    SDL_BlitSurface(splashImage, nullptr, screen, nullptr);
    SDL_Flip(screen);

    spriteSheet = loadDisplayImage("quindle/gfx/sprites.png");
    backgroundImage = loadDisplayImage("quindle/gfx/background.png");
    mediaPlayerSheet = loadDisplayImage("quindle/gfx/mediaplayer.png");
    menusImage = loadDisplayImage("quindle/gfx/menus.png");
    menusPlainImage = loadDisplayImage("quindle/gfx/menusplain.png");
    for (int face = 1; face <= 6; ++face) {
        char path[32];
        std::snprintf(path, sizeof path, "quindle/gfx/die%d.png", face);
        dieImages[face] = loadDisplayImage(path);
    }

    openFontSmall(12);
    openFontLarge(18);
    openTrackFont(10);

    diceRollSound1 = loadSound("quindle/sfx/diceroll1.wav");
    diceRollSound2 = loadSound("quindle/sfx/diceroll2.wav");
    diceRollSound3 = loadSound("quindle/sfx/diceroll3.wav");
}
