// The history of games at its fullest, 10,000 games: the YOUR GAMES pages opened on it (the history
// read and summed, the pages laid out and their charts drawn), and a frame of each page.
#include <string>

#include "game/game_history.h"
#include "music/settings.h"
#include "screens/history_pages.h"
#include "screens/info_screens.h"
#include "tests/bench/bench.h"
#include "tests/game/history_fixture.h"
#include "tests/harness/harness.h"

namespace {

// 10,000 games: one person's against each level and alone, a game of two people every tenth, their
// choices valued, on a fixed seed.
void writeFullHistory()
{
    unsigned int seed = 35;
    const auto random = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned int>(below));
    };
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    for (int number = 0; number < HISTORY_CAPACITY; ++number) {
        HistoryGame game = historyfixture::dated(1 + number % 28, GameEnd::ALL_BOXES);
        game.seatCount = 1;
        game.seats[1] = historyfixture::person(1, 120 + random(260), 100 + random(1500), random(3) != 0, random(3) == 0);
        if (number % 10 == 9) {
            game.seats[2] = historyfixture::person(2, 120 + random(260), 100 + random(1500), false, 0);
            game.seatCount = 2;
        } else if (number % 4 != 0) {
            game.seats[2] = historyfixture::computer(static_cast<ComputerLevel>(number % 4), 150 + random(200));
            game.seatCount = 2;
        }
        game.winner = winnerByTotals(game);
        text += historyfixture::lineOf(game) + "\n";
    }
    harness::writeFile(HISTORY_PATH, text);
}

void openingThePages()
{
    harness::startGame();
    writeFullHistory();
    beginMeasurement();
    openHistoryPages();
    endMeasurement(1);
}

// A frame of the page `page` turns to the right from the table lead to.
[[noreturn]] void pageFrames(int page)
{
    harness::startGame();
    settings.musicOn = 1;
    writeFullHistory();
    for (int turn = 0; turn < page; ++turn) harness::pressKey(SDLK_RIGHT);
    measureScreenFrames(runHighScoresScreen);
}

void yourGamesFrame() { pageFrames(1); }
void yourTotalsFrame() { pageFrames(2); }
void learningCurveFrame() { pageFrames(3); }
void gamesTogetherFrame() { pageFrames(4); }

}  // namespace

QUINDLE_BENCHMARK(67, "YOUR GAMES frame: a person's games in figures", BENCH_FRAME, yourGamesFrame);
QUINDLE_BENCHMARK(68, "YOUR TOTALS frame: the spread of totals", BENCH_FRAME, yourTotalsFrame);
QUINDLE_BENCHMARK(69, "LEARNING CURVE frame: 50 games and their split", BENCH_FRAME, learningCurveFrame);
QUINDLE_BENCHMARK(69, "GAMES TOGETHER frame", BENCH_FRAME, gamesTogetherFrame);
QUINDLE_BENCHMARK(175, "The YOUR GAMES pages opened on a history of 10,000 games: read, summed and laid out",
                  BENCH_TASK, openingThePages);
