// The benchmark program's registry and its measuring calls. Each benchmark runs in a fresh process
// of its own, on a fresh copy of the data folder, with the game's real start-up: a few times for
// the clock, and once more under callgrind to count the instructions.
#pragma once

#include <functional>
#include <string>

using BenchmarkFunction = void (*)();

enum BenchmarkKind : int {
    BENCH_FRAME,      // one frame of a screen: time, instructions and share of the handheld's frame
    BENCH_TASK,       // a task done once (start-up, a scan): time, instructions, handheld estimate
    BENCH_RESOURCES,  // the program at rest at real pace: CPU share and peak memory
    BENCH_DESKTOP,    // a long desktop-only task (a tool's): timed once, too long to count under callgrind
};

// Registers a benchmark under its line of the table; use QUINDLE_BENCHMARK at file scope. The
// table lists the benchmarks in the order of their `order` numbers.
int registerBenchmark(int order, const char* label, BenchmarkKind kind, BenchmarkFunction run);
#define QUINDLE_BENCHMARK(order, label, kind, function) \
    static const int function##Registered = registerBenchmark(order, label, kind, function)

// Whether this process runs under callgrind to count instructions. Counts repeat exactly, so a
// counting run measures fewer frames or repetitions than a timed one.
bool countingInstructions();

// Starts the clock, or the instruction count.
void beginMeasurement();
// Stops it and reports the cost of one of the `units` frames or repetitions measured since
// beginMeasurement; the benchmark's process then ends.
[[noreturn]] void endMeasurement(int units);
// The same, with what the benchmark found besides its cost (a desktop task's result), which the
// table adds to its line.
[[noreturn]] void endMeasurement(int units, const std::string& finding);
// Reports the resources of the process at rest; the process then ends.
[[noreturn]] void reportResources(double cpuShare, long peakKilobytes);
// Ends the process with a failed benchmark.
[[noreturn]] void failBenchmark(const char* why);

// Runs a screen and measures its frames once it is in its stride: the first frames (loading the
// first track, the font's glyph caches, the backdrop filling its ten slots) are left out, and the
// now-playing panel is kept up on every frame, as it stands for four seconds after each new track.
[[noreturn]] void measureScreenFrames(const std::function<void()>& runScreen);

// The folder of the generated media tree: 1,000 folders of ten files each, one of the ten a track.
const char* generatedMediaFolder();
