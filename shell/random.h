// The program's only source of random numbers: dice, the roll animation, the backdrop, track choice.
#pragma once

#include <SDL.h>

// rand() % n, a value from 0 to n - 1; n must be at least 1.
Sint32 randomBelow(Sint32 n);

// A seed that differs from run to run: the wall clock mixed with the ticks since SDL started.
unsigned int randomSeedFromClock();

// Seeds rand() once, at start-up.
void seedRandom();
