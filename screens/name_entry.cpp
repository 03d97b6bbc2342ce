// The name entry screen: an on-screen keyboard typed with a stick-steered pointer, the keyboard's
// keys or a click, for the one player per game who reaches the high-score table.
#include "screens/name_entry.h"

#include <cstdio>
#include <cstring>

#include "music/player_overlay.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

char nameBuffer[MAX_NAME_LENGTH + 1];
Sint32 keyCursorX = 0;
Sint32 keyCursorY = 0;

namespace {

// The keyboard picture; its keys lie exactly over the hit boxes below.
constexpr SpriteRegion KEYBOARD_SPRITE{0, 82, 240, 100};
constexpr int KEYBOARD_X = 40;
constexpr int KEYBOARD_Y = 125;

// The pointer starts with its tip on the "2" key, and selects with that tip.
constexpr Sint32 POINTER_START_X = 40;
constexpr Sint32 POINTER_START_Y = 125;
constexpr int POINTER_TIP_DX = 22;
constexpr int POINTER_TIP_DY = 6;
constexpr Sint32 POINTER_STEP = 2;

struct KeyBox {
    int left;
    int right;
    int top;
    int bottom;
};

bool boxHolds(const KeyBox& box, int x, int y)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// Four rows of ten columns; a '.' marks a column with no key. Each key is 19 x 18 pixels, with
// one free pixel column between keys and two free pixel rows between rows.
constexpr char EMPTY_COLUMN = '.';
constexpr int KEY_COLUMNS = 10;
constexpr int FIRST_KEY_X = 41;
constexpr int KEY_PITCH_X = 20;
constexpr int KEY_WIDTH = 19;
constexpr int KEY_HEIGHT = 18;

struct CharacterRow {
    int top;
    char keys[KEY_COLUMNS + 1];
};

constexpr CharacterRow CHARACTER_ROWS[] = {
    {126, "1234567890"},
    {146, "QWERTYUIOP"},
    {166, ".ASDFGHJKL"},
    {186, "..ZXCVBNM."},
};

constexpr KeyBox SPACE_KEY{101, 199, 206, 223};
constexpr KeyBox DELETE_KEY{241, 278, 126, 143};
constexpr KeyBox END_KEY{241, 278, 146, 183};

// B and the stick's click type the key under the pointer; START confirms the name.
constexpr int TYPE_KEYS[] = {SDLK_d, BTN_B, BTN_CLICK};
constexpr int CONFIRM_KEYS[] = {BTN_START, SDLK_x};

int nameLength() { return static_cast<int>(std::strlen(nameBuffer)); }

Uint8 nameStored = 0;  // 1 once this visit has stored its name

void storeAndLeave(Sint32 score)
{
    insertHighScore(nameBuffer, score);
    nameStored = 1;
    quitRequested = 1;  // the loop ends at its next test, which clears the flag again
}

// A full name takes no more characters but still takes delete and end; an empty one takes
// neither, so nothing empty is ever stored.
void pressKeyAt(int x, int y, Sint32 score)
{
    const int length = nameLength();
    if (length < MAX_NAME_LENGTH) {
        const char typed = characterKeyAt(x, y);
        if (typed != '\0') {
            nameBuffer[length] = typed;
            nameBuffer[length + 1] = '\0';
        }
    }
    if (nameBuffer[0] == '\0') {
        return;
    }
    switch (commandKeyAt(x, y)) {
    case COMMAND_DELETE:
        nameBuffer[nameLength() - 1] = '\0';
        break;
    case COMMAND_END:
        storeAndLeave(score);
        break;
    case COMMAND_NONE:
        break;
    }
}

void drawNameEntry(int player)
{
    drawMenuBackdrop(menusPlainImage);
    drawScreenTitle("NAME ENTRY");
    char prompt[64];
    std::snprintf(prompt, sizeof prompt, "Player %s please enter your name:", NUMBER_WORDS[player]);
    drawText(screen, prompt, fontSmall, 0, 50, COLOUR_TEXT, ALIGN_CENTRE);
    drawText(screen, nameBuffer, fontSmall, 25, 70, COLOUR_TEXT, ALIGN_LEFT);
    blitSprite(spriteSheet, KEYBOARD_SPRITE, KEYBOARD_X, KEYBOARD_Y);
    // The pointer is the only way to see where B types, so it shows whatever the cursor setting.
    blitSprite(spriteSheet, MENU_CURSOR_SPRITE, keyCursorX, keyCursorY);
}

// One frame's event, the keys and the pointer, for the player's score.
void handleNameEntryInput(Sint32 score)
{
    // The pointer is read after the frame's event, like on every other screen: a tap on the
    // touch screen moves the pointer and presses in one go, and read before the event it would
    // type the key of the tap before.
    SDL_GetMouseState(&mouseX, &mouseY);
    // Escape as on every screen. The volume keys step the level without calling the volume panel
    // up: its timer runs on from the last press on another screen, so the panel shows here only
    // while it has not yet sunk from that one. The skip key is not answered here.
    if (isHeld(QUIT_KEYS)) {
        quitRequested = 1;
    }
    if (isHeld(VOLUME_DOWN_KEYS)) {
        changeVolume(VOLUME_DOWN);
    }
    if (isHeld(VOLUME_UP_KEYS)) {
        changeVolume(VOLUME_UP);
    }
    // The pointer glides while the stick is held; it may leave the screen by a step.
    if (isHeld(UP_KEYS_WITH_DIAGONALS) && keyCursorY > 0) {
        keyCursorY -= POINTER_STEP;
    }
    if (isHeld(DOWN_KEYS_WITH_DIAGONALS) && keyCursorY <= SCREEN_HEIGHT) {
        keyCursorY += POINTER_STEP;
    }
    if (isHeld(LEFT_KEYS_WITH_DIAGONALS) && keyCursorX > 0) {
        keyCursorX -= POINTER_STEP;
    }
    if (isHeld(RIGHT_KEYS_WITH_DIAGONALS) && keyCursorX < SCREEN_WIDTH) {
        keyCursorX += POINTER_STEP;
    }
    if (isHeld(CONFIRM_KEYS) && nameBuffer[0] != '\0') {
        clearInput();
        storeAndLeave(score);
    }
    if (isHeld(TYPE_KEYS)) {
        clearInput();
        pressKeyAt(keyCursorX + POINTER_TIP_DX, keyCursorY + POINTER_TIP_DY, score);
    }
    if (leftButtonDown()) {
        clearInput();
        pressKeyAt(mouseX, mouseY, score);
    }
}

}  // namespace

char characterKeyAt(int x, int y)
{
    for (const CharacterRow& row : CHARACTER_ROWS) {
        for (int column = 0; column < KEY_COLUMNS; ++column) {
            const int left = FIRST_KEY_X + KEY_PITCH_X * column;
            const KeyBox key{left, left + KEY_WIDTH - 1, row.top, row.top + KEY_HEIGHT - 1};
            if (row.keys[column] != EMPTY_COLUMN && boxHolds(key, x, y)) {
                return row.keys[column];
            }
        }
    }
    return boxHolds(SPACE_KEY, x, y) ? ' ' : '\0';
}

NameEntryCommand commandKeyAt(int x, int y)
{
    if (boxHolds(DELETE_KEY, x, y)) {
        return COMMAND_DELETE;
    }
    if (boxHolds(END_KEY, x, y)) {
        return COMMAND_END;
    }
    return COMMAND_NONE;
}

bool runNameEntry(int player, Sint32 score)
{
    // Only presses made once the keyboard is up type: one held or still queued from the game or the
    // results (a hurried computer's last turn) would type a letter, or pass the screen by.
    forgetEarlierPresses();
    nameStored = 0;
    nameBuffer[0] = '\0';
    keyCursorX = POINTER_START_X;
    keyCursorY = POINTER_START_Y;
    // The screen's only exit is the quit flag: a stored name sets it, and so do Escape and the
    // window's close, which therefore end the name entry and not the program. Set on entry (an
    // Escape on the results screen), it ends the screen before its first frame.
    bool leave = quitRequested != 0;
    while (!leave) {
        drawNameEntry(player);
        // The music goes on as on every other screen, a finished track followed by the next and
        // its panels over the keyboard.
        updateMusicPlayer();
        // Presented before the frame's input is read: the stored name ends the screen with no
        // further frame of it.
        presentFrame();

        pumpEvents();
        handleNameEntryInput(score);
        leave = quitRequested != 0;
    }
    quitRequested = 0;
    forgetPointer();
    return nameStored == 1;
}
