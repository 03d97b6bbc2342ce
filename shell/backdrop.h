// The floating dice backdrop: faint dice drifting across every menu and information screen.
#pragma once

#include <SDL.h>

struct FloatingDie {
    Sint32 x;            // left edge in screen pixels (may lie off the screen)
    Sint32 y;            // top edge in screen pixels (may lie off the screen)
    Uint8 direction;     // one of BackdropDirection
    Uint8 active;        // 1 while the die is on its way, 0 when the slot is free
    Sint32 speed;        // pixels per frame, 1..3
    Uint8 face;          // 1..6, which of dieImages it shows
    SDL_Surface* image;  // the translucent copy of dieImages[face] it is drawn with
};

enum BackdropDirection : Uint8 {
    MOVING_RIGHT = 0,
    MOVING_LEFT = 1,
    MOVING_DOWN = 2,
    MOVING_UP = 3,
};

constexpr int BACKDROP_SLOTS = 255;
constexpr Uint8 BACKDROP_ALPHA = 64;  // of 255: the dice stay faint behind the panels

// The slots in use behind the menus: start-up sets backdropCount to it just before the main menu.
constexpr Sint32 BACKDROP_DICE = 10;

extern FloatingDie backdropDice[BACKDROP_SLOTS];  // slots 1..backdropCount are used; slot 0 never
extern Sint32 backdropCount;                      // 0 until start-up sets BACKDROP_DICE

// The three steps every menu and information screen runs right after filling the screen.
void spawnBackdropDie();
void moveBackdropDice();
void drawBackdropDice();
