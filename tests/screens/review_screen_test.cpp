// The review of a game: every choice noted and valued as it is made, the record
// "quindle/lastgame.txt" written at the end, the review pages after the results, and the same
// figures from `quindle-advisor review` reading the record back.
#include <gtest/gtest.h>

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
#include "game/engine/final_standings.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/seat_names.h"
#include "screens/high_score_table.h"
#include "screens/review_screen.h"
#include "shell/backdrop.h"
#include "tests/game/advisor_tool_run.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/turn_brute_force.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

// Where a person's review page draws its figures: a label at x 10 and its value ending at x 300, on
// rows 13 apart: the split of the total, then, a little lower, the choices as the best and the mean.
constexpr int FIGURES_TOP = 60;
constexpr int FIGURE_PITCH = 13;
constexpr int FIGURE_VALUE_RIGHT = 300;
constexpr int CHOICES_TOP = FIGURES_TOP + 4 * FIGURE_PITCH + 6;

using advisortool::fileText;
using ToolRun = advisortool::Run;

// quindle-advisor with these arguments, `input` on its standard input.
ToolRun runTool(const std::vector<std::string>& arguments, const std::string& input = "")
{
    harness::writeFile("tool-input.txt", input);
    return advisortool::run(arguments, "tool-input.txt");
}

// The totals line the tool prints for a seat, from the figures the game kept.
std::string totalsLine(int seat, const SeatReview& review)
{
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    char line[160];
    std::snprintf(line, sizeof line,
                  "seat %d: %s points given away; %lld of %lld choices the best; mean loss per choice %s", seat,
                  pointsText(review.lossTotal, given), static_cast<long long>(review.matched),
                  static_cast<long long>(review.choices), meanLossText(review, mean));
    return line;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A label and its value on one row of the figures.
std::vector<PanelText> figureRow(const std::string& label, const std::string& value, int y)
{
    int width = 0;
    TTF_SizeText(fontSmall, value.c_str(), &width, nullptr);
    return {{label, fontSmall, 10, y, ALIGN_LEFT}, {value, fontSmall, FIGURE_VALUE_RIGHT - width, y, ALIGN_LEFT}};
}

std::vector<PanelText> figureRows(const std::vector<std::pair<std::string, std::string>>& rows, int top)
{
    std::vector<PanelText> texts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<PanelText> row =
            figureRow(rows[i].first, rows[i].second, top + FIGURE_PITCH * static_cast<int>(i));
        texts.insert(texts.end(), row.begin(), row.end());
    }
    return texts;
}

// A figure as the pages show it, saying it is points.
std::string points(const std::string& figure) { return figure + (figure == "1" ? " point" : " points"); }

// The four rows of a full card's split, as given.
bool pageShowsSplit(const std::string& expected, const std::string& givenAway, const std::string& dice, Sint32 total)
{
    return bandShows(menusPlainImage,
                     figureRows({{"Best play's expected total", points(expected)},
                                 {"Given away by your choices", points(givenAway)},
                                 {"What the dice gave", points(dice)},
                                 {"Your total", points(std::to_string(total))}},
                                FIGURES_TOP),
                     FIGURES_TOP, 4 * FIGURE_PITCH);
}

// A card left unfinished: what was given away and the total so far, and no split.
bool pageShowsUnfinished(const SeatReview& review, Sint32 total)
{
    char given[POINTS_TEXT_BYTES];
    std::vector<PanelText> texts = figureRows({{"Points given away", points(pointsText(review.lossTotal, given))},
                                               {"Your total so far", points(std::to_string(total))}},
                                              FIGURES_TOP);
    texts.push_back({"The game ended early: no split of it.", fontSmall, 10, FIGURES_TOP + 2 * FIGURE_PITCH, ALIGN_LEFT});
    return bandShows(menusPlainImage, texts, FIGURES_TOP, 4 * FIGURE_PITCH);
}

// The choices as the best and the mean loss, under the split.
bool pageShowsFigures(const SeatReview& review)
{
    char mean[POINTS_TEXT_BYTES];
    const std::string matched = std::to_string(review.matched) + " of " + std::to_string(review.choices);
    return bandShows(menusPlainImage,
                     figureRows({{"Choices as the best", matched},
                                 {"Mean loss per choice", points(meanLossText(review, mean))}},
                                CHOICES_TOP),
                     CHOICES_TOP, 2 * FIGURE_PITCH);
}

// The title of the page up, as a page draws it.
bool pageTitled(const char* title)
{
    return bandShows(menusPlainImage, {{title, fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22);
}

// The seat's name over a person's pages: "PLAYER ONE", as the game's heading spells it, or the name
// stored for the seat.
bool pageShowsPlayer(int seat, const std::string& name = "")
{
    const std::string shown = name.empty() ? std::string("PLAYER ") + SEAT_WORDS[seat] : name;
    return bandShowsText(menusPlainImage, shown.c_str(), fontLarge, 10, 34, 24, ALIGN_LEFT);
}

// The first of the costliest choices, under the page's heading: where it was made and, ending at
// x 300, the points it gave away; then what was chosen and what was best.
bool pageShowsFirstCostlyChoice(const ReviewedChoice& choice, const std::string& where, const std::string& what)
{
    char loss[POINTS_TEXT_BYTES];
    std::vector<PanelText> texts = figureRow(where, points(pointsText(choice.review.loss, loss)), FIGURES_TOP + 15);
    texts.push_back({what, fontSmall, 20, FIGURES_TOP + 15 + FIGURE_PITCH, ALIGN_LEFT});
    return bandShows(menusPlainImage, texts, FIGURES_TOP + 15, 2 * FIGURE_PITCH);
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

namespace {

// The figures of the line the tool prints for a seat's split.
struct PrintedSplit {
    long long total = -1;
    std::string expected, givenAway, dice;  // "254.61", "0.00", "-12.27" (the dice's share signed)
};

PrintedSplit printedSplit(const std::vector<std::string>& printed, int seat)
{
    const std::string start = "split of seat " + std::to_string(seat) + ": ";
    PrintedSplit split;
    for (const std::string& line : printed) {
        char expected[32], given[32], sign[2], dice[32];
        if (line.rfind(start, 0) == 0 &&
            std::sscanf(line.c_str() + start.size(),
                        "%lld = %31s expected with best play - %31s given away by the choices %1[-+] %31s from the dice",
                        &split.total, expected, given, sign, dice) == 5) {
            split.expected = expected;
            split.givenAway = given;
            split.dice = std::string(sign[0] == '-' ? "-" : "+") + dice;
        }
    }
    return split;
}

// Hundredths from a figure as printed ("-12.27" is -1227).
long long hundredthsOf(const std::string& figure)
{
    const bool negative = !figure.empty() && figure[0] == '-';
    const std::size_t digits = figure.find_first_of("0123456789");
    const std::size_t point = figure.find('.');
    const long long value = std::stoll(figure.substr(digits, point - digits)) * 100 + std::stoll(figure.substr(point + 1));
    return negative ? -value : value;
}

}  // namespace

// Every choice of games played by the A button's moves gives nothing away: all are the best. Their
// totals split into the best play's 254.61, nothing given away, and the dice's share, which the tool
// prints from the record, adding up to the very total the game counted.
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

        const Sint32 total = scoreCards[1].grandTotal;
        const ScoreSplit split = splitTotal(reviewTable, total, seatReviews[1].lossTotal);
        EXPECT_EQ(split.givenAway, 0);
        EXPECT_EQ(split.expected - split.givenAway + split.dice, std::int64_t{total} * TABLE_SCALE);
        const SplitHundredths shown = splitInHundredths(split, total);
        EXPECT_EQ(shown.expected, 25461);
        EXPECT_EQ(shown.expected - shown.givenAway + shown.dice, std::int64_t{total} * 100);

        ASSERT_TRUE(saveGameRecord());
        const ToolRun run = runTool({"review", GAME_RECORD_PATH});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        const PrintedSplit printed = printedSplit(lines, 1);
        EXPECT_EQ(printed.total, total) << run.out;
        EXPECT_EQ(printed.expected, "254.61");
        EXPECT_EQ(printed.givenAway, "0.00");
        EXPECT_EQ(hundredthsOf(printed.dice), shown.dice);
        const std::string standings = "standings: seat 1 " + std::to_string(total) + "; seat 1 wins";
        EXPECT_NE(std::find(lines.begin(), lines.end(), standings), lines.end()) << run.out;
    }
}

// A player who records the first open box straight after the first roll, through the real game
// loop on a fixed seed: thirteen choices, valued as a brute force over their turns values them, a
// large total given away, and the review pages showing it: the total split into the best play's
// 254.61, less the 199.67 the choices gave away, plus what the dice gave, which the tool prints
// alike; then the costliest choices on a page of their own.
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
        EXPECT_TRUE(pageShowsSplit("254.61", "-199.67", "-9.94", 45));
        EXPECT_TRUE(pageShowsFigures(seatReviews[1]));
        harness::saveScreenshot("review");
    });
    harness::pressButton(BTN_B);
    harness::atStep([] {
        EXPECT_TRUE(pageShowsPlayer(1));
        EXPECT_TRUE(bandShows(menusPlainImage,
                              {{"The costliest choices", fontSmall, 10, FIGURES_TOP, ALIGN_LEFT, COLOUR_TITLE}},
                              FIGURES_TOP, FIGURE_PITCH));
        EXPECT_TRUE(pageShowsFirstCostlyChoice(seatReviews[1].costliest[0], "Turn 10: 5 5 3 6 5, 2 rolls left",
                                               "chose SMALL STRAIGHT, best keep 5 5 5"));
        harness::saveScreenshot("review_costliest");
    });
    harness::pressButton(BTN_B);
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the press that ended the last page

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
    const ScoreSplit split = splitTotal(reviewTable, scoreCards[1].grandTotal, seatReviews[1].lossTotal);
    EXPECT_EQ(split.expected - split.givenAway + split.dice, std::int64_t{scoreCards[1].grandTotal} * TABLE_SCALE);
    const ToolRun run = runTool({"review", GAME_RECORD_PATH});
    EXPECT_EQ(run.status, 0) << run.err;
    const PrintedSplit printed = printedSplit(linesOf(run.out), 1);
    EXPECT_EQ(printed.total, scoreCards[1].grandTotal) << run.out;
    EXPECT_EQ(printed.expected, "254.61");
    EXPECT_EQ(printed.givenAway, "199.67");
    EXPECT_EQ(printed.dice, "-9.94");  // 45 = 254.61 - 199.67 - 9.94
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
    harness::atStep([] {
        EXPECT_TRUE(pageTitled("STANDINGS"));
        EXPECT_TRUE(bandShowsText(menusPlainImage, "The game ended early", fontLarge, 0, 34, 24, ALIGN_CENTRE));
    });
    harness::pressButton(BTN_B);
    for (int seat = 1; seat <= 2; ++seat) {
        harness::atStep([seat] {
            EXPECT_TRUE(pageTitled("HOW YOU PLAYED"));
            EXPECT_TRUE(pageShowsPlayer(seat));
            EXPECT_TRUE(pageShowsUnfinished(seatReviews[seat], scoreCards[seat].grandTotal));
            EXPECT_TRUE(pageShowsFigures(seatReviews[seat]));
            EXPECT_GT(seatReviews[seat].costlyCount, 0);  // on this seed: a second page for each
        });
        harness::pressButton(BTN_B);
        if (seat == 1) {
            harness::pressButton(BTN_B);  // the costliest choices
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
    // The standings as the cards stand, the better first, and no split of a card left unfinished.
    const int first = scoreCards[2].grandTotal > scoreCards[1].grandTotal ? 2 : 1;
    const int second = 3 - first;
    const std::vector<std::string> ending(printed.end() - 3, printed.end());
    EXPECT_EQ(ending[0], "standings so far, the game unfinished: seat " + std::to_string(first) + " " +
                             std::to_string(scoreCards[first].grandTotal) + ", seat " + std::to_string(second) + " " +
                             std::to_string(scoreCards[second].grandTotal));
    for (int seat = 1; seat <= 2; ++seat) {
        EXPECT_EQ(ending[static_cast<std::size_t>(seat)],
                  "split of seat " + std::to_string(seat) + ": none, the card is not full (6 of 13 boxes, " +
                      std::to_string(scoreCards[seat].grandTotal) + " points)");
    }
}

namespace {

// The person in seat 1 records the first open box after the first roll while the computer plays its
// own turns; once seat 1 has `turns` boxes, QUIT from the pause menu, the results, the standings,
// and the person's review pages, checked and left.
void playAlongsideTheComputerThenQuit(int turns)
{
    harness::atStep([turns] {
        if (!isComputerSeat(currentPlayer) && rollsLeft == ROLLS_PER_TURN && turnFinished == 0 && diceRolling == 0) {
            if (computergame::filledBoxes(scoreCards[1]) == turns) {
                harness::pressKey(SDLK_x);  // pause
                harness::click(100, 100);   // QUIT
                dicegame::leaveResults();
                harness::atStep([] { EXPECT_TRUE(pageTitled("STANDINGS")); });
                harness::pressButton(BTN_B);
                harness::atStep([] {
                    EXPECT_TRUE(pageShowsPlayer(1));
                    EXPECT_TRUE(pageShowsFigures(seatReviews[1]));
                    harness::pressButton(BTN_B);
                    if (seatReviews[1].costlyCount > 0) {
                        harness::pressButton(BTN_B);  // the costliest choices
                    }
                });
                return;
            }
            harness::pressKey(SDLK_s);
            harness::atStep([] { dicegame::clickCategory(computergame::firstOpenBox(scoreCards[1])); });
        }
        playAlongsideTheComputerThenQuit(turns);
    });
}

}  // namespace

// A person and the computer at BEST: the standings and the person's pages alone follow the results,
// the computer's choices are in the record all the same, and the tool finds every one of them the best (BEST plays
// the advice's moves before its last turn).
TEST_F(GameReviewTest, OnlyThePeopleGetAPageAndTheRecordHoldsTheComputersChoices)
{
    numPlayers = 2;
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    playAlongsideTheComputerThenQuit(3);
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the press that ended the last page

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

// The standings page's rows: the place, the seat's name and its total ending at x 300; over them the
// headline, large unless it is too wide for the screen.
bool standingsShow(const char* headline, TTF_Font* headlineFont, const std::vector<std::vector<std::string>>& rows)
{
    std::vector<PanelText> texts = {{headline, headlineFont, 0, 34, ALIGN_CENTRE}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int y = 64 + 17 * static_cast<int>(i);
        int width = 0;
        TTF_SizeText(fontSmall, rows[i][2].c_str(), &width, nullptr);
        texts.push_back({rows[i][0], fontSmall, 40, y, ALIGN_LEFT});
        texts.push_back({rows[i][1], fontSmall, 60, y, ALIGN_LEFT});
        texts.push_back({rows[i][2], fontSmall, 300 - width, y, ALIGN_LEFT});
    }
    return bandShows(menusPlainImage, texts, 30, 180);
}

}  // namespace

// The first page after a game of several seats: every seat by its total, people and computers, and
// the winner named above them; a tie for first said as a tie; a game left before its end names
// nobody. A seat is spelt as the game's heading spells it, or by the name stored for it, which
// names the winner too (a name too wide for the large font is said in the small one). Then the
// person's page, under their name.
TEST_F(GameReviewTest, TheStandingsNameTheWinnerOrATie)
{
    ASSERT_TRUE(advisorTableReady());
    const std::string widest(SEAT_NAME_LENGTH, 'W');
    struct Case {
        const char* what;
        std::vector<Sint32> totals;  // seats 1 and 2 people, 3 the computer's
        bool finished;
        std::string storedName;  // for seat 1
        const char* title;
        std::string headline;
        bool largeHeadline;
        std::vector<std::vector<std::string>> rows;
        const char* screenshot;
    };
    const Case cases[] = {
        {"the computer wins", {230, 180, 245}, true, "", "FINAL STANDINGS", "CPU THREE wins", true,
         {{"1.", "CPU THREE", "245"}, {"2.", "PLAYER ONE", "230"}, {"3.", "PLAYER TWO", "180"}}, nullptr},
        {"a person wins", {230, 251, 245}, true, "", "FINAL STANDINGS", "PLAYER TWO wins", true,
         {{"1.", "PLAYER TWO", "251"}, {"2.", "CPU THREE", "245"}, {"3.", "PLAYER ONE", "230"}}, nullptr},
        {"a tie for first", {245, 180, 245}, true, "", "FINAL STANDINGS", "A tie for first", true,
         {{"1.", "PLAYER ONE", "245"}, {"1.", "CPU THREE", "245"}, {"3.", "PLAYER TWO", "180"}}, nullptr},
        {"left before the end", {40, 52, 61}, false, "", "STANDINGS", "The game ended early", true,
         {{"1.", "CPU THREE", "61"}, {"2.", "PLAYER TWO", "52"}, {"3.", "PLAYER ONE", "40"}}, nullptr},
        {"the winner's name stored", {260, 180, 245}, true, "ALICE", "FINAL STANDINGS", "ALICE wins", true,
         {{"1.", "ALICE", "260"}, {"2.", "CPU THREE", "245"}, {"3.", "PLAYER TWO", "180"}}, "review_standings"},
        {"the widest name", {1575, 180, 245}, true, widest, "FINAL STANDINGS", widest + " wins", false,
         {{"1.", widest, "1575"}, {"2.", "CPU THREE", "245"}, {"3.", "PLAYER TWO", "180"}}, nullptr},
        {"a name of spaces only: the heading's instead", {260, 180, 245}, true, "   ", "FINAL STANDINGS",
         "PLAYER ONE wins", true, {{"1.", "PLAYER ONE", "260"}, {"2.", "CPU THREE", "245"}, {"3.", "PLAYER TWO", "180"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        numPlayers = 3;
        numComputers = 1;
        startGameRecord(advisorTable);
        nameSeat(1, c.storedName.c_str());
        seatReviews[1].choices = 1;  // a page for seat 1 only
        seatReviews[1].matched = 1;
        for (int seat = 1; seat <= 3; ++seat) {
            scoreCards[seat] = ScoreCard{};
            scoreCards[seat].upperFilled = ALL_UPPER_FILLED;
            scoreCards[seat].lowerFilled = c.finished || seat == 1 ? ALL_LOWER_FILLED : 0;
            scoreCards[seat].grandTotal = c.totals[static_cast<std::size_t>(seat - 1)];
        }
        harness::atStep([&c] {
            EXPECT_TRUE(pageTitled(c.title));
            EXPECT_TRUE(standingsShow(c.headline.c_str(), c.largeHeadline ? fontLarge : fontSmall, c.rows));
            if (c.screenshot != nullptr) harness::saveScreenshot(c.screenshot);
        });
        harness::pressButton(BTN_B);
        harness::atStep([&c] {
            if (c.largeHeadline) {
                const bool blank = c.storedName.find_first_not_of(' ') == std::string::npos;
                EXPECT_TRUE(pageShowsPlayer(1, blank ? "" : c.storedName));
            } else {
                EXPECT_TRUE(bandShowsText(menusPlainImage, c.storedName.c_str(), fontSmall, 10, 34, 24, ALIGN_LEFT));
            }
        });
        harness::pressButton(BTN_B);
        runGameReview();
        EXPECT_EQ(harness::stepsLeft(), 1u);
        harness::idle(1);
    }
}

// Two people, one turn each, then QUIT: the second, with the better total, stores a name after the
// results. From then on it names that seat: on the standings and its page, and in the record,
// written again with it as a comment that the tool passes over. The next game's seats are named
// by their headings again.
TEST_F(GameReviewTest, AStoredNameNamesItsSeatOnThePagesAndInTheRecord)
{
    for (HighScoreEntry& entry : highScoreTable) entry.score = 0;
    numPlayers = 2;
    dicegame::rollTo({1, 2, 3, 4, 6});
    dicegame::clickCategory(CATEGORY_ACES);
    dicegame::rollTo({6, 6, 6, 2, 3});
    dicegame::clickCategory(CATEGORY_SIXES);
    harness::pressKey(SDLK_x);  // pause
    harness::click(100, 100);   // QUIT
    dicegame::leaveResults();
    harness::click(70, 175);   // "A"
    harness::click(170, 195);  // "B"
    harness::click(260, 170);  // end
    harness::atStep([] {
        EXPECT_TRUE(pageTitled("STANDINGS"));
        EXPECT_TRUE(standingsShow("The game ended early", fontLarge, {{"1.", "AB", "18"}, {"2.", "PLAYER ONE", "1"}}));
    });
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_TRUE(pageShowsPlayer(1)); });
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_TRUE(pageShowsPlayer(1)); });  // the costliest choice: ACES for 1
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_TRUE(pageShowsPlayer(2, "AB")); });
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_TRUE(pageShowsPlayer(2, "AB")); });  // SIXES for 18 with two rolls left
    harness::pressButton(BTN_B);
    runGame();
    EXPECT_EQ(harness::stepsLeft(), 1u);
    EXPECT_GT(seatReviews[1].costlyCount, 0);
    EXPECT_GT(seatReviews[2].costlyCount, 0);
    EXPECT_STREQ(highScoreTable[0].name, "AB");
    EXPECT_EQ(highScoreTable[0].score, 18);

    const std::vector<std::string> written = linesOf(fileText(GAME_RECORD_PATH));
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].rfind("# Quindle game record, the game's own rules, 20", 0), 0u) << written[0];
    EXPECT_EQ(written[1], "# seat 2: AB");
    EXPECT_EQ(written[2].rfind("1 12346 2 -> box aces", 0), 0u) << written[2];
    const ToolRun run = runTool({"review", GAME_RECORD_PATH});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("standings so far, the game unfinished: seat 2 18, seat 1 1\n"), std::string::npos) << run.out;

    startGameRecord(advisorTable);
    EXPECT_STREQ(seatName(2), "PLAYER TWO");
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
              "quindle-advisor: standard input, line 4: that box is already recorded; skipped\n"
              "quindle-advisor: standard input, line 5: no roll is left to keep dice for; skipped\n"
              "quindle-advisor: standard input, line 7: the seat is a number 1 to 8; skipped\n"
              "quindle-advisor: standard input, line 8: longer than any record's line; skipped\n"
              "quindle-advisor: standard input, line 9: holds a NUL byte; skipped\n"
              "quindle-advisor: standard input, line 10: nothing is chosen before the turn's first roll; skipped\n");
    const std::vector<std::string> printed = linesOf(run.out);
    ASSERT_EQ(printed.size(), 6u) << run.out;
    EXPECT_EQ(printed[0], "2 66612 2 sixes=24 quindle=50 -> keep 666: best, loss 0.00");
    EXPECT_EQ(printed[1].rfind("2 12346 1 -> box chance: best keep 1234, loss ", 0), 0u) << printed[1];
    EXPECT_EQ(printed[2].rfind("seat 2: ", 0), 0u) << printed[2];
    EXPECT_NE(printed[2].find("; 1 of 2 choices the best;"), std::string::npos) << printed[2];
    EXPECT_EQ(printed[3].rfind("  turn 1: 12346 1 -> box chance, best keep 1234, loss ", 0), 0u)
        << printed[3];
    // The seat's card stands as its last line left it: CHANCE with 1-2-3-4-6.
    EXPECT_EQ(printed[4], "standings so far, the game unfinished: seat 2 16");
    EXPECT_EQ(printed[5], "split of seat 2: none, the card is not full (1 of 13 boxes, 16 points)");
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
         "quindle-advisor: quindle/none.txt cannot be opened: No such file or directory\n"},
        {"no table beside the record", {"review", "tool-input.txt"}, 1,
         "quindle-advisor: advisor.dat cannot be opened: No such file or directory; name the advisor's table with "
         "--table FILE\n"},
        {"a table that is not one", {"review", "--table", "quindle/record.txt", "quindle/record.txt"}, 1,
         "quindle-advisor: quindle/record.txt is not an advisor table\n"},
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
