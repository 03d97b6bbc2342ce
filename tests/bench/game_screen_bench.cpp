// One frame of the game screen with the score assist showing: the most text of any frame, a
// number beside every one of the thirteen categories besides the labels and totals.
#include "game/game_loop.h"
#include "music/settings.h"
#include "tests/bench/bench.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

void gameScreenFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    // One roll; its 30 tumbling frames, which draw no assist, pass before the frames are measured.
    dicegame::queueRoll({2, 2, 3, 3, 3});
    harness::pressKey(SDLK_s);
    measureScreenFrames([] { runGame(); });
}

}  // namespace

QUINDLE_BENCHMARK(20, "Game screen frame: score assist showing", BENCH_FRAME, gameScreenFrame);
