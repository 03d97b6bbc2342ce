// The screen's still layer: the drawing calls of a frame, recorded from its fill of the whole
// screen to its presentation, and composed into a picture of the frame that is kept. The next frame
// is composed by drawing again only where its calls differ from the last one's: what stands still
// is drawn once. The drawing primitives (shell/draw.h) record here; nothing else calls in.
#pragma once

#include <SDL.h>

// The most drawing calls one frame records; a frame that makes more is drawn directly from there
// on, and the next frame is compared with the calls it did record.
constexpr int FRAME_CALL_CAPACITY = 256;

// Whether drawing onto `screen` is being recorded: from a fill of the whole screen to the frame's
// presentation.
bool recordingScreen();

// A fill of the whole screen: the first call of a frame, which no earlier call shows through. It
// starts the recording (again, if a frame drew and filled the screen anew).
void recordScreenFill(Uint32 colour);

// A fill of part of the screen. Returns false when the frame cannot record more: the recording is
// then over for this frame, what it held is on the screen, and the caller draws directly.
bool recordFill(SDL_Rect area, Uint32 colour);

// A copy of the `from` rectangle of source to (toX, toY), as SDL_BlitSurface draws it with the
// source's colour key and alpha as they are now. `serial` names a rendered text's picture (0 for
// an image): an image is taken to keep its pixels for as long as it is drawn. The source must live
// until the frame is presented. Returns false as recordFill does.
bool recordBlit(SDL_Surface* source, SDL_Rect from, Sint16 toX, Sint16 toY, Uint32 serial);

// Puts every call recorded so far on `screen`; the recording goes on.
void composeScreen();

// Puts the frame on `screen` and ends its recording: drawing onto the screen is direct again until
// the next fill of the whole screen.
void finishRecording();

// The pixels composed anew since start-up, summed over the areas drawn again (a test's way to see
// what a frame redrew).
extern Uint32 pixelsComposed;

// Frees the kept picture and the prepared images (at shutdown).
void releaseStillLayer();
