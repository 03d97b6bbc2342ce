// A history of known games, whose figures the tests work out by hand: twelve games of one person
// played to the end (four alone, two against EASY, three against GOOD, three against BEST), their
// choices' mean loss falling from 2.0 to 0.2 a choice; two of theirs left before the end; four games
// of two people (one given up); one game of computers alone; and one damaged line.
#pragma once

#include <string>
#include <vector>

#include "game/engine/advice.h"
#include "game/engine/game_history.h"
#include "game/engine/history_figures.h"

namespace historyfixture {

constexpr int CHOICES = 40;

inline HistoryGame dated(int day, GameEnd end)
{
    HistoryGame game{};
    game.year = 2026;
    game.month = 12;
    game.day = day;
    game.hour = 20;
    game.minute = 15;
    game.end = end;
    return game;
}

// A person's seat whose choices lost `meanThousandths` a choice on average over CHOICES choices.
inline HistorySeat person(int seat, int total, int meanThousandths, bool bonus, int quindles, bool full = true)
{
    HistorySeat played{};
    played.level = PERSON_SEAT;
    played.total = total;
    played.reviewed = true;
    played.givenAway = std::int64_t{meanThousandths} * CHOICES * TABLE_SCALE / 1000;
    played.choices = CHOICES;
    played.matched = CHOICES / 2;
    played.split = full;
    played.dice = full ? std::int64_t{total} * TABLE_SCALE - BEST_PLAY_EXPECTED + played.givenAway : 0;
    played.upperBonus = bonus;
    played.quindles = quindles;
    static constexpr const char* HEADINGS[] = {"",           "PLAYER ONE", "PLAYER TWO",   "PLAYER THREE", "PLAYER FOUR",
                                               "PLAYER FIVE", "PLAYER SIX", "PLAYER SEVEN", "PLAYER EIGHT"};
    setSeatName(played, seat >= 1 && seat <= MAX_SEATS ? HEADINGS[seat] : "");
    return played;
}

inline HistorySeat computer(ComputerLevel level, int total)
{
    HistorySeat played{};
    played.level = static_cast<std::uint8_t>(level);
    played.total = total;
    return played;
}

struct SoloGame {
    int total;
    int meanThousandths;
    bool bonus;
    int quindles;
    int level;          // 0: alone
    int computerTotal;  // the computer's, against the person's
};

// The twelve finished games of one person, oldest first.
inline constexpr SoloGame SOLO_GAMES[] = {
    {150, 2000, false, 0, 0, 0},    {180, 1600, false, 0, 0, 0},    {200, 1200, false, 0, 0, 0},
    {210, 1000, false, 0, 0, 0},    {230, 800, false, 0, 1, 190},   {240, 800, false, 0, 1, 200},
    {250, 600, true, 0, 2, 240},    {260, 500, true, 0, 2, 270},    {270, 400, true, 0, 2, 270},
    {280, 400, true, 0, 3, 290},    {300, 300, true, 1, 3, 310},    {420, 200, true, 2, 3, 260},
};

inline std::vector<HistoryGame> knownGames()
{
    std::vector<HistoryGame> games;
    int day = 1;
    for (const SoloGame& solo : SOLO_GAMES) {
        HistoryGame game = dated(day++, GameEnd::ALL_BOXES);
        game.seats[1] = person(1, solo.total, solo.meanThousandths, solo.bonus, solo.quindles);
        game.seatCount = 1;
        if (solo.level != 0) {
            game.seats[2] = computer(static_cast<ComputerLevel>(solo.level), solo.computerTotal);
            game.seatCount = 2;
        }
        game.winner = winnerByTotals(game);
        games.push_back(game);
        if (day == 4 || day == 9) {
            // Two left before the end: QUIT, then Escape without the advisor's table.
            HistoryGame left = dated(day, day == 4 ? GameEnd::QUIT : GameEnd::ESCAPE);
            left.seats[1] = person(1, 45, 700, false, 0, false);
            left.seats[1].reviewed = day == 4;
            left.seatCount = 1;
            games.push_back(left);
        }
    }
    // Two people: seat 1 wins, seat 2 wins, a tie, and a kept game given up; seat 1 named DAD last.
    const int together[][2] = {{250, 200}, {190, 260}, {230, 230}, {60, 40}};
    for (int i = 0; i < 4; ++i) {
        HistoryGame game = dated(20 + i, i == 3 ? GameEnd::GIVEN_UP : GameEnd::ALL_BOXES);
        game.seatCount = 2;
        game.seats[1] = person(1, together[i][0], 500, i == 0, 0, i != 3);
        game.seats[2] = person(2, together[i][1], 900, false, 0, i != 3);
        if (i == 2) {
            setSeatName(game.seats[1], "DAD");
        }
        game.winner = winnerByTotals(game);
        games.push_back(game);
    }
    HistoryGame watched = dated(25, GameEnd::ALL_BOXES);
    watched.seatCount = 2;
    watched.seats[1] = computer(ComputerLevel::BEST, 270);
    watched.seats[2] = computer(ComputerLevel::EASY, 180);
    watched.winner = winnerByTotals(watched);
    games.push_back(watched);
    return games;
}

inline std::string lineOf(const HistoryGame& game)
{
    char text[HISTORY_LINE_BYTES];
    const int length = formatHistoryLine(game, text);
    return length < 0 ? std::string() : std::string(text, static_cast<std::size_t>(length));
}

constexpr const char* DAMAGED_LINE = "2026-12-31 23:59 end=all winner=1 seat=person total=lots";
constexpr int DAMAGED_LINE_NUMBER = 8;  // the version line is line 1

// The file: the version line, the known games, the damaged line among them.
inline std::string knownHistoryText()
{
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    int lineNumber = 1;
    for (const HistoryGame& game : knownGames()) {
        if (++lineNumber == DAMAGED_LINE_NUMBER) {
            text += std::string(DAMAGED_LINE) + "\n";
            ++lineNumber;
        }
        text += lineOf(game) + "\n";
    }
    return text;
}

// The figures of the known games, worked out by hand.
inline constexpr const char* SOLO_SUMMARY[][3] = {
    {"Games played", "12", ""},
    {"Left before the end", "2", ""},
    {"Mean total", "249.2", ""},  // 2990 / 12
    {"Best total", "420", ""},
    {"Played alone", "4", ""},
    {"Against EASY", "won 2, lost 0", ""},
    {"Against GOOD", "won 1, lost 1, tied 1", ""},
    {"Against BEST", "won 1, lost 2", ""},
    {"Upper bonus", "50 %", "best play 68 %"},
    {"QUINDLE scored", "17 %", "best play 34 %"},
};
// The twelve games' means (the curve's points) and their averages over ten, in thousandths.
inline constexpr std::int64_t CURVE_AVERAGES[] = {930, 760, 620};  // of the 10th, 11th and 12th games
// Best play 254.61, less 392 / 12 = 32.67 given away, plus the dice, the rest of the mean 249.17.
inline constexpr const char* CURVE_SPLIT[][2] = {
    {"Best play", "254.61"},
    {"Given away", "-32.67"},
    {"The dice", "+27.23"},
    {"Your mean", "249.17"},
};
inline constexpr const char* TOGETHER_SUMMARY[][2] = {
    {"Games played", "3"},
    {"Left before the end", "1"},
    {"DAD", "1 win"},
    {"PLAYER TWO", "1 win"},
    {"Ties for first", "1"},
};
// Games by bin of 25 points: 150 .. 420.
inline constexpr std::int64_t SPREAD[SPREAD_BINS] = {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 1, 1, 0, 0, 0, 1};

}  // namespace historyfixture
