// One frame of each screen around a game: the results of a full table, the name entry with a name
// typed, the options menu and the pause menu.
#include "game/game_state.h"
#include "music/options_menu.h"
#include "music/settings.h"
#include "screens/name_entry.h"
#include "screens/pause_menu.h"
#include "screens/results_screen.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

void resultsFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    numPlayers = MAX_PLAYERS;
    const Sint32 totals[MAX_PLAYERS] = {187, 243, 156, 301, 220, 198, 264, 175};
    for (int player = 1; player <= MAX_PLAYERS; ++player) {
        scoreCards[player].grandTotal = totals[player - 1];
    }
    measureScreenFrames([] { runResultsScreen(); });
}

void nameEntryFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    harness::click(90, 195);   // Z
    harness::click(210, 155);  // O
    harness::click(90, 155);   // E
    measureScreenFrames([] { runNameEntry(4, 301); });
}

void optionsFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    measureScreenFrames([] { runOptionsMenu(); });
}

void pauseFrame()
{
    harness::startGame();
    settings.musicOn = 1;
    measureScreenFrames([] { runPauseMenu(); });
}

}  // namespace

QUINDLE_BENCHMARK(30, "Results frame: eight players", BENCH_FRAME, resultsFrame);
QUINDLE_BENCHMARK(40, "Name entry frame", BENCH_FRAME, nameEntryFrame);
QUINDLE_BENCHMARK(50, "Options frame", BENCH_FRAME, optionsFrame);
QUINDLE_BENCHMARK(60, "Pause frame", BENCH_FRAME, pauseFrame);
