// The options menu: music, sound effects, the pointer and the highlight cursor switched on and
// off, the playlist rescanned and the high scores reset. Opened from the main and pause menus.
#pragma once

#include <SDL.h>

// Runs until BACK (or the back keys), then saves the settings, zeroes the pointer position so
// that the calling menu's click tests in the same frame match nothing, and returns. Escape sets
// the quit flag for the caller but does not close this menu.
void runOptionsMenu();
