// The history of finished games, "quindle/history.txt": one game a line, as the game adds it when
// the results come up and as the YOUR GAMES pages and `quindle-advisor history` read it. A line
// holds when the game was played, how it ended, the winner, and every seat in order: a person's
// total with what their choices gave away, what the dice gave, their choices that were the best,
// the upper bonus, their five of a kinds and their name; a computer's level and total. For example:
//   2026-12-17 18:42 end=all winner=1 seat=person total=245 given=19.0390625 best=30/41 mean=0.464
//   dice=9.4296875 bonus=yes quindles=1 name="LUCKY SEVEN" seat=good total=230
// (one line in the file). Plain C++ without SDL.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/engine/record_text.h"

// The file's first line; a file that opens with another version is a later game's, and is neither
// read nor written over.
inline constexpr std::string_view HISTORY_VERSION_LINE = "quindle-history 1";
inline constexpr std::string_view HISTORY_VERSION_WORD = "quindle-history";

constexpr int HISTORY_CAPACITY = 10000;  // the games kept: the oldest go first
// The longest line eight people's seats make is under 1,000 characters.
constexpr int HISTORY_LINE_BYTES = 1024;
// A seat's name: the name entry's 17 letters, or the seat's own "Player Three".
constexpr int HISTORY_NAME_BYTES = 20;

// How a game ended.
enum class GameEnd : std::uint8_t {
    ALL_BOXES = 1,  // every card full
    QUIT = 2,       // QUIT in the pause menu
    ESCAPE = 3,     // Escape during the game
    GIVEN_UP = 4,   // a kept game given up by starting a new one
};

// The computer's level of a seat, as ComputerLevel numbers it; a person's seat has none.
constexpr std::uint8_t PERSON_SEAT = 0;

struct HistorySeat {
    std::uint8_t level;  // PERSON_SEAT, or the ComputerLevel the computer plays it at
    std::int32_t total;
    // A person's figures. The choices are known when they were valued (the advisor's table was at
    // hand); the dice's share when, besides, the card was full.
    bool reviewed;
    std::int64_t givenAway;  // in 1/TABLE_SCALE of a point, never below 0
    std::int32_t matched;    // choices that gave nothing away
    std::int32_t choices;
    bool split;
    std::int64_t dice;       // in 1/TABLE_SCALE of a point: total - best play's expectation + givenAway
    bool upperBonus;
    std::int32_t quindles;   // five of a kinds scored in QUINDLE, its bonuses included
    char name[HISTORY_NAME_BYTES];  // NUL-terminated: "PLAYER ONE", or the name stored for the seat
};

// The winner of a game whose cards were all full: a seat, or a tie for first; none for a game that
// ended before its end.
constexpr int NO_WINNER = 0;
constexpr int TIE_FOR_FIRST = -1;

struct HistoryGame {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    GameEnd end;
    int winner;     // a seat 1..seatCount, TIE_FOR_FIRST or NO_WINNER
    int seatCount;  // 1..MAX_SEATS
    HistorySeat seats[MAX_SEATS + 1];  // by seat; entry 0 unused
};

// How many of a game's seats people play.
int peopleIn(const HistoryGame& game);

// The winner the totals make: NO_WINNER unless every box was recorded, else the one highest total's
// seat, or TIE_FOR_FIRST when it is shared.
int winnerByTotals(const HistoryGame& game);

// A computer's seat as the game's heading names it: "CPU THREE". (A person's seat has its name in the
// line: the heading, "PLAYER THREE", until a name is stored for it.)
void computerSeatName(int seat, char (&name)[HISTORY_NAME_BYTES]);

// Sets a seat's name, cut to the name's bytes.
void setSeatName(HistorySeat& seat, std::string_view name);

// The line's text, without a line break; its length, or -1 for a game no line can hold (a seat
// count or a figure out of range).
int formatHistoryLine(const HistoryGame& game, char (&text)[HISTORY_LINE_BYTES]);

// Reads one line (no line break; a carriage return at its end is allowed). Returns false, with
// `why` saying what is wrong, for a line that is not one; `game` then holds nothing to be used.
bool parseHistoryLine(std::string_view text, HistoryGame* game, char (&why)[REASON_BYTES]);

// What a file's first line says of it.
enum class HistoryVersion {
    THIS_ONE,   // the version line of this game
    LATER,      // a later game's version line: the rest is not this game's to read or write
    NONE,       // no version line: the first line is one of the history's own
};
HistoryVersion historyVersionOf(std::string_view firstLine);

// A figure in 1/TABLE_SCALE of a point, exactly, in decimals: "19.0390625", "-3.5", "0".
constexpr int EXACT_POINTS_BYTES = 32;
const char* exactPointsText(std::int64_t units, char (&text)[EXACT_POINTS_BYTES]);
