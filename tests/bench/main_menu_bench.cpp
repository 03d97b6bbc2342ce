// One frame of the main menu with all ten backdrop dice on their way.
#include "music/settings.h"
#include "shell/backdrop.h"
#include "shell/main_menu.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

void mainMenuFrame()
{
    harness::startGame();
    settings.musicOn = 0;
    constexpr int frames = 3000;
    timeFrames(
        "main menu, ten dice drifting", frames,
        [] {
            harness::idle(frames);
            harness::pressKey(SDLK_ESCAPE);
        },
        [] { runMainMenu(); });
}

}  // namespace

QUINDLE_BENCHMARK("main menu", mainMenuFrame);
