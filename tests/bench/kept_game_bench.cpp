// Keeping the game in progress: one keep after a roll, its text made and written whole by the
// crash-safe saver, flushed to the card. A one-person game's first roll, and the longest text a game
// makes: eight seats in their last round, every choice of the game in it.
#include <cstdlib>
#include <string>

#include "game/advisor_cache.h"
#include "game/game_record.h"
#include "game/kept_game.h"
#include "game/take_back.h"
#include "music/settings.h"
#include "tests/bench/bench.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

void measureOneKeep()
{
    const int repetitions = countingInstructions() ? 1 : 20;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        startKeepingGame();  // a keep at once, as after a roll
    }
    const std::size_t bytes = harness::readFile(KEPT_GAME_PATH).size();
    if (bytes == 0) {
        failBenchmark("nothing was kept");
    }
    endMeasurement(repetitions, std::to_string(bytes) + " bytes written");
}

void firstRollKept()
{
    harness::startGame();
    settings.sfxOn = 0;
    numPlayers = 1;
    resetGame();
    startGameRecord(nullptr);
    startTakeBacks();
    takeRoll();
    measureOneKeep();
}

// Eight seats played by the advice through the game's own rolls and recordings, on a fixed seed, up
// to the last seat's first roll of the last round.
void lastRoundKept()
{
    harness::startGame();
    settings.sfxOn = 0;
    numPlayers = MAX_PLAYERS;
    resetGame();
    startGameRecord(advisorTableReady() ? advisorTable : nullptr);
    startTakeBacks();
    std::srand(8);
    for (int turn = 0; turn < CATEGORY_COUNT; ++turn) {
        for (int player = 1; player <= MAX_PLAYERS; ++player) {
            currentPlayer = static_cast<Uint8>(player);
            if (turn == CATEGORY_COUNT - 1 && player == MAX_PLAYERS) {
                turnFinished = 0;
                takeRoll();
                measureOneKeep();
            }
            if (!dicegame::playAdvisedTurn(takeRoll)) {
                failBenchmark("no advice");
            }
        }
    }
}

}  // namespace

QUINDLE_BENCHMARK(165, "Keeping the game in progress after a roll: a one-person game's first", BENCH_FRAME, firstRollKept);
QUINDLE_BENCHMARK(166, "Keeping the game in progress after a roll: eight seats in their last round", BENCH_FRAME,
                  lastRoundKept);
