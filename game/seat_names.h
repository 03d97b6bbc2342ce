// The seats' names: the game screen's heading for each seat ("PLAYER ONE" for a person, "CPU TWO"
// for a computer), and the name a person stores in the name entry at the game's end, which names
// that seat on every page after it and in the game's record. One spelling for all of them.
#pragma once

#include "game/game_state.h"

// The seats' numbers as the headings spell them, by seat 1..8 (entry 0 unused).
inline constexpr const char* SEAT_WORDS[MAX_PLAYERS + 1] = {
    nullptr, "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT",
};

constexpr int SEAT_NAME_LENGTH = 17;  // the longest name the name entry takes

// By seat 1..8: the name stored for it in the name entry since the game started, or "" (entry 0
// unused).
extern char storedSeatNames[MAX_PLAYERS + 1][SEAT_NAME_LENGTH + 1];

// The seat's heading on the game screen: "PLAYER ONE" or "CPU TWO"; "" for a seat outside 1..8.
const char* seatHeading(int seat);

// The seat's name on the pages: the name stored for it, or else its heading.
const char* seatName(int seat);

// Names a seat with what the name entry stored for it (cut to SEAT_NAME_LENGTH characters); a name
// of spaces only leaves the seat as it was.
void nameSeat(int seat, const char* name);

// A new game's seats, named by their headings only.
void forgetSeatNames();
