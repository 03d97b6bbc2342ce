// The benchmark program: `make bench`. It prints one Markdown table of what the game costs: each
// screen's frame, start-up, a large media scan, a long playlist, and the program at rest.
//
// Every measurement runs in a fresh process on a fresh copy of the data folder. Times are the
// median of several processes and depend on this machine and on whatever else it is doing.
// Instructions are counted once, under valgrind's callgrind, on the main thread only (the mixer's
// thread decodes music at its own pace, not per frame); they repeat from run to run and turn into
// an estimate for the handheld that does not swing with this machine's load.
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "music/player_overlay.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

#if QUINDLE_HAVE_CALLGRIND
#include <valgrind/callgrind.h>
constexpr bool CALLGRIND_BUILT_IN = true;
#else
constexpr bool CALLGRIND_BUILT_IN = false;
// Built before valgrind was installed: nothing can be counted, and the table says so.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace fs = std::filesystem;

namespace {

// The handheld: a 200 MHz ARM920T that retires at best about one instruction a cycle, so a frame
// of 1/30 s holds at most some 6.7 million instructions. x86-64 counts only hint at ARM ones.
constexpr double HANDHELD_INSTRUCTIONS_PER_SECOND = 200e6;
constexpr double HANDHELD_FRAME_INSTRUCTIONS = HANDHELD_INSTRUCTIONS_PER_SECOND / 30.0;

constexpr int TIMED_RUNS = 5;
constexpr int RESOURCE_RUNS = 3;

// A screen's frames: first the settling ones, then those measured (counts repeat exactly, so a
// counting run needs fewer).
constexpr int SETTLING_FRAMES = 90;
constexpr int TIMED_FRAMES = 900;
constexpr int COUNTED_FRAMES = 60;

// The media tree the scan walks: 100 artist folders of 9 album folders each, ten files in every
// one of the 1,000 folders, and one file in ten a track.
constexpr int ARTIST_FOLDERS = 100;
constexpr int ALBUMS_PER_ARTIST = 9;
const char* const TRACK_EXTENSIONS[] = {".mp3", ".ogg", ".mod"};
const char* const OTHER_FILES[] = {"cover.jpg", "folder.png", "notes.txt", "02 LOUD.MP3", "03 take.wav",
                                   "04 old.mp3.bak", "README", "info.nfo", "list.m3u"};

struct Benchmark {
    int order;
    const char* label;
    BenchmarkKind kind;
    BenchmarkFunction run;
};

std::vector<Benchmark>& benchmarks()
{
    static std::vector<Benchmark> all;
    return all;
}

// This process's part: under callgrind or not, and where its result goes.
bool counting = false;
std::string resultPath;
double measurementStart = 0;
std::string mediaFolder;

double secondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A benchmark's process leaves its data folder behind it, and skips the exit handlers: the mixer's
// thread may still be running.
[[noreturn]] void finish(const std::string& result, int status)
{
    std::ofstream(resultPath) << result << '\n';
    std::error_code ignored;
    fs::remove_all(harness::testFolder(), ignored);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void makeMediaTree(const fs::path& root)
{
    int folder = 0;
    auto fillFolder = [&folder](const fs::path& path) {
        fs::create_directories(path);
        const std::string track = std::string("01 track") + TRACK_EXTENSIONS[folder % 3];
        std::ofstream(path / track).put('\0');
        for (const char* name : OTHER_FILES) {
            std::ofstream(path / name).put('\0');
        }
        ++folder;
    };
    for (int artist = 0; artist < ARTIST_FOLDERS; ++artist) {
        char name[32];
        std::snprintf(name, sizeof name, "artist-%03d", artist);
        fillFolder(root / name);
        for (int album = 1; album <= ALBUMS_PER_ARTIST; ++album) {
            fillFolder(root / name / ("album-" + std::to_string(album)));
        }
    }
}

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs benchmark `index` in a forked process; returns the line it reported, empty on a failure.
std::string runTimed(int index)
{
    std::remove(resultPath.c_str());
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        harness::enterFreshDataFolder();
        benchmarks()[index].run();
        failBenchmark("it returned without reporting");
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string result = readText(resultPath);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || result.rfind("failed", 0) == 0) {
        return "";
    }
    return result;
}

// Runs benchmark `index` once under callgrind; returns the main thread's instructions per unit,
// or a negative number when they could not be counted.
double countInstructions(int index, const std::string& self, const fs::path& scratch)
{
    const fs::path outputs = scratch / ("callgrind-" + std::to_string(index));
    fs::create_directories(outputs);
    std::remove(resultPath.c_str());
    const std::string outputOption = "--callgrind-out-file=" + (outputs / "callgrind.%p").string();
    const std::string indexText = std::to_string(index);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const int log = open((outputs / "valgrind.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        // Collection is switched on around the measured span only, and off again inside every
        // SDL_Flip: on the handheld the flip is a page flip, here a conversion of the frame.
        execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
               "--separate-threads=yes", "--toggle-collect=SDL_Flip", outputOption.c_str(), self.c_str(),
               "--count", indexText.c_str(), resultPath.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream result(readText(resultPath));
    std::string word;
    double units = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(result >> word >> units) || word != "measured" ||
        units <= 0) {
        return -1;
    }
    // The first thread's file: the main thread, the only one whose collection was switched on.
    std::istringstream lines(readText((outputs / ("callgrind." + std::to_string(child) + "-01")).string()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("totals:", 0) == 0) {
            return std::strtod(line.c_str() + 7, nullptr) / units;
        }
    }
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string formatTime(double seconds)
{
    char text[32];
    if (seconds < 10e-6) {
        std::snprintf(text, sizeof text, "%.1f µs", seconds * 1e6);
    } else if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.0f µs", seconds * 1e6);
    } else if (seconds < 10e-3) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else if (seconds < 1) {
        std::snprintf(text, sizeof text, "%.0f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    }
    return text;
}

std::string formatInstructions(double count)
{
    char text[32];
    if (count >= 100e6) {
        std::snprintf(text, sizeof text, "%.0f M", count / 1e6);
    } else if (count >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f M", count / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.0f k", count / 1e3);
    }
    return text;
}

std::string machineName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const std::size_t colon = line.find(':');
            return colon == std::string::npos ? "" : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
    return text;
}

// The two figures of each result line a benchmark's process reported: "measured <units>
// <seconds>" or "resources <CPU share> <peak kilobytes>".
struct Reported {
    std::vector<double> first;
    std::vector<double> second;
};

Reported parseResults(const std::vector<std::string>& results)
{
    Reported reported;
    for (const std::string& result : results) {
        std::istringstream in(result);
        std::string word;
        double first = 0;
        double second = 0;
        in >> word >> first >> second;
        reported.first.push_back(first);
        reported.second.push_back(second);
    }
    return reported;
}

// One line of the table for a benchmark, from its timed runs and its instruction count.
std::string tableRow(const Benchmark& benchmark, const std::vector<std::string>& results, double instructions)
{
    std::string row = std::string("| ") + benchmark.label + " | ";
    if (results.empty()) {
        return row + "failed | | |";
    }
    const Reported reported = parseResults(results);
    char text[64];
    if (benchmark.kind == BENCH_RESOURCES) {
        std::snprintf(text, sizeof text, "%.1f %% CPU, %.0f MB peak memory | | |",
                      median(reported.first) * 100, median(reported.second) / 1024);
        return row + text;
    }
    std::vector<double> secondsPerUnit;
    for (std::size_t i = 0; i < results.size(); ++i) {
        secondsPerUnit.push_back(reported.second[i] / reported.first[i]);
    }
    row += formatTime(median(secondsPerUnit)) + " | ";
    if (benchmark.kind == BENCH_DESKTOP) {
        return row + "not counted | desktop only |";
    }
    if (instructions < 0) {
        return row + "n/a | n/a |";
    }
    row += formatInstructions(instructions) + " | ";
    if (benchmark.kind == BENCH_FRAME) {
        std::snprintf(text, sizeof text, "%.1f %% of a frame |",
                      instructions / HANDHELD_FRAME_INSTRUCTIONS * 100);
    } else {
        std::snprintf(text, sizeof text, "%s |",
                      formatTime(instructions / HANDHELD_INSTRUCTIONS_PER_SECOND).c_str());
    }
    return row + text;
}

[[noreturn]] void runCountingProcess(int index, const char* result)
{
    counting = true;
    resultPath = result;
    harness::enterFreshDataFolder();
    benchmarks()[index].run();
    failBenchmark("it returned without reporting");
}

}  // namespace

int registerBenchmark(int order, const char* label, BenchmarkKind kind, BenchmarkFunction run)
{
    benchmarks().push_back({order, label, kind, run});
    std::stable_sort(benchmarks().begin(), benchmarks().end(),
                     [](const Benchmark& a, const Benchmark& b) { return a.order < b.order; });
    return 0;
}

bool countingInstructions() { return counting; }

void beginMeasurement()
{
    if (counting) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
    }
    measurementStart = secondsNow();
}

void endMeasurement(int units)
{
    const double seconds = secondsNow() - measurementStart;
    if (counting) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    finish("measured " + std::to_string(units) + " " + std::to_string(seconds), 0);
}

void reportResources(double cpuShare, long peakKilobytes)
{
    finish("resources " + std::to_string(cpuShare) + " " + std::to_string(peakKilobytes), 0);
}

void failBenchmark(const char* why)
{
    std::fprintf(stderr, "benchmark failed: %s\n", why);
    finish(std::string("failed ") + why, 1);
}

void measureScreenFrames(const std::function<void()>& runScreen)
{
    static int seen = 0;
    seen = 0;
    harness::onEveryFrame([](int) {
        showNowPlaying();  // as if a track had just started: the panel rises and stays up
        ++seen;
        const int measured = counting ? COUNTED_FRAMES : TIMED_FRAMES;
        if (seen == SETTLING_FRAMES) {
            beginMeasurement();
        } else if (seen == SETTLING_FRAMES + measured) {
            endMeasurement(measured);
        }
    });
    runScreen();
    failBenchmark("the screen ended before its frames were measured");
}

const char* generatedMediaFolder() { return mediaFolder.c_str(); }

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* scratchText = std::getenv("QUINDLE_BENCH_SCRATCH");
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0 && scratchText != nullptr) {
        mediaFolder = (fs::path(scratchText) / "media").string();
        runCountingProcess(std::atoi(argv[2]), argv[3]);
    }
    const char* filter = argc > 1 ? argv[1] : nullptr;

    char pattern[] = "/tmp/quindle-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("quindle_bench: cannot make a temporary folder");
        return 1;
    }
    const fs::path scratch = pattern;
    setenv("QUINDLE_BENCH_SCRATCH", pattern, 1);
    resultPath = (scratch / "result").string();
    mediaFolder = (scratch / "media").string();
    std::fprintf(stderr, "Generating 10,000 files in 1,000 folders for the scan...\n");
    makeMediaTree(mediaFolder);

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const bool valgrindThere = CALLGRIND_BUILT_IN && std::system("valgrind --version >/dev/null 2>&1") == 0;
    if (!valgrindThere) {
        std::fprintf(stderr, "valgrind is missing: instructions are not counted (make bench installs it)\n");
    }
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;

    std::vector<std::string> rows;
    for (std::size_t index = 0; index < benchmarks().size(); ++index) {
        const Benchmark& benchmark = benchmarks()[index];
        if (filter != nullptr && std::strstr(benchmark.label, filter) == nullptr) {
            continue;
        }
        int runs = TIMED_RUNS;
        if (benchmark.kind == BENCH_RESOURCES) {
            runs = RESOURCE_RUNS;
        } else if (benchmark.kind == BENCH_DESKTOP) {
            runs = 1;
        }
        std::vector<std::string> results;
        for (int run = 1; run <= runs; ++run) {
            std::fprintf(stderr, "%s: run %d of %d\n", benchmark.label, run, runs);
            const std::string result = runTimed(static_cast<int>(index));
            if (result.empty()) {
                results.clear();
                break;
            }
            results.push_back(result);
        }
        double instructions = -1;
        if (benchmark.kind != BENCH_RESOURCES && benchmark.kind != BENCH_DESKTOP && valgrindThere &&
            !results.empty()) {
            std::fprintf(stderr, "%s: counting instructions under callgrind\n", benchmark.label);
            instructions = countInstructions(static_cast<int>(index), self, scratch);
        }
        rows.push_back(tableRow(benchmark, results, instructions));
    }

    std::printf("Measured %s on %s (%ld cores, load average %.2f at the start).\n\n", today().c_str(),
                machineName().c_str(), sysconf(_SC_NPROCESSORS_ONLN), load);
    std::printf("- Frames: the music on and the now-playing panel up.\n");
    std::printf("- Time here: the median of %d runs (%d for the program at rest, 1 for a desktop-only task), a "
                "screen's over %d frames; it depends on this machine and on its load.\n",
                TIMED_RUNS, RESOURCE_RUNS, TIMED_FRAMES);
    std::printf("- Instructions: x86-64, the main thread's, counted by callgrind, leaving out SDL_Flip "
                "(a page flip on the handheld, a conversion through sdl12-compat here).\n");
    std::printf("- On the handheld: a 200 MHz ARM920T at about one instruction a cycle, %.1f million "
                "instructions in its 33.3 ms frame; x86 counts only hint at ARM ones.\n\n",
                HANDHELD_FRAME_INSTRUCTIONS / 1e6);
    std::printf("| Measurement | Time here | Instructions | On the handheld (estimate) |\n");
    std::printf("|---|--:|--:|--:|\n");
    for (const std::string& row : rows) {
        std::printf("%s\n", row.c_str());
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
