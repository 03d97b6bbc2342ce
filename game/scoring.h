// Recording the dice in a category for the current player: the only place where a score card
// receives scores (what each box scores is game/category_score's).
#pragma once

#include "game/engine/category_score.h"

// What the five dice on the table come to, each read through dieFace.
DiceTally tallyDice();

// Records the dice in the category under the cursor for the current player and ends the turn;
// a category already recorded (or no category) changes nothing and the turn goes on.
void scoreCategory();
