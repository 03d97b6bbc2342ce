// One frame of each screen around a game: the game setup with a computer's seat, the results of a
// full table, the name entry with a name typed, the options and pause menus, the review's pages,
// and the main menu's pages: the high-score table, the help and the credits.
#include "game/advisor_cache.h"
#include "game/game_record.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "music/options_menu.h"
#include "music/settings.h"
#include "screens/info_screens.h"
#include "screens/name_entry.h"
#include "screens/pause_menu.h"
#include "screens/results_screen.h"
#include "screens/review_screen.h"
#include "shell/console_buttons.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

// The game started as a player starts it, the music on.
void startWithMusic()
{
    harness::startGame();
    settings.musicOn = 1;
}

// The frames of a screen that needs nothing but the started game.
[[noreturn]] void framesOf(void (*screenLoop)())
{
    startWithMusic();
    measureScreenFrames(screenLoop);
}

// One person and one computer, the line under the rows saying so, the cursor on the level.
void setupFrame()
{
    startWithMusic();
    for (int row = 0; row < 3; ++row) {
        harness::pressKey(SDLK_DOWN);
    }
    harness::pressKey(SDLK_RIGHT);
    harness::pressKey(SDLK_DOWN);
    measureScreenFrames([] { runGameSetup(); });
}

void resultsFrame()
{
    startWithMusic();
    numPlayers = MAX_PLAYERS;
    const Sint32 totals[MAX_PLAYERS] = {187, 243, 156, 301, 220, 198, 264, 175};
    for (int player = 1; player <= MAX_PLAYERS; ++player) {
        scoreCards[player].grandTotal = totals[player - 1];
    }
    measureScreenFrames([] { runResultsScreen(); });
}

void nameEntryFrame()
{
    startWithMusic();
    harness::click(90, 195);   // Z
    harness::click(210, 155);  // O
    harness::click(90, 155);   // E
    measureScreenFrames([] { runNameEntry(4, 301); });
}

void optionsFrame() { framesOf(runOptionsMenu); }

void pauseFrame() { framesOf(runPauseMenu); }

// A finished game of two people and a computer, the computer's the best total: the standings, and
// with `personsPage` the first person's page after them.
void reviewFrame(bool personsPage)
{
    startWithMusic();
    if (!advisorTableReady()) {
        failBenchmark("the advisor's table was refused");
    }
    numPlayers = 3;
    numComputers = 1;
    startGameRecord(advisorTable);
    seatReviews[1].choices = 13;
    seatReviews[1].matched = 9;
    seatReviews[1].lossTotal = 2437;
    const Sint32 totals[] = {230, 180, 245};
    for (int seat = 1; seat <= 3; ++seat) {
        scoreCards[seat] = ScoreCard{};
        scoreCards[seat].upperFilled = ALL_UPPER_FILLED;
        scoreCards[seat].lowerFilled = ALL_LOWER_FILLED;
        scoreCards[seat].grandTotal = totals[seat - 1];
    }
    if (personsPage) {
        harness::idle(2);  // a page answers presses begun after it first shows
        harness::pressButton(BTN_B);
    }
    measureScreenFrames([] { runGameReview(); });
}

void standingsFrame() { reviewFrame(false); }
void personsPageFrame() { reviewFrame(true); }

void highScoresFrame() { framesOf(runHighScoresScreen); }

void helpFrame() { framesOf(runHelpScreen); }

void creditsFrame() { framesOf(runCreditsScreen); }

}  // namespace

QUINDLE_BENCHMARK(25, "Game setup frame: one person and one computer", BENCH_FRAME, setupFrame);

QUINDLE_BENCHMARK(30, "Results frame: eight players", BENCH_FRAME, resultsFrame);
QUINDLE_BENCHMARK(40, "Name entry frame", BENCH_FRAME, nameEntryFrame);
QUINDLE_BENCHMARK(50, "Options frame", BENCH_FRAME, optionsFrame);
QUINDLE_BENCHMARK(60, "Pause frame", BENCH_FRAME, pauseFrame);
QUINDLE_BENCHMARK(61, "Review frame: the final standings", BENCH_FRAME, standingsFrame);
QUINDLE_BENCHMARK(62, "Review frame: a person's page", BENCH_FRAME, personsPageFrame);
QUINDLE_BENCHMARK(63, "High-score table frame", BENCH_FRAME, highScoresFrame);
QUINDLE_BENCHMARK(64, "Help frame", BENCH_FRAME, helpFrame);
QUINDLE_BENCHMARK(65, "Credits frame", BENCH_FRAME, creditsFrame);
