// The text of a game's record, "quindle/lastgame.txt": one choice a line, as the game writes it and
// `quindle-advisor review` reads it. A line holds the seat (1..8), the position before the choice in
// exactly the words `quindle-advisor best` takes (DICE ROLLS_LEFT BOX=SCORE...), "->", and the choice:
// "keep FACES" ("keep -" for none) or "box NAME". For example: 2 66612 2 sixes=24 quindle=50 -> keep 666
// Lines starting with '#' are comments. Plain C++ without SDL.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/engine/category_score.h"
#include "game/engine/choice_review.h"
#include "game/engine/turn_solver.h"

// The boxes by category, as the command line names them.
inline constexpr const char* BOX_NAMES[CATEGORY_COUNT + 1] = {
    nullptr,  "aces",      "twos",          "threes",        "fours",  "fives",   "sixes", "3kind",
    "4kind",  "fullhouse", "smallstraight", "largestraight", "chance", "quindle",
};

// The next word of `rest` between blanks (spaces or tabs), which moves past it; empty at the end.
std::string_view nextWord(std::string_view& rest);

// A whole number of at most five digits, no sign.
bool readWholeNumber(std::string_view word, int* number);

// Whether a typed word is this name in any case: a box, a level or a rule set typed as the game's
// screens show it ("ACES", "EASY") is the same as in lower case.
bool isNamed(std::string_view word, std::string_view name);

constexpr int MAX_SEATS = 8;
constexpr char RECORD_COMMENT = '#';
// The longest line the game writes is under 200 characters; a line read may be as long as this.
constexpr int RECORD_LINE_BYTES = 256;
constexpr int REASON_BYTES = 128;  // why a line or a word was refused

// The boxes recorded on a card, with their scores.
struct CardBoxes {
    std::uint16_t recorded;                   // bit c - 1: box c recorded
    std::int16_t score[CATEGORY_COUNT + 1];   // by category; "QUINDLE" with its bonuses
};

// The turn start a card stands at, and its points with the upper bonus.
TurnStart turnStartOfBoxes(const CardBoxes& card);
int pointsOnCard(const CardBoxes& card);

// Whether a box can hold this score at all.
bool possibleScore(int category, int score);

// Whether a game can end up with this card: every QUINDLE bonus is a further five of a kind,
// recorded in another box that can hold one. False, with `why` naming the box, when not.
bool reachableBoxes(const CardBoxes& card, RuleSet rules, char (&why)[REASON_BYTES]);

// Adds one BOX=SCORE word to the card; false, with `why` saying so, when it is not one or the box
// is recorded already.
bool addBoxWord(std::string_view word, CardBoxes* card, char (&why)[REASON_BYTES]);

// Five faces 1 to 6 as "66512"; false unless the word is exactly that.
bool readFaces(std::string_view word, std::uint8_t (&faces)[DICE_COUNT]);

struct RecordLine {
    int seat;
    std::uint8_t faces[DICE_COUNT];
    std::uint8_t rollsLeft;
    CardBoxes card;
    Choice choice;
};

ChoicePlace placeOf(const RecordLine& line);

// The line's text, without a line break; its length, or -1 if it would not fit.
int formatRecordLine(const RecordLine& line, char (&text)[RECORD_LINE_BYTES]);

// A choice as the record writes it: "keep 666" (the kept faces in the order the dice lie), "keep -"
// or "box chance".
void formatChoice(const Choice& choice, const std::uint8_t (&faces)[DICE_COUNT], char (&text)[32]);

// Reads one line (no comment, no line break; a carriage return at its end is allowed). Returns
// false, with `why` saying what is wrong, for a damaged line.
bool parseRecordLine(std::string_view text, RecordLine* line, char (&why)[REASON_BYTES]);
