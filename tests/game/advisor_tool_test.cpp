// quindle-advisor's long commands, each a whole solve of some ten seconds: `generate` stopped on its
// way leaves the old table byte for byte, and `play` shows how far it has come on a terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "game/engine/advisor_table.h"
#include "game/engine/turn_solver.h"
#include "tests/game/advisor_tool_run.h"
#include "tests/harness/harness.h"

namespace {

class AdvisorToolTest : public GameTest {};

constexpr const char* TABLE = "quindle/advisor.dat";

}  // namespace

// The table is written whole to a temporary beside it and renamed over it only once it is all
// there: a kill half way through the writing (the file-size limit's signal ends the tool there), or
// a write that fails there as on a full disk, leaves the old table as it was, byte for byte.
TEST_F(AdvisorToolTest, GenerateStoppedHalfWayLeavesTheOldTable)
{
    // An older table than the one generate makes, so that a finished write would show.
    std::vector<unsigned char> old = harness::readFile(TABLE);
    ASSERT_EQ(old.size(), std::size_t{ADVISOR_TABLE_HEADER_SIZE} + 2 * TURN_START_COUNT);
    old.back() ^= 1;
    constexpr rlim_t HALF = ADVISOR_TABLE_HEADER_SIZE + TURN_START_COUNT;
    struct Case {
        const char* what;
        bool failsQuietly;  // the limit's signal ignored: the write fails with EFBIG instead
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"killed", false, 128 + SIGXFSZ, ""},
        {"the write fails", true, 1,
         "quindle-advisor: quindle/advisor.dat cannot be written: File too large; it is left as it was\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(TABLE, old);
        const advisortool::Run run = advisortool::run({"generate", TABLE}, "", [&c] {
            const rlimit limit{HALF, HALF};
            setrlimit(RLIMIT_FSIZE, &limit);
            if (c.failsQuietly) signal(SIGXFSZ, SIG_IGN);
        });
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(harness::readFile(TABLE), old);
        // The kill left its half-written temporary, which the next write replaces; a failed write
        // takes its own away.
        EXPECT_EQ(harness::fileExists(std::string(TABLE) + ".tmp"), !c.failsQuietly);
    }
}

// On a terminal, `play` says what it is doing while it works out the table and plays (the level
// named in any case, as the game shows it), and clears its line before the results; its standard
// output is the results alone. Where standard error is no terminal it says nothing of the kind: the
// AdvisorCli.PlayReportsTheLevelsGames check holds all its output to the results.
TEST_F(AdvisorToolTest, PlayShowsItsProgressOnATerminal)
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string side = ptsname(terminal);
    const advisortool::Run run = advisortool::run({"play", "EASY", "3", "--seed", "2"}, "", [&side] {
        const int fd = open(side.c_str(), O_RDWR | O_NOCTTY);
        dup2(fd, STDERR_FILENO);
    });
    std::string shown;
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    char bytes[4096];
    for (ssize_t count; (count = read(terminal, bytes, sizeof bytes)) > 0;) {
        shown.append(bytes, static_cast<std::size_t>(count));
    }
    close(terminal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("easy: 3 games, seed 2\nmean ", 0), 0u) << run.out;
    EXPECT_NE(shown.find("\reasy: working out the advisor's table"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\reasy: 0 of 3 games played (0 %)"), std::string::npos) << shown;
    // The line is blanked and the cursor back at its start.
    const std::string widest = "easy: working out the advisor's table";
    const std::string cleared = "\r" + std::string(widest.size(), ' ') + "\r";
    EXPECT_EQ(shown.size() >= cleared.size() ? shown.substr(shown.size() - cleared.size()) : shown, cleared);
}
