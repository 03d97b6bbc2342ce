// Checks that a band of the screen shows exactly one given text over a screen's bare panel: the
// way to tell "Player Three" from "Player Two" without reading pixels by hand.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include "shell/draw.h"

// Whether screen rows top .. top + height - 1 equal the green fill, then `panel`, then `text`
// drawn with drawText. The backdrop must be empty (backdropCount 0) and nothing else may be drawn
// in the band.
bool bandShowsText(SDL_Surface* panel, const char* text, TTF_Font* font, int x, int top, int height,
                   TextAlign align);
