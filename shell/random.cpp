// Seeding and drawing random numbers.
#include "shell/random.h"

#include <cstdlib>
#include <ctime>

Sint32 randomBelow(Sint32 n) { return std::rand() % n; }

unsigned int randomSeedFromClock()
{
    // Seconds alone repeat for games started within the same second, and the ticks alone repeat
    // from one start to the next; together, with the nanoseconds, no two starts seed alike.
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    const unsigned long long mixed = static_cast<unsigned long long>(now.tv_sec) * 1000003ULL ^
                                     static_cast<unsigned long long>(now.tv_nsec) ^
                                     static_cast<unsigned long long>(SDL_GetTicks()) * 2654435761ULL;
    return static_cast<unsigned int>(mixed ^ (mixed >> 32));
}

void seedRandom() { std::srand(randomSeedFromClock()); }
