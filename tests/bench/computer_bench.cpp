// The computer players: one decision at each level, BEST's last-turn win search, and each level's
// mean over 100,000 games as `quindle-advisor play` plays them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/advisor_cache.h"
#include "game/engine/advisor_table.h"
#include "game/engine/computer_player.h"
#include "game/engine/solitaire_game.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

// The middle of every range: the lower levels weigh all their moves, as for any draw.
std::int32_t middleDraw(std::int32_t n) { return n / 2; }
std::int32_t seededRandom(std::int32_t n) { return std::rand() % n; }

void readTable()
{
    harness::startGame();
    if (readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable) != nullptr) {
        failBenchmark("the table was refused");
    }
}

// The dearest choice: the first roll of a game, every box open and two rolls to follow.
void decisionAt(ComputerLevel level)
{
    readTable();
    const std::uint8_t faces[DICE_COUNT] = {2, 5, 5, 3, 6};
    const int repetitions = countingInstructions() ? 1 : 1000;
    const TurnStart start{0, 0, false};
    int keeps = computerMove(advisorTable, RuleSet::QUINDLE, start, faces, 2, level, middleDraw).kind == AdviceKind::KEEP;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        keeps += computerMove(advisorTable, RuleSet::QUINDLE, start, faces, 2, level, middleDraw).kind == AdviceKind::KEEP;
    }
    if (keeps != repetitions + 1) {
        failBenchmark("the computer did not keep dice");
    }
    endMeasurement(repetitions);
}

void easyDecision() { decisionAt(ComputerLevel::EASY); }
void goodDecision() { decisionAt(ComputerLevel::GOOD); }
void bestDecision() { decisionAt(ComputerLevel::BEST); }

// The last box open, 3 OF A KIND, with 2-2-2-1-1 and two rolls to come: 16 needed to win.
void lastTurnSearch()
{
    readTable();
    const std::uint8_t faces[DICE_COUNT] = {2, 2, 2, 1, 1};
    const TurnStart start{static_cast<std::uint16_t>(ALL_RECORDED & ~recordedBit(CATEGORY_THREE_OF_A_KIND)), 63, false};
    const int repetitions = countingInstructions() ? 1 : 1000;
    // The first call builds the keep and score tables, once a run.
    int rerollsAll = computerMove(advisorTable, RuleSet::QUINDLE, start, faces, 2, ComputerLevel::BEST, middleDraw, 16)
                         .keep[1] == 0 ? -1 : 0;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        const ComputerMove move =
            computerMove(advisorTable, RuleSet::QUINDLE, start, faces, 2, ComputerLevel::BEST, middleDraw, 16);
        rerollsAll += move.kind == AdviceKind::KEEP && move.keep[1] == 0 ? 1 : 0;
    }
    if (rerollsAll != repetitions - 1) {
        failBenchmark("BEST did not roll all five again");
    }
    endMeasurement(repetitions);
}

// What `quindle-advisor play LEVEL 100000 --seed 1` prints, played here on the committed table.
void levelMean(ComputerLevel level)
{
    readTable();
    constexpr int GAMES = 100000;
    std::srand(1);
    double sum = 0;
    double squares = 0;
    long bonuses = 0;
    long quindles = 0;
    beginMeasurement();
    for (int game = 0; game < GAMES; ++game) {
        const SolitaireGame played = playSolitaireGame(advisorTable, level, seededRandom);
        sum += played.total;
        squares += static_cast<double>(played.total) * played.total;
        bonuses += played.upperBonus ? 1 : 0;
        quindles += played.quindle ? 1 : 0;
    }
    const double mean = sum / GAMES;
    const double deviation = std::sqrt((squares - GAMES * mean * mean) / (GAMES - 1));
    char finding[160];
    std::snprintf(finding, sizeof finding,
                  "mean **%.2f**, standard deviation %.1f, upper bonus in %.0f %% of the games, QUINDLE in %.0f %%",
                  mean, deviation, 100.0 * static_cast<double>(bonuses) / GAMES,
                  100.0 * static_cast<double>(quindles) / GAMES);
    endMeasurement(GAMES, finding);
}

void easyGames() { levelMean(ComputerLevel::EASY); }
void goodGames() { levelMean(ComputerLevel::GOOD); }
void bestGames() { levelMean(ComputerLevel::BEST); }

}  // namespace

QUINDLE_BENCHMARK(160, "One computer decision at EASY: the first roll of a game, two rolls left", BENCH_FRAME,
                  easyDecision);
QUINDLE_BENCHMARK(161, "One computer decision at GOOD: the same", BENCH_FRAME, goodDecision);
QUINDLE_BENCHMARK(162, "One computer decision at BEST: the same (the advice's move)", BENCH_FRAME, bestDecision);
QUINDLE_BENCHMARK(165, "BEST's last-turn win search: one box open, two rolls left", BENCH_FRAME, lastTurnSearch);
QUINDLE_BENCHMARK(170, "EASY, one game of 100,000 (quindle-advisor play easy 100000)", BENCH_DESKTOP, easyGames);
QUINDLE_BENCHMARK(171, "GOOD, one game of 100,000 (quindle-advisor play good 100000)", BENCH_DESKTOP, goodGames);
QUINDLE_BENCHMARK(172, "BEST, one game of 100,000 (quindle-advisor play best 100000)", BENCH_DESKTOP, bestGames);
