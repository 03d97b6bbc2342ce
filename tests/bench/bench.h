// The benchmark program's registry: each benchmark runs in a fresh process of its own, on a fresh
// copy of the data folder, with the game's real start-up, and reports what one frame costs.
#pragma once

#include <functional>

using BenchmarkFunction = void (*)();

// Registers a benchmark under a name; use QUINDLE_BENCHMARK at file scope.
int registerBenchmark(const char* name, BenchmarkFunction run);
#define QUINDLE_BENCHMARK(name, function) \
    static const int function##Registered = registerBenchmark(name, function)

// Times `frames` frames of a screen loop: `prepare` queues the script (the frames and a way out),
// `run` runs the screen. Prints the cost of one frame in microseconds.
void timeFrames(const char* what, int frames, const std::function<void()>& prepare,
                const std::function<void()>& run);
