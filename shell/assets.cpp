// Loading the images, fonts and sounds of the data folder at start-up. Every path is relative to
// the directory the game was started from, which holds the data folder "quindle/".
#include "shell/assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/data_file.h"
#include "shell/rendered_texts.h"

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

Uint32 littleEndian32(const Uint8* at)
{
    return static_cast<Uint32>(at[0]) | static_cast<Uint32>(at[1]) << 8 | static_cast<Uint32>(at[2]) << 16 |
           static_cast<Uint32>(at[3]) << 24;
}

// Cuts the data chunk of the WAV file in bytes to what the file holds. SDL 1.2 refuses a file whose
// sound runs past its end, where SDL 2 (under sdl12-compat) plays what there is: a dice sound cut
// short is a shorter roll on either. The chunks are walked as SDL 1.2 walks them, unpadded; other
// damage is left for the loader to refuse.
void fitSoundData(std::vector<Uint8>& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return;
    }
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const Uint32 length = littleEndian32(&bytes[at + 4]);
        const std::size_t room = bytes.size() - at - 8;
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (length > room) {
                for (int i = 0; i < 4; ++i) {
                    bytes[at + 4 + static_cast<std::size_t>(i)] = static_cast<Uint8>(room >> (8 * i));
                }
            }
            return;
        }
        if (length > room) {
            return;
        }
        at += 8 + length;
    }
}

Mix_Chunk* loadSound(const char* path)
{
    refuseAnythingButAFile(path);
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) {
        failToLoad(path, SDL_GetError());
    }
    const int size = SDL_RWseek(file, 0, RW_SEEK_END);
    std::vector<Uint8> bytes(static_cast<std::size_t>(std::max(size, 0)) + 1);  // never empty: a place to point at
    const bool read = size >= 0 && SDL_RWseek(file, 0, RW_SEEK_SET) == 0 &&
                      (size == 0 || SDL_RWread(file, bytes.data(), size, 1) == 1);
    SDL_RWclose(file);
    if (!read) {
        failToLoad(path, "the file cannot be read");
    }
    bytes.pop_back();
    fitSoundData(bytes);
    Mix_Chunk* sound = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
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
    // A font opened anew may take the old one's address: its texts are rendered afresh.
    fontsReopened();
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
