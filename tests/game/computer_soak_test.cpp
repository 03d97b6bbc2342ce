// Whole games of eight computers, one after another through the real game loop, in the sanitizer
// build: nothing leaks (LeakSanitizer checks at the end) and the heap in use stays flat from game to
// game. Two games here; QUINDLE_SOAK_GAMES=300 for the long run (see docs/tests.md).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "game/computer_turn.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "shell/draw.h"
#include "shell/rendered_texts.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

// The sanitizer runtime's count of the bytes the program holds, freed ones in quarantine left out
// (GCC ships no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

class ComputerSoakTest : public DiceGameTest {};

int soakGames()
{
    const char* games = std::getenv("QUINDLE_SOAK_GAMES");
    return games != nullptr && std::atoi(games) > 0 ? std::atoi(games) : 2;
}

// Idle frames while the computers play; the results left with B.
void watchToTheEnd()
{
    harness::atStep([] {
        if (gameRunning == 0) {
            dicegame::leaveResults();
        } else {
            watchToTheEnd();
        }
    });
}

}  // namespace

TEST_F(ComputerSoakTest, EightComputersPlayGameAfterGameWithoutLeakingOrGrowing)
{
    const int games = soakGames();
    harness::setFrameLimit(20000 * games);
    numPlayers = 8;
    numComputers = 8;
    std::size_t afterFirst = 0;
    std::size_t largest = 0;
    for (int game = 1; game <= games; ++game) {
        computerLevel = static_cast<Uint8>(1 + game % 3);  // EASY, GOOD and BEST in turn
        watchToTheEnd();
        runGame();
        harness::idle(1);  // B's release
        for (int player = 1; player <= numPlayers; ++player) {
            ASSERT_EQ(scoreCards[player].upperFilled, ALL_UPPER_FILLED) << "game " << game;
            ASSERT_EQ(scoreCards[player].lowerFilled, ALL_LOWER_FILLED) << "game " << game;
        }
        // The drawing's kept pictures (the rendered texts, the composed frame and its prepared
        // images) fill and turn over within their fixed bounds, the texts' at most
        // RENDERED_TEXT_BYTES: they are let go before each measure, and drawn anew after it.
        ASSERT_LE(renderedTextBytes(), RENDERED_TEXT_BYTES);
        releaseDrawing();
        const std::size_t inUse = __sanitizer_get_current_allocated_bytes();
        afterFirst = game == 1 ? inUse : afterFirst;
        largest = inUse > largest ? inUse : largest;
        std::printf("game %d: %zu bytes of heap in use, %d frames so far\n", game, inUse, harness::framesShown());
        std::fflush(stdout);
    }
    // The first game sets up what stays for the run (the advisor's table is a fixed array, the
    // fonts' glyph caches fill); later games may add nothing that lasts.
    EXPECT_LE(largest, afterFirst + 64 * 1024);
}
