// The history of games: a line added for every game as its results come up, through the real game
// loop, with the review's own figures; the file kept to its last 10,000 games, whatever it held;
// a name stored later naming its seat; and the YOUR GAMES pages after the high-score table, their
// figures, bars and curve from a history of known games, turned by key and by click, and the same
// figures from `quindle-advisor history`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/computer_turn.h"
#include "game/game_history.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "screens/history_pages.h"
#include "screens/info_screens.h"
#include "screens/high_score_table.h"
#include "shell/backdrop.h"
#include "shell/program.h"
#include "shell/save_failure.h"
#include "tests/game/advisor_tool_run.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/history_fixture.h"
#include "tests/game/history_game_support.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

using historygame::linesOfFile;
using historygame::parsed;

namespace {

std::string fileText(const std::string& path)
{
    const std::vector<unsigned char> bytes = harness::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A game of its own day and minute, so that each line of a long history differs.
HistoryGame numberedGame(int number)
{
    HistoryGame game = historyfixture::dated(1 + number / 1440 % 28, GameEnd::ALL_BOXES);
    game.hour = number / 60 % 24;
    game.minute = number % 60;
    game.seatCount = 1;
    game.seats[1] = historyfixture::person(1, 100 + number % 300, 400, false, 0);
    game.winner = 1;
    return game;
}

// ---- Games through the game loop ----------------------------------------------------------------

class HistoryGameTest : public DiceGameTest {};

}  // namespace

// Whole games on fixed seeds, each person rolling once and taking the first open box: one person
// alone, two people, and one person who leaves by QUIT and one by Escape after three boxes. Each
// adds one line as its results come up, with the figures the review shows for the same choices.
TEST_F(HistoryGameTest, EveryGameAddsItsLineWithTheReviewsFigures)
{
    struct Case {
        const char* what;
        int people;
        int boxes;  // recorded before the end: all of them, or three and then the end
        GameEnd end;
    };
    const Case cases[] = {
        {"one person alone", 1, CATEGORY_COUNT, GameEnd::ALL_BOXES},
        {"two people", 2, CATEGORY_COUNT, GameEnd::ALL_BOXES},
        {"QUIT in the pause menu", 1, 3, GameEnd::QUIT},
        {"Escape", 1, 3, GameEnd::ESCAPE},
    };
    harness::setFrameLimit(40000);
    std::size_t lines = 1;  // the version line, once the first game is added
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::srand(7);
        numPlayers = static_cast<Uint8>(c.people);
        numComputers = 0;
        bool checked = false;
        if (c.boxes == CATEGORY_COUNT) {
            computergame::playOn([] {});
        } else {
            for (int box = 1; box <= c.boxes; ++box) {
                harness::pressKey(SDLK_s);
                dicegame::clickCategory(box);
            }
            if (c.end == GameEnd::QUIT) {
                harness::pressKey(SDLK_x);  // pause
                harness::click(100, 100);   // QUIT
            } else {
                harness::pressKey(SDLK_ESCAPE);
            }
        }
        historygame::checkTheLineAtTheResults(lines, c.end, &checked);
        historygame::leaveEveryPageAfterTheGame();
        runGame();
        harness::onEveryFrame(nullptr);
        EXPECT_TRUE(checked);
        lines = linesOfFile(HISTORY_PATH).size();
        quitRequested = 0;
    }
    EXPECT_EQ(lines, 5u);
}

// The same game's figures from its record: `quindle-advisor review` of lastgame.txt prints what the
// game gave away, its choices and its split as the history's line has them.
TEST_F(HistoryGameTest, TheLinesFiguresAreThoseTheToolFindsInTheRecord)
{
    harness::setFrameLimit(20000);
    std::srand(11);
    numPlayers = 1;
    computergame::playOn([] {});
    historygame::leaveEveryPageAfterTheGame();
    runGame();
    harness::onEveryFrame(nullptr);
    const HistoryGame line = parsed(linesOfFile(HISTORY_PATH).back());
    const advisortool::Run review = advisortool::run({"review", GAME_RECORD_PATH});
    ASSERT_EQ(review.status, 0) << review.err;
    SeatReview seat{};
    seat.choices = line.seats[1].choices;
    seat.lossTotal = line.seats[1].givenAway;
    char given[POINTS_TEXT_BYTES];
    char mean[POINTS_TEXT_BYTES];
    const std::string seatLine = "seat 1: " + std::string(pointsText(line.seats[1].givenAway, given)) +
                                 " points given away; " + std::to_string(line.seats[1].matched) + " of " +
                                 std::to_string(line.seats[1].choices) + " choices the best; mean loss per choice " +
                                 meanLossText(seat, mean) + "\n";
    EXPECT_NE(review.out.find(seatLine), std::string::npos) << seatLine << review.out;
    const std::int64_t total = line.seats[1].total;
    const SplitHundredths split =
        splitInHundredths(ScoreSplit{BEST_PLAY_EXPECTED, line.seats[1].givenAway, line.seats[1].dice}, total);
    char dice[HUNDREDTHS_TEXT_BYTES];
    const std::string splitEnd = std::string(split.dice < 0 ? "- " : "+ ") +
                                 hundredthsText(split.dice < 0 ? -split.dice : split.dice, false, dice) + " from the dice";
    EXPECT_NE(review.out.find("split of seat 1: " + std::to_string(total) + " = "), std::string::npos) << review.out;
    EXPECT_NE(review.out.find(splitEnd), std::string::npos) << splitEnd << review.out;
}

// A name stored in the name entry names its seat in the game's line, written again with it: the line
// added as the results came up said PLAYER ONE.
TEST_F(HistoryGameTest, ANameStoredInTheNameEntryNamesTheSeatsLine)
{
    for (HighScoreEntry& entry : highScoreTable) entry.score = 0;  // any total enters the table
    numPlayers = 1;
    harness::setFrameLimit(5000);
    harness::atStep([] { computergame::fillAllButThreeOfAKind(scoreCards[1]); });
    harness::pressKey(SDLK_s);
    dicegame::clickCategory(CATEGORY_THREE_OF_A_KIND);
    harness::idle(2);
    harness::atStep([] {
        ASSERT_EQ(gameRunning, 0);
        EXPECT_STREQ(parsed(linesOfFile(HISTORY_PATH).back()).seats[1].name, "PLAYER ONE");
    });
    harness::pressKey(SDLK_b);        // leaves the results
    harness::idle(2);
    harness::pressButton(BTN_B);      // types the key under the pointer, "2"
    harness::pressKey(SDLK_x);        // and stores the name
    historygame::leaveEveryPageAfterTheGame();
    runGame();
    harness::onEveryFrame(nullptr);
    ASSERT_STREQ(highScoreTable[0].name, "2");
    const std::vector<std::string> lines = linesOfFile(HISTORY_PATH);
    ASSERT_EQ(lines.size(), 2u);
    const HistoryGame line = parsed(lines.back());
    EXPECT_STREQ(line.seats[1].name, "2");
    EXPECT_EQ(line.seats[1].total, scoreCards[1].grandTotal);
}

// A kept game given up by starting a new one is added with its own end, by the same call the game's
// end makes (the kept game's START calls it).
TEST_F(HistoryGameTest, AGameGivenUpIsAddedWithItsEnd)
{
    numPlayers = 2;
    numComputers = 1;
    computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
    startGameRecord(nullptr);  // without the advisor's table: no person's figures
    scoreCards[1].grandTotal = 63;
    scoreCards[2].grandTotal = 80;
    ASSERT_TRUE(addToHistory(gamePlayed(GameEnd::GIVEN_UP)));
    const std::vector<std::string> lines = linesOfFile(HISTORY_PATH);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" end=givenup winner=none seat=person total=63 bonus=no quindles=0 name=\"PLAYER ONE\" "
                            "seat=best total=80"),
              std::string::npos)
        << lines[1];
}

namespace {

class HistoryFileTest : public StartedGameTest {};

}  // namespace

// The first game writes the version line and its own; each game after adds its line at the end,
// the lines before it kept byte for byte, even one this game cannot read.
TEST_F(HistoryFileTest, EachGameAddsItsLineAfterTheOthers)
{
    const HistoryGame first = numberedGame(1);
    ASSERT_TRUE(addToHistory(first));
    EXPECT_EQ(fileText(HISTORY_PATH), std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(first) + "\n");
    const std::string kept = fileText(HISTORY_PATH) + "# a note of the player's\n" + historyfixture::DAMAGED_LINE + "\r\n";
    harness::writeFile(HISTORY_PATH, kept);
    const HistoryGame second = numberedGame(2);
    ASSERT_TRUE(addToHistory(second));
    EXPECT_EQ(fileText(HISTORY_PATH), kept + historyfixture::lineOf(second) + "\n");
    EXPECT_EQ(historyUnsaved, 0);

    // A history without its version line (written by hand) gets it in front.
    harness::writeFile(HISTORY_PATH, historyfixture::lineOf(first) + "\n");
    ASSERT_TRUE(addToHistory(second));
    EXPECT_EQ(fileText(HISTORY_PATH), std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(first) + "\n" +
                                          historyfixture::lineOf(second) + "\n");
}

// 10,000 games and one more: 10,000 kept, the oldest gone.
TEST_F(HistoryFileTest, TheHistoryKeepsTheLastTenThousandGames)
{
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    for (int number = 0; number < HISTORY_CAPACITY; ++number) text += historyfixture::lineOf(numberedGame(number)) + "\n";
    harness::writeFile(HISTORY_PATH, text);
    ASSERT_TRUE(addToHistory(numberedGame(HISTORY_CAPACITY)));
    const std::vector<std::string> lines = linesOfFile(HISTORY_PATH);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(HISTORY_CAPACITY) + 1);
    EXPECT_EQ(lines[0], HISTORY_VERSION_LINE);
    EXPECT_EQ(lines[1], historyfixture::lineOf(numberedGame(1)));
    EXPECT_EQ(lines.back(), historyfixture::lineOf(numberedGame(HISTORY_CAPACITY)));
    HistoryFigures figures{};
    EXPECT_EQ(readHistoryFigures(figures), HistoryRead::READ);
    EXPECT_EQ(figures.games, HISTORY_CAPACITY);
}

// A huge or damaged history: read, and added to, within the bounds of its last 10,000 lines; a line
// too long for any game is dropped, and the lines kept are kept as they were.
TEST_F(HistoryFileTest, AHugeOrDamagedHistoryIsReadAndAddedToWithinItsBounds)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lastLines;  // the old lines the new history ends with
        std::size_t lines;                   // the new history's, its version line included
    };
    const std::string game = historyfixture::lineOf(numberedGame(5));
    std::string junk;
    for (int i = 0; i < 60000; ++i) junk += std::string(300, static_cast<char>('a' + i % 26)) + "\n";  // 18 MB
    const Case cases[] = {
        {"one line of 12 MB", std::string(12 << 20, 'x'), {}, 2},
        {"18 MB of damaged lines, then a game",
         std::string(HISTORY_VERSION_LINE) + "\n" + junk + game + "\n",
         {game},
         HISTORY_CAPACITY + 1},
        {"binary bytes", std::string("\x01\x02\0\xff\n\n\n", 7) + game, {std::string("\x01\x02\0\xff", 4), game}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(HISTORY_PATH, c.text);
        HistoryFigures figures{};
        EXPECT_EQ(readHistoryFigures(figures), HistoryRead::READ);
        EXPECT_EQ(figures.games, c.lastLines.empty() ? 0 : 1);
        const HistoryGame added = numberedGame(7);
        ASSERT_TRUE(addToHistory(added));
        const std::vector<std::string> lines = linesOfFile(HISTORY_PATH);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines[0], HISTORY_VERSION_LINE);
        EXPECT_EQ(lines.back(), historyfixture::lineOf(added));
        for (std::size_t i = 0; i < c.lastLines.size(); ++i) {
            EXPECT_EQ(lines[lines.size() - 1 - c.lastLines.size() + i], c.lastLines[i]);
        }
        for (const std::string& line : lines) EXPECT_LT(line.size(), static_cast<std::size_t>(HISTORY_LINE_BYTES));
    }
}

// A later version's history is neither read nor written over: its line is not added, and the pages
// say so.
TEST_F(HistoryFileTest, ALaterVersionsHistoryIsLeftAsItIs)
{
    const std::string later = "quindle-history 2\nsome line of a later game\n";
    harness::writeFile(HISTORY_PATH, later);
    EXPECT_FALSE(addToHistory(numberedGame(1)));
    EXPECT_EQ(fileText(HISTORY_PATH), later);
    EXPECT_EQ(historyUnsaved, 0);  // never to be written here: nothing waits
    HistoryFigures figures{};
    EXPECT_EQ(readHistoryFigures(figures), HistoryRead::LATER);
    EXPECT_EQ(figures.games, 0);
}

// A line that cannot be saved (a folder in the file's place) is reported as any save is and waits:
// the next game's save writes both, and so does the program's end.
TEST_F(HistoryFileTest, ALineThatCannotBeSavedWaitsForTheNextSave)
{
    const HistoryGame first = numberedGame(1);
    const HistoryGame second = numberedGame(2);
    for (bool atTheEnd : {false, true}) {
        SCOPED_TRACE(atTheEnd ? "the program's end" : "the next game");
        std::filesystem::remove_all(HISTORY_PATH);
        std::filesystem::create_directory(HISTORY_PATH);
        saveFailureNotice[0] = '\0';
        EXPECT_FALSE(addToHistory(first));
        EXPECT_EQ(historyUnsaved, 1);
        EXPECT_STRNE(saveFailureNotice, "");
        EXPECT_TRUE(std::filesystem::is_directory(HISTORY_PATH));
        std::filesystem::remove(HISTORY_PATH);
        std::string expected = std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(first) + "\n";
        if (atTheEnd) {
            saveOnLeaving();
        } else {
            ASSERT_TRUE(addToHistory(second));
            expected += historyfixture::lineOf(second) + "\n";
        }
        EXPECT_EQ(fileText(HISTORY_PATH), expected);
        EXPECT_EQ(historyUnsaved, 0);
    }
}

// A name stored for a person's seat after the game was added names that seat in its line, saved or
// still waiting; a computer's seat, a seat the game did not have, or a line changed since, is not.
TEST_F(HistoryFileTest, ANameStoredLaterNamesItsSeatInTheLastLine)
{
    EXPECT_FALSE(nameSeatInHistory(1, "TOO EARLY"));  // no game added yet
    const HistoryGame older = numberedGame(1);
    ASSERT_TRUE(addToHistory(older));
    HistoryGame game = historyfixture::knownGames()[17];  // two people, given up
    game.seatCount = 3;
    game.seats[3] = historyfixture::computer(ComputerLevel::GOOD, 30);
    ASSERT_TRUE(addToHistory(game));
    EXPECT_TRUE(nameSeatInHistory(2, "LUCKY SEVEN"));
    EXPECT_FALSE(nameSeatInHistory(3, "CPU"));
    EXPECT_FALSE(nameSeatInHistory(4, "NOBODY"));
    HistoryGame named = game;
    setSeatName(named.seats[2], "LUCKY SEVEN");
    EXPECT_EQ(fileText(HISTORY_PATH), std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(older) + "\n" +
                                          historyfixture::lineOf(named) + "\n");

    // Waiting to be saved: the waiting line is named, and written with its name.
    std::filesystem::remove(HISTORY_PATH);
    std::filesystem::create_directory(HISTORY_PATH);
    EXPECT_FALSE(addToHistory(game));
    EXPECT_FALSE(nameSeatInHistory(1, "ZORVANDEL"));
    std::filesystem::remove(HISTORY_PATH);
    HistoryGame waited = game;
    setSeatName(waited.seats[1], "ZORVANDEL");
    ASSERT_TRUE(saveHistory());
    EXPECT_EQ(fileText(HISTORY_PATH), std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(waited) + "\n");

    // The file's last line is another game's now: it is left alone.
    harness::writeFile(HISTORY_PATH, fileText(HISTORY_PATH) + historyfixture::lineOf(older) + "\n");
    const std::string changed = fileText(HISTORY_PATH);
    EXPECT_FALSE(nameSeatInHistory(2, "SOMEONE"));
    EXPECT_EQ(fileText(HISTORY_PATH), changed);
}

namespace {

// ---- The pages ----------------------------------------------------------------------------------

constexpr SpriteRegion PREVIOUS_ARROW{141, 65, 8, 14};
constexpr SpriteRegion NEXT_ARROW{133, 65, 8, 14};
constexpr int ARROW_Y = 199;

class HistoryPagesTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        backdropCount = 0;     // nothing drifts behind the texts the tests read,
        settings.musicOn = 0;  // and no music panel rises over them
    }
};

bool titled(const char* title)
{
    return bandShows(menusPlainImage, {{title, fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22);
}

// Which arrows stand at the foot: the previous page's at the left, the next's at the right.
void expectArrows(bool previous, bool next)
{
    EXPECT_EQ(harness::spriteDrawnAt(spriteSheet, PREVIOUS_ARROW, 10, ARROW_Y), previous);
    EXPECT_EQ(harness::spriteDrawnAt(spriteSheet, NEXT_ARROW, 302, ARROW_Y), next);
}

void expectPage(const char* title, bool previous, bool next)
{
    harness::atStep([=] {
        EXPECT_TRUE(titled(title)) << title;
        expectArrows(previous, next);
    });
}

// The known games' summary as the page lays it out: the figures in a column, best play's beside the
// rates, and the records against the levels as a table under its headings.
std::vector<PanelText> summaryTexts()
{
    const int records[][3] = {{2, 0, 0}, {1, 1, 1}, {1, 2, 0}};  // EASY, GOOD, BEST: won, lost, tied
    const int rights[] = {150, 196, 242};
    std::vector<PanelText> texts;
    int row = 0;
    for (const auto& line : historyfixture::SOLO_SUMMARY) {
        const std::string label = line[0];
        if (label == "Against EASY") {
            const char* headings[] = {"won", "lost", "tied"};
            for (int column = 0; column < 3; ++column) {
                texts.push_back({headings[column], fontSmall, rights[column], 36 + 13 * row, ALIGN_RIGHT_AT_X, COLOUR_TITLE});
            }
            ++row;
        }
        const int y = 36 + 13 * row++;
        texts.push_back({label, fontSmall, 10, y, ALIGN_LEFT});
        if (label.rfind("Against ", 0) == 0) {
            const int level = label == "Against EASY" ? 0 : label == "Against GOOD" ? 1 : 2;
            for (int column = 0; column < 3; ++column) {
                texts.push_back({std::to_string(records[level][column]), fontSmall, rights[column], y, ALIGN_RIGHT_AT_X});
            }
            continue;
        }
        texts.push_back({line[1], fontSmall, 196, y, ALIGN_RIGHT_AT_X});
        texts.push_back({line[2], fontSmall, 206, y, ALIGN_LEFT, COLOUR_TITLE});
    }
    return texts;
}

}  // namespace

// The known games' pages: the figures worked out by hand, in their places; the bars' heights and the
// curve's points, pixel by pixel; the games of two people. RIGHT turns from the table to each in
// turn, LEFT back, and the last page has no next arrow.
TEST_F(HistoryPagesTest, TheKnownGamesPagesShowTheirFiguresBarsAndCurve)
{
    harness::writeFile(HISTORY_PATH, historyfixture::knownHistoryText());
    expectPage("HIGHSCORES", false, true);
    harness::pressKey(SDLK_RIGHT);
    expectPage("YOUR GAMES", true, true);
    harness::atStep([] {
        EXPECT_TRUE(bandShows(menusPlainImage, summaryTexts(), 36, 144));
        EXPECT_TRUE(bandShows(menusPlainImage, {{"1 unreadable line skipped", fontSmall, 10, 184, ALIGN_LEFT, COLOUR_ASSIST}},
                              184, 14));
    });
    harness::pressButton(BTN_RIGHT);  // the stick
    expectPage("YOUR TOTALS", true, true);
    harness::atStep([] {
        // Three games in the fullest bin fill the plot but for its margin; one and two in proportion.
        const int heights[] = {0, 36, 73, 109};
        for (int bin = 0; bin < SPREAD_BINS; ++bin) {
            SCOPED_TRACE(bin);
            const ChartBox bar = spreadBar(bin);
            EXPECT_EQ(bar.h, heights[historyfixture::SPREAD[bin]]);
            const int x = SPREAD_PLOT.x + 1 + 16 * bin + 8;
            const int base = SPREAD_PLOT.y + SPREAD_PLOT.h - 2;  // the row above the axis
            EXPECT_EQ(harness::pixelAt(x, base), harness::mapped(bar.h > 0 ? COLOUR_TEXT : COLOUR_PLOT));
            if (bar.h > 0) {
                EXPECT_EQ(harness::pixelAt(x, base - bar.h + 1), harness::mapped(COLOUR_TEXT));
                EXPECT_EQ(harness::pixelAt(x, base - bar.h), harness::mapped(COLOUR_PLOT));
            }
        }
        // Best play's mean, 254.6, a fifth of the way into the bin of 250 to 274.
        EXPECT_EQ(bestPlayColumn(), SPREAD_PLOT.x + 1 + 163);
        EXPECT_EQ(harness::pixelAt(bestPlayColumn(), SPREAD_PLOT.y), harness::mapped(COLOUR_BEST_PLAY));
        EXPECT_TRUE(bandShows(menusPlainImage, {{"Your mean 249.2, best play's 254.6", fontSmall, 10, 184, ALIGN_LEFT}}, 184,
                              14));
    });
    harness::pressKey(SDLK_RIGHT);
    expectPage("LEARNING CURVE", true, true);
    harness::atStep([] {
        // The scale's top is 2 a choice, the first game's mean; 0.2, the last's, is the expert mark.
        EXPECT_EQ(curvePoint(0).y, 58);
        EXPECT_EQ(curvePoint(11).y, 150);
        EXPECT_EQ(expertRow(), 150);
        EXPECT_EQ(curvePoint(0).x, 38);
        EXPECT_EQ(curvePoint(11).x, 75);
        for (int game = 0; game < 12; ++game) {
            const ScreenPoint point = curvePoint(game);
            EXPECT_EQ(harness::pixelAt(point.x, point.y), harness::mapped(COLOUR_TEXT)) << game;
        }
        for (int game = 9; game < 12; ++game) {
            const ScreenPoint point = averagePoint(game);
            EXPECT_EQ(point.y, 160 - static_cast<int>((historyfixture::CURVE_AVERAGES[game - 9] * 102 + 1000) / 2000));
            EXPECT_EQ(harness::pixelAt(point.x, point.y), harness::mapped(COLOUR_BEST_PLAY)) << game;
        }
        std::vector<PanelText> split;
        for (int i = 0; i < 4; ++i) {
            split.push_back({historyfixture::CURVE_SPLIT[i][0], fontSmall, 216, 50 + 26 * i, ALIGN_LEFT, COLOUR_TITLE});
            split.push_back({historyfixture::CURVE_SPLIT[i][1], fontSmall, 312, 63 + 26 * i, ALIGN_RIGHT_AT_X});
        }
        EXPECT_TRUE(boxShows(menusPlainImage, split, 212, 50, 108, 104));
    });
    harness::pressKey(SDLK_RIGHT);
    expectPage("GAMES TOGETHER", true, false);
    harness::atStep([] {
        std::vector<PanelText> texts;
        for (int i = 0; i < 5; ++i) {
            texts.push_back({historyfixture::TOGETHER_SUMMARY[i][0], fontSmall, 10, 36 + 13 * i, ALIGN_LEFT});
            texts.push_back({historyfixture::TOGETHER_SUMMARY[i][1], fontSmall, 300, 36 + 13 * i, ALIGN_RIGHT_AT_X});
        }
        EXPECT_TRUE(bandShows(menusPlainImage, texts, 36, 65));
        harness::saveScreenshot("games_together");
    });
    harness::pressKey(SDLK_RIGHT);  // no page after the last
    expectPage("GAMES TOGETHER", true, false);
    harness::pressKey(SDLK_LEFT);
    expectPage("LEARNING CURVE", true, true);
    harness::pressButton(BTN_LEFT);
    harness::pressKey(SDLK_LEFT);
    harness::pressKey(SDLK_LEFT);
    expectPage("HIGHSCORES", false, true);
    harness::pressKey(SDLK_LEFT);  // none before the table
    expectPage("HIGHSCORES", false, true);
    harness::buttonDown(BTN_B);
    runHighScoresScreen();
    EXPECT_EQ(harness::stepsLeft(), 0u);
}

// A click on an arrow turns the page; a click anywhere else, B, Return or the keyboard's D leave
// from any page, with the pointer forgotten. The history is read once as the pages open: a file
// gone since changes nothing until the screen is opened again.
TEST_F(HistoryPagesTest, ClicksOnTheArrowsTurnThePagesAndAnyOtherLeaves)
{
    harness::writeFile(HISTORY_PATH, historyfixture::knownHistoryText());
    struct Leave {
        const char* what;
        std::function<void()> press;
    };
    const Leave leaves[] = {
        {"a click in the middle", [] { harness::mouseDown(160, 100); }},
        {"a click where no previous arrow stands", [] { harness::mouseDown(20, 205); }},
        {"B", [] { harness::buttonDown(BTN_B); }},
        {"Return", [] { harness::keyDown(SDLK_RETURN); }},
        {"D", [] { harness::keyDown(SDLK_d); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.what);
        const bool onTheTable = std::string(leave.what).find("previous") != std::string::npos;
        if (!onTheTable) {
            harness::click(310, 205);  // the next arrow
            expectPage("YOUR GAMES", true, true);
            harness::click(300, 190);
            expectPage("YOUR TOTALS", true, true);
            harness::atStep([] { std::remove(HISTORY_PATH); });
            harness::click(5, 215);  // the previous arrow's corner
            expectPage("YOUR GAMES", true, true);
            harness::atStep([] {
                EXPECT_TRUE(bandShows(menusPlainImage, summaryTexts(), 36, 144));
            });
        }
        leave.press();  // down, and the page left in that frame
        runHighScoresScreen();
        EXPECT_EQ(harness::stepsLeft(), 0u);
        EXPECT_EQ(mouseX, 0);
        EXPECT_EQ(mouseY, 0);
        harness::writeFile(HISTORY_PATH, historyfixture::knownHistoryText());
    }
}

// No game yet: one page that says how to fill it; a later version's history says why it is not
// shown. Without a game of several people there is no page for them.
TEST_F(HistoryPagesTest, AnEmptyHistorySaysHowToFillIt)
{
    struct Case {
        const char* what;
        std::string text;
        const char* firstLine;
        const char* screenshot;
    };
    const Case cases[] = {
        {"no history", "", "No games in your history yet.", "your_games_empty"},
        {"the computers' games alone",
         std::string(HISTORY_VERSION_LINE) + "\n" + historyfixture::lineOf(historyfixture::knownGames().back()) + "\n",
         "No games in your history yet.", nullptr},
        {"a later version's", "quindle-history 9\n", "Your history was written by a later", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(HISTORY_PATH);
        if (!c.text.empty()) harness::writeFile(HISTORY_PATH, c.text);
        harness::pressKey(SDLK_RIGHT);
        expectPage("YOUR GAMES", true, false);
        harness::atStep([c] {
            EXPECT_TRUE(bandShows(menusPlainImage, {{c.firstLine, fontSmall, 10, 50, ALIGN_LEFT}}, 50, 13));
            if (c.screenshot != nullptr) harness::saveScreenshot(c.screenshot);
        });
        harness::pressKey(SDLK_b);
        runHighScoresScreen();
    }
    // One person's games alone: their three pages, and none for several people.
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    for (const HistoryGame& game : historyfixture::knownGames()) {
        if (peopleIn(game) == 1) text += historyfixture::lineOf(game) + "\n";
    }
    harness::writeFile(HISTORY_PATH, text);
    for (int i = 0; i < 3; ++i) harness::pressKey(SDLK_RIGHT);
    expectPage("LEARNING CURVE", true, false);
    harness::pressKey(SDLK_b);
    runHighScoresScreen();
}

// `quindle-advisor history` prints the very figures the pages show, those worked out by hand, and
// its SVG picture is well formed, with a point for each game of the curve and the average's line.
TEST_F(HistoryPagesTest, TheToolPrintsThePagesFiguresAndAWellFormedPicture)
{
    harness::writeFile(HISTORY_PATH, historyfixture::knownHistoryText());
    const advisortool::Run run = advisortool::run({"history", HISTORY_PATH, "--svg", "games.svg"});
    EXPECT_EQ(run.status, 1);  // a damaged line was skipped
    EXPECT_EQ(run.err, std::string("quindle-advisor: ") + HISTORY_PATH + ", line 8: total= is not a seat's total; skipped\n");
    std::string expected = std::string("history ") + HISTORY_PATH + ": 19 games\ngames of one person:\n";
    for (const auto& line : historyfixture::SOLO_SUMMARY) {
        const std::string beside = line[2][0] != '\0' ? std::string(" (") + line[2] + ")" : "";
        expected += std::string("  ") + line[0] + ": " + line[1] + beside + "\n";
    }
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
    // Two games of the fullest bin's three: two thirds of the 40 characters, rounded up.
    EXPECT_NE(run.out.find("  225-249       2 " + std::string(27, '#') + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  game 1: 2.000\n"), std::string::npos);
    EXPECT_NE(run.out.find("  game 10: 0.400, average of 10: 0.930\n"), std::string::npos);
    EXPECT_NE(run.out.find("  game 12: 0.200, average of 10: 0.620\n"), std::string::npos);
    std::string split = "the same games, averaged:\n";
    for (const auto& line : historyfixture::CURVE_SPLIT) split += std::string("  ") + line[0] + ": " + line[1] + "\n";
    std::string together = "games of several people:\n";
    for (const auto& line : historyfixture::TOGETHER_SUMMARY) together += std::string("  ") + line[0] + ": " + line[1] + "\n";
    EXPECT_NE(run.out.find(split + together), std::string::npos) << run.out;

    const std::string svg = fileText("games.svg");
    const std::string check =
        "python3 -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
        "sys.exit(0 if r.tag == \"{http://www.w3.org/2000/svg}svg\" else 1)' games.svg";
    EXPECT_EQ(std::system(check.c_str()), 0) << svg;
    std::size_t circles = 0;
    for (std::size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++circles;
    EXPECT_EQ(circles, 12u);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);

    // The default: the data folder's history here; elsewhere the installed game's, in the player's
    // folder, where no game has been played yet.
    const advisortool::Run here = advisortool::run({"history"});
    EXPECT_EQ(here.out.substr(0, expected.size()), expected);
    std::filesystem::create_directories("elsewhere/home");
    const std::string home = harness::testFolder() + "/elsewhere/home";
    const advisortool::Run elsewhere = advisortool::run({"history"}, "", [home] {
        if (chdir("elsewhere") != 0) std::_Exit(126);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    });
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_EQ(elsewhere.out, "history " + home + "/.local/share/quindle/quindle/history.txt: none yet\n");
    // A file named that is not there is an error.
    const advisortool::Run missing = advisortool::run({"history", "nothing.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nothing.txt cannot be opened"), std::string::npos) << missing.err;
}

// The guide's pictures: the pages of a player's first ninety games, their choices' mean loss falling
// from about 1.6 a choice towards 0.4 as they learn, the dice as they fell, on a fixed seed.
TEST_F(HistoryPagesTest, PicturesOfAPlayersFirstNinetyGames)
{
    unsigned int seed = 2026;
    const auto random = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned int>(below));
    };
    std::string text = std::string(HISTORY_VERSION_LINE) + "\n";
    for (int number = 0; number < 90; ++number) {
        HistoryGame game = numberedGame(number);
        const int mean = 380 + 1250 * 40 / (40 + 2 * number) - 150 + random(300);
        const int total = 250 - mean * 30 / 1000 + random(120) - 60 + (random(4) == 0 ? 50 : 0);
        game.seats[1] = historyfixture::person(1, total, mean - mean % 25, random(10) < 5 + number / 20, random(3) == 0 ? 1 : 0);
        const int level = number % 4;
        if (level != 0) {
            game.seatCount = 2;
            game.seats[2] = historyfixture::computer(static_cast<ComputerLevel>(level), 200 + 20 * level + random(100) - 50);
        }
        game.winner = winnerByTotals(game);
        text += historyfixture::lineOf(game) + "\n";
    }
    harness::writeFile(HISTORY_PATH, text);
    const char* const pictures[] = {"your_games", "your_totals", "learning_curve"};
    for (const char* picture : pictures) {
        harness::pressKey(SDLK_RIGHT);
        harness::atStep([picture] { harness::saveScreenshot(picture); });
    }
    harness::buttonDown(BTN_B);
    runHighScoresScreen();
    EXPECT_EQ(shownHistory().solo.finished, 90);
    EXPECT_EQ(shownHistory().solo.curveCount, CURVE_GAMES);
}
