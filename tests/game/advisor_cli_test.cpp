// quindle-advisor on the command line: cards that no game can reach are refused before any solving,
// with a message naming the box; a card at the edge of what a game can reach is solved; what is not
// a file is refused at once, every message names the file or the word and what is wrong with it, and
// a record of any length is totalled without an overflow.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/engine/advisor_table.h"
#include "game/engine/category_score.h"
#include "tests/game/advisor_tool_run.h"
#include "tests/harness/harness.h"

namespace {

class AdvisorCliTest : public GameTest {};

// The tool with these arguments after "best".
advisortool::Run runBest(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"best"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return advisortool::run(words);  // a card wrongly taken would start a long solve: the alarm ends it
}

}  // namespace

TEST_F(AdvisorCliTest, ACardNoGameCanReachIsRefusedNamingTheBox)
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
        const advisortool::Run outcome = runBest(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, std::string("quindle-advisor: ") + c.message + "\n");
    }
}

// Two bonuses, and just two other boxes that a five of a kind could have filled (five aces, and
// five fours as three of a kind): a card a game can reach, solved as any other.
TEST_F(AdvisorCliTest, ACardAtTheEdgeOfReachIsSolved)
{
    const advisortool::Run outcome = runBest({"66612", "0", "aces=5", "twos=4", "threes=9", "fours=12", "fives=15", "sixes=18",
                                     "3kind=20", "4kind=0", "fullhouse=0", "quindle=250"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\nexpected final score "), std::string::npos) << outcome.out;
}

namespace {

constexpr const char* TABLE = "quindle/advisor.dat";
constexpr const char* FULL_CARD_LINE =
    "1 12345 0 aces=1 twos=2 threes=3 fours=4 fives=5 sixes=6 3kind=0 4kind=0 fullhouse=0 smallstraight=0 "
    "largestraight=0 chance=15 quindle=0 -> box aces\n";

std::string usage(const std::string& message)
{
    return "quindle-advisor: " + message + " (see quindle-advisor --help)\n";
}

// A record of one good line, a folder, a named pipe, and a table file with a named pipe left in its
// temporary's place.
void setOutFiles()
{
    std::filesystem::create_directory("games");
    harness::writeFile("quindle/record.txt", std::string("1 12345 2 -> box chance\n"));
    harness::writeFile("games/lastgame.txt", std::string("1 12345 2 -> box chance\n"));
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    harness::writeFile("table.dat", std::string("old table"));
    ASSERT_EQ(mkfifo("table.dat.tmp", 0644), 0);
    harness::writeFile("victim.txt", std::string("victim"));
    ASSERT_EQ(symlink("victim.txt", "linked.dat.tmp"), 0);
}

}  // namespace

// Every refusal names the file or the word at fault and says what is wrong with it in plain words,
// with the status of a usage error (2) or of a file that could not be used (1), and prints nothing
// else.
TEST_F(AdvisorCliTest, EveryMessageNamesTheFileAndWhatIsWrongWithIt)
{
    setOutFiles();
    harness::writeFile("quindle/full-card.txt", std::string(FULL_CARD_LINE));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
        std::string input;
    };
    const Case cases[] = {
        {{"review", "games"}, 1, "quindle-advisor: games is not a file but a folder\n"},
        {{"review", "pipe"}, 1, "quindle-advisor: pipe is not a file but a named pipe\n"},
        {{"review", "nowhere/record.txt"}, 1,
         "quindle-advisor: nowhere/record.txt cannot be opened: No such file or directory\n"},
        {{"review", "--table", "games", "quindle/record.txt"}, 1,
         "quindle-advisor: games is not a file but a folder\n"},
        {{"review", "--table", "pipe", "quindle/record.txt"}, 1,
         "quindle-advisor: pipe is not a file but a named pipe\n"},
        {{"review", "--table", "/dev/null", "quindle/record.txt"}, 1,
         "quindle-advisor: /dev/null is not a file but a device\n"},
        {{"review", "--table", "quindle/record.txt", "quindle/record.txt"}, 1,
         "quindle-advisor: quindle/record.txt is not an advisor table\n"},
        {{"review", "games/lastgame.txt"}, 1,
         "quindle-advisor: games/advisor.dat cannot be opened: No such file or directory; name the advisor's table "
         "with --table FILE\n"},
        {{"review", "--table"}, 2, usage("--table needs a file: the advisor's table")},
        {{"review", "quindle/record.txt", "--table"}, 2, usage("--table needs a file: the advisor's table")},
        {{"review", "--table", TABLE, "--table", TABLE, "quindle/record.txt"}, 2, usage("--table is given twice")},
        {{"review", "--tabel", TABLE, "quindle/record.txt"}, 2, usage("review has no option --tabel")},
        {{"review", "quindle/record.txt", "quindle/record.txt"}, 2,
         usage("review takes one record file, or - for standard input")},
        {{"review", "-"}, 1,
         "quindle-advisor: standard input, line 1: every box is recorded: a full card has nothing left to play; "
         "skipped\n",
         "quindle/full-card.txt"},
        {{"review", "quindle/full-card.txt"}, 1,
         "quindle-advisor: quindle/full-card.txt, line 1: every box is recorded: a full card has nothing left to play; "
         "skipped\n"},
        {{"generate", "games"}, 1, "quindle-advisor: games is not a file but a folder\n"},
        {{"generate", "table.dat"}, 1,
         "quindle-advisor: table.dat cannot be written: its temporary table.dat.tmp is not a file but a named pipe\n"},
        {{"generate", "linked.dat"}, 1,
         "quindle-advisor: linked.dat cannot be written: its temporary linked.dat.tmp is a link, which is not "
         "followed\n"},
        {{"generate", "nowhere/advisor.dat"}, 1,
         "quindle-advisor: nowhere/advisor.dat cannot be written: its folder is not there\n"},
        {{"generate"}, 2, usage("generate takes one file to write")},
        {{"generate", "a.dat", "b.dat"}, 2, usage("generate takes one file to write")},
        {{"play", "hard"}, 2, usage("play needs a level: easy, good or best")},
        {{"play", "good", "10", "--seed", "1", "--seed", "2"}, 2, usage("--seed is given twice")},
        {{"play", "good", "10", "20"}, 2, usage("the number of games is given twice")},
        {{"play", "good", "--seeds", "2"}, 2, usage("play has no option --seeds")},
        {{"play", "good", "0"}, 2, usage("the games are a whole number from 1 to 100000000")},
        {{"best", "--rules", "quindle", "--rules", "standard", "12345", "0"}, 2, usage("--rules is given twice")},
        {{"best", "--rules", "common", "12345", "0"}, 2, usage("the rules are quindle or standard")},
        {{"expected"}, 2, usage("expected takes the rules: quindle or standard")},
        {{"frob"}, 2, usage("there is no command frob")},
    };
    for (const Case& c : cases) {
        std::string command;
        for (const std::string& word : c.arguments) command += " " + word;
        SCOPED_TRACE(command);
        const advisortool::Run run = advisortool::run(c.arguments, c.input, {}, 60);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // Nothing was written in place of a table, nor beside one.
    EXPECT_EQ(advisortool::fileText("table.dat"), "old table");
    EXPECT_EQ(advisortool::fileText("victim.txt"), "victim");
    EXPECT_FALSE(harness::fileExists("linked.dat"));
    EXPECT_FALSE(harness::fileExists("nowhere"));
}

// What is printed must reach its file: a review printed to a full disk is a failure, said as such,
// not a success.
TEST_F(AdvisorCliTest, OutputThatCannotBeWrittenIsAFailure)
{
    harness::writeFile("quindle/record.txt", std::string("1 12345 2 -> box chance\n"));
    const advisortool::Run run = advisortool::run({"review", "quindle/record.txt"}, "", [] {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, STDOUT_FILENO);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quindle-advisor: the output cannot be written: No space left on device\n");
}

// A named pipe as the record or the table, or in the place of generate's temporary, is refused at
// once, as the game refuses one, rather than waited on for a writer that never comes.
TEST_F(AdvisorCliTest, ANamedPipeIsAnsweredWithinASecond)
{
    setOutFiles();
    const std::vector<std::string> commands[] = {
        {"review", "pipe"},
        {"review", "--table", "pipe", "quindle/record.txt"},
        {"generate", "table.dat"},
    };
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments[1]);
        const advisortool::Run run = advisortool::run(arguments, "", {}, 10);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("is not a file but a named pipe"), std::string::npos) << run.err;
        EXPECT_LT(run.seconds, 1.0);
    }
}

// A record that goes on and on, every choice the same dear one: the seat's total and mean are
// exact, positive and printed as numbers, where a 32-bit total once wrapped round to a negative
// with its sign among the decimals.
TEST_F(AdvisorCliTest, AnEndlessRecordIsTotalledExactly)
{
    constexpr int LINES = 250000;
    std::string record;
    for (int i = 0; i < LINES; ++i) record += "1 66666 0 -> box aces\n";
    harness::writeFile("endless.txt", record);
    const advisortool::Run run = advisortool::run({"review", "-"}, "endless.txt", {}, 600);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Five aces in ACES rather than QUINDLE on an empty card: 84.047 points (10758 of 1/128) a time.
    const std::string each = "1 66666 0 -> box aces: best box quindle, loss 84.05\n";
    ASSERT_EQ(run.out.compare(0, each.size(), each), 0) << run.out.substr(0, 200);
    const std::size_t totals = run.out.find("seat 1: ");
    ASSERT_NE(totals, std::string::npos);
    EXPECT_EQ(totals, each.size() * LINES);
    EXPECT_EQ(run.out.substr(totals, run.out.find('\n', totals) - totals),
              "seat 1: 21011718.75 points given away; 0 of 250000 choices the best; mean loss per choice 84.047");
}

// The game shows its boxes in capitals: the tool takes box names in any case, in a record and on
// `best`'s command line, and writes them back as it always has.
TEST_F(AdvisorCliTest, BoxNamesAreTakenInAnyCase)
{
    harness::writeFile("shouted.txt", std::string("1 12345 2 ACES=1 Twos=2 -> box CHANCE\n"));
    const advisortool::Run review = advisortool::run({"review", "--table", TABLE, "shouted.txt"});
    EXPECT_EQ(review.status, 0) << review.err;
    EXPECT_EQ(review.out.rfind("1 12345 2 aces=1 twos=2 -> box chance: best box largestraight, loss ", 0), 0u)
        << review.out;
    const advisortool::Run best = runBest({"--rules", "QUINDLE", "66612", "1", "ACES=3", "Twos=6", "threes=9",
                                           "FOURS=12", "fives=15", "3KIND=20", "4kind=0", "FullHouse=25",
                                           "SMALLSTRAIGHT=30", "largestraight=40"});
    EXPECT_EQ(best.status, 0) << best.err;
    EXPECT_EQ(best.out.rfind("keep 6 6 6 and roll 2 dice\n", 0), 0u) << best.out;
}
