// The benchmark program: `make bench`. It prints one Markdown table of what the game costs: each
// screen's frame, start-up, a large media scan, a long playlist, and the program at rest.
//
// Every measurement runs in a fresh process on a fresh copy of the data folder. Times are the
// median of several processes and depend on this machine and on whatever else it is doing.
// Instructions are counted once, under valgrind's callgrind, on the main thread only (the mixer's
// thread decodes music at its own pace, not per frame); they repeat from run to run. The same
// benchmarks built for armel run once more under qemu-user, where a plugin of ours
// (qemu_instruction_count.c) counts their ARM instructions and soft floating-point calls: those
// counts turn into the estimate for the handheld, which does not swing with this machine's load.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

#include "music/track_playback.h"
#include "shell/desktop_window.h"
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
// of 1/30 s holds at most some 6.7 million instructions.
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

// The marks the qemu plugin watches for: an ioctl on no file, which the kernel refuses at once,
// whose request number says what is meant (the same numbers as in qemu_instruction_count.c).
enum QemuMark : unsigned long {
    MARK_BEGIN = 0x51440001,
    MARK_PAUSE = 0x51440002,
    MARK_RESUME = 0x51440003,
    MARK_END = 0x51440004,
    MARK_FLOAT_ROUTINE = 0x51440005,
};

void markForQemu(unsigned long mark, const void* address = nullptr) { ioctl(-1, mark, address); }

#if defined(__arm__) && defined(__SOFTFP__)
// libgcc's floating-point routines, which soft-float ARM code calls for every float or double
// operation and conversion.
constexpr const char* FLOAT_ROUTINES[] = {
    "__aeabi_fadd", "__aeabi_fsub", "__aeabi_frsub", "__aeabi_fmul", "__aeabi_fdiv", "__aeabi_fcmpeq",
    "__aeabi_fcmplt", "__aeabi_fcmple", "__aeabi_fcmpge", "__aeabi_fcmpgt", "__aeabi_fcmpun",
    "__aeabi_cfcmpeq", "__aeabi_cfcmple", "__aeabi_cfrcmple", "__aeabi_f2iz", "__aeabi_f2uiz",
    "__aeabi_f2lz", "__aeabi_f2ulz", "__aeabi_f2d", "__aeabi_i2f", "__aeabi_ui2f", "__aeabi_l2f",
    "__aeabi_ul2f", "__aeabi_dadd", "__aeabi_dsub", "__aeabi_drsub", "__aeabi_dmul", "__aeabi_ddiv",
    "__aeabi_dcmpeq", "__aeabi_dcmplt", "__aeabi_dcmple", "__aeabi_dcmpge", "__aeabi_dcmpgt",
    "__aeabi_dcmpun", "__aeabi_cdcmpeq", "__aeabi_cdcmple", "__aeabi_cdrcmple", "__aeabi_d2iz",
    "__aeabi_d2uiz", "__aeabi_d2lz", "__aeabi_d2ulz", "__aeabi_d2f", "__aeabi_i2d", "__aeabi_ui2d",
    "__aeabi_l2d", "__aeabi_ul2d", "__powisf2", "__powidf2",
};
// A routine is known by its first instructions.
constexpr std::size_t SIGNATURE_BYTES = 16;

struct RoutineSearch {
    std::vector<const unsigned char*> routines;  // libgcc_s's own, which name them
    std::vector<Uint32> firstWords;              // their first instructions, sorted: a quick test
    std::vector<const unsigned char*> found;     // every place their code begins, copies included
};

Uint32 wordAt(const unsigned char* code)
{
    Uint32 word = 0;
    std::memcpy(&word, code, sizeof word);
    return word;
}

int searchObject(dl_phdr_info* object, std::size_t, void* data)
{
    auto& search = *static_cast<RoutineSearch*>(data);
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) {
            continue;
        }
        const auto* code = reinterpret_cast<const unsigned char*>(object->dlpi_addr + segment.p_vaddr);
        for (std::size_t at = 0; at + SIGNATURE_BYTES <= segment.p_filesz; at += 4) {
            if (!std::binary_search(search.firstWords.begin(), search.firstWords.end(), wordAt(code + at))) {
                continue;
            }
            for (const unsigned char* routine : search.routines) {
                if (std::memcmp(code + at, routine, SIGNATURE_BYTES) == 0) {
                    search.found.push_back(code + at);
                    break;
                }
            }
        }
    }
    return 0;
}

// Tells the plugin where every floating-point routine begins: libgcc_s's, and the copies that the
// C libraries link into themselves, which no symbol names (libgcc's routines are hidden there).
void markFloatRoutines()
{
    void* libgcc = dlopen("libgcc_s.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (libgcc == nullptr) {
        failBenchmark("libgcc_s is not loaded");
    }
    RoutineSearch search;
    for (const char* name : FLOAT_ROUTINES) {
        if (void* routine = dlsym(libgcc, name)) {
            search.routines.push_back(static_cast<const unsigned char*>(routine));
        }
    }
    std::sort(search.routines.begin(), search.routines.end());
    search.routines.erase(std::unique(search.routines.begin(), search.routines.end()), search.routines.end());
    for (const unsigned char* routine : search.routines) {
        search.firstWords.push_back(wordAt(routine));
    }
    std::sort(search.firstWords.begin(), search.firstWords.end());
    dl_iterate_phdr(searchObject, &search);
    for (const unsigned char* start : search.found) {
        markForQemu(MARK_FLOAT_ROUTINE, start);
    }
}
#else
void markFloatRoutines() {}  // floating point is done by the processor here
#endif

// This process's part: under callgrind, under qemu, or neither, and where its result goes.
bool counting = false;
bool countingUnderQemu = false;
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

// The units a counting process reported measuring, or 0 when it failed.
double unitsMeasured(int status)
{
    std::istringstream result(readText(resultPath));
    std::string word;
    double units = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(result >> word >> units) || word != "measured" ||
        units <= 0) {
        return 0;
    }
    return units;
}

// Sends the child's output to a log of its own.
void logTo(const fs::path& log)
{
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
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
        logTo(outputs / "valgrind.log");
        // Collection is switched on around the measured span only, and off again inside every
        // SDL_Flip: on the handheld the flip is a page flip, here a conversion of the frame.
        execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", "--collect-atstart=no",
               "--separate-threads=yes", "--toggle-collect=SDL_Flip", outputOption.c_str(), self.c_str(),
               "--count", indexText.c_str(), resultPath.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double units = unitsMeasured(status);
    if (units <= 0) {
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

// The armel build of this program, its libraries, and the plugin that counts under qemu-user.
struct ArmBuild {
    std::string program;
    std::string sysroot;
};

// What one unit of a benchmark costs in ARM instructions, the soft floating-point calls among
// them, and for a frame the bytes its loads and stores move; negative when not counted.
struct ArmCount {
    double instructions = -1;
    double floatCalls = -1;
    double bytesLoaded = -1;
    double bytesStored = -1;
};

// Runs benchmark `index` of the armel build once under qemu-user with the counting plugin, on
// qemu's ARM926 (ARMv5TEJ) as every armel run: the processor nearest the console's that qemu models.
ArmCount countArmInstructions(int index, const ArmBuild& arm, const fs::path& scratch)
{
    const fs::path outputs = scratch / ("qemu-" + std::to_string(index));
    fs::create_directories(outputs);
    std::remove(resultPath.c_str());
    // A frame's memory traffic is counted too; an access's callback slows the emulation several
    // times, too much for the longer tasks.
    const bool memory = benchmarks()[index].kind == BENCH_FRAME;
    const std::string plugin =
        std::string(QUINDLE_QEMU_PLUGIN) + ",out=" + (outputs / "counts").string() + (memory ? ",memory=on" : "");
    const std::string indexText = std::to_string(index);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        logTo(outputs / "qemu.log");
        execlp("qemu-arm", "qemu-arm", "-cpu", "arm926", "-L", arm.sysroot.c_str(), "-plugin", plugin.c_str(),
               arm.program.c_str(), "--count-arm", indexText.c_str(), resultPath.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double units = unitsMeasured(status);
    std::istringstream counts(readText((outputs / "counts").string()));
    std::string instructionsWord;
    std::string floatWord;
    double instructions = 0;
    double floatCalls = 0;
    if (units <= 0 || !(counts >> instructionsWord >> instructions >> floatWord >> floatCalls) ||
        instructionsWord != "instructions" || floatWord != "float-calls" || instructions <= 0) {
        return {};
    }
    ArmCount count{instructions / units, floatCalls / units};
    std::string loadedWord;
    std::string storedWord;
    double loaded = 0;
    double stored = 0;
    if (memory && counts >> loadedWord >> loaded >> storedWord >> stored && loadedWord == "bytes-loaded" &&
        storedWord == "bytes-stored") {
        count.bytesLoaded = loaded / units;
        count.bytesStored = stored / units;
    }
    return count;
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

// A count in thousands or millions of its unit: "87 k", "1.50 M", "351 kB".
std::string formatCount(double count, const char* unit = "")
{
    char text[32];
    if (count >= 100e6) {
        std::snprintf(text, sizeof text, "%.0f M%s", count / 1e6, unit);
    } else if (count >= 1e6) {
        std::snprintf(text, sizeof text, "%.2f M%s", count / 1e6, unit);
    } else {
        std::snprintf(text, sizeof text, "%.0f k%s", count / 1e3, unit);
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
    std::string finding;  // what the first run found besides, if anything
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
        if (reported.finding.empty()) {
            std::getline(in >> std::ws, reported.finding);
        }
    }
    return reported;
}

// One line of the table for a benchmark, from its timed runs and its instruction counts.
std::string tableRow(const Benchmark& benchmark, const std::vector<std::string>& results, double instructions,
                     ArmCount arm)
{
    std::string row = std::string("| ") + benchmark.label + " | ";
    if (results.empty()) {
        return row + "failed | | | | | |";
    }
    const Reported reported = parseResults(results);
    if (!reported.finding.empty()) {
        row = std::string("| ") + benchmark.label + ": " + reported.finding + " | ";
    }
    char text[64];
    if (benchmark.kind == BENCH_RESOURCES) {
        std::snprintf(text, sizeof text, "%.1f %% CPU, %.0f MB peak memory | | | | | |",
                      median(reported.first) * 100, median(reported.second) / 1024);
        return row + text;
    }
    std::vector<double> secondsPerUnit;
    for (std::size_t i = 0; i < results.size(); ++i) {
        secondsPerUnit.push_back(reported.second[i] / reported.first[i]);
    }
    row += formatTime(median(secondsPerUnit)) + " | ";
    if (benchmark.kind == BENCH_DESKTOP) {
        return row + "not counted | not counted | | | desktop only |";
    }
    row += (instructions < 0 ? std::string("n/a") : formatCount(instructions)) + " | ";
    if (arm.instructions < 0) {
        return row + "n/a | n/a | | n/a |";
    }
    std::snprintf(text, sizeof text, "%.0f", arm.floatCalls);
    row += formatCount(arm.instructions) + " | " + text + " | ";
    if (arm.bytesLoaded >= 0) {
        row += formatCount(arm.bytesLoaded, "B") + " / " + formatCount(arm.bytesStored, "B");
    }
    row += " | ";
    if (benchmark.kind == BENCH_FRAME) {
        std::snprintf(text, sizeof text, "%.1f %% of a frame |",
                      arm.instructions / HANDHELD_FRAME_INSTRUCTIONS * 100);
    } else {
        std::snprintf(text, sizeof text, "%s |",
                      formatTime(arm.instructions / HANDHELD_INSTRUCTIONS_PER_SECOND).c_str());
    }
    return row + text;
}

[[noreturn]] void runCountingProcess(int index, const char* result, bool underQemu)
{
    counting = true;
    countingUnderQemu = underQemu;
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
    if (countingUnderQemu) {
        // As under callgrind, the flip is left out: a page flip on the handheld.
        markFloatRoutines();
        harness::aroundEveryFlip([] { markForQemu(MARK_PAUSE); }, [] { markForQemu(MARK_RESUME); });
        markForQemu(MARK_BEGIN);
    } else if (counting) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
    }
    measurementStart = secondsNow();
}

void endMeasurement(int units) { endMeasurement(units, ""); }

void endMeasurement(int units, const std::string& finding)
{
    const double seconds = secondsNow() - measurementStart;
    if (countingUnderQemu) {
        markForQemu(MARK_END);
    } else if (counting) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    finish("measured " + std::to_string(units) + " " + std::to_string(seconds) + " " + finding, 0);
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
    // The frames as the handheld runs them, every one handed to the display: a desktop's window
    // passes over a frame that shows nothing new, and most of these show nothing new.
    skipUnchangedFrames = 0;
    static int seen = 0;
    seen = 0;
    harness::onEveryFrame([](int) {
        // As if a track had just started, as playback records it: the panel rises and stays up.
        trackStarted = 1;
        trackStartedAt = SDL_GetTicks();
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
    if (argc == 4 && (std::strcmp(argv[1], "--count") == 0 || std::strcmp(argv[1], "--count-arm") == 0) &&
        scratchText != nullptr) {
        mediaFolder = (fs::path(scratchText) / "media").string();
        runCountingProcess(std::atoi(argv[2]), argv[3], std::strcmp(argv[1], "--count-arm") == 0);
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
    // make bench names the armel build; without it the ARM columns say n/a.
    const char* armProgram = std::getenv("QUINDLE_ARM_BENCH");
    const char* armSysroot = std::getenv("QUINDLE_ARM_SYSROOT");
    const bool armThere = armProgram != nullptr && armSysroot != nullptr &&
                          std::system("qemu-arm --version >/dev/null 2>&1") == 0;
    const ArmBuild arm{armThere ? armProgram : "", armThere ? armSysroot : ""};
    if (!armThere) {
        std::fprintf(stderr, "no armel build named: ARM instructions are not counted (make bench builds it)\n");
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
        ArmCount armCount;
        if (benchmark.kind != BENCH_RESOURCES && benchmark.kind != BENCH_DESKTOP && armThere && !results.empty()) {
            std::fprintf(stderr, "%s: counting ARM instructions under qemu-user\n", benchmark.label);
            armCount = countArmInstructions(static_cast<int>(index), arm, scratch);
        }
        rows.push_back(tableRow(benchmark, results, instructions, armCount));
    }

    std::printf("Measured %s on %s (%ld cores, load average %.2f at the start).\n\n", today().c_str(),
                machineName().c_str(), sysconf(_SC_NPROCESSORS_ONLN), load);
    std::printf("- Frames: the music on and the now-playing panel up; every frame handed to the display, as on the "
                "handheld (a desktop window passes over the frames that show nothing new).\n");
    std::printf("- Time here: the median of %d runs (%d for the program at rest, 1 for a desktop-only task), a "
                "screen's over %d frames; it depends on this machine and on its load.\n",
                TIMED_RUNS, RESOURCE_RUNS, TIMED_FRAMES);
    std::printf("- Instructions: the main thread's, leaving out SDL_Flip (a page flip on the handheld, a "
                "conversion through sdl12-compat here); x86-64 counted by callgrind, ARM by the armel build "
                "(the game's own code ARMv4T, Debian's libraries ARMv5TE, soft float, classic SDL 1.2) under "
                "qemu-user's ARM926.\n");
    std::printf("- Soft-float calls: calls into libgcc's floating-point routines among the ARM "
                "instructions, per frame or per task.\n");
    std::printf("- ARM bytes loaded / stored: what a frame's ARM instructions read from memory and write to it, "
                "the flip left out as above.\n");
    std::printf("- On the handheld: the ARM count on a 200 MHz ARM920T at about one instruction a cycle, "
                "%.1f million instructions in its 33.3 ms frame.\n\n",
                HANDHELD_FRAME_INSTRUCTIONS / 1e6);
    std::printf("| Measurement | Time here | x86-64 instructions | ARM instructions | Soft-float calls | "
                "ARM bytes loaded / stored | On the handheld (estimate) |\n");
    std::printf("|---|--:|--:|--:|--:|--:|--:|\n");
    for (const std::string& row : rows) {
        std::printf("%s\n", row.c_str());
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}
