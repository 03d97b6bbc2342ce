// Text placement, numbers and the empty text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/draw.h"
#include "tests/harness/harness.h"

namespace {

struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    bool empty() const { return left == INT_MAX; }
};

// The box of every pixel that differs from the black fill.
Box drawnBox()
{
    Box box;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            if (harness::pixelAt(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

Box boxOf(const char* text, TTF_Font* font, int x, int y, TextAlign align)
{
    fillSurface(screen, COLOUR_BLACK);
    drawText(screen, text, font, x, y, COLOUR_TEXT, align);
    return drawnBox();
}

class DrawTest : public StartedGameTest {};

}  // namespace

// Each mode must put the rendered text's corner where the mode says: the drawn pixels are those of
// the same text drawn flush left at (0, 0), shifted by the expected corner.
TEST_F(DrawTest, EveryAlignmentPlacesTheTextsCorner)
{
    const char* text = "QUINDLE";
    int w = 0;
    int h = 0;
    TTF_SizeText(fontLarge, text, &w, &h);
    const Box atOrigin = boxOf(text, fontLarge, 0, 0, ALIGN_LEFT);
    ASSERT_FALSE(atOrigin.empty());

    struct Case {
        TextAlign align;
        int x, y;
        int cornerX, cornerY;
    };
    const Case cases[] = {
        {ALIGN_LEFT, 40, 50, 40, 50},
        {ALIGN_CENTRE, 0, 5, (320 - w) / 2, 5},
        {ALIGN_CENTRE, 123, 5, (320 - w) / 2, 5},  // x is ignored
        {ALIGN_RIGHT, 77, 224, 320 - w, 224},      // x is ignored
        {ALIGN_CENTRE_BOTH, 0, 0, (320 - w) / 2, (240 - h) / 2},
        {ALIGN_CENTRE_BOTH, 10, -20, 10 + (320 - w) / 2, -20 + (240 - h) / 2},
        {ALIGN_CENTRE_FROM_X, 0, 60, (320 - w) / 2, 60},  // from 0 it equals ALIGN_CENTRE
        {ALIGN_CENTRE_FROM_X, 160, 60, (320 - w + 160) / 2, 60},  // centred on x 240
        {ALIGN_RIGHT_AT_X, 300, 70, 300 - w, 70},                // ending where x is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("align " + std::to_string(c.align) + " at " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        const Box box = boxOf(text, fontLarge, c.x, c.y, c.align);
        EXPECT_EQ(box.left, atOrigin.left + c.cornerX);
        EXPECT_EQ(box.top, atOrigin.top + c.cornerY);
        EXPECT_EQ(box.right, atOrigin.right + c.cornerX);
    }
}

// A text wider than the screen starts left of 0 by half the excess, truncated toward zero (not
// rounded down), and SDL clips it on both sides.
TEST_F(DrawTest, AWideCentredTextIsOffsetTowardZero)
{
    std::string text = "QUINDLE QUINDLE QUINDLE QUINDLE";
    int w = 0;
    int h = 0;
    TTF_SizeText(fontLarge, text.c_str(), &w, &h);
    while (w <= 320 || (w - 320) % 2 == 0) {
        text += "I";
        TTF_SizeText(fontLarge, text.c_str(), &w, &h);
    }
    const int corner = (320 - w) / 2;  // an odd excess: -51 / 2 is -25, where rounding down gives -26

    // Which columns of the rendered text hold ink, and which columns of the screen got any.
    SDL_Surface* rendered = TTF_RenderText_Blended(fontLarge, text.c_str(), SDL_Color{249, 202, 0, 0});
    ASSERT_NE(rendered, nullptr);
    std::vector<bool> inkInText(static_cast<std::size_t>(rendered->w), false);
    SDL_LockSurface(rendered);
    for (int y = 0; y < rendered->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rendered->pixels) +
                                                          y * rendered->pitch);
        for (int x = 0; x < rendered->w; ++x) {
            if ((row[x] & rendered->format->Amask) != 0) inkInText[static_cast<std::size_t>(x)] = true;
        }
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);

    fillSurface(screen, COLOUR_BLACK);
    drawText(screen, text.c_str(), fontLarge, 0, 0, COLOUR_TEXT, ALIGN_CENTRE);
    for (int x = 0; x < 320; ++x) {
        bool ink = false;
        for (int y = 0; y < h; ++y) ink = ink || harness::pixelAt(x, y) != 0;
        EXPECT_EQ(ink, inkInText[static_cast<std::size_t>(x - corner)]) << "screen column " << x;
    }
}

TEST_F(DrawTest, AnUnknownAlignmentAndAnEmptyTextDrawNothing)
{
    EXPECT_TRUE(boxOf("QUINDLE", fontLarge, 10, 10, static_cast<TextAlign>(ALIGN_RIGHT_AT_X + 1)).empty());
    for (int align = ALIGN_LEFT; align <= ALIGN_RIGHT_AT_X; ++align) {
        EXPECT_TRUE(boxOf("", fontSmall, 10, 10, static_cast<TextAlign>(align)).empty()) << align;
    }
}

// drawNumber draws what the decimal text would, flush left at (x, y), minus sign included.
TEST_F(DrawTest, NumbersDrawAsTheirDecimalText)
{
    for (Sint32 value : {0, 7, -7, 375, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(value);
        fillSurface(screen, COLOUR_BLACK);
        drawText(screen, std::to_string(value).c_str(), fontSmall, 150, 30, COLOUR_TEXT, ALIGN_LEFT);
        std::vector<Uint16> expected;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) expected.push_back(harness::pixelAt(x, y));
        fillSurface(screen, COLOUR_BLACK);
        drawNumber(screen, value, fontSmall, 150, 30, COLOUR_TEXT);
        std::vector<Uint16> actual;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) actual.push_back(harness::pixelAt(x, y));
        EXPECT_TRUE(expected == actual);
    }
    fillSurface(screen, COLOUR_BLACK);
    drawNumber(screen, -5, fontSmall, 0, 0, COLOUR_TEXT);
    const Box negative = drawnBox();
    fillSurface(screen, COLOUR_BLACK);
    drawNumber(screen, 5, fontSmall, 0, 0, COLOUR_TEXT);
    EXPECT_GT(negative.right - negative.left, drawnBox().right - drawnBox().left);
}

// A solid text pixel carries exactly the named colour.
TEST_F(DrawTest, TextIsDrawnInItsColour)
{
    fillSurface(screen, COLOUR_BLACK);
    drawText(screen, "TOTAL", fontLarge, 20, 20, COLOUR_ASSIST, ALIGN_LEFT);
    EXPECT_TRUE(harness::regionHas(20, 20, 80, 25, COLOUR_ASSIST));
    EXPECT_FALSE(harness::regionHas(20, 20, 80, 25, COLOUR_TEXT));
}

TEST_F(DrawTest, BlitRegionCopiesTheRectangleAndClipsAtTheEdges)
{
    SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 40, 16, screen->format->Rmask,
                                               screen->format->Gmask, screen->format->Bmask, 0);
    fillSurface(source, COLOUR_BLACK);
    SDL_Rect gold{10, 10, 5, 4};
    SDL_FillRect(source, &gold, SDL_MapRGB(source->format, 249, 202, 0));
    fillSurface(screen, COLOUR_WHITE);
    blitRegion(source, screen, 10, 10, 100, 200, 5, 4);
    EXPECT_EQ(harness::countInRegion(0, 0, 320, 240, COLOUR_TEXT), 20);
    EXPECT_EQ(harness::pixelAt(100, 200), harness::mapped(COLOUR_TEXT));
    EXPECT_EQ(harness::pixelAt(104, 203), harness::mapped(COLOUR_TEXT));
    blitRegion(source, screen, 10, 10, 318, -2, 5, 4);  // two columns and two rows visible
    EXPECT_EQ(harness::countInRegion(316, 0, 4, 4, COLOUR_TEXT), 4);
    SDL_FreeSurface(source);
}
