// Gamepads on a desktop: a pad's hat, stick and buttons arrive as the console's stick directions
// and button numbers, so that every screen plays with a pad exactly as it does on the console.
#pragma once

#include <SDL.h>

constexpr int GAMEPAD_CAPACITY = 8;       // joysticks looked at, by SDL's index
constexpr int GAMEPAD_BUTTON_COUNT = 32;  // buttons of a pad that can be given a console button
constexpr Uint8 NO_CONSOLE_BUTTON = 0xFF;
constexpr int NO_DIRECTION = -1;
// How far a stick must lean (of 32767) before it counts as a direction: a pad's stick at rest is
// seldom exactly centred.
constexpr int STICK_DEAD_ZONE = 8000;
constexpr const char* GAMEPAD_MAP_PATH = "quindle/gamepads.txt";

struct Gamepad {
    Uint8 mapped;                          // 1: a desktop pad; 0: the console's controls, or no joystick
    Uint8 buttons[GAMEPAD_BUTTON_COUNT];   // the console button of each pad button, or NO_CONSOLE_BUTTON
    Uint8 hat;                             // hat 0 as SDL reports it (SDL_HAT_UP | SDL_HAT_LEFT, ...)
    Sint16 stickX;                         // the first two axes: left is negative, up is negative
    Sint16 stickY;
    int direction;                         // the stick direction now held (BTN_UP .. BTN_UPRIGHT) or NO_DIRECTION
};

extern Gamepad gamepads[GAMEPAD_CAPACITY];  // by SDL joystick index

// Opens every joystick. Joystick 0 of the console is its own controls and keeps its numbers;
// every other joystick is a desktop pad, mapped by mapGamepad.
void openGamepads();

// Makes joystick index a desktop pad named name: its buttons take the line of GAMEPAD_MAP_PATH
// that names it, or else the default table for the common layout.
void mapGamepad(int index, const char* name);

// The console button that a joystick's button stands for, or NO_CONSOLE_BUTTON for none.
int consoleButtonOf(int joystick, int button);

// A change of the stick direction a pad holds, as the console's stick makes it: the old
// direction's button let go and the new one's pressed (NO_DIRECTION where there is none).
struct StickChange {
    bool changed;
    int released;
    int pressed;
};

// Takes a pad's hat or axis event into the stick direction it holds, and says how the held
// direction changed; the events of the console's own controls and of the other axes change nothing.
StickChange takeGamepadMotion(const SDL_Event& event);
