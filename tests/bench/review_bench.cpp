// The review of a game: one choice valued as the game values it when it is made, and a whole
// eight-player game's record reviewed as `quindle-advisor review` does it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/engine/advisor_table.h"
#include "game/engine/choice_review.h"
#include "game/game_record.h"
#include "music/settings.h"
#include "tests/bench/bench.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"
#include "tools/advisor_review.h"

namespace {

// The dearest choice to value: a keep after the first roll of a game, every box open and two rolls
// to follow, where the best is worked out over every keep as the advice does.
void oneChoice()
{
    harness::startGame();
    if (readAdvisorTable(ADVISOR_TABLE_PATH, RuleSet::QUINDLE, advisorTable) != nullptr) {
        failBenchmark("the table was refused");
    }
    const ChoicePlace place{TurnStart{0, 0, false}, {2, 5, 5, 3, 6}, 2};
    const Choice keepTheSix{ChoiceKind::KEEP, {0, 0, 0, 0, 0, 1}, 0};
    const int repetitions = countingInstructions() ? 1 : 1000;
    // The first review builds the tables of rolls and keeps, once a run, as the game's first does.
    ChoiceReview first{};
    reviewChoice(advisorTable, RuleSet::QUINDLE, place, keepTheSix, &first);
    std::int64_t losses = 0;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        ChoiceReview review{};
        reviewChoice(advisorTable, RuleSet::QUINDLE, place, keepTheSix, &review);
        losses += review.loss;
    }
    if (losses <= 0) {
        failBenchmark("keeping the six alone lost nothing");
    }
    endMeasurement(repetitions);
}

// Eight seats played by the advice through the game's own rolls and recordings, a keep or a box at
// every choice, on a fixed seed.
constexpr int EIGHT_PLAYER_CHOICES = 294;

void eightPlayerGameReviewed()
{
    harness::startGame();
    settings.sfxOn = 0;
    numPlayers = MAX_PLAYERS;
    resetGame();
    startGameRecord(advisorTableReady() ? advisorTable : nullptr);
    std::srand(8);
    for (int turn = 0; turn < CATEGORY_COUNT; ++turn) {
        for (int player = 1; player <= MAX_PLAYERS; ++player) {
            currentPlayer = static_cast<Uint8>(player);
            if (!dicegame::playAdvisedTurn(takeRoll)) {
                failBenchmark("no advice");
            }
        }
    }
    if (gameRecordLength != EIGHT_PLAYER_CHOICES) {
        std::fprintf(stderr, "%d choices\n", gameRecordLength);
        failBenchmark("the game's choices are not those the label counts");
    }
    if (!saveGameRecord() || std::freopen("/dev/null", "w", stdout) == nullptr) {
        failBenchmark("the record was not written");
    }
    char path[] = "quindle/lastgame.txt";
    char* arguments[] = {path};
    beginMeasurement();
    const int status = reviewRecord(1, arguments);
    if (status != 0) {
        failBenchmark("the review failed");
    }
    endMeasurement(1);
}

}  // namespace

QUINDLE_BENCHMARK(160, "The review of one choice as it is made: a keep after a game's first roll, two rolls left",
                  BENCH_FRAME, oneChoice);
QUINDLE_BENCHMARK(170, "quindle-advisor review of an eight-player game's record (294 choices), the table read included",
                  BENCH_TASK, eightPlayerGameReviewed);
