// The floor under every frame: a whole 320x240 frame of 16-bit pixels copied once, as each frame's
// composed picture is copied onto the screen, and as a flip moves it to the display where the
// display cannot swap pages.
#include "shell/assets.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

void frameCopy()
{
    harness::startGame();
    const SDL_PixelFormat* format = screen->format;
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, format->BitsPerPixel,
                                              format->Rmask, format->Gmask, format->Bmask, 0);
    if (frame == nullptr) {
        failBenchmark("no memory for a frame");
    }
    SDL_FillRect(frame, nullptr, SDL_MapRGB(format, 0, 97, 0));
    const int copies = countingInstructions() ? 60 : 900;
    beginMeasurement();
    for (int i = 0; i < copies; ++i) {
        SDL_BlitSurface(frame, nullptr, screen, nullptr);
    }
    endMeasurement(copies);
}

}  // namespace

QUINDLE_BENCHMARK(66, "A whole frame copied: 320x240 at 16 bits, 153,600 bytes", BENCH_FRAME, frameCopy);
