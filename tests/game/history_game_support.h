// What the tests of games added to the history share: the last line read back, held against the
// review's figures for the game just played, and the pages after a game left as they come.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/engine/history_figures.h"
#include "game/game_history.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/seat_names.h"
#include "game/computer_turn.h"
#include "tests/harness/harness.h"

namespace historygame {

inline std::vector<std::string> linesOfFile(const std::string& path)
{
    const std::vector<unsigned char> bytes = harness::readFile(path);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

inline HistoryGame parsed(const std::string& line)
{
    HistoryGame game{};
    char why[REASON_BYTES] = "";
    EXPECT_TRUE(parseHistoryLine(line, &game, why)) << line << ": " << why;
    return game;
}

// The line the game just played added, held against what the review after it shows: the seats, the
// totals, each person's choices, what they gave away, the dice's share, the bonus and the winner.
inline void expectTheReviewsFigures(const HistoryGame& line, GameEnd end)
{
    EXPECT_EQ(line.end, end);
    ASSERT_EQ(line.seatCount, numPlayers);
    const Standings standings = gameStandings();
    for (int seat = 1; seat <= numPlayers; ++seat) {
        SCOPED_TRACE(seat);
        const HistorySeat& written = line.seats[seat];
        const ScoreCard& card = scoreCards[seat];
        EXPECT_EQ(written.total, card.grandTotal);
        if (isComputerSeat(seat)) {
            EXPECT_EQ(written.level, computerLevel);
            continue;
        }
        EXPECT_EQ(written.level, PERSON_SEAT);
        EXPECT_TRUE(written.reviewed);
        EXPECT_EQ(written.givenAway, seatReviews[seat].lossTotal);
        EXPECT_EQ(written.matched, seatReviews[seat].matched);
        EXPECT_EQ(written.choices, seatReviews[seat].choices);
        EXPECT_EQ(written.split, end == GameEnd::ALL_BOXES);
        if (written.split) {
            EXPECT_EQ(written.dice, seatSplit(seat).dice);
            EXPECT_EQ(std::int64_t{written.total} * 128, BEST_PLAY_EXPECTED - written.givenAway + written.dice);
        }
        EXPECT_EQ(written.upperBonus, card.upperBonus == 35);
        EXPECT_STREQ(written.name, seatName(seat));
    }
    if (end == GameEnd::ALL_BOXES) {
        EXPECT_EQ(line.winner, standings.leaders > 1 ? TIE_FOR_FIRST : standings.seat[0]);
    } else {
        EXPECT_EQ(line.winner, NO_WINNER);
    }
}

// From the game's end on, B leaves the results and every review page, until the game loop returns.
inline void leaveEveryPageAfterTheGame()
{
    harness::onEveryFrame([](int) {
        if (gameRunning == 0 && harness::stepsLeft() == 0) harness::pressKey(SDLK_b);
    });
}

// As the results come up, the history holds one more line, the game's: checked there, where the
// cards and the review's figures are the game's.
inline void checkTheLineAtTheResults(std::size_t linesBefore, GameEnd end, bool* checked)
{
    harness::atStep([=] {
        if (gameRunning != 0) {
            checkTheLineAtTheResults(linesBefore, end, checked);
            return;
        }
        const std::vector<std::string> lines = linesOfFile(HISTORY_PATH);
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_EQ(lines[0], HISTORY_VERSION_LINE);
        expectTheReviewsFigures(parsed(lines.back()), end);
        *checked = true;
    });
}

}  // namespace historygame
