// The review of a game: every choice noted and valued as it is made, the record
// "quindle/lastgame.txt" written at the end, the review pages after the results, and the same
// figures from `quindle-advisor review` reading the record back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "screens/number_words.h"
#include "shell/backdrop.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/turn_brute_force.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

// Where the review page draws its figures: a label at x 10 and its value at x 250 on rows 13 apart.
constexpr int FIGURES_TOP = 60;
constexpr int FIGURE_PITCH = 13;
constexpr int FIGURE_VALUE_X = 250;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

std::string fileText(const std::string& path)
{
    const std::vector<unsigned char> bytes = harness::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// quindle-advisor with these arguments, `input` on its standard input.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& input = "")
{
    harness::writeFile("tool-input.txt", input);
    std::vector<std::string> words = {QUINDLE_ADVISOR_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int in = open("tool-input.txt", O_RDONLY);
        const int out = open("tool-out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("tool-err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText("tool-out.txt"), fileText("tool-err.txt")};
}

// The totals line the tool prints for a seat, from the figures the game kept.
std::string totalsLine(int seat, const SeatReview& review)
{
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    char line[160];
    std::snprintf(line, sizeof line, "seat %d: %s points given away; %d of %d choices the best; mean loss per choice %s",
                  seat, pointsText(review.lossTotal, given), review.matched, review.choices, meanLossText(review, mean));
    return line;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// What the review page of a seat shows in its three figure rows.
bool pageShowsFigures(const SeatReview& review)
{
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    const std::string matched = std::to_string(review.matched) + " of " + std::to_string(review.choices);
    return bandShows(menusPlainImage,
                     {{"Points given away", fontSmall, 10, FIGURES_TOP, ALIGN_LEFT},
                      {pointsText(review.lossTotal, given), fontSmall, FIGURE_VALUE_X, FIGURES_TOP, ALIGN_LEFT},
                      {"Choices as the best", fontSmall, 10, FIGURES_TOP + FIGURE_PITCH, ALIGN_LEFT},
                      {matched, fontSmall, FIGURE_VALUE_X, FIGURES_TOP + FIGURE_PITCH, ALIGN_LEFT},
                      {"Mean loss per choice", fontSmall, 10, FIGURES_TOP + 2 * FIGURE_PITCH, ALIGN_LEFT},
                      {meanLossText(review, mean), fontSmall, FIGURE_VALUE_X, FIGURES_TOP + 2 * FIGURE_PITCH,
                       ALIGN_LEFT}},
                     FIGURES_TOP, 3 * FIGURE_PITCH);
}

bool pageShowsPlayer(int seat)
{
    const std::string name = std::string("Player ") + NUMBER_WORDS[seat];
    return bandShowsText(menusPlainImage, name.c_str(), fontLarge, 10, 34, 24, ALIGN_LEFT);
}

class GameReviewTest : public DiceGameTest {
protected:
    void SetUp() override
    {
        DiceGameTest::SetUp();
        backdropCount = 0;  // nothing drifts behind the pages' texts
    }
};

}  // namespace

// Every choice of games played by the A button's moves gives nothing away: all are the best.
TEST_F(GameReviewTest, TheAdvisorsOwnMovesLoseNothing)
{
    settings.sfxOn = 0;
    numPlayers = 1;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        resetGame();
        startGameRecord(advisorTableReady() ? advisorTable : nullptr);
        ASSERT_NE(reviewTable, nullptr);
        for (int turn = 0; turn < CATEGORY_COUNT; ++turn) ASSERT_TRUE(dicegame::playAdvisedTurn(takeRoll));
        int keeps = 0;
        for (int i = 0; i < gameRecordLength; ++i) {
            EXPECT_EQ(gameRecord[i].loss, 0) << i;
            keeps += gameRecord[i].line.choice.kind == ChoiceKind::KEEP ? 1 : 0;
        }
        EXPECT_GT(keeps, 5);  // the game held dice, not only recorded
        EXPECT_EQ(seatReviews[1].choices, gameRecordLength);
        EXPECT_EQ(seatReviews[1].matched, gameRecordLength);
        EXPECT_EQ(seatReviews[1].lossTotal, 0);
        EXPECT_EQ(seatReviews[1].costlyCount, 0);
    }
}

// A player who records the first open box straight after the first roll, through the real game
// loop on a fixed seed: thirteen choices, valued as a brute force over their turns values them, a
// large total, and the review page showing it.
TEST_F(GameReviewTest, RecordingTheFirstOpenBoxAfterTheFirstRollLosesAKnownAmount)
{
    numPlayers = 1;
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        harness::pressKey(SDLK_s);
        dicegame::clickCategory(category);
    }
    dicegame::leaveResults();
    harness::atStep([] {
        EXPECT_TRUE(pageShowsPlayer(1));
        EXPECT_TRUE(pageShowsFigures(seatReviews[1]));
        harness::saveScreenshot("review");
    });
    harness::pressButton(BTN_B);
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the press that ended the page

    ASSERT_EQ(gameRecordLength, CATEGORY_COUNT);
    for (int i = 0; i < gameRecordLength; ++i) {
        const RecordLine& line = gameRecord[i].line;
        SCOPED_TRACE(i);
        EXPECT_EQ(line.seat, 1);
        EXPECT_EQ(line.rollsLeft, 2);
        EXPECT_EQ(line.choice.kind, ChoiceKind::BOX);
        EXPECT_EQ(line.choice.category, i + 1);
        // Every fourth turn against the brute force: a turn of it takes seconds under emulation.
        if (i % 4 == 0) {
            const ChoicePlace place = placeOf(line);
            brute::Turn turn(advisorTable, place.start);
            EXPECT_NEAR(gameRecord[i].loss, turn.loss(place.faces, 2, line.choice), brute::LOSS_TOLERANCE);
        }
    }
    EXPECT_EQ(seatReviews[1].choices, CATEGORY_COUNT);
    EXPECT_EQ(seatReviews[1].lossTotal, 25558);  // 199.67 points given away on this seed
    EXPECT_EQ(seatReviews[1].costlyCount, COSTLIEST_SHOWN);
}

// Two people's first six turns, mixing every kind of choice: no holds, some, all five, a box after
// each roll; then QUIT in the pause menu, which still reviews the choices made. The record read back
// by the tool gives each choice's loss and the totals the pages showed.
TEST_F(GameReviewTest, TheRecordReadBackByTheToolGivesThePagesFigures)
{
    numPlayers = 2;
    for (int category = 1; category <= 6; ++category) {
        for (int player = 1; player <= 2; ++player) {
            harness::pressKey(SDLK_s);
            if (category % 3 == 1) {
                dicegame::clickDie(1);
                dicegame::clickDie(2);
                harness::pressKey(SDLK_s);
            } else if (category % 3 == 2) {
                harness::pressKey(SDLK_s);  // no die held
                for (int die = 1; die <= DICE_COUNT; ++die) dicegame::clickDie(die);
                harness::pressKey(SDLK_s);  // every die held
            }
            dicegame::clickCategory(category);
        }
    }
    harness::pressKey(SDLK_x);    // pause
    harness::click(100, 100);     // QUIT
    dicegame::leaveResults();
    for (int seat = 1; seat <= 2; ++seat) {
        harness::atStep([seat] {
            EXPECT_TRUE(pageShowsPlayer(seat));
            EXPECT_TRUE(pageShowsFigures(seatReviews[seat]));
        });
        if (seat == 1) {
            harness::pressButton(BTN_B);
        } else {
            harness::click(160, 120);  // any continue press goes on
        }
    }
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the click's release: the page ended on its press
    EXPECT_EQ(gameRecordLength, 2 * (2 * 2 + 2 * 3 + 2 * 1));

    const std::vector<std::string> written = linesOf(fileText(GAME_RECORD_PATH));
    ASSERT_EQ(written.size(), static_cast<std::size_t>(gameRecordLength) + 1);
    EXPECT_EQ(written[0].rfind("# Quindle game record, the game's own rules, 20", 0), 0u) << written[0];
    const ToolRun run = runTool({"review", GAME_RECORD_PATH});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> printed = linesOf(run.out);
    ASSERT_GE(printed.size(), static_cast<std::size_t>(gameRecordLength));
    for (int i = 0; i < gameRecordLength; ++i) {
        char text[RECORD_LINE_BYTES];
        formatRecordLine(gameRecord[i].line, text);
        EXPECT_EQ(written[i + 1], text);
        char loss[POINTS_TEXT_BYTES];
        const std::string ending = std::string(", loss ") + pointsText(gameRecord[i].loss, loss);
        EXPECT_EQ(printed[i].rfind(std::string(text) + ": best", 0), 0u) << printed[i];
        EXPECT_EQ(printed[i].substr(printed[i].size() - ending.size()), ending) << printed[i];
    }
    std::vector<std::string> totals;
    for (const std::string& line : printed) {
        if (line.rfind("seat ", 0) == 0) totals.push_back(line);
    }
    EXPECT_EQ(totals, (std::vector<std::string>{totalsLine(1, seatReviews[1]), totalsLine(2, seatReviews[2])}));
    EXPECT_GT(seatReviews[1].lossTotal, 0);
}

namespace {

// The person in seat 1 records the first open box after the first roll while the computer plays its
// own turns; once seat 1 has `turns` boxes, QUIT from the pause menu, the results, and the person's
// review page, checked and left.
void playAlongsideTheComputerThenQuit(int turns)
{
    harness::atStep([turns] {
        if (!isComputerSeat(currentPlayer) && rollsLeft == ROLLS_PER_TURN && turnFinished == 0 && diceRolling == 0) {
            if (computergame::filledBoxes(scoreCards[1]) == turns) {
                harness::pressKey(SDLK_x);  // pause
                harness::click(100, 100);   // QUIT
                dicegame::leaveResults();
                harness::atStep([] {
                    EXPECT_TRUE(pageShowsPlayer(1));
                    EXPECT_TRUE(pageShowsFigures(seatReviews[1]));
                });
                harness::pressButton(BTN_B);
                return;
            }
            harness::pressKey(SDLK_s);
            harness::atStep([] { dicegame::clickCategory(computergame::firstOpenBox(scoreCards[1])); });
        }
        playAlongsideTheComputerThenQuit(turns);
    });
}

}  // namespace

// A person and the computer at BEST: the person's page alone follows the results, the computer's
// choices are in the record all the same, and the tool finds every one of them the best (BEST plays
// the advice's moves before its last turn).
TEST_F(GameReviewTest, OnlyThePeopleGetAPageAndTheRecordHoldsTheComputersChoices)
{
    numPlayers = 2;
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    playAlongsideTheComputerThenQuit(3);
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the press that ended the one page

    EXPECT_EQ(seatReviews[1].choices, 3);
    EXPECT_EQ(seatReviews[2].choices, 0);
    int computerChoices = 0;
    for (int i = 0; i < gameRecordLength; ++i) {
        if (gameRecord[i].line.seat == 2) {
            ++computerChoices;
            EXPECT_EQ(gameRecord[i].loss, LOSS_NOT_REVIEWED) << i;
        }
    }
    EXPECT_GE(computerChoices, 3);
    const ToolRun run = runTool({"review", GAME_RECORD_PATH});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> printed = linesOf(run.out);
    ASSERT_GE(printed.size(), static_cast<std::size_t>(gameRecordLength));
    for (int i = 0; i < gameRecordLength; ++i) {
        if (gameRecord[i].line.seat == 2) {
            EXPECT_EQ(printed[i].substr(printed[i].find(':')), ": best, loss 0.00") << printed[i];
        }
    }
    EXPECT_NE(std::find(printed.begin(), printed.end(), totalsLine(1, seatReviews[1])), printed.end());
}

namespace {

// A game of `turns` first-box recordings, ended by Escape when they are fewer than a game's: the
// results, then no review page; the record is written all the same.
void playWithoutAReview(int turns)
{
    numPlayers = 1;
    for (int category = 1; category <= turns; ++category) {
        harness::pressKey(SDLK_s);
        dicegame::clickCategory(category);
    }
    if (turns < CATEGORY_COUNT) {
        harness::pressKey(SDLK_ESCAPE);
    }
    dicegame::leaveResults();
    harness::pressButton(BTN_B);  // would leave a review page, were one shown
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 3u);  // the results' release, and that press
    EXPECT_EQ(linesOf(fileText(GAME_RECORD_PATH)).size(), static_cast<std::size_t>(turns) + 1);
}

}  // namespace

TEST_F(GameReviewTest, NoReviewWithoutTheTable)
{
    std::remove(ADVISOR_TABLE_PATH);
    playWithoutAReview(CATEGORY_COUNT);
    EXPECT_EQ(reviewTable, nullptr);
    EXPECT_EQ(gameRecord[0].loss, LOSS_NOT_REVIEWED);
}

// Escape is a request to leave: the pages after the game that need a press are not added to it.
TEST_F(GameReviewTest, NoReviewWhenThePlayerLeaves)
{
    playWithoutAReview(3);
    EXPECT_EQ(seatReviews[1].choices, 3);
}

// `review -` reads what a person types: comments and blank lines pass, a damaged line is named by
// its number and skipped, the rest is reviewed, and the status says that a line was skipped.
TEST_F(GameReviewTest, TheToolReviewsWhatItCanAndNamesEveryDamagedLine)
{
    const std::string input =
        "# two choices of seat 2, one damaged line between them\n"
        "\n"
        "2 66612 2 sixes=24 quindle=50 -> keep 666\n"
        "2 66612 2 sixes=24 -> box sixes\n"
        "2 12345 0 -> keep 12\n"
        "2 12346 1 -> box chance\r\n"
        "x\n" +
        std::string(300, '1') + "\n" + std::string("1 12345 0 -> box chance\0 more\n", 30) +
        "1 12345 3 -> box chance";
    const ToolRun run = runTool({"review", "-"}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "quindle-advisor: line 4: that box is already recorded; skipped\n"
              "quindle-advisor: line 5: no roll is left to keep dice for; skipped\n"
              "quindle-advisor: line 7: the seat is a number 1 to 8; skipped\n"
              "quindle-advisor: line 8: longer than any record's line; skipped\n"
              "quindle-advisor: line 9: holds a NUL byte; skipped\n"
              "quindle-advisor: line 10: nothing is chosen before the turn's first roll; skipped\n");
    const std::vector<std::string> printed = linesOf(run.out);
    ASSERT_EQ(printed.size(), 4u) << run.out;
    EXPECT_EQ(printed[0], "2 66612 2 sixes=24 quindle=50 -> keep 666: best, loss 0.00");
    EXPECT_EQ(printed[1].rfind("2 12346 1 -> box chance: best keep 1234, loss ", 0), 0u) << printed[1];
    EXPECT_EQ(printed[2].rfind("seat 2: ", 0), 0u) << printed[2];
    EXPECT_NE(printed[2].find("; 1 of 2 choices the best;"), std::string::npos) << printed[2];
    EXPECT_EQ(printed[3].rfind("  turn 1: 12346 1 -> box chance, best keep 1234, loss ", 0), 0u)
        << printed[3];
}

TEST_F(GameReviewTest, TheToolRefusesWhatItCannotReview)
{
    harness::writeFile("quindle/record.txt", std::string("1 12345 0 -> box chance\n"));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"no record", {"review"}, 2,
         "quindle-advisor: review takes one record file, or - for standard input (see quindle-advisor --help)\n"},
        {"two records", {"review", "a", "b"}, 2,
         "quindle-advisor: review takes one record file, or - for standard input (see quindle-advisor --help)\n"},
        {"a record that is not there", {"review", "quindle/none.txt"}, 1,
         "quindle-advisor: cannot open quindle/none.txt: No such file or directory\n"},
        {"no table beside the record", {"review", "tool-input.txt"}, 1,
         "quindle-advisor: advisor.dat cannot be opened; name the advisor's table with --table FILE\n"},
        {"a table that is not one", {"review", "--table", "quindle/record.txt", "quindle/record.txt"}, 1,
         "quindle-advisor: quindle/record.txt not an advisor table; name the advisor's table with --table FILE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    const ToolRun named = runTool({"review", "--table", ADVISOR_TABLE_PATH, "tool-input.txt"}, "");
    EXPECT_EQ(named.status, 0) << named.err;
    const ToolRun beside = runTool({"review", "quindle/record.txt"});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out.rfind("1 12345 0 -> box chance: best box largestraight, loss ", 0), 0u) << beside.out;
}
