// Checks that a band of the screen shows exactly the given texts over a screen's bare panel: the
// way to tell "Player Three" from "Player Two", or a table's rows from each other, without reading
// pixels by hand.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "shell/draw.h"

struct PanelText {
    std::string text;
    TTF_Font* font;
    int x;
    int y;
    TextAlign align;
    Colour colour = COLOUR_TEXT;
};

// Whether screen rows top .. top + height - 1 equal the green fill, then `panel`, then the texts
// drawn in order with drawText. The backdrop must be empty (backdropCount 0), and nothing else may
// be drawn in the band.
bool bandShows(SDL_Surface* panel, const std::vector<PanelText>& texts, int top, int height);

// The same for a box of the screen, columns left .. left + width - 1 of those rows: a value beside
// the arrows or sprites that share its rows.
bool boxShows(SDL_Surface* panel, const std::vector<PanelText>& texts, int left, int top, int width, int height);

// The same for a single text in the text colour.
bool bandShowsText(SDL_Surface* panel, const char* text, TTF_Font* font, int x, int top, int height,
                   TextAlign align);
