// Running the built quindle-advisor (behind a cross build's emulator) from a test: its standard
// input from a file, its output and errors caught in files of the working directory, how it ended
// and how long it took.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/harness.h"

namespace advisortool {

struct Run {
    int status;  // the exit status, or 128 and the signal that ended the tool
    std::string out;
    std::string err;
    double seconds;
};

inline std::string fileText(const std::string& path)
{
    const std::vector<unsigned char> bytes = harness::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The tool with these arguments; standard input from the file `input` (nothing when empty).
// `prepare` runs in the child just before the tool starts (limits, signals, a terminal). A tool
// that waits for ever is ended by an alarm after `seconds`.
inline Run run(const std::vector<std::string>& arguments, const std::string& input = "",
               const std::function<void()>& prepare = {}, unsigned int seconds = 120)
{
    std::vector<std::string> words = {QUINDLE_ADVISOR_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::fflush(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out = open("tool-out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("tool-err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (prepare) prepare();
        alarm(seconds);  // kept across the exec
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const int ended = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return Run{ended, fileText("tool-out.txt"), fileText("tool-err.txt"), took.count()};
}

}  // namespace advisortool
