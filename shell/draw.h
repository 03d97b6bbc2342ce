// Drawing primitives and the named colours: every text, number, sprite and fill goes through these.
//
// Drawing onto `screen` is retained. A fill of the whole screen starts a frame; the calls that
// follow are recorded, and the frame is composed when it is presented (or when its pixels are
// read), by drawing again only where its calls differ from the last frame's. So:
//  - draw onto the screen through these calls only: a pixel put there any other way is lost when
//    the frame is composed;
//  - an image drawn onto the screen must live, with the same pixels, until the frame is presented;
//  - call finishDrawing before handing the screen to the display other than by presentFrame, and
//    showDrawingSoFar before reading its pixels in the middle of a frame.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

enum TextAlign : Uint8 {
    ALIGN_LEFT = 0,           // top-left corner at (x, y)
    ALIGN_CENTRE = 1,         // centred across the target; x is ignored
    ALIGN_RIGHT = 2,          // flush with the target's right edge; x is ignored
    ALIGN_CENTRE_BOTH = 3,    // centred on the target, then shifted by (x, y)
    ALIGN_CENTRE_FROM_X = 4,  // centred in the span from x to the target's right edge
    ALIGN_RIGHT_AT_X = 5,     // its right edge at x: figures of a column lined up on their last digit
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

// Draws text (Latin-1) placed by align: rendered the first time its words are drawn in that font and
// colour, and drawn from that picture again after. An empty text draws nothing.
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

// Fills the whole target with a colour; on `screen`, the start of a frame.
void fillSurface(SDL_Surface* target, Colour colour);
// Fills the w x h rectangle at (x, y) of target with a colour.
void fillRect(SDL_Surface* target, int x, int y, int w, int h, Colour colour);

// Puts everything drawn so far on `screen`, for its pixels to be read; the frame goes on.
void showDrawingSoFar();
// Puts the frame on `screen` and ends it: drawing onto the screen is direct until the next fill of
// the whole screen. presentFrame does it before the frame is shown.
void finishDrawing();
// Puts the frame on `screen`, ends it and hands it to the display at once, unpaced: for a screen
// drawn outside any screen loop (the media scan's).
void showScreenNow();
// Frees the rendered texts and the kept frame (at shutdown).
void releaseDrawing();

// What the drawing has cost since start-up: texts rendered, and screen pixels composed again.
struct DrawingCounts {
    Uint32 textsRendered;
    Uint32 pixelsComposed;
};
DrawingCounts drawingCounts();
