// The shared media: the display, the images, fonts and sounds every screen uses. All are loaded
// once at start-up and held for the whole run.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

extern SDL_Surface* screen;            // the 320 x 240 x 16 display
extern SDL_Surface* splashImage;       // shown only while loading
extern SDL_Surface* spriteSheet;       // dice, cursor, pips, arrows, keyboard
extern SDL_Surface* backgroundImage;   // the game screen's score sheet
extern SDL_Surface* mediaPlayerSheet;  // the music panels
extern SDL_Surface* menusImage;        // the panel of the menus
extern SDL_Surface* menusPlainImage;   // the panel of the information screens
extern SDL_Surface* dieImages[7];      // the backdrop's dice, by face 1..6 (entry 0 unused)
extern TTF_Font* fontSmall;            // 12 point bold
extern TTF_Font* fontLarge;            // 18 point bold
extern TTF_Font* fontTrack;            // the music panels' font, 10 point
extern Mix_Chunk* diceRollSound1;
extern Mix_Chunk* diceRollSound2;
extern Mix_Chunk* diceRollSound3;

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

// The loading half of start-up: the splash, then the images, fonts and sounds, in that order.
void loadAssets();

// (Re)opens a font file at a size into a slot, closing what the slot held; a font that cannot be
// opened ends the program like any missing data file.
void openFont(TTF_Font*& slot, const char* path, Uint8 pointSize);

// (Re)open the 12 and 18 point faces, bold, and the music panels' face, "quindle/track.ttf".
void openFontSmall(Uint8 pointSize);
void openFontLarge(Uint8 pointSize);
void openTrackFont(Uint8 pointSize);

// Ends the program with a one-line message naming what could not be loaded: the game never draws
// or plays through a missing file.
[[noreturn]] void failToLoad(const char* path, const char* reason);

// Stops the mixer and SDL, then ends the process with status.
[[noreturn]] void stopAndExit(int status);
