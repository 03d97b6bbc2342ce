// The "GAME SETUP" menu: how many players, whether the score assist is shown, then start or go back.
#pragma once

// Starts every visit with one player and the assist on; returns when BACK is chosen.
void runGameSetup();
