// The benchmark program: `make bench`. Frames run without the 30-a-second wait, so the time per
// frame is what drawing, input and the music step cost on this machine. The handheld's 200 MHz
// ARM is far slower: whatever costs a millisecond here is already too slow there.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

struct Benchmark {
    const char* name;
    BenchmarkFunction run;
};

std::vector<Benchmark>& benchmarks()
{
    static std::vector<Benchmark> all;
    return all;
}

}  // namespace

int registerBenchmark(const char* name, BenchmarkFunction run)
{
    benchmarks().push_back({name, run});
    return 0;
}

void timeFrames(const char* what, int frames, const std::function<void()>& prepare,
                const std::function<void()>& run)
{
    prepare();
    const int before = harness::framesShown();
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    const int shown = harness::framesShown() - before;
    const double microseconds = std::chrono::duration<double, std::micro>(end - start).count();
    std::printf("%-44s %9.1f us per frame  (%d frames)\n", what, microseconds / (shown > 0 ? shown : 1),
                shown);
    (void)frames;
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("Cost of one frame on this machine (the handheld's frame budget is 33333 us):\n");
    for (const Benchmark& benchmark : benchmarks()) {
        if (argc > 1 && std::strstr(benchmark.name, argv[1]) == nullptr) {
            continue;
        }
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            harness::enterFreshDataFolder();
            benchmark.run();
            std::fflush(stdout);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%-44s failed\n", benchmark.name);
        }
    }
    return 0;
}
