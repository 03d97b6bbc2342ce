// The console's button numbers, which the input flags, the key groups and a desktop pad's button
// table all speak.
#pragma once

// The console's controls are joystick 0; its driver reports bit n of the button word as button n.
enum GP2XButton : int {
    BTN_UP = 0,
    BTN_UPLEFT = 1,
    BTN_LEFT = 2,
    BTN_DOWNLEFT = 3,
    BTN_DOWN = 4,
    BTN_DOWNRIGHT = 5,
    BTN_RIGHT = 6,
    BTN_UPRIGHT = 7,
    BTN_START = 8,
    BTN_SELECT = 9,
    BTN_L = 10,
    BTN_R = 11,
    BTN_A = 12,
    BTN_B = 13,
    BTN_Y = 14,
    BTN_X = 15,
    BTN_VOLUP = 16,
    BTN_VOLDOWN = 17,
    BTN_CLICK = 18,
};
