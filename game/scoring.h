// Recording the dice in a category: the scores of the thirteen categories and the rules for a
// repeated five of a kind.
#pragma once

#include <SDL.h>

// What the dice on the table come to, counted afresh whenever a score is needed.
struct DiceTally {
    Uint8 counts[6];  // element f - 1: how many dice show face f
    bool isQuindle;   // one face on all five dice
    int sum;          // the five faces added together
};

DiceTally tallyDice();

// The score the tallied dice make in a category (1..13; 0 for any other number). jokerStraight
// lets a repeated five of a kind count as either straight.
int categoryScore(const DiceTally& tally, int category, bool jokerStraight);

// Records the dice in the category under the cursor for the current player and ends the turn;
// a category already recorded (or no category) changes nothing and the turn goes on.
void scoreCategory();
