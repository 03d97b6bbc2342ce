// The name entry: the player who reaches the high-score table types a name on the on-screen
// keyboard, steering a pointer with the stick or clicking the keys, and the name is stored.
#pragma once

#include <SDL.h>

#include "screens/high_score_table.h"
#include "screens/number_words.h"

extern char nameBuffer[MAX_NAME_LENGTH + 1];  // the name typed so far, NUL-terminated
extern Sint32 keyCursorX;                     // top-left corner of the pointer sprite
extern Sint32 keyCursorY;

// What a key of the on-screen keyboard does besides typing a character.
enum NameEntryCommand : Uint8 {
    COMMAND_NONE = 0,
    COMMAND_DELETE,  // removes the last character
    COMMAND_END,     // stores the name and leaves
};

// The character of the key at a screen point, or '\0' where there is none.
char characterKeyAt(int x, int y);

// The command key at a screen point, or COMMAND_NONE.
NameEntryCommand commandKeyAt(int x, int y);

// Lets `player` (1..8) type a name, then stores it in the table with `score`. Escape or a window
// close ends it without storing; either way the quit flag is clear when it returns, and the answer
// says whether the name was stored.
bool runNameEntry(int player, Sint32 score);
