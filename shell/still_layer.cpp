// The still layer. A menu frame is the green fill, the drifting dice, the panel over them, the
// texts and the cursor over that, and the music panel on top; from one frame to the next only the
// dice move. The frame's calls are kept beside the picture they composed; the next frame's calls
// are compared with them one by one, and only the areas of the calls that differ (where a die was
// and is now, a number that changed, a cursor that moved) are composed again, by every call of the
// frame in its order, clipped to the area. Each SDL blit and fill works pixel by pixel, so a pixel
// composed that way is the very pixel drawing the whole frame would give, and a pixel outside every
// such area is the one the last frame gave.
//
// Two prepared images make the recomposition cheap where it is dear. A translucent image drawn
// straight onto a plain fill (a backdrop die on the green) is the same picture wherever it lands,
// so it is blended onto the fill once and then copied. And an image with a colour key drawn whole
// (a menu panel) is copied from a run-length copy of it, which passes over its keyed spans at once
// where the plain blit tests every pixel; both copy the same pixels.
#include "shell/still_layer.h"

#include <algorithm>
#include <cstring>

#include "shell/assets.h"

Uint32 pixelsComposed = 0;

namespace {

struct DrawCall {
    SDL_Rect area;        // the screen pixels it may change
    SDL_Surface* source;  // nullptr for a fill
    Uint32 colour;        // a fill's pixel value
    SDL_Rect from;        // a copy's source rectangle, as asked
    Sint16 toX;
    Sint16 toY;
    Uint32 serial;        // a rendered text's picture, 0 for an image
    Uint32 sourceFlags;   // the source's colour key and alpha when the call was made
    Uint32 sourceKey;
    Uint8 sourceAlpha;
};

DrawCall calls[FRAME_CALL_CAPACITY];
int callCount = 0;
bool recording = false;
bool composedAll = true;  // every recorded call is on the screen

// The kept picture and the calls it was composed from.
SDL_Surface* still = nullptr;
DrawCall stillCalls[FRAME_CALL_CAPACITY];
int stillCallCount = 0;
bool stillKnown = false;

constexpr Uint32 SOURCE_STATE_FLAGS = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameCall(const DrawCall& a, const DrawCall& b)
{
    return sameRect(a.area, b.area) && a.source == b.source && a.colour == b.colour && sameRect(a.from, b.from) &&
           a.toX == b.toX && a.toY == b.toY && a.serial == b.serial && a.sourceFlags == b.sourceFlags &&
           a.sourceKey == b.sourceKey && a.sourceAlpha == b.sourceAlpha;
}

bool emptyRect(const SDL_Rect& r) { return r.w == 0 || r.h == 0; }

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b)
{
    const int left = std::max<int>(a.x, b.x);
    const int top = std::max<int>(a.y, b.y);
    const int right = std::min<int>(a.x + a.w, b.x + b.w);
    const int bottom = std::min<int>(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) {
        return SDL_Rect{0, 0, 0, 0};
    }
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                    static_cast<Uint16>(bottom - top)};
}

SDL_Rect boundingBox(const SDL_Rect& a, const SDL_Rect& b)
{
    const int left = std::min<int>(a.x, b.x);
    const int top = std::min<int>(a.y, b.y);
    const int right = std::max<int>(a.x + a.w, b.x + b.w);
    const int bottom = std::max<int>(a.y + a.h, b.y + b.h);
    return SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                    static_cast<Uint16>(bottom - top)};
}

bool touching(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

SDL_Rect screenArea() { return SDL_Rect{0, 0, static_cast<Uint16>(screen->w), static_cast<Uint16>(screen->h)}; }

// ---- The areas to compose again ----------------------------------------------------------------

constexpr int DAMAGE_CAPACITY = 32;
SDL_Rect damage[DAMAGE_CAPACITY];
int damageCount = 0;

// Adds an area, merged with those it touches: a die's old and new places make one area.
void addDamage(SDL_Rect area)
{
    area = intersection(area, screenArea());
    if (emptyRect(area)) {
        return;
    }
    for (int i = 0; i < damageCount;) {
        if (touching(damage[i], area)) {
            area = boundingBox(damage[i], area);
            damage[i] = damage[--damageCount];
            i = 0;
        } else {
            ++i;
        }
    }
    if (damageCount == DAMAGE_CAPACITY) {
        for (int i = 0; i < damageCount; ++i) {
            area = boundingBox(area, damage[i]);
        }
        damageCount = 0;
    }
    damage[damageCount++] = area;
}

// ---- Prepared images ---------------------------------------------------------------------------

// What an image's drawing depends on besides its pixels.
struct ImageState {
    SDL_Surface* source;
    Uint32 flags;
    Uint32 key;
    Uint8 alpha;
    int w;
    int h;
    void* pixels;
};

ImageState stateOf(SDL_Surface* source)
{
    return ImageState{source,          source->flags & SOURCE_STATE_FLAGS, source->format->colorkey, source->format->alpha,
                      source->w,       source->h,                         source->pixels};
}

bool sameState(const ImageState& a, const ImageState& b)
{
    return a.source == b.source && a.flags == b.flags && a.key == b.key && a.alpha == b.alpha && a.w == b.w &&
           a.h == b.h && a.pixels == b.pixels;
}

struct PreparedImage {
    ImageState state;
    Uint32 fill;            // the fill a translucent image was blended onto
    SDL_Surface* prepared;  // nullptr: a free entry
    Uint32 lastUse;
};

constexpr int PREPARED_CAPACITY = 16;
constexpr int BLENDED_MAX_PIXELS = 128 * 128;  // a sprite, not a picture
PreparedImage preparedImages[PREPARED_CAPACITY];
Uint32 preparedClock = 0;

SDL_Surface* surfaceLikeScreen(int w, int h)
{
    const SDL_PixelFormat* format = screen->format;
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                format->Bmask, 0);
}

void freePrepared(PreparedImage& entry)
{
    if (entry.prepared != nullptr) {
        SDL_FreeSurface(entry.prepared);
    }
    entry = PreparedImage{};
}

// The prepared image for a source in its present state, made by `make` when there is none yet. An
// image whose colour key or alpha has changed since gets a new one.
template <typename Make>
SDL_Surface* preparedFor(SDL_Surface* source, Uint32 fill, Make make)
{
    const ImageState state = stateOf(source);
    ++preparedClock;
    for (PreparedImage& entry : preparedImages) {
        if (entry.prepared != nullptr && sameState(entry.state, state) && entry.fill == fill) {
            entry.lastUse = preparedClock;
            return entry.prepared;
        }
    }
    PreparedImage* slot = nullptr;
    for (PreparedImage& entry : preparedImages) {
        if (entry.prepared != nullptr && entry.state.source == source && entry.fill == fill) {
            freePrepared(entry);  // made for the image as it was
        }
        if (slot == nullptr || (slot->prepared != nullptr && (entry.prepared == nullptr || entry.lastUse < slot->lastUse))) {
            slot = &entry;
        }
    }
    SDL_Surface* prepared = make();
    if (prepared == nullptr) {
        return nullptr;
    }
    freePrepared(*slot);
    *slot = PreparedImage{state, fill, prepared, preparedClock};
    return prepared;
}

// A translucent image blended onto a plain fill, as SDL blends it, once for all its landings.
SDL_Surface* blendedOntoFill(SDL_Surface* source, Uint32 fill)
{
    return preparedFor(source, fill, [source, fill]() -> SDL_Surface* {
        SDL_Surface* blended = surfaceLikeScreen(source->w, source->h);
        if (blended == nullptr) {
            return nullptr;
        }
        SDL_FillRect(blended, nullptr, fill);
        SDL_BlitSurface(source, nullptr, blended, nullptr);
        return blended;
    });
}

// A run-length copy of a keyed image: the same pixels copied, its keyed spans passed over.
SDL_Surface* runLengthCopy(SDL_Surface* source)
{
    return preparedFor(source, 0, [source]() -> SDL_Surface* {
        SDL_Surface* copy = SDL_ConvertSurface(source, source->format, SDL_SWSURFACE);
        if (copy == nullptr) {
            return nullptr;
        }
        SDL_SetColorKey(copy, SDL_SRCCOLORKEY | SDL_RLEACCEL, source->format->colorkey);
        return copy;
    });
}

bool translucentPerPixel(const SDL_Surface* source)
{
    return (source->flags & SDL_SRCALPHA) != 0 && (source->flags & SDL_SRCCOLORKEY) == 0 &&
           source->format->Amask != 0 && source->w * source->h <= BLENDED_MAX_PIXELS;
}

// A run-length copy pays for a picture the size of a panel; a small sprite is copied as fast plain.
constexpr int RUN_LENGTH_MIN_PIXELS = 160 * 120;

bool keyedWhole(const DrawCall& call)
{
    const SDL_Surface* source = call.source;
    return source->w * source->h >= RUN_LENGTH_MIN_PIXELS && (source->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL)) == SDL_SRCCOLORKEY &&
           source->format->Amask == 0 && call.from.x == 0 && call.from.y == 0 && call.from.w == source->w &&
           call.from.h == source->h && source->format->BitsPerPixel == screen->format->BitsPerPixel;
}

// ---- Composing ---------------------------------------------------------------------------------

bool stillMatchesScreen()
{
    return still != nullptr && still->w == screen->w && still->h == screen->h &&
           still->format->BitsPerPixel == screen->format->BitsPerPixel && still->format->Rmask == screen->format->Rmask &&
           still->format->Gmask == screen->format->Gmask && still->format->Bmask == screen->format->Bmask;
}

// A call's copy from source onto the kept picture, where it falls within `within`.
void copyWithin(SDL_Surface* source, const DrawCall& call, SDL_Rect within)
{
    SDL_SetClipRect(still, &within);
    SDL_Rect from = call.from;
    SDL_Rect to{call.toX, call.toY, 0, 0};
    SDL_BlitSurface(source, &from, still, &to);
}

// The pieces of r outside d (none, or up to four), appended to pieces.
void addOutside(const SDL_Rect& r, const SDL_Rect& d, SDL_Rect* pieces, int& count)
{
    const int left = r.x;
    const int right = r.x + r.w;
    const int top = r.y;
    const int bottom = r.y + r.h;
    const int innerTop = std::max<int>(top, d.y);
    const int innerBottom = std::min<int>(bottom, d.y + d.h);
    auto add = [pieces, &count](int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0) {
            pieces[count++] = SDL_Rect{static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                                       static_cast<Uint16>(y1 - y0)};
        }
    };
    add(left, top, right, innerTop);
    add(left, innerBottom, right, bottom);
    add(left, innerTop, std::max<int>(left, d.x), innerBottom);
    add(std::min<int>(right, d.x + d.w), innerTop, right, innerBottom);
}

// A translucent image landing on the plain fill: where nothing else has been drawn yet it is the
// image blended onto that fill once; only where it lands on what was drawn (another die) is it
// blended there. Every pixel of `part` is drawn exactly once.
void drawOnFill(const DrawCall& call, const SDL_Rect& part, Uint32 fill, const SDL_Rect* drawn, int drawnCount)
{
    constexpr int PIECE_CAPACITY = 24;
    SDL_Rect onFill[PIECE_CAPACITY];
    SDL_Rect onDrawn[PIECE_CAPACITY];
    int onFillCount = 1;
    int onDrawnCount = 0;
    onFill[0] = part;
    for (int d = 0; d < drawnCount; ++d) {
        SDL_Rect rest[PIECE_CAPACITY];
        int restCount = 0;
        for (int p = 0; p < onFillCount; ++p) {
            const SDL_Rect overlap = intersection(onFill[p], drawn[d]);
            if (emptyRect(overlap)) {
                if (restCount == PIECE_CAPACITY) {
                    copyWithin(call.source, call, part);
                    return;
                }
                rest[restCount++] = onFill[p];
                continue;
            }
            if (onDrawnCount == PIECE_CAPACITY || restCount > PIECE_CAPACITY - 4) {
                copyWithin(call.source, call, part);  // too many pieces: blended where it lands
                return;
            }
            onDrawn[onDrawnCount++] = overlap;
            addOutside(onFill[p], drawn[d], rest, restCount);
        }
        std::copy(rest, rest + restCount, onFill);
        onFillCount = restCount;
    }
    SDL_Surface* blended = onFillCount > 0 ? blendedOntoFill(call.source, fill) : nullptr;
    for (int p = 0; p < onFillCount; ++p) {
        copyWithin(blended != nullptr ? blended : call.source, call, onFill[p]);
    }
    for (int p = 0; p < onDrawnCount; ++p) {
        copyWithin(call.source, call, onDrawn[p]);
    }
}

// Every call of the frame, in order, clipped to one area of the kept picture.
void composeArea(const SDL_Rect& area)
{
    const SDL_Rect clip = area;
    // While the area stays the plain fill under everything drawn so far, a translucent image that
    // lands on none of it lands on the fill alone.
    bool plain = false;
    Uint32 plainColour = 0;
    constexpr int DRAWN_CAPACITY = 16;
    SDL_Rect drawn[DRAWN_CAPACITY];
    int drawnCount = 0;
    for (int i = 0; i < callCount; ++i) {
        const DrawCall& call = calls[i];
        const SDL_Rect part = intersection(call.area, area);
        if (emptyRect(part)) {
            continue;
        }
        if (call.source == nullptr) {
            SDL_Rect fill = part;
            SDL_FillRect(still, &fill, call.colour);  // within the area: no clip needed
            if (sameRect(part, area)) {
                plain = true;
                plainColour = call.colour;
                drawnCount = 0;
                continue;
            }
        } else {
            if (plain && call.serial == 0 && translucentPerPixel(call.source)) {
                drawOnFill(call, part, plainColour, drawn, drawnCount);
                SDL_SetClipRect(still, &clip);
            } else if (keyedWhole(call)) {
                SDL_Surface* copy = runLengthCopy(call.source);
                copyWithin(copy != nullptr ? copy : call.source, call, area);
            } else {
                copyWithin(call.source, call, area);
            }
        }
        if (drawnCount < DRAWN_CAPACITY) {
            drawn[drawnCount++] = part;
        } else {
            plain = false;
        }
    }
    SDL_SetClipRect(still, nullptr);
    pixelsComposed += static_cast<Uint32>(area.w) * area.h;
}

// The areas where this frame's calls differ from those of the kept picture.
void findChanges()
{
    damageCount = 0;
    if (!stillKnown) {
        addDamage(screenArea());
        return;
    }
    const int count = std::max(callCount, stillCallCount);
    for (int i = 0; i < count; ++i) {
        if (i >= callCount) {
            addDamage(stillCalls[i].area);
        } else if (i >= stillCallCount) {
            addDamage(calls[i].area);
        } else if (!sameCall(calls[i], stillCalls[i])) {
            addDamage(stillCalls[i].area);
            addDamage(calls[i].area);
        }
    }
}

bool stopRecording()
{
    composeScreen();
    recording = false;
    return false;
}

DrawCall* newCall()
{
    if (callCount == FRAME_CALL_CAPACITY) {
        return nullptr;
    }
    composedAll = false;
    DrawCall* call = &calls[callCount++];
    *call = DrawCall{};
    return call;
}

}  // namespace

bool recordingScreen() { return recording; }

void recordScreenFill(Uint32 colour)
{
    recording = true;
    callCount = 0;
    DrawCall* call = newCall();
    call->area = screenArea();
    call->colour = colour;
}

bool recordFill(SDL_Rect area, Uint32 colour)
{
    DrawCall* call = newCall();
    if (call == nullptr) {
        return stopRecording();
    }
    call->area = intersection(area, screenArea());
    call->colour = colour;
    return true;
}

bool recordBlit(SDL_Surface* source, SDL_Rect from, Sint16 toX, Sint16 toY, Uint32 serial)
{
    if (source == screen) {
        return stopRecording();  // a copy of the screen itself reads what is drawn so far
    }
    DrawCall* call = newCall();
    if (call == nullptr) {
        return stopRecording();
    }
    call->area = intersection(SDL_Rect{toX, toY, from.w, from.h}, screenArea());
    call->source = source;
    call->from = from;
    call->toX = toX;
    call->toY = toY;
    call->serial = serial;
    call->sourceFlags = source->flags & SOURCE_STATE_FLAGS;
    call->sourceKey = source->format->colorkey;
    call->sourceAlpha = source->format->alpha;
    return true;
}

void composeScreen()
{
    if (!recording || composedAll) {
        return;
    }
    if (!stillMatchesScreen()) {
        if (still != nullptr) {
            SDL_FreeSurface(still);
        }
        for (PreparedImage& entry : preparedImages) {
            freePrepared(entry);  // made for the display as it was
        }
        still = surfaceLikeScreen(screen->w, screen->h);
        stillKnown = false;
        if (still == nullptr) {
            // No memory for the picture: this frame is drawn directly, as every frame once was.
            for (int i = 0; i < callCount; ++i) {
                const DrawCall& call = calls[i];
                if (call.source == nullptr) {
                    SDL_Rect fill = call.area;
                    SDL_FillRect(screen, &fill, call.colour);
                } else {
                    SDL_Rect from = call.from;
                    SDL_Rect to{call.toX, call.toY, 0, 0};
                    SDL_BlitSurface(call.source, &from, screen, &to);
                }
            }
            callCount = 0;
            composedAll = true;
            recording = false;
            return;
        }
    }
    findChanges();
    for (int i = 0; i < damageCount; ++i) {
        composeArea(damage[i]);
    }
    std::copy(calls, calls + callCount, stillCalls);
    stillCallCount = callCount;
    stillKnown = true;
    composedAll = true;
    SDL_BlitSurface(still, nullptr, screen, nullptr);
}

void finishRecording()
{
    composeScreen();
    recording = false;
}

void releaseStillLayer()
{
    recording = false;
    callCount = 0;
    stillCallCount = 0;
    stillKnown = false;
    if (still != nullptr) {
        SDL_FreeSurface(still);
        still = nullptr;
    }
    for (PreparedImage& entry : preparedImages) {
        freePrepared(entry);
    }
}
