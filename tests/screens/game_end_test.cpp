// The end of a game, however it comes: the record "quindle/lastgame.txt" written at every end, the
// game in progress kept through every end but those inside the game, the
// review pages only after a game played out or stopped from the pause menu, and no page after play
// passed by a press made before it appeared.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/engine/kept_game_text.h"
#include "game/engine/record_text.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "shell/backdrop.h"
#include "shell/program.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

using computergame::fillAllButThreeOfAKind;

namespace {

std::vector<std::string> linesOfFile(const std::string& path)
{
    const std::vector<unsigned char> bytes = harness::readFile(path);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// ---- Every end writes the record ----------------------------------------------------------------

enum class End { ALL_BOXES, QUIT, ESCAPE, WINDOW_CLOSE, SIGTERM_REQUEST, SIGINT_REQUEST, SIGHUP_REQUEST, KILL };

struct EndCase {
    const char* what;
    End end;
    int boxes;        // recorded by the person before the end
    bool keepToo;     // and a keep of the turn after them
};

constexpr const char* STALE_RECORD = "# the game before\n1 12345 2 -> box chance\n";
constexpr const char* RECORD_AT_RESULTS = "record-at-results.txt";

// The whole program in this (child) process: GAME, START, then the person records `boxes` boxes, each
// the first open one straight after the first roll, and the game ends as the case says. An end
// inside the game leaves the program on the results screen by the window's close, the record copied
// aside there first: the one the end of the game wrote.
[[noreturn]] void playToTheEnd(const EndCase& c)
{
    harness::setFrameLimit(5000);
    harness::pressKey(SDLK_d);  // GAME
    harness::pressKey(SDLK_d);  // START
    for (int box = 1; box <= c.boxes; ++box) {
        harness::pressKey(SDLK_s);
        dicegame::clickCategory(box);
    }
    if (c.keepToo) {
        harness::pressKey(SDLK_s);
        dicegame::clickDie(1);
        harness::pressKey(SDLK_s);  // die 1 kept, the others rolled again
    }
    harness::idle(2);
    switch (c.end) {
    case End::ALL_BOXES:
        break;
    case End::QUIT:
        harness::pressKey(SDLK_x);  // pause
        harness::click(100, 100);   // QUIT
        break;
    case End::ESCAPE:
        harness::pressKey(SDLK_ESCAPE);
        break;
    case End::WINDOW_CLOSE:
        harness::quitEvent();
        break;
    case End::SIGTERM_REQUEST:
        harness::atStep([] { kill(getpid(), SIGTERM); });
        break;
    case End::SIGINT_REQUEST:
        harness::atStep([] { kill(getpid(), SIGINT); });
        break;
    case End::SIGHUP_REQUEST:
        harness::atStep([] { kill(getpid(), SIGHUP); });
        break;
    case End::KILL:
        harness::atStep([] { kill(getpid(), SIGKILL); });
        break;
    }
    harness::idle(2);
    harness::atStep([] {
        if (gameRunning == 0) {
            harness::writeFile(RECORD_AT_RESULTS, harness::readFile(GAME_RECORD_PATH));
        }
    });
    harness::quitEvent();
    harness::idle(30);
    runProgram();
    std::_Exit(7);  // the program ran on past its end
}

// The record of `boxes` first-box recordings straight after the first roll, and a keep after them.
void expectRecord(const std::vector<std::string>& lines, int boxes, bool keepToo)
{
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + boxes + (keepToo ? 1 : 0)));
    EXPECT_EQ(lines[0].rfind("# Quindle game record, the game's own rules, 20", 0), 0u) << lines[0];
    for (int box = 1; box <= boxes; ++box) {
        const std::string& line = lines[static_cast<std::size_t>(box)];
        EXPECT_EQ(line.rfind("1 ", 0), 0u) << line;
        EXPECT_NE(line.find(" -> box " + std::string(BOX_NAMES[box])), std::string::npos) << line;
    }
    if (keepToo) {
        EXPECT_NE(lines.back().find(" -> keep "), std::string::npos) << lines.back();
    }
}

class GameEndRecordTest : public GameTest {};

}  // namespace

// Every way a game ends writes its record over the last game's: all boxes recorded, QUIT in the pause
// menu and Escape before the results appear; the window's close, SIGTERM, SIGINT and SIGHUP (the
// whole program in a child process each) as the program ends, a turn left half played included.
// Only the ends inside the game, which reach the results, end the game itself: its kept file goes as
// they come up. Every end from outside leaves it, a kill too (which writes nothing, the record
// included), holding the game as it stood.
TEST_F(GameEndRecordTest, EveryEndWritesTheRecordAndOnlyTheGameItselfEndsItsKeeping)
{
    const EndCase cases[] = {
        {"every box recorded", End::ALL_BOXES, CATEGORY_COUNT, false},
        {"QUIT in the pause menu", End::QUIT, 3, false},
        {"Escape", End::ESCAPE, 3, false},
        {"the window's close", End::WINDOW_CLOSE, 3, false},
        {"SIGTERM in the middle of a turn", End::SIGTERM_REQUEST, 3, true},
        {"SIGINT", End::SIGINT_REQUEST, 2, false},
        {"SIGHUP in the middle of a turn", End::SIGHUP_REQUEST, 4, true},
        {"SIGKILL in the middle of a turn", End::KILL, 2, true},
    };
    const std::string output = harness::testFolder() + "/program-output.txt";
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(GAME_RECORD_PATH, std::string(STALE_RECORD));
        std::remove(RECORD_AT_RESULTS);
        std::remove(KEPT_GAME_PATH);
        // Minutes under an ARM build's emulation, where the whole game starts up and plays in each child.
        const pid_t child = harness::startChild([&c] { playToTheEnd(c); }, output, 300);
        const std::vector<unsigned char> said = harness::readFile(output);
        const bool killed = c.end == End::KILL;
        EXPECT_EQ(harness::exitStatusOf(child), killed ? -1 : 0) << std::string(said.begin(), said.end());
        const bool endedInTheGame = c.end == End::ALL_BOXES || c.end == End::QUIT || c.end == End::ESCAPE;
        // Where the game ended by itself, the record as it stood on the results screen.
        EXPECT_EQ(harness::fileExists(RECORD_AT_RESULTS), endedInTheGame);
        if (killed) {
            const std::string stale(STALE_RECORD);
            EXPECT_EQ(harness::readFile(GAME_RECORD_PATH), std::vector<unsigned char>(stale.begin(), stale.end()));
        } else {
            expectRecord(linesOfFile(endedInTheGame ? RECORD_AT_RESULTS : GAME_RECORD_PATH), c.boxes, c.keepToo);
            EXPECT_EQ(linesOfFile(GAME_RECORD_PATH),
                      linesOfFile(endedInTheGame ? RECORD_AT_RESULTS : GAME_RECORD_PATH));
        }
        ASSERT_EQ(harness::fileExists(KEPT_GAME_PATH), !endedInTheGame);
        if (!endedInTheGame) {
            // The game as it stood: the person's boxes, and the keep's roll taken.
            const std::vector<unsigned char> bytes = harness::readFile(KEPT_GAME_PATH);
            static KeptGame kept;
            char why[REASON_BYTES];
            ASSERT_TRUE(parseKeptGame(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      &kept, why))
                << why;
            EXPECT_EQ(kept.choiceCount, c.boxes + (c.keepToo ? 1 : 0));
            EXPECT_EQ(kept.cards[1].recorded, (1u << c.boxes) - 1);
            EXPECT_EQ(kept.rollsLeft, c.keepToo ? 1 : 3);
            EXPECT_EQ(kept.takeBackPossible, !c.keepToo);  // the last box, with no roll after it
        }
    }
}

namespace {

// ---- Escape and the review ------------------------------------------------------------------------

class GameEndPagesTest : public DiceGameTest {
protected:
    void SetUp() override
    {
        DiceGameTest::SetUp();
        backdropCount = 0;  // nothing drifts behind the titles the tests read
    }
};

bool titled(const char* title)
{
    return bandShows(menusPlainImage, {{title, fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22);
}

bool nameEntryUp()
{
    return bandShows(menusPlainImage, {{"NAME ENTRY", fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22);
}


// The game's first frame: every card one box from full, so that a game ends in a turn a seat.
void startOneBoxFromTheEnd()
{
    harness::atStep([] {
        for (int seat = 1; seat <= numPlayers; ++seat) fillAllButThreeOfAKind(scoreCards[seat]);
    });
}

void recordTheLastBox()
{
    harness::pressKey(SDLK_s);
    dicegame::clickCategory(CATEGORY_THREE_OF_A_KIND);
}

// Presses waiting in SDL's queue: each a down and an up, of the keyboard's D or the console's B.
void queuePresses(int count, bool keyboard)
{
    for (int i = 0; i < 2 * count; ++i) {
        SDL_Event event{};
        if (keyboard) {
            event.type = i % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.type = event.type;
            event.key.keysym.sym = SDLK_d;
        } else {
            event = harness::joystickButtonEvent(0, BTN_B, i % 2 == 0);
        }
        SDL_PushEvent(&event);
    }
}

}  // namespace

namespace {

// From the end of the game on, every review page is left by the keyboard's B once the script has
// nothing more for it; whether one was shown is noted.
bool reviewSeen = false;
void leaveEveryReviewPage()
{
    reviewSeen = false;
    harness::onEveryFrame([](int) {
        if (gameRunning == 0 && titled("HOW YOU PLAYED")) {
            reviewSeen = true;
            if (harness::stepsLeft() == 0) harness::pressKey(SDLK_b);
        }
    });
}

// `then` once the game has ended: on the results' first frame (no step of the game follows it).
void afterTheGame(std::function<void()> then)
{
    harness::atStep([then] {
        if (gameRunning == 0) {
            then();
        } else {
            afterTheGame(then);
        }
    });
}

}  // namespace

// Escape is a request to leave the game: the results, and a name entry that ends at once for it, but
// no review page, whether or not a total enters the high-score table and whether Escape was pressed
// in the game or on the results. QUIT in the pause menu, the same game otherwise, leads to the review.
TEST_F(GameEndPagesTest, EscapeNeverLeadsToTheReview)
{
    struct Case {
        const char* what;
        bool qualifies;
        std::function<void()> end;
        bool review;
    };
    const auto escapeInTheGame = [] { harness::pressKey(SDLK_ESCAPE); };
    const auto quitThenEscapeOnTheResults = [] {
        harness::pressKey(SDLK_x);  // pause
        harness::click(100, 100);   // QUIT
        harness::idle(1);           // the results' first frame
        harness::pressKey(SDLK_ESCAPE);
    };
    const auto quit = [] {
        harness::pressKey(SDLK_x);
        harness::click(100, 100);
    };
    const Case cases[] = {
        {"Escape in the game, a total for the table", true, escapeInTheGame, false},
        {"Escape in the game, no total for the table", false, escapeInTheGame, false},
        {"Escape on the results, a total for the table", true, quitThenEscapeOnTheResults, false},
        {"QUIT in the pause menu", false, quit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HighScoreEntry& entry : highScoreTable) entry.score = c.qualifies ? 0 : 1000000;
        numPlayers = 1;
        harness::pressKey(SDLK_s);
        dicegame::clickCategory(CATEGORY_CHANCE);
        c.end();
        harness::atStep([] { EXPECT_TRUE(titled("RESULTS")); });
        harness::pressKey(SDLK_b);  // the keyboard's B leaves the results
        leaveEveryReviewPage();
        runGame();
        harness::onEveryFrame(nullptr);
        EXPECT_EQ(reviewSeen, c.review);
        EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the last press
        EXPECT_EQ(highScoreTable[0].score, c.qualifies ? 0 : 1000000);  // no name stored
        EXPECT_EQ(linesOfFile(GAME_RECORD_PATH).size(), 2u);
        EXPECT_EQ(quitRequested, c.qualifies || c.review ? 0 : 1);  // a name entry took the request
        quitRequested = 0;
    }
}

// A name entry left with Escape after a game played out is a request to leave as well: the name is not
// stored and no review follows. With the name stored, the review follows.
TEST_F(GameEndPagesTest, EscapeInTheNameEntryLeadsToNoReview)
{
    struct Case {
        const char* what;
        SDLKey leave;
        bool stored;
    };
    const Case cases[] = {
        {"Escape in the name entry", SDLK_ESCAPE, false},
        {"the name stored", SDLK_x, true},
    };
    harness::setFrameLimit(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HighScoreEntry& entry : highScoreTable) entry.score = 0;
        numPlayers = 1;
        startOneBoxFromTheEnd();
        recordTheLastBox();
        afterTheGame([c] {
            leaveEveryReviewPage();
            harness::idle(2);
            harness::atStep([] { EXPECT_TRUE(titled("RESULTS")); });
            harness::pressKey(SDLK_b);
            harness::atStep([] { EXPECT_TRUE(nameEntryUp()); });
            harness::pressButton(BTN_B);  // types the key under the pointer
            harness::pressKey(c.leave);
        });
        runGame();
        harness::onEveryFrame(nullptr);
        EXPECT_EQ(reviewSeen, c.stored);
        EXPECT_EQ(highScoreTable[0].score != 0, c.stored);
        EXPECT_EQ(quitRequested, 0);
    }
}

namespace {

bool presses40Queued = false;

}  // namespace

// A press made before a page after play appeared (held, or still in the queue when the game ended,
// or taken in the page's first frame) does nothing on it: the page stays up until a new press.
// RESULTS after a person's last box and after a computer's hurried last turn, the name entry and the
// review after the results.
TEST_F(GameEndPagesTest, APressMadeBeforeAPageAppearedDoesNothingOnIt)
{
    struct Case {
        const char* what;
        std::function<void()> play;  // from the game's first frame on
    };
    const auto resultsUp = [] { harness::atStep([] { EXPECT_TRUE(titled("RESULTS")); }); };
    const auto leaveResults = [] { harness::pressKey(SDLK_b); };
    const Case cases[] = {
        {"RESULTS: presses queued as the person's last box ends the game",
         [&] {
             recordTheLastBox();
             harness::onEveryFrame([](int) {
                 if (gameRunning == 0 && !presses40Queued) {  // the game's last frame
                     presses40Queued = true;
                     queuePresses(3, false);
                 }
             });
             afterTheGame([&] {
                 leaveEveryReviewPage();
                 harness::idle(4);
                 resultsUp();
                 leaveResults();
             });
         }},
        {"RESULTS: a key going down in its first frame, held",
         [&] {
             harness::pressKey(SDLK_s);
             const CategoryRow& row = CATEGORY_ROWS[CATEGORY_THREE_OF_A_KIND - 1];
             harness::mouseDown(100, (row.bandTop + row.bandBottom) / 2);  // the last box
             harness::keyDown(SDLK_d);  // the results' first frame
             afterTheGame([&, row] {
                 leaveEveryReviewPage();
                 harness::idle(3);
                 resultsUp();
                 harness::mouseUp(100, (row.bandTop + row.bandBottom) / 2);
                 harness::keyUp(SDLK_d);
                 resultsUp();
                 leaveResults();
             });
         }},
        {"RESULTS: presses hurrying a computer's last turn",
         [&] {
             numComputers = 1;  // the one seat the computer's: no review follows
             harness::onEveryFrame([](int) {
                 if (diceRolling == 1 && rollAnimFrames == 10 && !presses40Queued) {
                     presses40Queued = true;
                     queuePresses(40, true);
                 }
             });
             afterTheGame([&] {
                 harness::onEveryFrame(nullptr);
                 harness::idle(4);
                 resultsUp();
                 leaveResults();
             });
         }},
        {"the name entry: presses queued behind the one that leaves the results",
         [&] {
             for (HighScoreEntry& entry : highScoreTable) entry.score = 0;
             recordTheLastBox();
             afterTheGame([] {
                 leaveEveryReviewPage();
                 harness::atStep([] { queuePresses(3, false); });  // the first leaves the results
                 harness::idle(3);
                 harness::atStep([] {
                     EXPECT_TRUE(nameEntryUp());
                     EXPECT_STREQ(nameBuffer, "");
                 });
                 harness::pressButton(BTN_B);  // types the key under the pointer, "2"
                 harness::pressKey(SDLK_x);    // and stores the name
                 harness::atStep([] { EXPECT_STREQ(highScoreTable[0].name, "2"); });
             });
         }},
        {"the review: presses queued behind the one that leaves the results",
         [&] {
             recordTheLastBox();
             afterTheGame([] {
                 harness::atStep([] { queuePresses(3, true); });  // the first leaves the results
                 harness::idle(3);
                 harness::atStep([] {
                     EXPECT_TRUE(titled("HOW YOU PLAYED"));
                     leaveEveryReviewPage();
                 });
             });
         }},
    };
    harness::setFrameLimit(20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HighScoreEntry& entry : highScoreTable) entry.score = 1000000;
        numPlayers = 1;
        numComputers = 0;
        computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
        presses40Queued = false;
        startOneBoxFromTheEnd();
        c.play();
        runGame();
        harness::onEveryFrame(nullptr);
        EXPECT_EQ(harness::stepsLeft(), 1u);  // the release of the last press: every press was needed
        EXPECT_EQ(computergame::filledBoxes(scoreCards[1]), CATEGORY_COUNT);
    }
}
