// Shared steps of the screen loops.
#include "shell/screen_loop.h"

#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"

// Paints the layers shared by menu and information screens, back to front, as each covers what
// lies under it: fill, dice, panel, then title and rows. For clicks, readPointer stores a position
// that pointerIn tests until it is read again or forgotten.
void drawMenuBackdrop(SDL_Surface* panel)
{
    fillSurface(screen, COLOUR_BACKGROUND);
    spawnBackdropDie();
    moveBackdropDice();
    drawBackdropDice();
    blitRegion(panel, screen, 0, 0, 0, 0, static_cast<Uint16>(panel->w), static_cast<Uint16>(panel->h));
}

void drawScreenTitle(const char* title)
{
    drawText(screen, title, fontLarge, 0, 5, COLOUR_TITLE, ALIGN_CENTRE);
}

void drawContinuePrompt()
{
    drawText(screen, CONTINUE_PROMPT, fontSmall, 0, CONTINUE_PROMPT_Y, COLOUR_TEXT, ALIGN_CENTRE);
}

void drawMenuPanel(const char* title)
{
    drawMenuBackdrop(menusImage);
    drawScreenTitle(title);
}

// With y 50 the box takes 52 to 70; a next row at 70 starts at 72, so 71 hits neither.
bool pointerOnMenuRow(const MenuRow& row) { return pointerIn(MENU_ROW_LEFT, MENU_ROW_RIGHT, row.y + 2, row.y + 20); }

void drawMenuRows(const MenuRow* rows, std::size_t count, int selected, bool cursorShown)
{
    for (std::size_t i = 0; i < count; ++i) {
        drawText(screen, rows[i].label, fontLarge, 40, rows[i].y, COLOUR_TEXT, ALIGN_LEFT);
    }
    // Selection 2 reads rows[1]; 0 or a number past count draws no cursor instead of indexing
    // outside the table.
    if (cursorShown && selected >= 1 && static_cast<std::size_t>(selected) <= count) {
        blitSprite(spriteSheet, MENU_CURSOR_SPRITE, MENU_CURSOR_X, rows[selected - 1].y + 3);
    }
}

bool readPointer()
{
    SDL_GetMouseState(&mouseX, &mouseY);
    return leftButtonDown();
}

bool pointerIn(int left, int right, int top, int bottom)
{
    return mouseX >= left && mouseX <= right && mouseY >= top && mouseY <= bottom;
}

void forgetPointer()
{
    // An x of 0 falls left of MENU_ROW_LEFT, 14, so every menu row's test fails.
    mouseX = 0;
    mouseY = 0;
}
