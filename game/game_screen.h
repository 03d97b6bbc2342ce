// The game screen: one whole frame of the current player's score sheet, the dice and the pointer.
#pragma once

// Draws the frame from scratch, runs the music step, waits for the frame slot and flips. While the
// dice tumble it also moves the tumble on by one frame.
void drawGameScreen();
