// The main menu: the program's outermost screen; its end ends the program.
#pragma once

#include <SDL.h>

extern Uint8 menuSelection;  // the highlighted row, 1 GAME .. 6 QUIT; 1 on every entry

// Runs until the quit flag is found set at the end of a frame (at once if it is set on entry).
void runMainMenu();
