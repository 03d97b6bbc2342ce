// Where each row of the game screen's score sheet stands: its label and number, the band a click
// or tap picks a category by, and where the cursor's pointer stands beside it.
#pragma once

#include <SDL.h>

#include "game/game_state.h"

constexpr int SHEET_LABEL_X = 25;
constexpr int SHEET_NUMBER_X = 150;  // recorded scores in gold, the assist's in green

// A click picks a category only within this span of x (and within a row's band).
constexpr int CATEGORY_BAND_LEFT = 20;
constexpr int CATEGORY_BAND_RIGHT = 181;
constexpr int CATEGORY_POINTER_X = 2;

struct CategoryRow {
    Category category;
    const char* label;
    int y;           // the label's and the number's top
    int bandTop;     // the click band, bounds included; the gaps between bands pick no row
    int bandBottom;
    int pointerY;    // the pointer sprite's top beside this row
};

// In sheet order; the table's index is the category number less one.
inline constexpr CategoryRow CATEGORY_ROWS[CATEGORY_COUNT] = {
    {CATEGORY_ACES, "ACES", 30, 35, 42, 33},
    {CATEGORY_TWOS, "TWOS", 41, 46, 53, 44},
    {CATEGORY_THREES, "THREES", 52, 57, 64, 55},
    {CATEGORY_FOURS, "FOURS", 63, 68, 75, 66},
    {CATEGORY_FIVES, "FIVES", 74, 79, 86, 77},
    {CATEGORY_SIXES, "SIXES", 85, 90, 97, 88},
    {CATEGORY_THREE_OF_A_KIND, "3 OF A KIND", 129, 134, 141, 132},
    {CATEGORY_FOUR_OF_A_KIND, "4 OF A KIND", 140, 145, 152, 143},
    {CATEGORY_FULL_HOUSE, "FULL HOUSE", 151, 156, 163, 154},
    {CATEGORY_SMALL_STRAIGHT, "SMALL STRAIGHT", 162, 167, 174, 165},
    {CATEGORY_LARGE_STRAIGHT, "LARGE STRAIGHT", 173, 178, 185, 176},
    {CATEGORY_CHANCE, "CHANCE", 184, 189, 196, 187},
    {CATEGORY_QUINDLE, "QUINDLE", 195, 200, 207, 198},
};

constexpr bool rowsFollowTheCategoryNumbers()
{
    for (int i = 0; i < CATEGORY_COUNT; ++i) {
        if (CATEGORY_ROWS[i].category != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(rowsFollowTheCategoryNumbers(), "a category's row is found by its number");

// The rows that always show a number, 0 until something is added; no click picks them.
struct TotalRow {
    const char* label;
    int y;
    Sint32 ScoreCard::*value;
};

inline constexpr TotalRow TOTAL_ROWS[] = {
    {"BONUS", 96, &ScoreCard::upperBonus},
    {"UPPER TOTAL", 107, &ScoreCard::upperTotal},
    {"LOWER TOTAL", 206, &ScoreCard::lowerTotal},
    {"TOTAL", 217, &ScoreCard::grandTotal},
};
