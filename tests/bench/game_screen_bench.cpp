// Frames of the game screen: a person's with the score assist showing (the most text of any frame,
// a number beside every one of the thirteen categories besides the labels and totals), the same with
// the best move's marks over it, and a computer's turn as a person watches it.
#include "game/advisor_cache.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "tests/bench/bench.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

// One roll; its 30 tumbling frames, which draw no assist, pass before the frames are measured.
void rollOnce()
{
    harness::startGame();
    settings.musicOn = 1;
    dicegame::queueRoll({2, 2, 3, 3, 3});
    harness::pressKey(SDLK_s);
}

void gameScreenFrame()
{
    rollOnce();
    measureScreenFrames([] { runGame(); });
}

// The advice asked for after the roll: the dice to keep, the box and the expected total marked.
void adviceFrame()
{
    rollOnce();
    harness::idle(40);
    harness::pressKey(SDLK_a);
    measureScreenFrames([] { runGame(); });
}

// A computer alone at BEST plays, each of its turns as a person sees it: the dice tumbling, its
// holds, its cursor moving to the box it chooses and that box shown before the next turn. Its
// decisions are made on the frames that show them, and counted with them.
void computerTurnFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    if (!advisorTableReady()) {
        failBenchmark("the advisor's table was refused");
    }
    numPlayers = 1;  // the seats, the computers' among them
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    // Within the frames measured, its first box is recorded: the turn's every part is among them.
    harness::idle(140);
    harness::atStep([] {
        if (scoreCards[1].upperFilled == 0 && scoreCards[1].lowerFilled == 0) {
            failBenchmark("the computer recorded nothing");
        }
    });
    measureScreenFrames([] { runGame(); });
}

}  // namespace

QUINDLE_BENCHMARK(20, "Game screen frame: score assist showing", BENCH_FRAME, gameScreenFrame);
QUINDLE_BENCHMARK(21, "Game screen frame: the best move's marks showing", BENCH_FRAME, adviceFrame);
QUINDLE_BENCHMARK(22, "Game screen frame: a computer's turn", BENCH_FRAME, computerTurnFrame);
