// One frame of the main menu, with the ten backdrop dice on their way and the music playing.
#include "music/settings.h"
#include "shell/main_menu.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

void mainMenuFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    measureScreenFrames([] { runMainMenu(); });
}

}  // namespace

QUINDLE_BENCHMARK(10, "Main menu frame: ten dice drifting", BENCH_FRAME, mainMenuFrame);
