// The history's lines and its figures, without the game: a line written and read back, damaged
// lines refused with their reasons, and a history of known games read into the very figures worked
// out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/engine/game_history.h"
#include "game/engine/history_figures.h"
#include "tests/game/history_fixture.h"

namespace {

bool sameGame(const HistoryGame& a, const HistoryGame& b) { return historyfixture::lineOf(a) == historyfixture::lineOf(b); }

// The figures of a history given as its text.
HistoryFigures figuresOf(const std::string& text, std::vector<std::pair<long long, std::string>>* damaged = nullptr)
{
    std::FILE* stream = text.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    HistoryFigures figures{};
    EXPECT_TRUE(readHistory(
        stream, figures,
        [](void* context, long long line, const char* why) {
            auto* lines = static_cast<std::vector<std::pair<long long, std::string>>*>(context);
            if (lines != nullptr) lines->emplace_back(line, why);
        },
        damaged));
    std::fclose(stream);
    return figures;
}

}  // namespace

// Every kind of seat and end, written in its words and read back to the same game: a person whose
// choices were valued and whose card was full, one left before the end, one without the advisor's
// table, the computer's levels, the winner, a tie and none, and a name that needs its escapes.
TEST(GameHistory, ALineIsWrittenInItsWordsAndReadBackTheSame)
{
    HistoryGame game = historyfixture::dated(17, GameEnd::ALL_BOXES);
    game.hour = 18;
    game.minute = 42;
    game.seatCount = 2;
    game.seats[1] = historyfixture::person(1, 245, 0, true, 1);
    game.seats[1].givenAway = 2437;
    game.seats[1].matched = 30;
    game.seats[1].choices = 41;
    game.seats[1].dice = 245 * 128 - BEST_PLAY_EXPECTED + 2437;
    setSeatName(game.seats[1], "LUCKY SEVEN");
    game.seats[2] = historyfixture::computer(ComputerLevel::GOOD, 230);
    game.winner = winnerByTotals(game);
    EXPECT_EQ(historyfixture::lineOf(game),
              "2026-12-17 18:42 end=all winner=1 seat=person total=245 given=19.0390625 best=30/41 mean=0.464 "
              "dice=9.4296875 bonus=yes quindles=1 name=\"LUCKY SEVEN\" seat=good total=230");

    HistoryGame early = historyfixture::dated(3, GameEnd::ESCAPE);
    early.seatCount = 3;
    early.seats[1] = historyfixture::person(1, 45, 500, false, 0, false);
    early.seats[2] = historyfixture::person(2, 12, 0, false, 0, false);
    early.seats[2].reviewed = false;
    setSeatName(early.seats[2], "A \"Q\" \\ \xe9");
    early.seats[3] = historyfixture::computer(ComputerLevel::EASY, 0);
    early.winner = winnerByTotals(early);
    EXPECT_EQ(early.winner, NO_WINNER);
    EXPECT_EQ(historyfixture::lineOf(early),
              "2026-12-03 20:15 end=escape winner=none seat=person total=45 given=20 best=20/40 mean=0.500 bonus=no "
              "quindles=0 name=\"PLAYER ONE\" seat=person total=12 bonus=no quindles=0 name=\"A \\\"Q\\\" \\\\ \\xe9\" "
              "seat=easy total=0");

    HistoryGame tie = historyfixture::dated(4, GameEnd::ALL_BOXES);
    tie.seatCount = 2;
    tie.seats[1] = historyfixture::computer(ComputerLevel::BEST, 250);
    tie.seats[2] = historyfixture::computer(ComputerLevel::BEST, 250);
    tie.winner = winnerByTotals(tie);
    EXPECT_EQ(tie.winner, TIE_FOR_FIRST);

    HistoryGame givenUp = historyfixture::dated(5, GameEnd::GIVEN_UP);
    givenUp.seatCount = 1;
    givenUp.seats[1] = historyfixture::person(1, 63, 250, false, 0, false);
    givenUp.winner = winnerByTotals(givenUp);

    for (const HistoryGame& written : {game, early, tie, givenUp}) {
        const std::string line = historyfixture::lineOf(written);
        SCOPED_TRACE(line);
        HistoryGame read{};
        char why[REASON_BYTES] = "";
        ASSERT_TRUE(parseHistoryLine(line, &read, why)) << why;
        EXPECT_TRUE(sameGame(read, written));
        ASSERT_TRUE(parseHistoryLine(line + "\r", &read, why)) << why;  // a line break written on another system
    }
}

// A damaged line is refused, naming what is wrong; never half read.
TEST(GameHistory, ADamagedLineIsRefusedWithItsReason)
{
    const std::string good =
        "2026-12-17 18:42 end=all winner=1 seat=person total=245 given=19.0390625 best=30/41 mean=0.464 "
        "dice=9.4296875 bonus=yes quindles=1 name=\"LUCKY SEVEN\" seat=good total=230";
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    const std::pair<std::string, const char*> cases[] = {
        {"", "date"},
        {"garbage", "date"},
        {replaced("2026-12-17", "2026-13-17"), "date"},
        {replaced("18:42", "24:00"), "date"},
        {replaced("end=all", "end=won"), "end="},
        {replaced("winner=1", "winner=3"), "winner="},
        {replaced("end=all", "end=quit"), "winner="},  // a game left early names nobody
        {replaced("total=245", "total=-5"), "total="},
        {replaced("given=19.0390625", "given=19.04"), "given="},  // not a whole number of 1/128
        {replaced("given=19.0390625", "given=19.03906250"), "given="},
        {replaced("best=30/41", "best=42/41"), "best="},
        {replaced("mean=0.464", "mean=0.465"), "mean="},
        {replaced("dice=9.4296875", "dice=-0"), "dice="},
        {replaced("bonus=yes", "bonus=maybe"), "bonus="},
        {replaced("quindles=1", "quindles=14"), "quindles="},
        {replaced("\"LUCKY SEVEN\"", "\"LUCKY SEVEN"), "name="},
        {replaced("\"LUCKY SEVEN\"", "\"TWENTY CHARACTERS 20\""), "name="},
        {replaced("\"LUCKY SEVEN\"", "\"A\\x41\""), "name="},  // a printable byte is written as itself
        {replaced("seat=good", "seat=hard"), "seat="},
        {replaced("seat=good total=230", "seat=good"), "total="},
        {good + " seat=person total=1", "bonus="},
        {good + std::string(1, '\0'), "NUL"},
        {good + std::string(1100, ' '), "longer"},
        {"2026-12-17 18:42 end=all winner=none", "no seat"},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        HistoryGame read{};
        char why[REASON_BYTES] = "";
        EXPECT_FALSE(parseHistoryLine(line, &read, why));
        EXPECT_NE(std::string(why).find(reason), std::string::npos) << why;
    }
    std::string eightSeats = "2026-12-17 18:42 end=all winner=1";
    for (int seat = 0; seat < 9; ++seat) eightSeats += " seat=easy total=" + std::to_string(100 - seat);
    HistoryGame read{};
    char why[REASON_BYTES] = "";
    EXPECT_FALSE(parseHistoryLine(eightSeats, &read, why));
    EXPECT_NE(std::string(why).find("eight"), std::string::npos) << why;
}

// The known games read into the figures worked out by hand: the summary, the spread, the curve's
// points and averages, the same games split, the games of two people; the damaged line skipped,
// counted and reported with its number.
TEST(GameHistory, TheFiguresOfKnownGamesAreThoseWorkedOutByHand)
{
    std::vector<std::pair<long long, std::string>> damaged;
    const HistoryFigures figures = figuresOf(historyfixture::knownHistoryText(), &damaged);
    EXPECT_FALSE(figures.later);
    EXPECT_EQ(figures.games, 19);
    EXPECT_EQ(figures.watched, 1);
    EXPECT_EQ(figures.damaged, 1);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].first, historyfixture::DAMAGED_LINE_NUMBER);
    EXPECT_NE(damaged[0].second.find("total="), std::string::npos) << damaged[0].second;

    const FigureLines summary = soloSummary(figures.solo);
    ASSERT_EQ(summary.count, 10);
    for (int i = 0; i < summary.count; ++i) {
        EXPECT_STREQ(summary.lines[i].label, historyfixture::SOLO_SUMMARY[i][0]);
        EXPECT_STREQ(summary.lines[i].value, historyfixture::SOLO_SUMMARY[i][1]);
        EXPECT_STREQ(summary.lines[i].beside, historyfixture::SOLO_SUMMARY[i][2]);
    }
    for (int bin = 0; bin < SPREAD_BINS; ++bin) EXPECT_EQ(figures.solo.spread[bin], historyfixture::SPREAD[bin]) << bin;

    CurveGame games[CURVE_GAMES];
    ASSERT_EQ(curveGames(figures.solo, games), 12);
    for (int game = 0; game < 12; ++game) {
        EXPECT_EQ(meanLossThousandths(games[game]), historyfixture::SOLO_GAMES[game].meanThousandths) << game;
        const std::int64_t average = movingAverageThousandths(games, 12, game);
        EXPECT_EQ(average, game < 9 ? -1 : historyfixture::CURVE_AVERAGES[game - 9]) << game;
    }
    EXPECT_EQ(curveScale(games, 12).top, 2000);
    const FigureLines split = curveSplit(figures.solo);
    ASSERT_EQ(split.count, 4);
    for (int i = 0; i < split.count; ++i) {
        EXPECT_STREQ(split.lines[i].label, historyfixture::CURVE_SPLIT[i][0]);
        EXPECT_STREQ(split.lines[i].value, historyfixture::CURVE_SPLIT[i][1]);
    }

    const FigureLines together = togetherSummary(figures.together);
    ASSERT_EQ(together.count, 5);
    for (int i = 0; i < together.count; ++i) {
        EXPECT_STREQ(together.lines[i].label, historyfixture::TOGETHER_SUMMARY[i][0]);
        EXPECT_STREQ(together.lines[i].value, historyfixture::TOGETHER_SUMMARY[i][1]);
    }
}

// The curve holds the last 50 games whose choices were valued, the oldest going first; an empty
// history has no figures but its zeros.
TEST(GameHistory, TheCurveKeepsTheLastFiftyGames)
{
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    for (int i = 0; i < 70; ++i) {
        HistoryGame game = historyfixture::dated(1 + i % 28, GameEnd::ALL_BOXES);
        game.seatCount = 1;
        game.seats[1] = historyfixture::person(1, 200 + i, 100 * (i % 7), false, 0);
        game.winner = 1;
        text += historyfixture::lineOf(game) + "\n";
    }
    const HistoryFigures figures = figuresOf(text);
    CurveGame games[CURVE_GAMES];
    ASSERT_EQ(curveGames(figures.solo, games), CURVE_GAMES);
    for (int game = 0; game < CURVE_GAMES; ++game) EXPECT_EQ(games[game].total, 220 + game);
    EXPECT_EQ(figures.solo.finished, 70);
    EXPECT_EQ(figures.solo.best, 269);

    const HistoryFigures none = figuresOf("");
    EXPECT_EQ(none.games, 0);
    EXPECT_EQ(curveSplit(none.solo).count, 0);
    EXPECT_STREQ(soloSummary(none.solo).lines[1].value, "-");  // no mean before a game
}

// The version line: this game's is passed over, a later game's stops the reading (nothing of the
// file is taken for this game's), and a history without one is read from its first line. A line
// too long for any game, or the last without its line break, in a file read in several pieces.
TEST(GameHistory, TheVersionLineAndTheFilesShapes)
{
    HistoryGame game = historyfixture::dated(2, GameEnd::ALL_BOXES);
    game.seatCount = 1;
    game.seats[1] = historyfixture::person(1, 250, 300, true, 0);
    game.winner = 1;
    const std::string line = historyfixture::lineOf(game);

    EXPECT_EQ(figuresOf(std::string(HISTORY_VERSION_LINE) + "\r\n" + line + "\r\n").games, 1);
    EXPECT_EQ(figuresOf(line + "\n" + line).games, 2);
    const HistoryFigures later = figuresOf("quindle-history 2\n" + line + "\n");
    EXPECT_TRUE(later.later);
    EXPECT_EQ(later.games, 0);
    EXPECT_EQ(later.damaged, 0);

    std::string big = std::string(HISTORY_VERSION_LINE) + "\n# a comment\n\n";
    for (int i = 0; i < 500; ++i) big += line + "\n";
    big += std::string(100000, 'x') + "\n" + line;  // a line far too long, then one without its break
    std::vector<std::pair<long long, std::string>> damaged;
    const HistoryFigures figures = figuresOf(big, &damaged);
    EXPECT_EQ(figures.games, 501);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].first, 504);
    EXPECT_NE(damaged[0].second.find("longer"), std::string::npos);
}
