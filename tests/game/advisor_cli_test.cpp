// quindle-advisor best on the command line: cards that no game can reach are refused before any
// solving, with a message naming the box; a card at the edge of what a game can reach is solved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(count));
    close(fd);
    return text;
}

// Runs the built tool (behind a cross build's emulator) with these arguments after "best".
Outcome runBest(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {QUINDLE_ADVISOR_COMMAND, "best"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {-1, "", "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        alarm(120);  // a card wrongly taken would start a long solve
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(out[0]);
        close(err[0]);
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    close(out[1]);
    close(err[1]);
    // The tool's output is short: stdout, then stderr, cannot fill a pipe and stall it.
    Outcome outcome{-1, drain(out[0]), drain(err[0])};
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}

}  // namespace

TEST(AdvisorCliTest, ACardNoGameCanReachIsRefusedNamingTheBox)
{
    struct Case {
        std::vector<std::string> boxes;
        const char* message;
    };
    const Case cases[] = {
        {{"twos=3"}, "twos=3 is not a box with a score it can hold"},
        {{"sixes=36"}, "sixes=36 is not a box with a score it can hold"},
        {{"chance=0"}, "chance=0 is not a box with a score it can hold"},
        {{"chance=31"}, "chance=31 is not a box with a score it can hold"},
        {{"3kind=4"}, "3kind=4 is not a box with a score it can hold"},
        {{"fullhouse=20"}, "fullhouse=20 is not a box with a score it can hold"},
        {{"smallstraight=40"}, "smallstraight=40 is not a box with a score it can hold"},
        {{"largestraight=30"}, "largestraight=30 is not a box with a score it can hold"},
        {{"quindle=100"}, "quindle=100 is not a box with a score it can hold"},
        // Every bonus is a further five of a kind, recorded in another box that can hold one.
        {{"quindle=150"}, "quindle=150 holds 1 bonus, but only 0 other recorded boxes could hold a five of a kind"},
        {{"quindle=250", "aces=5", "3kind=17", "twos=4"},
         "quindle=250 holds 2 bonuses, but only 1 other recorded box could hold a five of a kind"},
        {{"fullhouse=0", "quindle=150"},  // a five of a kind is always a full house here
         "quindle=150 holds 1 bonus, but only 0 other recorded boxes could hold a five of a kind"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"66612", "3"};
        arguments.insert(arguments.end(), c.boxes.begin(), c.boxes.end());
        SCOPED_TRACE(c.boxes[0]);
        const Outcome outcome = runBest(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, std::string("quindle-advisor: ") + c.message + "\n");
    }
}

// Two bonuses, and just two other boxes that a five of a kind could have filled (five aces, and
// five fours as three of a kind): a card a game can reach, solved as any other.
TEST(AdvisorCliTest, ACardAtTheEdgeOfReachIsSolved)
{
    const Outcome outcome = runBest({"66612", "0", "aces=5", "twos=4", "threes=9", "fours=12", "fives=15", "sixes=18",
                                     "3kind=20", "4kind=0", "fullhouse=0", "quindle=250"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\nexpected final score "), std::string::npos) << outcome.out;
}
