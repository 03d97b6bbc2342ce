// The steps every screen loop shares. Each screen writes its own loop (draw, music step, one
// event, keys, pointer, pace and flip, exit test); these keep the common steps identical.
#pragma once

#include <SDL.h>

#include "shell/draw.h"

// The highlight cursor of every menu, also the game screen's and the name entry's pointer.
inline constexpr SpriteRegion MENU_CURSOR_SPRITE{0, 64, 22, 17};
constexpr int MENU_CURSOR_X = 15;

// The first steps of a menu or information screen's frame: the green fill, the drifting dice,
// then the screen's panel image over them.
void drawMenuBackdrop(SDL_Surface* panel);

// The heading of a screen: large, pale green, centred at the top.
void drawScreenTitle(const char* title);

// The line at the foot of every page that waits for a press.
inline constexpr const char* CONTINUE_PROMPT = "Press B, mouse click or touch screen to continue";
constexpr int CONTINUE_PROMPT_Y = 220;
void drawContinuePrompt();

// A menu row's label: large gold text at x 40.
void drawMenuLabel(const char* label, int labelY);

// The cursor beside the selected row; `shown` is the menu-cursor setting, on or off.
void drawMenuHighlight(int labelY, bool shown);

// Reads the pointer into mouseX, mouseY; true when the left button (or a tap) is down.
bool readPointer();

// Whether the pointer read last lies in the box, bounds included.
bool pointerIn(int left, int right, int top, int bottom);
