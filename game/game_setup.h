// The "GAME SETUP" menu: how many people play, whether the score assist is shown, how many computers
// play after them and how well, then start or go back.
#pragma once

// Starts every visit with one player and the assist on; returns when BACK is chosen.
void runGameSetup();
