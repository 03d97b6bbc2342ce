// The best-move advisor: generating its table, reading it once a run, one piece of advice, and a
// long run of advised games against the table's expected score.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/engine/advice.h"
#include "game/engine/advisor_table.h"
#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/dice.h"
#include "game/game_state.h"
#include "game/scoring.h"
#include "tests/bench/bench.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

static_assert(ADVISOR_TABLE_HEADER_SIZE + 2 * TURN_START_COUNT == 1572880, "the labels below give the file's size");
static_assert(sizeof advisorTable == 1572864, "the labels below give the table's memory");

// What `quindle-advisor generate` does, on one core.
void generateTable()
{
    const std::unique_ptr<double[]> values = std::make_unique<double[]>(TURN_START_COUNT);
    beginMeasurement();
    solveTurnStarts(RuleSet::QUINDLE, values.get());
    if (!tableFromValues(values.get(), advisorTable) ||
        !writeAdvisorTable("advisor.dat", RuleSet::QUINDLE, advisorTable)) {
        failBenchmark("the table was not written");
    }
    endMeasurement(1);
}

// Once a run, as its first game starts: the table read and checked, the keep and score tables built
// (by the first piece of advice, or the first choice's review).
void firstAdvice()
{
    harness::startGame();
    dice[0].value = 6;  // a roll of 6-2-3-4-5 with two rolls left
    rollsLeft = 2;
    beginMeasurement();
    toggleAdvice();
    if (advisorTableState != TABLE_READ || adviceShowing != 1) {
        failBenchmark("no advice");
    }
    endMeasurement(1);
}

// The dearest advice: the first roll of a game, every box open and two rolls to follow.
void firstRollAdvice()
{
    harness::startGame();
    if (readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable) != nullptr) {
        failBenchmark("the table was refused");
    }
    const std::uint8_t faces[DICE_COUNT] = {2, 5, 5, 3, 6};
    const int repetitions = countingInstructions() ? 1 : 1000;
    int kept = adviseTurn(advisorTable, RuleSet::QUINDLE, TurnStart{0, 0, false}, faces, 2).keep[4] - 2;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        kept += adviseTurn(advisorTable, RuleSet::QUINDLE, TurnStart{0, 0, false}, faces, 2).keep[4];
    }
    if (kept != 2 * repetitions) {
        failBenchmark("the advice did not keep the two fives");
    }
    endMeasurement(repetitions);
}

// Games played as the advice says through the game's own rolling and recording; their average
// must lie within three standard errors of the table's expected score.
void advisedGames()
{
    harness::startGame();
    constexpr int GAMES = 20000;
    std::srand(17);
    double sum = 0;
    double squares = 0;
    beginMeasurement();
    for (int game = 0; game < GAMES; ++game) {
        const double score = dicegame::playAdvisedGame();
        if (score < 0) {
            failBenchmark("no advice");
        }
        sum += score;
        squares += score * score;
    }
    const double mean = sum / GAMES;
    const double standardError = std::sqrt((squares / GAMES - mean * mean) / (GAMES - 1));
    const double expected = advisorTable[turnStartIndex(TurnStart{0, 0, false})] / double(TABLE_SCALE);
    std::fprintf(stderr, "%d advised games: average %.3f, standard error %.3f, the table's expected score %.3f\n",
                 GAMES, mean, standardError, expected);
    if (std::fabs(mean - expected) > 3 * standardError) {
        failBenchmark("the advised games' average is more than three standard errors off");
    }
    endMeasurement(GAMES);
}

}  // namespace

QUINDLE_BENCHMARK(120, "Generating the advisor table, one core (a file of 1,572,880 bytes)", BENCH_DESKTOP,
                  generateTable);
QUINDLE_BENCHMARK(130, "The advisor table read and checked, once a run as its first game starts, and a first piece of advice (1,572,864 bytes held from then on)",
                  BENCH_TASK, firstAdvice);
QUINDLE_BENCHMARK(140, "One piece of advice: the first roll of a game, two rolls left", BENCH_FRAME, firstRollAdvice);
QUINDLE_BENCHMARK(150, "One advised game, of 20,000 played through the game's scoring", BENCH_DESKTOP, advisedGames);
