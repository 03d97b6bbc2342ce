// The figures of the history of games, shared by the YOUR GAMES pages and `quindle-advisor history`
// so that both show the very same: for the games of exactly one person (alone or against the
// computer) the games played, the mean and best total, the wins and losses against each level, the
// upper bonus and five-of-a-kind rates, the spread of totals and the learning curve, the mean loss
// per choice game after game, with the same games' totals split into skill and luck; for the games
// of several people, each seat's wins. Summed in whole numbers as the history is read, one line at a
// time, so that reading 10,000 games needs no more memory than one. Plain C++ without SDL.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/engine/computer_player.h"
#include "game/engine/game_history.h"

// What best play makes of a game, for the figures to stand beside: the table's expected total from
// an empty card (32,590/128, 254.609375 points), and how often BEST made the upper bonus and scored
// QUINDLE over 100,000 games (67.8 % and 33.5 %).
constexpr std::int64_t BEST_PLAY_EXPECTED = 32590;  // in 1/TABLE_SCALE of a point
constexpr int BEST_PLAY_UPPER_BONUS_PERCENT = 68;
constexpr int BEST_PLAY_QUINDLE_PERCENT = 34;
// Expert play loses less than 0.2 points a choice: the published proficiency test's band.
constexpr int EXPERT_LOSS_THOUSANDTHS = 200;

// The spread of totals: bins of 25 points, the last holding every total from 400 up.
constexpr int SPREAD_BIN_POINTS = 25;
constexpr int SPREAD_BINS = 17;

// The learning curve: the last 50 games whose choices were valued, and the average over 10.
constexpr int CURVE_GAMES = 50;
constexpr int CURVE_AVERAGE_GAMES = 10;

struct LevelRecord {
    std::int64_t wins;
    std::int64_t losses;
    std::int64_t ties;  // a first place shared with a computer
};

// One game of the curve: a person's finished game whose choices were valued.
struct CurveGame {
    std::int64_t givenAway;  // in 1/TABLE_SCALE of a point
    std::int32_t choices;
    std::int32_t total;
};

// The games of exactly one person. Every figure but the count of games left before their end is
// over the games played to the end.
struct SoloFigures {
    std::int64_t finished;
    std::int64_t leftEarly;  // QUIT, Escape, or a kept game given up
    std::int64_t totalSum;
    std::int32_t best;
    std::int64_t alone;                                          // without a computer
    LevelRecord against[static_cast<int>(ComputerLevel::BEST) + 1];  // by ComputerLevel; 0 unused
    std::int64_t upperBonuses;
    std::int64_t quindleGames;  // QUINDLE scored
    std::int64_t spread[SPREAD_BINS];
    CurveGame curve[CURVE_GAMES];  // a ring: the oldest at curveStart once it is full
    int curveCount;
    int curveStart;
};

// The games of two people or more: how often each seat won.
struct TogetherFigures {
    std::int64_t finished;
    std::int64_t leftEarly;
    std::int64_t ties;
    int seats;                                     // the most seats of any of them
    std::int64_t wins[MAX_SEATS + 1];              // by seat
    char names[MAX_SEATS + 1][HISTORY_NAME_BYTES]; // by seat: its name in the latest game that had it
};

struct HistoryFigures {
    std::int64_t games;    // lines read as games
    std::int64_t damaged;  // lines that are none: skipped and counted
    std::int64_t watched;  // games of the computers alone
    bool later;            // the file is a later game's: nothing of it was read
    SoloFigures solo;
    TogetherFigures together;
};

// Adds one game to the figures.
void addToFigures(HistoryFigures& figures, const HistoryGame& game);

// Reads a whole history from the stream into `figures` (which starts empty): its version line, then
// every line. `damagedLine`, when given, hears of each line skipped, with its number (the version
// line is line 1) and why. Returns false when the stream could not be read to its end.
using DamagedLineReport = void (*)(void* context, long long lineNumber, const char* why);
bool readHistory(std::FILE* stream, HistoryFigures& figures, DamagedLineReport damagedLine = nullptr,
                 void* context = nullptr);

// ---- The figures in words: the pages show these lines, and the tool prints them ----------------

constexpr int FIGURE_LABEL_BYTES = 40;
constexpr int FIGURE_VALUE_BYTES = 64;
struct FigureLine {
    char label[FIGURE_LABEL_BYTES];   // "Mean total"
    char value[FIGURE_VALUE_BYTES];   // "231.4"
    char beside[FIGURE_VALUE_BYTES];  // best play's figure beside it ("best play 68 %"), or empty
    std::uint8_t level;               // a record against a level ("won 2, lost 1"): its ComputerLevel, else 0
};
constexpr int FIGURE_LINES_MOST = 12;
struct FigureLines {
    int count;
    FigureLine lines[FIGURE_LINES_MOST];
};

// The games of one person: played, left before the end, mean and best total, alone, against each
// level, and the rates of the upper bonus and of QUINDLE beside best play's.
FigureLines soloSummary(const SoloFigures& solo);

// The curve's games' totals, averaged and split: best play's expectation, less the average given
// away, plus the dice's average, which add up to the mean total (each in hundredths, the dice's
// share the rest, as a game's split is shown).
FigureLines curveSplit(const SoloFigures& solo);

// The games of several people: played, left before the end, each seat's wins and the ties.
FigureLines togetherSummary(const TogetherFigures& together);

// ---- The charts' figures ------------------------------------------------------------------------

// The curve's games, oldest first.
int curveGames(const SoloFigures& solo, CurveGame (&games)[CURVE_GAMES]);

// A game's mean loss per choice in thousandths of a point, rounded to the nearest.
std::int64_t meanLossThousandths(const CurveGame& game);

// The average of the ten means up to game `index` (0 = oldest) in thousandths of a point, or -1
// before the tenth game.
std::int64_t movingAverageThousandths(const CurveGame (&games)[CURVE_GAMES], int count, int index);

// The curve's scale: the smallest of 0.5, 1, 2, 5, 10 and 20 points a choice that holds every game's
// mean (a mean above the largest is drawn at its top), with its label.
struct CurveScale {
    std::int64_t top;  // in thousandths of a point
    const char* label;
};
CurveScale curveScale(const CurveGame (&games)[CURVE_GAMES], int count);

// A total's bin of the spread.
int spreadBin(std::int32_t total);
