// Text, numbers and sprite copies. Text is rendered for each drawing and freed at once: nothing
// is cached, so a label always shows what its string holds at that moment.
#include "shell/draw.h"

#include <cstdio>

#include "shell/assets.h"

namespace {

// Renders, places and frees one text. Divisions truncate toward zero, so a text wider than the
// target is offset toward 0 by half its excess and clipped by SDL.
void renderAligned(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y,
                   SDL_Color colour, int align)
{
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
    if (rendered == nullptr) {
        return;  // an empty text has no surface
    }
    const int targetW = target->w;
    const int targetH = target->h;
    const int textW = rendered->w;
    const int textH = rendered->h;
    bool draw = true;
    int dstX = 0;
    int dstY = 0;
    switch (align) {
    case ALIGN_LEFT:
        dstX = x;
        dstY = y;
        break;
    case ALIGN_CENTRE:
        dstX = (targetW - textW) / 2;
        dstY = y;
        break;
    case ALIGN_RIGHT:
        dstX = targetW - textW;
        dstY = y;
        break;
    case ALIGN_CENTRE_BOTH:
        dstX = x + (targetW - textW) / 2;
        dstY = y + (targetH - textH) / 2;
        break;
    case ALIGN_CENTRE_FROM_X:
        dstX = (targetW - textW + x) / 2;
        dstY = y;
        break;
    default:
        draw = false;
        break;
    }
    if (draw) {
        SDL_Rect destination{static_cast<Sint16>(dstX), static_cast<Sint16>(dstY), 0, 0};
        SDL_BlitSurface(rendered, nullptr, target, &destination);
    }
    SDL_FreeSurface(rendered);
}

}  // namespace

void drawText(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y, Uint8 r, Uint8 g,
              Uint8 b, TextAlign align)
{
    renderAligned(target, text, font, x, y, SDL_Color{r, g, b, 0}, align);
}

void drawText(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y, Colour colour,
              TextAlign align)
{
    drawText(target, text, font, x, y, colour.r, colour.g, colour.b, align);
}

void drawNumber(SDL_Surface* target, Sint32 value, TTF_Font* font, int x, int y, Uint8 r, Uint8 g,
                Uint8 b)
{
    char digits[16];  // the longest 32-bit value, sign included, needs 12
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
    renderAligned(target, digits, font, x, y, SDL_Color{r, g, b, 0}, ALIGN_LEFT);
}

void drawNumber(SDL_Surface* target, Sint32 value, TTF_Font* font, int x, int y, Colour colour)
{
    drawNumber(target, value, font, x, y, colour.r, colour.g, colour.b);
}

void blitRegion(SDL_Surface* source, SDL_Surface* target, Sint16 srcX, Sint16 srcY, Sint16 dstX,
                Sint16 dstY, Uint16 w, Uint16 h)
{
    SDL_Rect from{srcX, srcY, w, h};
    SDL_Rect to{dstX, dstY, w, h};
    SDL_BlitSurface(source, &from, target, &to);
}

void blitSprite(SDL_Surface* sheet, SpriteRegion region, int dstX, int dstY)
{
    blitRegion(sheet, screen, region.x, region.y, static_cast<Sint16>(dstX),
               static_cast<Sint16>(dstY), region.w, region.h);
}

void fillSurface(SDL_Surface* target, Colour colour)
{
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, colour.r, colour.g, colour.b));
}
