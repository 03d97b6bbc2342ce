// Text, numbers, sprite copies and fills. A text is rendered once for its words, font and colour
// (shell/rendered_texts.h) and drawn from its kept picture after that; drawing onto `screen` is
// recorded and composed by the still layer (shell/still_layer.h), which draws again only what
// changed from the last frame. Drawing onto any other surface happens at once.
#include "shell/draw.h"

#include <cstdio>

#include "shell/assets.h"
#include "shell/rendered_texts.h"
#include "shell/still_layer.h"

namespace {

// A copy onto target: recorded when the target is the screen being recorded, else made at once.
void copyOnto(SDL_Surface* source, SDL_Rect from, SDL_Surface* target, Sint16 dstX, Sint16 dstY, Uint32 serial)
{
    if (target == screen && recordingScreen() && recordBlit(source, from, dstX, dstY, serial)) {
        return;
    }
    SDL_Rect to{dstX, dstY, from.w, from.h};
    SDL_BlitSurface(source, &from, target, &to);
}

// Places one text. Divisions truncate toward zero, so a text wider than the target is offset
// toward 0 by half its excess and clipped by SDL.
void renderAligned(SDL_Surface* target, const char* text, TTF_Font* font, int x, int y,
                   SDL_Color colour, int align)
{
    const TextPicture picture = renderText(text, font, colour);
    if (picture.surface == nullptr) {
        return;  // an empty text, or blanks, draw nothing
    }
    const int targetW = target->w;
    const int targetH = target->h;
    const int textW = picture.w;
    const int textH = picture.h;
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
    case ALIGN_RIGHT_AT_X:
        dstX = x - textW;
        dstY = y;
        break;
    default:
        draw = false;
        break;
    }
    // The whole picture's corner, as SDL's rectangle holds it, then the inked part's within it.
    const Sint16 partX = static_cast<Sint16>(static_cast<Sint16>(dstX) + picture.left);
    const Sint16 partY = static_cast<Sint16>(static_cast<Sint16>(dstY) + picture.top);
    const SDL_Rect part{0, 0, static_cast<Uint16>(picture.surface->w), static_cast<Uint16>(picture.surface->h)};
    if (picture.serial == 0) {
        // A picture the table could not keep is drawn now and freed; what the frame drew before it
        // goes on the screen first, and what it draws after it goes straight there too.
        if (target == screen) {
            finishRecording();
        }
        if (draw) {
            SDL_Rect from = part;
            SDL_Rect to{partX, partY, 0, 0};
            SDL_BlitSurface(picture.surface, &from, target, &to);
        }
        SDL_FreeSurface(picture.surface);
        return;
    }
    if (draw) {
        copyOnto(picture.surface, part, target, partX, partY, picture.serial);
    }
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
    copyOnto(source, SDL_Rect{srcX, srcY, w, h}, target, dstX, dstY, 0);
}

void blitSprite(SDL_Surface* sheet, SpriteRegion region, int dstX, int dstY)
{
    blitRegion(sheet, screen, region.x, region.y, static_cast<Sint16>(dstX),
               static_cast<Sint16>(dstY), region.w, region.h);
}

void fillSurface(SDL_Surface* target, Colour colour)
{
    const Uint32 pixel = SDL_MapRGB(target->format, colour.r, colour.g, colour.b);
    if (target == screen) {
        // Nothing drawn before shows through: a frame starts here.
        holdTextsFromNow();
        recordScreenFill(pixel);
        return;
    }
    SDL_FillRect(target, nullptr, pixel);
}

void fillRect(SDL_Surface* target, int x, int y, int w, int h, Colour colour)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_Rect area{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    const Uint32 pixel = SDL_MapRGB(target->format, colour.r, colour.g, colour.b);
    if (target == screen && recordingScreen() && recordFill(area, pixel)) {
        return;
    }
    SDL_FillRect(target, &area, pixel);
}

void showDrawingSoFar() { composeScreen(); }

void finishDrawing() { finishRecording(); }

void showScreenNow()
{
    finishRecording();
    SDL_Flip(screen);
}

void releaseDrawing()
{
    finishRecording();
    releaseStillLayer();
    forgetRenderedTexts();
}

DrawingCounts drawingCounts() { return DrawingCounts{textsRendered, pixelsComposed}; }
