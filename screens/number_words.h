// The players' numbers in words, as the end-of-game screens write them ("Player Three").
#pragma once

// By player number 1..8 (entry 0 unused).
inline constexpr const char* NUMBER_WORDS[] = {"",     "One", "Two",   "Three", "Four",
                                               "Five", "Six", "Seven", "Eight"};
