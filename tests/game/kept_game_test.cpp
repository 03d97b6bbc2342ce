// The game in progress kept in the data folder: the text of this version read and written back as
// it was, a file that cannot be trusted set aside with the reason said, CONTINUE in the game setup
// and the game it continues, exactly as it stood, and START giving a kept game up.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/advisor_cache.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_history.h"
#include "game/game_record.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/take_back.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/screen_loop.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/kept_game_support.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

using keptgame::textOf;

namespace {

class KeptGameTest : public DiceGameTest {
protected:
    void SetUp() override
    {
        DiceGameTest::SetUp();
        backdropCount = 0;  // nothing drifts behind the menu's texts
        fixture = textOf(harness::readFile(keptgame::fixturePath("version_1.txt")));
    }

    std::string fixture;
};

// What the standard error says while `body` runs.
std::string stderrOf(const std::function<void()>& body)
{
    const std::string path = harness::testFolder() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, STDERR_FILENO);
    close(file);
    body();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    return textOf(harness::readFile(path));
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The rows of the setup with a game kept: CONTINUE, START, PLAYERS, SCORE ASSIST, COMPUTERS, LEVEL, BACK.
constexpr int CONTINUE_ROW_Y = 34;
bool highlightAt(int rowY) { return harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, rowY + 3); }

bool linesUnderTheRows(const char* first, const char* second)
{
    return bandShows(menusImage, {{first, fontSmall, 0, 178, ALIGN_CENTRE, COLOUR_TITLE}}, 178, 16) &&
           bandShows(menusImage, {{second, fontSmall, 0, 194, ALIGN_CENTRE, COLOUR_TITLE}}, 194, 16);
}

// The choices in a record's text: its lines but the comments.
int recordLinesOf(const std::string& text)
{
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines += text[start] != '#' ? 1 : 0;
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// From the game setup's first frame: Escape, the results left, then BACK.
void endTheGameAndLeave()
{
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    harness::pressKey(SDLK_s);
}

}  // namespace

// The committed file is this version's text: read, it is written back byte for byte. Every later
// version of the game must still read it (and a new version's text gets a fixture of its own).
TEST_F(KeptGameTest, TheKeptGameOfThisVersionIsReadAndWrittenBackAsItWas)
{
    static KeptGame kept;
    std::string why;
    ASSERT_TRUE(keptgame::readKept(fixture, &kept, &why)) << why;
    EXPECT_EQ(kept.seats, 3);
    EXPECT_EQ(kept.computers, 1);
    EXPECT_EQ(kept.seatToMove, 3);
    EXPECT_EQ(kept.choiceCount, 9);
    EXPECT_TRUE(kept.takeBackPossible);
    static char text[KEPT_GAME_TEXT_BYTES];
    const int length = formatKeptGame(kept, text, KEPT_GAME_TEXT_BYTES);
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), fixture);
    // The choices are read back with the cards they were made on.
    EXPECT_EQ(keptgame::recordLineText(kept.choices[8]), "2 22111 0 sixes=18 -> box twos");
}

// A kept file that cannot be trusted gives no CONTINUE: it is renamed beside itself, under a name no
// earlier one took (never deleted, never written over), and a line on the standard error says why.
TEST_F(KeptGameTest, AKeptFileThatCannotBeTrustedIsSetAsideWithItsReason)
{
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // part of the line on stderr
    };
    const std::string& base = fixture;
    std::string tooLong(KEPT_GAME_TEXT_BYTES + 1, '#');
    const Case cases[] = {
        {"empty", "", "not a game in progress"},
        {"not a game at all", "\x7f" "ELF\x02\x01\x01\n\n\n", "not a game in progress"},
        {"a version this one does not know", replaced(base, "version 1", "version 2"),
         "version 2, which this version of the game does not know"},
        {"cut short before its end line", replaced(base, "end\n", ""), "cut short"},
        {"cut short in its cards", base.substr(0, base.find("card 3")), "cut short: no card line"},
        {"more than eight seats", replaced(base, "seats 3 ", "seats 9 "), "the seats are 1 to 8"},
        {"more computers than seats", replaced(base, "computers 1", "computers 4"), "the seats are 1 to 8"},
        {"a level it does not know", replaced(base, "level good", "level great"), "the level is easy"},
        {"rolls left above three", replaced(base, "rolls 3", "rolls 4"), "rolls 0 to 3"},
        {"a die outside 1 to 6", replaced(base, "dice 12345", "dice 12347"), "five dice 1 to 6"},
        {"dice before the first roll other than set out", replaced(base, "dice 12345", "dice 66666"),
         "the dice are 12345"},
        {"a box scored with a value it cannot give", replaced(base, "threes=9", "threes=10"),
         "threes=10 is not a box with a score it can hold"},
        {"a total that does not add up", replaced(base, "total=29", "total=129"), "add up to 29, not to its total 129"},
        {"a card its choices do not lead to", replaced(base, "total=29 threes=9", "total=26 threes=6"),
         "card 1 is not the card its choices lead to"},
        {"a choice out of turn", replaced(base, "2 66612 2 -> box sixes", "1 66612 2 -> box sixes"),
         "choice 3: not the seat whose turn it was"},
        {"a keep of dice the roll does not show", replaced(base, "keep 333", "keep 444"),
         "choice 1: it keeps dice it does not show"},
        {"a kept die changed by the next roll", replaced(base, "1 33345 1", "1 33445 1"),
         "choice 2: the dice kept before it are not among its dice"},
        {"a seat to move the choices do not leave", replaced(replaced(base, "turn 3", "turn 1"), "people 1 2 2 1 2 44\n", ""),
         "the choices leave seat 3 to move"},
        {"a box to take back after a roll", replaced(base, "rolls 3 dice 12345", "rolls 2 dice 52536"),
         "no person's box with no roll after it"},
        {"boxes taken back by a computer", replaced(base, "takenback 1 0 0", "takenback 1 0 2"),
         "none for a computer's"},
        {"a cursor off the screen", replaced(base, "cursor 2 1 1 1 237 50", "cursor 2 1 1 1 237 500"), "not a cursor"},
        {"fewer choices than counted", replaced(base, "choices 9", "choices 10"), "the seat is a number 1 to 8"},
        {"longer than any game", tooLong, "longer than any game in progress"},
    };
    int setAside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(KEPT_GAME_PATH, c.text);
        KeptGameFound found = KeptGameFound::CONTINUABLE;
        const std::string said = stderrOf([&found] { found = findKeptGame(); });
        EXPECT_EQ(found, KeptGameFound::NONE);
        EXPECT_FALSE(harness::fileExists(KEPT_GAME_PATH));
        ++setAside;
        const std::string aside = std::string(KEPT_GAME_PATH) + ".damaged" +
                                  (setAside == 1 ? std::string() : "-" + std::to_string(setAside));
        EXPECT_EQ(textOf(harness::readFile(aside)), c.text);
        EXPECT_NE(said.find(std::string("quindle: ") + KEPT_GAME_PATH + " cannot be continued: "), std::string::npos)
            << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find("it is set aside as " + aside + "\n"), std::string::npos) << said;
    }
    // The first one set aside is still as it was.
    EXPECT_EQ(harness::readFile(std::string(KEPT_GAME_PATH) + ".damaged").size(), 0u);

    // Not a file at all: said so, left where it is, and no game is offered.
    mkdir(KEPT_GAME_PATH, 0755);
    KeptGameFound found = KeptGameFound::CONTINUABLE;
    const std::string said = stderrOf([&found] { found = findKeptGame(); });
    EXPECT_EQ(found, KeptGameFound::NONE);
    EXPECT_NE(said.find("is not a file but a folder; no game can be continued"), std::string::npos) << said;
    struct stat status {};
    EXPECT_EQ(stat(KEPT_GAME_PATH, &status), 0);
    rmdir(KEPT_GAME_PATH);

    // And the setup then is exactly as without one: START first and chosen.
    harness::writeFile(KEPT_GAME_PATH, replaced(fixture, "version 1", "version 2"));
    harness::atStep([] {
        EXPECT_TRUE(highlightAt(50));
        EXPECT_FALSE(highlightAt(CONTINUE_ROW_Y));
    });
    harness::pressKey(SDLK_s);
    stderrOf([] { runGameSetup(); });
}

// With a game kept, the setup's first row is CONTINUE, chosen on entry, and the line under the rows
// says the kept game's round and whose turn it is; on the other rows the line says who a new game
// would seat, as ever. A click on CONTINUE continues it; the game is never started unasked.
TEST_F(KeptGameTest, TheSetupOffersToContinueAKeptGameFirst)
{
    harness::writeFile(KEPT_GAME_PATH, fixture);
    harness::atStep([] {
        EXPECT_TRUE(highlightAt(CONTINUE_ROW_Y));
        EXPECT_TRUE(boxShows(menusImage, {{"CONTINUE", fontLarge, 40, CONTINUE_ROW_Y, ALIGN_LEFT}}, 38, CONTINUE_ROW_Y,
                             200, 20));
        EXPECT_TRUE(linesUnderTheRows("ROUND 2 OF 13", "CPU THREE TO PLAY"));
        EXPECT_EQ(numPlayers, 1);  // the setup's own choice: nothing was loaded, nothing started
        harness::saveScreenshot("game_setup_continue");
    });
    harness::pressKey(SDLK_UP);  // CONTINUE is the first row
    harness::atStep([] { EXPECT_TRUE(highlightAt(CONTINUE_ROW_Y)); });
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // two people
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // and a computer
    harness::atStep([] {
        EXPECT_TRUE(highlightAt(CONTINUE_ROW_Y + 80));
        EXPECT_TRUE(linesUnderTheRows("PLAYERS ONE AND TWO", "AGAINST CPU THREE AT GOOD"));
        EXPECT_TRUE(harness::fileExists(KEPT_GAME_PATH));  // nothing is given up by looking
    });
    harness::click(100, CONTINUE_ROW_Y + 10);
    harness::atStep([] {
        EXPECT_EQ(numPlayers, 3);
        EXPECT_EQ(currentPlayer, 3);
        EXPECT_EQ(gameRecordLength, 9);
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    harness::atStep([] {
        EXPECT_TRUE(highlightAt(50));  // the game is over: no CONTINUE
        EXPECT_FALSE(harness::fileExists(KEPT_GAME_PATH));
    });
    harness::pressKey(SDLK_s);
    runGameSetup();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// CONTINUE puts the game back exactly as it was kept: the seats and their level, the cards, whose
// turn it is with the dice, the holds and the rolls left, the cursors, the record, the boxes taken
// back and the box that can still be taken back. Kept again at once, it is the very same text.
TEST_F(KeptGameTest, ContinueGoesOnExactlyAsTheGameWasKept)
{
    harness::writeFile(KEPT_GAME_PATH, fixture);
    static KeptGame kept;
    ASSERT_TRUE(keptgame::readKept(fixture, &kept));
    const keptgame::View expected = keptgame::viewOfKept(kept);
    harness::pressKey(SDLK_d);  // CONTINUE
    harness::atStep([this, &expected] {
        EXPECT_EQ(keptgame::viewOfTheGame().all(), expected.all());
        EXPECT_EQ(computerLevel, static_cast<Uint8>(ComputerLevel::GOOD));
        EXPECT_EQ(textOf(harness::readFile(KEPT_GAME_PATH)), fixture);
        EXPECT_EQ(gameRecord[0].loss, 0);  // the choices valued again: 333 kept was the best keep
    });
    // The computer to move waits its second while the box before can be taken back.
    harness::idle(COMPUTER_SHOW_FRAMES - 5);
    harness::atStep([] {
        EXPECT_EQ(rollsLeft, ROLLS_PER_TURN);
        EXPECT_TRUE(takeBackPossible());
    });
    harness::idle(20);
    harness::atStep([] {
        EXPECT_LT(rollsLeft, ROLLS_PER_TURN);  // it has rolled: the box is final
        EXPECT_FALSE(takeBackPossible());
    });
    endTheGameAndLeave();
    runGameSetup();
}

namespace {

// A game kept as the game itself keeps it: the file and the game's view when it was written.
struct Kept {
    std::string text;
    keptgame::View view;
};

// At this step: the kept file as it stands, and the game's view, taken as the file was last written.
void noteTheKeptGame(Kept* kept)
{
    harness::atStep([kept] {
        kept->text = textOf(harness::readFile(KEPT_GAME_PATH));
        kept->view = keptgame::viewOfTheGame();
    });
}

// Ends the game, which removes its file, puts the file back as noted (as a window closed there would
// have left it) and leaves the setup; the next visit continues it.
void continueTheKeptGame(const Kept* kept)
{
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    harness::atStep([kept] { harness::writeFile(KEPT_GAME_PATH, kept->text); });
    harness::pressKey(SDLK_s);
    harness::pressKey(SDLK_d);  // the next visit: CONTINUE
}

}  // namespace

// A person's turn kept after a roll with dice held, and a computer's after its first roll, continue
// exactly: the person's dice, holds and rolls; the computer picks its turn up at its choice for the
// dice it rolled, with the rolls it had left.
TEST_F(KeptGameTest, AGameKeptByTheGameItselfContinuesWhereItStood)
{
    static Kept person;
    static Kept computer;
    static int recordBefore = 0;
    // Visits 1 and 2: two people; the first rolls, holds the two twos and rolls the rest.
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // two people
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_d);  // START
    dicegame::rollTo({2, 2, 5, 6, 1});
    dicegame::clickDie(1);
    dicegame::clickDie(2);
    dicegame::rollTo({3, 3, 3});
    noteTheKeptGame(&person);
    continueTheKeptGame(&person);
    harness::atStep([] {
        const keptgame::View now = keptgame::viewOfTheGame();
        EXPECT_EQ(now.all(), person.view.all());
        EXPECT_EQ(now.turn.substr(0, 32), "seat 1 rolls 1 dice 22333 11000\n");
    });
    endTheGameAndLeave();

    // Visits 3 and 4: a person and a computer at BEST (which draws no random numbers of its own);
    // the person's box, then the computer's first roll.
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // a computer after the person
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // BEST
    for (int i = 0; i < 4; ++i) harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_d);  // START
    dicegame::rollTo({1, 1, 1, 2, 3});
    dicegame::clickCategory(CATEGORY_ACES);
    harness::atStep([] { dicegame::queueRoll({6, 6, 6, 6, 5}); });  // the computer's roll
    // The person's box shown for its second, the computer's start, its roll: then its dice settle.
    harness::idle(COMPUTER_SHOW_FRAMES + COMPUTER_START_FRAMES + 1);
    noteTheKeptGame(&computer);
    continueTheKeptGame(&computer);
    harness::atStep([] {
        EXPECT_EQ(keptgame::viewOfTheGame().all(), computer.view.all());
        EXPECT_EQ(computer.view.turn.substr(0, 32), "seat 2 rolls 2 dice 66665 00000\n");
        recordBefore = gameRecordLength;
    });
    harness::idle(COMPUTER_THINK_FRAMES + DICE_COUNT * COMPUTER_HOLD_FRAMES + 2);
    harness::atStep([] {
        // Its next choice is made on the dice it rolled before the game was cut off.
        ASSERT_GT(gameRecordLength, recordBefore);
        EXPECT_EQ(keptgame::recordLineText(gameRecord[recordBefore].line).substr(0, 10), "2 66665 2 ");
    });
    endTheGameAndLeave();
    for (int visit = 0; visit < 4; ++visit) runGameSetup();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// START with a game kept gives it up: its record is written as an unfinished game's, its line added
// to the history as a game given up, and the new game, seated as the setup says, is kept in its place.
TEST_F(KeptGameTest, StartGivesTheKeptGameUpWithItsRecordWritten)
{
    harness::writeFile(KEPT_GAME_PATH, fixture);
    static KeptGame kept;
    ASSERT_TRUE(keptgame::readKept(fixture, &kept));
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_d);  // START
    harness::atStep([] {
        const std::string record = textOf(harness::readFile(GAME_RECORD_PATH));
        std::string expected;
        for (int i = 0; i < kept.choiceCount; ++i) expected += keptgame::recordLineText(kept.choices[i]) + "\n";
        EXPECT_EQ(record.substr(record.find('\n') + 1), expected);
        const std::string history = textOf(harness::readFile(HISTORY_PATH));
        const std::string line = history.substr(history.find('\n') + 1);
        HistoryGame given{};
        char why[REASON_BYTES];
        ASSERT_TRUE(parseHistoryLine(line.substr(0, line.find('\n')), &given, why)) << why << line;
        EXPECT_EQ(given.end, GameEnd::GIVEN_UP);
        ASSERT_EQ(given.seatCount, kept.seats);
        for (int seat = 1; seat <= kept.seats; ++seat) {
            EXPECT_EQ(given.seats[seat].total, pointsOnCard(kept.cards[seat])) << "seat " << seat;
        }
        EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line for the game given up";
        EXPECT_EQ(numPlayers, 1);
        EXPECT_EQ(numComputers, 0);
        EXPECT_EQ(gameRecordLength, 0);
        static KeptGame now;
        ASSERT_TRUE(keptgame::readKept(textOf(harness::readFile(KEPT_GAME_PATH)), &now));
        EXPECT_EQ(now.seats, 1);
        EXPECT_EQ(now.choiceCount, 0);
    });
    endTheGameAndLeave();
    runGameSetup();
}

// A sound kept game whose computers cannot play (the advisor's table is not there to read) is not
// offered, said so, and not set aside: START gives it up as any kept game, its record written.
TEST_F(KeptGameTest, AKeptGameWhoseComputersCannotPlayIsNotOfferedNorSetAside)
{
    harness::writeFile(ADVISOR_TABLE_PATH, std::string("not a table"));
    harness::writeFile(KEPT_GAME_PATH, fixture);
    harness::atStep([] {
        EXPECT_TRUE(highlightAt(50));
        EXPECT_FALSE(highlightAt(CONTINUE_ROW_Y));
        EXPECT_TRUE(harness::fileExists(KEPT_GAME_PATH));
    });
    harness::pressKey(SDLK_d);  // START
    harness::atStep([] {
        EXPECT_EQ(numComputers, 0);
        EXPECT_EQ(recordLinesOf(textOf(harness::readFile(GAME_RECORD_PATH))), 9);
        EXPECT_FALSE(harness::fileExists(std::string(KEPT_GAME_PATH) + ".damaged"));
    });
    endTheGameAndLeave();
    const std::string said = stderrOf([] { runGameSetup(); });
    EXPECT_NE(said.find("cannot be continued now: its computers play from the advisor's table"), std::string::npos)
        << said;
}

