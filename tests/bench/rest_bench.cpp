// The program at rest: the main menu at its real 30 frames a second with the music playing, as a
// player leaves it between games. What it takes of one core, and its peak memory.
#include <sys/resource.h>

#include <ctime>

#include "music/settings.h"
#include "shell/main_menu.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

constexpr int SETTLING_FRAMES = 30;   // one second for the first track and the backdrop
constexpr int RESTING_FRAMES = 150;   // five seconds

struct Usage {
    double wallSeconds;
    double cpuSeconds;  // every thread of the process, the mixer's included
};

Usage usageNow()
{
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    return {static_cast<double>(wall.tv_sec) + static_cast<double>(wall.tv_nsec) * 1e-9,
            seconds(used.ru_utime) + seconds(used.ru_stime)};
}

void restInMainMenu()
{
    harness::startGame();
    settings.musicOn = 1;
    harness::useRealTime(true);
    static Usage start{};
    static int seen = 0;
    harness::onEveryFrame([](int) {
        ++seen;
        if (seen == SETTLING_FRAMES) {
            start = usageNow();
        } else if (seen == SETTLING_FRAMES + RESTING_FRAMES) {
            const Usage end = usageNow();
            rusage used{};
            getrusage(RUSAGE_SELF, &used);
            reportResources((end.cpuSeconds - start.cpuSeconds) / (end.wallSeconds - start.wallSeconds),
                            used.ru_maxrss);
        }
    });
    runMainMenu();
    failBenchmark("the main menu ended while at rest");
}

}  // namespace

QUINDLE_BENCHMARK(110, "Sitting in the main menu at 30 frames a second, music playing, on SDL's dummy video driver (no window)", BENCH_RESOURCES,
                  restInMainMenu);
