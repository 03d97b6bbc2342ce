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
    settings.musicOn = 0;
    constexpr int frames = 3000;
    timeFrames(
        "game screen, score assist showing", frames,
        [] {
            // One roll, whose 30 tumbling frames draw no assist: a hundredth of the frames timed.
            dicegame::queueRoll({2, 2, 3, 3, 3});
            harness::pressKey(SDLK_s);
            harness::idle(frames);
            harness::pressKey(SDLK_ESCAPE);
        },
        [] { runGame(); });
}

}  // namespace

QUINDLE_BENCHMARK("game screen", gameScreenFrame);
