// The drifting dice. Each die enters from one edge, crosses in a straight line and retires once
// it has left on the far side. The table is never cleared, so the drift carries on seamlessly
// from one menu to the next (and freezes while the game screen is up).
#include "shell/backdrop.h"

#include <cstring>

#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/random.h"

FloatingDie backdropDice[BACKDROP_SLOTS];
Sint32 backdropCount = 0;

namespace {

// One translucent copy per face, made the first time that face is spawned and shared by every
// slot showing it: what is drawn is the same as with a copy per slot, without converting an image
// on every spawn.
//
// The copy carries its faintness in each pixel (BACKDROP_ALPHA where the die is, nothing where the
// image is keyed out) rather than as a colour key plus one alpha for the whole surface. It looks
// the same, but SDL blends such a copy onto the 16-bit screen several times faster than it can
// key and blend at once, and ten of them drift behind every menu frame.
SDL_Surface* translucentDice[7] = {};

SDL_Surface* makeTranslucentCopy(SDL_Surface* die)
{
    SDL_Surface* copy = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, die->w, die->h, 32, 0x00FF0000,
                                             0x0000FF00, 0x000000FF, 0xFF000000);
    if (copy == nullptr) {
        return nullptr;
    }
    const bool keyed = (die->flags & SDL_SRCCOLORKEY) != 0;
    SDL_LockSurface(die);
    SDL_LockSurface(copy);
    for (int y = 0; y < die->h; ++y) {
        const Uint8* from = static_cast<const Uint8*>(die->pixels) + y * die->pitch;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < die->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, from + x * die->format->BytesPerPixel, die->format->BytesPerPixel);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(pixel, die->format, &r, &g, &b);
            const Uint8 alpha = keyed && pixel == die->format->colorkey ? 0 : BACKDROP_ALPHA;
            to[x] = SDL_MapRGBA(copy->format, r, g, b, alpha);
        }
    }
    SDL_UnlockSurface(copy);
    SDL_UnlockSurface(die);
    SDL_Surface* forDisplay = SDL_DisplayFormatAlpha(copy);
    SDL_FreeSurface(copy);
    return forDisplay;
}

SDL_Surface* translucentDie(Uint8 face)
{
    if (translucentDice[face] == nullptr) {
        translucentDice[face] = makeTranslucentCopy(dieImages[face]);
        if (translucentDice[face] == nullptr) {
            failToLoad("a backdrop die", SDL_GetError());
        }
    }
    return translucentDice[face];
}

// Face 1 has 21 chances in 120, faces 2 to 5 have 20 each, face 6 has 19.
Uint8 faceForDraw(Sint32 draw)
{
    if (draw <= 20) return 1;
    if (draw <= 40) return 2;
    if (draw <= 60) return 3;
    if (draw <= 80) return 4;
    if (draw <= 100) return 5;
    return 6;
}

}  // namespace

void spawnBackdropDie()
{
    if (randomBelow(100) < 60) {
        return;  // a die starts on 40 frames in 100, when a slot is free
    }
    FloatingDie* die = nullptr;
    for (int slot = 1; slot <= backdropCount; ++slot) {
        if (backdropDice[slot].active == 0) {
            die = &backdropDice[slot];
            break;
        }
    }
    if (die == nullptr) {
        return;
    }
    die->active = 1;
    die->face = faceForDraw(randomBelow(120));
    die->direction = static_cast<Uint8>(randomBelow(4));
    die->speed = randomBelow(3) + 1;
    die->image = translucentDie(die->face);

    const Sint32 w = die->image->w;
    const Sint32 h = die->image->h;
    switch (die->direction) {
    case MOVING_RIGHT:
        die->x = -w;
        die->y = randomBelow(SCREEN_HEIGHT - h);
        break;
    case MOVING_LEFT:
        die->x = SCREEN_WIDTH + w;
        die->y = randomBelow(SCREEN_HEIGHT - h);
        break;
    case MOVING_DOWN:
        die->x = randomBelow(SCREEN_WIDTH - w);
        die->y = -h;
        break;
    default:
        die->x = randomBelow(SCREEN_WIDTH - w);
        die->y = SCREEN_HEIGHT + h;
        break;
    }
}

void moveBackdropDice()
{
    for (int slot = 1; slot <= backdropCount; ++slot) {
        FloatingDie& die = backdropDice[slot];
        if (die.active != 1) {
            continue;
        }
        switch (die.direction) {
        case MOVING_RIGHT: die.x += die.speed; break;
        case MOVING_LEFT: die.x -= die.speed; break;
        case MOVING_DOWN: die.y += die.speed; break;
        default: die.y -= die.speed; break;
        }
    }
    for (int slot = 1; slot <= backdropCount; ++slot) {
        FloatingDie& die = backdropDice[slot];
        if (die.active != 1) {
            continue;
        }
        const Sint32 w = die.image->w;
        const Sint32 h = die.image->h;
        bool gone = false;
        switch (die.direction) {
        case MOVING_RIGHT: gone = die.x >= SCREEN_WIDTH; break;
        case MOVING_LEFT: gone = die.x <= -w; break;
        case MOVING_DOWN: gone = die.y >= SCREEN_HEIGHT; break;
        default: gone = die.y <= -h; break;
        }
        if (gone) {
            die.active = 0;
        }
    }
}

void drawBackdropDice()
{
    for (int slot = 1; slot <= backdropCount; ++slot) {
        const FloatingDie& die = backdropDice[slot];
        if (die.active == 1) {
            blitRegion(die.image, screen, 0, 0, static_cast<Sint16>(die.x), static_cast<Sint16>(die.y),
                       static_cast<Uint16>(die.image->w), static_cast<Uint16>(die.image->h));
        }
    }
}
