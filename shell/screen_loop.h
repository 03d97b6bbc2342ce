// The steps every screen loop shares, and the menu kit. Each screen writes its own loop in one
// shape:
//
//     bool leave = false;
//     while (!leave) {
//         draw the frame from scratch; updateMusicPlayer();
//         pumpEvents(); the common keys; the screen's own keys and pointer, which may set leave;
//         presentFrame();
//     }
//     the exit epilogue: forgetPointer(), and whatever the screen hands back
//
// Three screens present their frame before they read the frame's input, and say so where they
// do it: the pause menu, the name entry and the game screen.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "shell/draw.h"
#include "shell/input.h"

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

// ---- The menu kit: the main menu, the game setup, the pause and the options menus -------------

// One row of a menu: its label, large gold text at x 40 with its top at y. Rows are numbered
// from 1 in the order of their table.
struct MenuRow {
    const char* label;
    int y;
};

// A row's click box spans the menu's width and the 19 pixel rows from two below its label's top,
// leaving one pixel row between neighbours.
constexpr int MENU_ROW_LEFT = 14;
constexpr int MENU_ROW_RIGHT = 306;
bool pointerOnMenuRow(const MenuRow& row);

// Every row's label, then the cursor beside the selected row (1..count) when `cursorShown`, the
// menu-cursor setting.
void drawMenuRows(const MenuRow* rows, std::size_t count, int selected, bool cursorShown);
template <std::size_t N>
void drawMenuRows(const MenuRow (&rows)[N], int selected, bool cursorShown)
{
    drawMenuRows(rows, N, selected, cursorShown);
}

// The first steps of every menu's frame: the backdrop under the menu panel and the title, then
// the rows with their cursor.
void drawMenuPanel(const char* title);
template <std::size_t N>
void drawMenu(const char* title, const MenuRow (&rows)[N], int selected, bool cursorShown)
{
    drawMenuPanel(title);
    drawMenuRows(rows, N, selected, cursorShown);
}

// The selection's up and down keys: each accepted press clears the input and moves the
// selection by one row, stopping at first and last (no wrap).
template <std::size_t U, std::size_t D>
void moveSelection(Uint8& selection, int first, int last, const int (&upKeys)[U], const int (&downKeys)[D])
{
    if (isHeld(upKeys)) {
        clearInput();
        if (selection > first) {
            --selection;
        }
    }
    if (isHeld(downKeys)) {
        clearInput();
        if (selection < last) {
            ++selection;
        }
    }
}

// ---- The pointer ------------------------------------------------------------------------------

// Reads the pointer into mouseX, mouseY; true when the left button (or a tap) is down.
bool readPointer();

// Whether the pointer read last lies in the box, bounds included.
bool pointerIn(int left, int right, int top, int bottom);

// The end of every screen that another screen opens. The screen that opened it goes on with the
// frame that did so, testing its remaining click boxes against mouseX and mouseY; zeroed, they
// match none of them, so that one click never opens a second screen on its way back.
void forgetPointer();
