// Drawing primitives and the named colours: every text, number and sprite goes through these.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

enum TextAlign : Uint8 {
    ALIGN_LEFT = 0,           // top-left corner at (x, y)
    ALIGN_CENTRE = 1,         // centred across the target; x is ignored
    ALIGN_RIGHT = 2,          // flush with the target's right edge; x is ignored
    ALIGN_CENTRE_BOTH = 3,    // centred on the target, then shifted by (x, y)
    ALIGN_CENTRE_FROM_X = 4,  // centred in the span from x to the target's right edge
};

struct Colour {
    Uint8 r;
    Uint8 g;
    Uint8 b;
};

inline constexpr Colour COLOUR_TEXT{249, 202, 0};        // labels, values and hints
inline constexpr Colour COLOUR_TITLE{163, 201, 163};     // the heading of every screen
inline constexpr Colour COLOUR_ASSIST{127, 168, 92};     // the score assist's possible scores
inline constexpr Colour COLOUR_BACKGROUND{0, 97, 0};     // the fill of every menu and information screen
inline constexpr Colour COLOUR_BLACK{0, 0, 0};           // the music panels' texts
inline constexpr Colour COLOUR_WHITE{255, 255, 255};     // the game screen's fill

// A rectangle of a sprite sheet.
struct SpriteRegion {
    Sint16 x;
    Sint16 y;
    Uint16 w;
    Uint16 h;
};

// Renders text (Latin-1) anew, blits it placed by align, and frees it. An empty text draws nothing.
void drawText(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y, Uint8 r, Uint8 g,
              Uint8 b, TextAlign align);
void drawText(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y, Colour colour,
              TextAlign align);

// Draws value in decimal with its top-left corner at (x, y).
void drawNumber(SDL_Surface* target, Sint32 value, TTF_Font* font, int x, int y, Uint8 r, Uint8 g,
                Uint8 b);
void drawNumber(SDL_Surface* target, Sint32 value, TTF_Font* font, int x, int y, Colour colour);

// Copies the w x h rectangle at (srcX, srcY) of source to (dstX, dstY) of target.
void blitRegion(SDL_Surface* source, SDL_Surface* target, Sint16 srcX, Sint16 srcY, Sint16 dstX,
                Sint16 dstY, Uint16 w, Uint16 h);
void blitSprite(SDL_Surface* sheet, SpriteRegion region, int dstX, int dstY);  // onto `screen`

// Fills the whole target with a colour.
void fillSurface(SDL_Surface* target, Colour colour);
