// Start-up: SDL, the display, the controls, fonts, sound and pacing, then the data folder.
#pragma once

// Everything main does before the main menu runs: SDL and its libraries, the display, the
// images, fonts and sounds (loadAssets), the saved data and the first run's media scan, the
// random seed, the pointer and the backdrop.
void startUp();
