// Drawing onto the screen is recorded and composed again only where a frame differs from the last:
// every composed frame must be the very frame that drawing it directly gives, whatever changed, and
// a text is rendered once for its words, font, style and colour.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <random>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/draw.h"
#include "tests/harness/harness.h"

namespace {

// One drawing call, made either through the drawing primitives or directly with SDL.
struct Drawing {
    enum Kind { FILL_ALL, FILL_RECT, IMAGE, TEXT } kind = FILL_ALL;
    Colour colour{0, 0, 0};
    SDL_Surface* image = nullptr;
    SDL_Rect from{0, 0, 0, 0};
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;
    TTF_Font* font = nullptr;
    int align = ALIGN_LEFT;
};

void drawThroughTheGame(const Drawing& d)
{
    switch (d.kind) {
    case Drawing::FILL_ALL: fillSurface(screen, d.colour); break;
    case Drawing::FILL_RECT: fillRect(screen, d.x, d.y, d.w, d.h, d.colour); break;
    case Drawing::IMAGE:
        blitRegion(d.image, screen, d.from.x, d.from.y, static_cast<Sint16>(d.x), static_cast<Sint16>(d.y), d.from.w,
                   d.from.h);
        break;
    case Drawing::TEXT:
        drawText(screen, d.text.c_str(), d.font, d.x, d.y, d.colour, static_cast<TextAlign>(d.align));
        break;
    }
}

// The same call as every frame was once drawn: straight onto the surface, the text rendered anew.
void drawDirectly(SDL_Surface* target, const Drawing& d)
{
    const Uint32 pixel = SDL_MapRGB(target->format, d.colour.r, d.colour.g, d.colour.b);
    switch (d.kind) {
    case Drawing::FILL_ALL: SDL_FillRect(target, nullptr, pixel); break;
    case Drawing::FILL_RECT: {
        SDL_Rect area{static_cast<Sint16>(d.x), static_cast<Sint16>(d.y), static_cast<Uint16>(d.w),
                      static_cast<Uint16>(d.h)};
        SDL_FillRect(target, &area, pixel);
        break;
    }
    case Drawing::IMAGE: {
        SDL_Rect from = d.from;
        SDL_Rect to{static_cast<Sint16>(d.x), static_cast<Sint16>(d.y), 0, 0};
        SDL_BlitSurface(d.image, &from, target, &to);
        break;
    }
    case Drawing::TEXT: {
        SDL_Surface* rendered = TTF_RenderText_Blended(d.font, d.text.c_str(), SDL_Color{d.colour.r, d.colour.g, d.colour.b, 0});
        if (rendered == nullptr) break;
        int x = 0;
        int y = d.y;
        switch (d.align) {
        case ALIGN_LEFT: x = d.x; break;
        case ALIGN_CENTRE: x = (target->w - rendered->w) / 2; break;
        case ALIGN_RIGHT: x = target->w - rendered->w; break;
        case ALIGN_CENTRE_BOTH:
            x = d.x + (target->w - rendered->w) / 2;
            y = d.y + (target->h - rendered->h) / 2;
            break;
        case ALIGN_CENTRE_FROM_X: x = (target->w - rendered->w + d.x) / 2; break;
        case ALIGN_RIGHT_AT_X: x = d.x - rendered->w; break;
        default: y = -1000; break;  // an unknown alignment draws nothing
        }
        SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, target, &to);
        SDL_FreeSurface(rendered);
        break;
    }
    }
}

bool screenEquals(SDL_Surface* expected)
{
    for (int y = 0; y < screen->h; ++y) {
        const auto* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
        for (int x = 0; x < screen->w; ++x) {
            if (harness::pixelAt(x, y) != row[x]) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << ")";
                return false;
            }
        }
    }
    return true;
}

// A translucent sprite as the backdrop makes them: its faintness in each pixel, every alpha from
// clear to opaque somewhere in it.
SDL_Surface* translucentSprite(int size, Uint8 r, Uint8 g, Uint8 b)
{
    SDL_Surface* argb = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, size, size, 32, 0x00FF0000, 0x0000FF00,
                                             0x000000FF, 0xFF000000);
    SDL_LockSurface(argb);
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < size; ++x) {
            const Uint8 alpha = static_cast<Uint8>((x * 255 / (size - 1) + y * 37) % 256);
            row[x] = SDL_MapRGBA(argb->format, static_cast<Uint8>(r ^ x), g, static_cast<Uint8>(b ^ y), alpha);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_Surface* forDisplay = SDL_DisplayFormatAlpha(argb);
    SDL_FreeSurface(argb);
    return forDisplay;
}

class RetainedDrawingTest : public StartedGameTest {};

}  // namespace

// Frames of fills, translucent sprites (alone and overlapping), the keyed panel, sprites, texts in
// every font, colour and alignment, and an image whose colour key and alpha change between frames,
// moved, changed, added and taken away at random; some frames are read half drawn, and some make
// more calls or texts than the drawing keeps. Each must equal the frame drawn directly.
TEST_F(RetainedDrawingTest, EveryComposedFrameIsTheFrameDrawnDirectly)
{
    std::mt19937 random(2029);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    SDL_Surface* sprites[] = {translucentSprite(48, 200, 40, 90), translucentSprite(30, 20, 220, 160)};
    // An image of the test's own, whose drawing state the frames change: keyed, then translucent as
    // a whole, then plain.
    SDL_Surface* changing = SDL_ConvertSurface(spriteSheet, screen->format, SDL_SWSURFACE);
    const Uint32 magenta = SDL_MapRGB(changing->format, 255, 0, 255);
    SDL_Surface* expected = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    TTF_Font* const fonts[] = {fontSmall, fontLarge, fontTrack};
    const Colour colours[] = {COLOUR_TEXT, COLOUR_TITLE, COLOUR_ASSIST, COLOUR_BLACK, COLOUR_WHITE};
    const char* const words[] = {"QUINDLE", "Player 3 Score:", "0", "187", "-42", "HIGHSCORES", "  ", "ON", "OFF"};

    auto randomDrawing = [&]() {
        Drawing d;
        switch (below(6)) {
        case 0:
            d.kind = Drawing::FILL_RECT;
            d.x = below(360) - 20;
            d.y = below(280) - 20;
            d.w = below(80);
            d.h = below(60);
            d.colour = colours[below(5)];
            break;
        case 1:
        case 2: {
            d.kind = Drawing::IMAGE;
            d.image = sprites[below(2)];
            d.from = SDL_Rect{0, 0, static_cast<Uint16>(d.image->w), static_cast<Uint16>(d.image->h)};
            d.x = below(400) - 60;
            d.y = below(320) - 60;
            break;
        }
        case 3:
            d.kind = Drawing::IMAGE;
            d.image = below(2) == 0 ? spriteSheet : changing;
            d.from = SDL_Rect{static_cast<Sint16>(below(200)), static_cast<Sint16>(below(150)),
                              static_cast<Uint16>(below(60) + 1), static_cast<Uint16>(below(40) + 1)};
            d.x = below(340) - 10;
            d.y = below(260) - 10;
            break;
        case 4:
            d.kind = Drawing::IMAGE;
            d.image = menusImage;
            d.from = SDL_Rect{0, 0, static_cast<Uint16>(menusImage->w), static_cast<Uint16>(menusImage->h)};
            break;
        default:
            d.kind = Drawing::TEXT;
            d.text = words[below(9)];
            d.font = fonts[below(3)];
            d.colour = colours[below(5)];
            d.x = below(340) - 10;
            d.y = below(250) - 5;
            d.align = below(ALIGN_RIGHT_AT_X + 2);  // one past the last: drawn nowhere
            break;
        }
        return d;
    };

    std::vector<Drawing> frame;
    for (int i = 0; i < 12; ++i) frame.push_back(randomDrawing());
    for (int number = 0; number < 300; ++number) {
        SCOPED_TRACE("frame " + std::to_string(number));
        // What changes from one frame to the next: a little, as on a menu, or a lot.
        for (Drawing& d : frame) {
            if (d.kind == Drawing::IMAGE && d.image != menusImage && below(3) == 0) {
                d.x += below(7) - 3;
                d.y += below(7) - 3;
            }
            if (d.kind == Drawing::TEXT && below(10) == 0) d.text = words[below(9)];
        }
        if (below(8) == 0 && !frame.empty()) frame.erase(frame.begin() + below(static_cast<int>(frame.size())));
        if (below(6) == 0) frame.insert(frame.begin() + below(static_cast<int>(frame.size()) + 1), randomDrawing());
        if (below(10) == 0) {
            switch (below(3)) {
            case 0: SDL_SetColorKey(changing, SDL_SRCCOLORKEY, magenta); SDL_SetAlpha(changing, 0, 255); break;
            case 1: SDL_SetColorKey(changing, 0, 0); SDL_SetAlpha(changing, SDL_SRCALPHA, static_cast<Uint8>(below(256))); break;
            default: SDL_SetColorKey(changing, 0, 0); SDL_SetAlpha(changing, 0, 255); break;
            }
        }
        std::vector<Drawing> drawn = frame;
        if (number % 50 == 17) {
            // More calls than a frame records, then more texts than the table keeps, one too long.
            for (int i = 0; i < 300; ++i) {
                Drawing d;
                d.kind = Drawing::FILL_RECT;
                d.x = i % 300;
                d.y = i % 200;
                d.w = d.h = 5;
                d.colour = colours[i % 5];
                drawn.push_back(d);
            }
        } else if (number % 50 == 33) {
            for (int i = 0; i < 160; ++i) {
                Drawing d;
                d.kind = Drawing::TEXT;
                d.text = "row " + std::to_string(number * 1000 + i);
                d.font = fonts[i % 3];
                d.colour = colours[i % 5];
                d.x = (i * 37) % 300;
                d.y = (i * 11) % 230;
                drawn.push_back(d);
            }
            Drawing d;
            d.kind = Drawing::TEXT;
            d.text = std::string(300, 'W');
            d.font = fontSmall;
            d.colour = COLOUR_TEXT;
            d.x = -2000;
            drawn.push_back(d);
        }
        const Colour fill = below(20) == 0 ? COLOUR_WHITE : COLOUR_BACKGROUND;
        fillSurface(screen, fill);
        SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, fill.r, fill.g, fill.b));
        const std::size_t readHalfWay = below(4) == 0 ? drawn.size() / 2 : drawn.size() + 1;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (i == readHalfWay) {
                ASSERT_TRUE(screenEquals(expected)) << "half drawn";
            }
            drawThroughTheGame(drawn[i]);
            drawDirectly(expected, drawn[i]);
        }
        finishDrawing();
        ASSERT_TRUE(screenEquals(expected));
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(changing);
    for (SDL_Surface* sprite : sprites) SDL_FreeSurface(sprite);
}

// A text drawn again in the same words, font, style and colour is its kept picture; a change of any
// of them renders it anew, and so does a font opened again.
TEST_F(RetainedDrawingTest, ATextIsRenderedOnceForItsWordsFontStyleAndColour)
{
    struct Case {
        const char* what;
        const char* text;
        TTF_Font* font;
        Colour colour;
        int style;
        Uint32 renders;  // texts rendered by drawing it twice
    };
    const Case cases[] = {
        {"the first drawing", "TOTAL", fontSmall, COLOUR_TEXT, TTF_STYLE_BOLD, 1},
        {"the same again", "TOTAL", fontSmall, COLOUR_TEXT, TTF_STYLE_BOLD, 0},
        {"other words", "TOTAL ", fontSmall, COLOUR_TEXT, TTF_STYLE_BOLD, 1},
        {"another font", "TOTAL", fontLarge, COLOUR_TEXT, TTF_STYLE_BOLD, 1},
        {"another colour", "TOTAL", fontSmall, COLOUR_ASSIST, TTF_STYLE_BOLD, 1},
        {"another style of the same font", "TOTAL", fontSmall, COLOUR_TEXT, TTF_STYLE_NORMAL, 1},
        {"the style back", "TOTAL", fontSmall, COLOUR_TEXT, TTF_STYLE_BOLD, 0},
        {"an empty text", "", fontSmall, COLOUR_TEXT, TTF_STYLE_BOLD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTF_SetFontStyle(c.font, c.style);
        const Uint32 before = drawingCounts().textsRendered;
        for (int frame = 0; frame < 2; ++frame) {
            fillSurface(screen, COLOUR_BACKGROUND);
            drawText(screen, c.text, c.font, 10, 10, c.colour, ALIGN_LEFT);
            finishDrawing();
        }
        EXPECT_EQ(drawingCounts().textsRendered - before, c.renders);
    }
    const Uint32 before = drawingCounts().textsRendered;
    openFontSmall(12);
    drawText(screen, "TOTAL", fontSmall, 10, 10, COLOUR_TEXT, ALIGN_LEFT);
    EXPECT_EQ(drawingCounts().textsRendered - before, 1u) << "a font opened again";
}
