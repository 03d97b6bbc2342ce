// The table of rendered texts. A screen draws the same labels frame after frame; rendering a text
// through FreeType costs far more than copying its picture, so each picture is kept for its words,
// font (with the font's style, outline, hinting and kerning, which change the glyphs) and colour.
// The table is small and fixed: when it is full, or its pictures would take more memory than their
// bound, the text drawn longest ago gives way, but never one that the frame being drawn still needs.
#include "shell/rendered_texts.h"

#include <cstdint>
#include <cstring>

Uint32 textsRendered = 0;

namespace {

struct TextKey {
    Uint32 fontGeneration;
    TTF_Font* font;
    int style;
    int outline;
    int hinting;
    int kerning;
    Uint8 r;
    Uint8 g;
    Uint8 b;
    Uint32 hash;  // of everything above and the words, to pass over most entries at one comparison
};

struct KeptText {
    TextKey key;
    char words[RENDERED_TEXT_MAX_LENGTH + 1];
    TextPicture picture;  // its serial 0: the entry is free
    Uint32 lastUse;
    long bytes;
};

KeptText kept[RENDERED_TEXT_CAPACITY];
long bytesKept = 0;
Uint32 nextSerial = 1;
Uint32 useClock = 0;
Uint32 heldFrom = 0;  // entries used at or after this tick belong to the frame being drawn
Uint32 fontGeneration = 0;

Uint32 mix(Uint32 hash, Uint32 value) { return (hash ^ value) * 16777619u; }

TextKey keyOf(const char* text, std::size_t length, TTF_Font* font, SDL_Color colour)
{
    TextKey key{fontGeneration,
                font,
                TTF_GetFontStyle(font),
                TTF_GetFontOutline(font),
                TTF_GetFontHinting(font),
                TTF_GetFontKerning(font),
                colour.r,
                colour.g,
                colour.b,
                2166136261u};
    Uint32 hash = key.hash;
    hash = mix(hash, fontGeneration);
    hash = mix(hash, static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(font)));
    hash = mix(hash, static_cast<Uint32>(key.style) << 24 ^ static_cast<Uint32>(key.outline) << 16 ^
                         static_cast<Uint32>(key.hinting) << 8 ^ static_cast<Uint32>(key.kerning));
    hash = mix(hash, static_cast<Uint32>(colour.r) << 16 | static_cast<Uint32>(colour.g) << 8 | colour.b);
    for (std::size_t i = 0; i < length; ++i) {
        hash = mix(hash, static_cast<unsigned char>(text[i]));
    }
    key.hash = hash;
    return key;
}

bool sameKey(const TextKey& a, const TextKey& b)
{
    return a.hash == b.hash && a.fontGeneration == b.fontGeneration && a.font == b.font && a.style == b.style && a.outline == b.outline &&
           a.hinting == b.hinting && a.kerning == b.kerning && a.r == b.r && a.g == b.g && a.b == b.b;
}

long bytesOf(const SDL_Surface* surface)
{
    return surface == nullptr ? 0 : static_cast<long>(surface->pitch) * surface->h;
}

void release(KeptText& entry)
{
    if (entry.picture.surface != nullptr) {
        SDL_FreeSurface(entry.picture.surface);
    }
    bytesKept -= entry.bytes;
    entry = KeptText{};
}

// The entry drawn longest ago that the frame being drawn does not need, or nullptr.
KeptText* oldestUnheld()
{
    KeptText* oldest = nullptr;
    for (KeptText& entry : kept) {
        if (entry.picture.serial != 0 && entry.lastUse < heldFrom && (oldest == nullptr || entry.lastUse < oldest->lastUse)) {
            oldest = &entry;
        }
    }
    return oldest;
}

// A free entry with room for `bytes` more, made by letting the oldest unheld pictures go; nullptr
// when the frame being drawn holds too many.
KeptText* roomFor(long bytes)
{
    if (bytes > RENDERED_TEXT_BYTES) {
        return nullptr;
    }
    while (bytesKept + bytes > RENDERED_TEXT_BYTES) {
        KeptText* oldest = oldestUnheld();
        if (oldest == nullptr) {
            return nullptr;
        }
        release(*oldest);
    }
    for (KeptText& entry : kept) {
        if (entry.picture.serial == 0) {
            return &entry;
        }
    }
    KeptText* oldest = oldestUnheld();
    if (oldest != nullptr) {
        release(*oldest);
    }
    return oldest;
}

// The part of a blended picture that its glyphs cover: the smallest rectangle outside which every
// pixel is clear. The picture is freed for its part.
TextPicture inkedPart(SDL_Surface* rendered)
{
    TextPicture picture{nullptr, 0, 0, 0, rendered->w, rendered->h};
    const Uint32 alphaMask = rendered->format->Amask;
    if (rendered->format->BytesPerPixel != 4 || alphaMask == 0 || SDL_LockSurface(rendered) != 0) {
        picture.surface = rendered;  // not the picture the font renders: kept whole
        return picture;
    }
    int left = rendered->w;
    int right = -1;
    int top = rendered->h;
    int bottom = -1;
    for (int y = 0; y < rendered->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch);
        for (int x = 0; x < rendered->w; ++x) {
            if ((row[x] & alphaMask) != 0) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y;
            }
        }
    }
    if (right < 0) {
        SDL_UnlockSurface(rendered);
        SDL_FreeSurface(rendered);  // blanks only: nothing to draw
        return picture;
    }
    if (left == 0 && top == 0 && right == rendered->w - 1 && bottom == rendered->h - 1) {
        SDL_UnlockSurface(rendered);
        picture.surface = rendered;
        return picture;
    }
    const SDL_PixelFormat* format = rendered->format;
    SDL_Surface* part = SDL_CreateRGBSurface(SDL_SWSURFACE, right - left + 1, bottom - top + 1, 32, format->Rmask,
                                             format->Gmask, format->Bmask, format->Amask);
    if (part == nullptr) {
        SDL_UnlockSurface(rendered);
        picture.surface = rendered;
        return picture;
    }
    // The same drawing state as the whole: blended by its pixels' alpha.
    SDL_SetAlpha(part, rendered->flags & (SDL_SRCALPHA | SDL_RLEACCEL), format->alpha);
    for (int y = top; y <= bottom; ++y) {
        std::memcpy(static_cast<Uint8*>(part->pixels) + (y - top) * part->pitch,
                    static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch + left * 4,
                    static_cast<std::size_t>(part->w) * 4);
    }
    SDL_UnlockSurface(rendered);
    SDL_FreeSurface(rendered);
    picture.surface = part;
    picture.left = left;
    picture.top = top;
    return picture;
}

}  // namespace

TextPicture renderText(const char* text, TTF_Font* font, SDL_Color colour)
{
    ++useClock;
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(RENDERED_TEXT_MAX_LENGTH)) {
        ++textsRendered;
        SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
        return rendered == nullptr ? TextPicture{} : inkedPart(rendered);
    }
    const TextKey key = keyOf(text, length, font, colour);
    for (KeptText& entry : kept) {
        if (entry.picture.serial != 0 && sameKey(entry.key, key) && std::memcmp(entry.words, text, length + 1) == 0) {
            entry.lastUse = useClock;
            return entry.picture;
        }
    }
    // An empty text has no picture; nor has one the font fails on, which is kept as such so as not
    // to be tried again on every frame.
    TextPicture picture{};
    if (length > 0) {
        ++textsRendered;
        if (SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour)) {
            picture = inkedPart(rendered);
        }
    }
    KeptText* entry = roomFor(bytesOf(picture.surface));
    if (entry == nullptr) {
        return picture;
    }
    entry->key = key;
    std::memcpy(entry->words, text, length + 1);
    picture.serial = nextSerial++;
    entry->picture = picture;
    entry->lastUse = useClock;
    entry->bytes = bytesOf(picture.surface);
    bytesKept += entry->bytes;
    return picture;
}

void holdTextsFromNow() { heldFrom = useClock + 1; }

long renderedTextBytes() { return bytesKept; }

void fontsReopened() { ++fontGeneration; }

void forgetRenderedTexts()
{
    for (KeptText& entry : kept) {
        if (entry.picture.serial != 0) {
            release(entry);
        }
    }
    bytesKept = 0;
}
