// One copy per data folder: a second copy refuses to start before writing anything, the lock goes
// with a copy that dies and is not passed on to the launcher that replaces a copy. The last case
// runs the built program itself twice, and ends the first copy with SIGTERM as a logout would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/program.h"
#include "shell/single_copy.h"
#include "tests/harness/harness.h"

namespace {

constexpr const char* ANOTHER_COPY = "quindle: another copy of the game is running on this data folder\n";
const char* const SAVED_FILES[] = {"quindle/settings.dat", "quindle/scores.dat", "quindle/playlist.m3u"};

std::string outputPath() { return harness::testFolder() + "/child-output.txt"; }

std::string output()
{
    const auto bytes = harness::readFile(outputPath());
    return std::string(bytes.begin(), bytes.end());
}

// Starts body in a child process whose output goes to outputPath(); the child ends with 0 if body
// returns.
pid_t startChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(60);
        const int fd = open(outputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        body();
        std::_Exit(0);
    }
    return child;
}

// The exit status of a child, or -1 when it did not exit by itself.
int statusOf(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int runChild(const std::function<void()>& body) { return statusOf(startChild(body)); }

// The built program, started as a user would start it.
[[noreturn]] void executeProgram()
{
    const char* const command[] = {QUINDLE_PROGRAM_COMMAND, nullptr};
    execvp(command[0], const_cast<char* const*>(command));
    std::_Exit(127);
}

// A copy that holds the lock: it says so on the pipe once it has it (for the launcher's case,
// from the program that replaced it), then waits to be killed.
pid_t startHolder(bool becomesLauncher)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t holder = startChild([&ready, becomesLauncher] {
        claimDataFolder();
        if (becomesLauncher) {
            dup2(ready[1], STDOUT_FILENO);
            execl("/bin/sh", "sh", "-c", "echo ready; exec sleep 60", static_cast<char*>(nullptr));
        }
        if (write(ready[1], "r", 1) != 1) std::_Exit(2);
        pause();
    });
    close(ready[1]);
    char byte = 0;
    const bool said = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return said ? holder : -1;
}

class SingleCopyTest : public GameTest {};

}  // namespace

TEST_F(SingleCopyTest, ASecondCopyRefusesToStartAndWritesNothing)
{
    claimDataFolder();
    EXPECT_EQ(runChild([] { std::exit(runProgram()); }), 1);
    EXPECT_EQ(output(), ANOTHER_COPY);
    for (const char* file : SAVED_FILES) EXPECT_FALSE(harness::fileExists(file)) << file;
}

// The kernel drops the lock with its holder, however it ends: no stale lock after a crash, and the
// launcher that replaces a copy at its end does not keep the next start out.
TEST_F(SingleCopyTest, TheLockGoesWithACopyThatDiesOrIsReplacedByTheLauncher)
{
    for (bool becomesLauncher : {false, true}) {
        SCOPED_TRACE(becomesLauncher ? "replaced by the launcher" : "killed");
        const pid_t holder = startHolder(becomesLauncher);
        ASSERT_GT(holder, 0);
        if (!becomesLauncher) {
            EXPECT_EQ(runChild(claimDataFolder), 1);
            kill(holder, SIGKILL);
            EXPECT_EQ(statusOf(holder), -1);
        }
        EXPECT_EQ(runChild(claimDataFolder), 0) << output();
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
}

// The built program, as a user starts it twice: the second copy stops at once with its message;
// the first goes on, and a SIGTERM ends it with status 0 and its settings saved.
TEST_F(SingleCopyTest, TheBuiltProgramRunsOnceAndEndsOnSigterm)
{
    const pid_t first = startChild(executeProgram);
    ASSERT_GT(first, 0);
    // The first run saves its settings once its scan is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!harness::fileExists("quindle/settings.dat") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(harness::fileExists("quindle/settings.dat"));

    const std::string firstOutputPath = outputPath() + ".first";
    ASSERT_EQ(rename(outputPath().c_str(), firstOutputPath.c_str()), 0);
    EXPECT_EQ(runChild(executeProgram), 1);
    EXPECT_EQ(output(), ANOTHER_COPY);

    harness::writeFile("quindle/settings.dat", std::vector<unsigned char>{});  // the end saves it again
    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(statusOf(first), 0);
    EXPECT_EQ(harness::readFile("quindle/settings.dat"),
              (std::vector<unsigned char>{1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0}));
}
