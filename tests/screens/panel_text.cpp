// The expected band is drawn with the game's own primitives on a copy of the screen's format.
#include "tests/screens/panel_text.h"

#include "shell/assets.h"
#include "tests/harness/harness.h"

// Builds the expected picture off screen and compares it with the shown frame pixel by pixel. The
// band and single-text checks both end in the box check, which does the drawing and comparing.
bool bandShows(SDL_Surface* panel, const std::vector<PanelText>& texts, int top, int height)
{
    return boxShows(panel, texts, 0, top, screen->w, height);
}

// The box must lie within the screen, since the loops below do not clip it; an empty box counts as
// a match.
bool boxShows(SDL_Surface* panel, const std::vector<PanelText>& texts, int left, int top, int width, int height)
{
    SDL_Surface* expected = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    fillSurface(expected, COLOUR_BACKGROUND);
    blitRegion(panel, expected, 0, 0, 0, 0, static_cast<Uint16>(panel->w), static_cast<Uint16>(panel->h));
    for (const PanelText& text : texts) {
        drawText(expected, text.text.c_str(), text.font, text.x, text.y, text.colour, text.align);
    }
    bool same = true;
    SDL_LockSurface(expected);
    for (int y = top; y < top + height && same; ++y) {
        // The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
        const auto* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(expected->pixels) +
                                                          y * expected->pitch);
        for (int column = left; column < left + width && same; ++column) {
            // A mismatch ends both loops rather than returning, so the surface is still unlocked
            // and freed.
            same = harness::pixelAt(column, y) == row[column];
        }
    }
    SDL_UnlockSurface(expected);
    SDL_FreeSurface(expected);
    return same;
}

bool bandShowsText(SDL_Surface* panel, const char* text, TTF_Font* font, int x, int top, int height,
                   TextAlign align)
{
    return bandShows(panel, {{text, font, x, top, align}}, top, height);
}
