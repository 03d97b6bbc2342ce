// Shared steps of the screen loops.
#include "shell/screen_loop.h"

#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"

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

void drawMenuLabel(const char* label, int labelY)
{
    drawText(screen, label, fontLarge, 40, labelY, COLOUR_TEXT, ALIGN_LEFT);
}

void drawMenuHighlight(int labelY, bool shown)
{
    if (shown) {
        blitSprite(spriteSheet, MENU_CURSOR_SPRITE, MENU_CURSOR_X, labelY + 3);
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
