// Gamepads: the hat and the stick as the console's eight directions, the dead zone, the default
// button table and its override file, and the screens played by pad alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "shell/gamepad.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace {

constexpr int PAD = 1;  // a pad beside joystick 0, which stays the console's own
constexpr const char* PAD_NAME = "Test Pad";

// The common layout's buttons, as the default table numbers them.
constexpr int PAD_BOTTOM = 0;
constexpr int PAD_RIGHT = 1;
constexpr int PAD_START = 7;

class GamepadTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        harness::startGame();
        mapGamepad(PAD, PAD_NAME);
        clearInput();
    }
};

void pushAndPump(SDL_Event event)
{
    SDL_PushEvent(&event);
    pumpEvents();
}

using harness::axisEvent;
using harness::hatEvent;

SDL_Event buttonEvent(int joystick, int button, bool down) { return harness::joystickButtonEvent(joystick, button, down); }

// The console buttons whose flags are set, among the first 19.
std::vector<int> heldButtons()
{
    std::vector<int> held;
    for (int button = BTN_UP; button <= BTN_CLICK; ++button) {
        if (KeyState[button] == 1) held.push_back(button);
    }
    return held;
}

std::vector<int> pressedBy(int button)
{
    clearInput();
    pushAndPump(buttonEvent(PAD, button, true));
    std::vector<int> held = heldButtons();
    pushAndPump(buttonEvent(PAD, button, false));
    EXPECT_EQ(heldButtons(), std::vector<int>{}) << "button " << button << " released";
    return held;
}

// The console buttons each of the pad's first twelve buttons stands for.
std::vector<std::vector<int>> buttonTable()
{
    std::vector<std::vector<int>> table;
    for (int button = 0; button < 12; ++button) table.push_back(pressedBy(button));
    return table;
}

const std::vector<std::vector<int>> DEFAULT_TABLE = {
    {BTN_B}, {BTN_Y}, {BTN_X}, {BTN_A}, {BTN_L}, {BTN_R}, {BTN_SELECT}, {BTN_START}, {}, {BTN_CLICK}, {BTN_CLICK}, {}};

}  // namespace

TEST_F(GamepadTest, TheHatAndTheStickHoldTheConsolesEightDirections)
{
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<int> held;  // the console buttons held afterwards
    };
    const Case cases[] = {
        {"hat up", hatEvent(PAD, SDL_HAT_UP), {BTN_UP}},
        {"hat up-left replaces up", hatEvent(PAD, SDL_HAT_LEFTUP), {BTN_UPLEFT}},
        {"hat left", hatEvent(PAD, SDL_HAT_LEFT), {BTN_LEFT}},
        {"hat down-left", hatEvent(PAD, SDL_HAT_LEFTDOWN), {BTN_DOWNLEFT}},
        {"hat down", hatEvent(PAD, SDL_HAT_DOWN), {BTN_DOWN}},
        {"hat down-right", hatEvent(PAD, SDL_HAT_RIGHTDOWN), {BTN_DOWNRIGHT}},
        {"hat right", hatEvent(PAD, SDL_HAT_RIGHT), {BTN_RIGHT}},
        {"hat up-right", hatEvent(PAD, SDL_HAT_RIGHTUP), {BTN_UPRIGHT}},
        {"hat centred", hatEvent(PAD, SDL_HAT_CENTERED), {}},
        {"stick inside the dead zone", axisEvent(PAD, 0, -7900), {}},
        {"stick just past it", axisEvent(PAD, 0, -8100), {BTN_LEFT}},
        {"stick left and a little down", axisEvent(PAD, 1, 3300), {BTN_LEFT}},
        {"stick left and further down: a diagonal", axisEvent(PAD, 1, 3500), {BTN_DOWNLEFT}},
        {"stick full left, a little down", axisEvent(PAD, 0, -32768), {BTN_LEFT}},
        {"stick full down-left", axisEvent(PAD, 1, 32767), {BTN_DOWNLEFT}},
        {"the hat wins while pressed", hatEvent(PAD, SDL_HAT_UP), {BTN_UP}},
        {"the stick again once the hat is centred", hatEvent(PAD, SDL_HAT_CENTERED), {BTN_DOWNLEFT}},
        {"stick straight down", axisEvent(PAD, 0, 0), {BTN_DOWN}},
        {"a third axis (a trigger) holds nothing", axisEvent(PAD, 2, 32767), {BTN_DOWN}},
        {"stick up-right", axisEvent(PAD, 1, -32768), {BTN_UP}},
        {"", axisEvent(PAD, 0, 32767), {BTN_UPRIGHT}},
        {"stick back to rest", axisEvent(PAD, 0, 100), {BTN_UP}},
        {"", axisEvent(PAD, 1, -200), {}},
        // The console's own joystick has neither hat nor stick: such events hold nothing.
        {"hat of joystick 0", hatEvent(0, SDL_HAT_UP), {}},
        {"stick of joystick 0", axisEvent(0, 0, 32767), {}},
    };
    for (const Case& c : cases) {
        pushAndPump(c.event);
        EXPECT_EQ(heldButtons(), c.held) << c.what;
    }
}

TEST_F(GamepadTest, ButtonsFollowTheDefaultTableAndTheConsolesJoystickKeepsItsNumbers)
{
    EXPECT_EQ(buttonTable(), DEFAULT_TABLE);
    const std::vector<int> none;
    EXPECT_EQ(pressedBy(31), none);
    EXPECT_EQ(pressedBy(200), none);  // beyond the table: nothing, and no overrun

    // Joystick 0, the console's own, keeps bit n as button n.
    for (int button : {BTN_UP, BTN_START, BTN_B, BTN_CLICK}) {
        clearInput();
        pushAndPump(buttonEvent(0, button, true));
        EXPECT_EQ(heldButtons(), std::vector<int>{button});
    }
}

TEST_F(GamepadTest, TheOverrideFileMapsThePadItNames)
{
    harness::writeFile(GAMEPAD_MAP_PATH,
                       "# A pad whose face buttons come in another order, and one that is not here.\r\n"
                       "\n"
                       "Other Pad = A A A\n"
                       "  Test Pad  =  START - Y B UP DOWN LEFT RIGHT VOLUP VOLDOWN SELECT CLICK\r\n"
                       "Test Pad = A\n");
    mapGamepad(PAD, PAD_NAME);
    EXPECT_EQ(buttonTable(), (std::vector<std::vector<int>>{{BTN_START}, {}, {BTN_Y}, {BTN_B}, {BTN_UP},
                                                            {BTN_DOWN}, {BTN_LEFT}, {BTN_RIGHT}, {BTN_VOLUP},
                                                            {BTN_VOLDOWN}, {BTN_SELECT}, {BTN_CLICK}}));
    EXPECT_EQ(pressedBy(12), std::vector<int>{});
    mapGamepad(PAD, "Some Pad");  // not named: the default table
    EXPECT_EQ(buttonTable(), DEFAULT_TABLE);
}

// A damaged file is passed over whole, with one line on stderr however many pads are mapped.
TEST_F(GamepadTest, ADamagedOverrideFileIsIgnoredWithOneLine)
{
    const std::string valid = "Test Pad = START\n";
    std::string thirtyThreeButtons;
    for (int i = 0; i < 33; ++i) thirtyThreeButtons += " B";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {valid + "Test Pad START\n", "line 2: no '=' between the pad's name and its buttons"},
        {valid + "= B\n", "line 2: no pad name before '='"},
        {valid + "Test Pad = B Q\n", "line 2: a button name the game does not know"},
        {valid + "Test Pad =\n", "line 2: no buttons after '='"},
        {valid + "Test Pad = b\n", "line 2: a button name the game does not know"},
        {"Test Pad =" + thirtyThreeButtons + "\n", "line 1: more than 32 buttons"},
        {"Test Pad = " + std::string(600, 'B') + "\n", "line 1: a line longer than 510 characters"},
        {std::string("Test Pad = B\0\xff\xfe", 16) + "\n", "line 1: a NUL byte, which no text holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        harness::writeFile(GAMEPAD_MAP_PATH, c.text);
        testing::internal::CaptureStderr();
        mapGamepad(PAD, PAD_NAME);
        mapGamepad(2, "Other Pad");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(buttonTable(), DEFAULT_TABLE);
        if (&c == &cases[0]) {
            EXPECT_EQ(said, std::string("quindle: quindle/gamepads.txt ") + c.message + "; the file is ignored\n");
        } else {
            EXPECT_EQ(said, "") << "one line for the whole run";
        }
    }
}

// The file as a Windows editor saves it: a byte-order mark before the first line, CR LF line ends,
// and a line of the longest length allowed; none of these damages it. What does is said for what it
// is: a line one character longer, a NUL byte (each in a process of its own, as the game says it
// once a run).
TEST_F(GamepadTest, AFileFromAWindowsEditorIsReadAndDamageIsNamed)
{
    const auto longLine = [](std::size_t length) {
        std::string line = "Test Pad = START - Y B";
        return line + std::string(length - line.size(), ' ');
    };
    harness::writeFile(GAMEPAD_MAP_PATH, "\xEF\xBB\xBF" + longLine(510) + "\r\n# the next pad\r\n");
    testing::internal::CaptureStderr();
    mapGamepad(PAD, PAD_NAME);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pressedBy(0), std::vector<int>{BTN_START});
    EXPECT_EQ(pressedBy(3), std::vector<int>{BTN_B});

    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" + longLine(511) + "\r\n", "line 1: a line longer than 510 characters"},
        {std::string("Test Pad = B\n# a\0comment\n", 25), "line 2: a NUL byte, which no text holds"},
    };
    const std::string output = harness::testFolder() + "/map-output.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        harness::writeFile(GAMEPAD_MAP_PATH, c.text);
        EXPECT_EQ(harness::exitStatusOf(harness::startChild([] { mapGamepad(PAD, PAD_NAME); }, output)), 0);
        const std::vector<unsigned char> said = harness::readFile(output);
        EXPECT_EQ(std::string(said.begin(), said.end()),
                  std::string("quindle: quindle/gamepads.txt ") + c.message + "; the file is ignored\n");
    }
}

// A stick reports every small move. Moves that leave the direction as it was carry nothing, so a
// burst of them must not hold back the press queued behind them.
TEST_F(GamepadTest, StickMovesThatChangeNothingDoNotDelayAPress)
{
    for (int value = 9000; value < 32000; value += 500) {
        SDL_Event event = axisEvent(PAD, 0, value);
        SDL_PushEvent(&event);
    }
    SDL_Event press = buttonEvent(PAD, PAD_BOTTOM, true);
    SDL_PushEvent(&press);
    pumpEvents();
    EXPECT_EQ(heldButtons(), std::vector<int>{BTN_RIGHT});
    pumpEvents();
    EXPECT_EQ(heldButtons(), (std::vector<int>{BTN_RIGHT, BTN_B}));
}

// Held, a pad direction repeats exactly as the console's stick: the game screen's cursor steps
// every 4 frames, and the name entry's pointer glides, diagonals too.
TEST_F(GamepadTest, HeldDirectionsRepeatAsTheConsolesStick)
{
    struct Hold {
        const char* what;
        std::function<void()> press;
        std::function<void()> release;
    };
    const Hold holds[] = {
        {"console", [] { harness::buttonDown(BTN_DOWN); }, [] { harness::buttonUp(BTN_DOWN); }},
        {"hat", [] { harness::hatMotion(PAD, SDL_HAT_DOWN); }, [] { harness::hatMotion(PAD, SDL_HAT_CENTERED); }},
        {"stick", [] { harness::axisMotion(PAD, 1, 30000); }, [] { harness::axisMotion(PAD, 1, 0); }},
    };
    settings.musicOn = 0;
    for (HighScoreEntry& entry : highScoreTable) entry.score = 1000000;  // no name to type at the end
    harness::hatMotion(PAD, SDL_HAT_LEFT);  // to the categories, row 1
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    std::vector<int> rows;
    for (const Hold& hold : holds) {
        harness::idle(4);
        harness::atStep([] { cursorRow = 1; });
        hold.press();
        harness::idle(11);
        hold.release();
        harness::atStep([&rows] { rows.push_back(cursorRow); });  // twelve frames held: three rows
    }
    harness::pressPadButton(PAD, PAD_START);  // pause
    harness::hatMotion(PAD, SDL_HAT_LEFTDOWN);  // the pause menu takes diagonals: OPTIONS
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    harness::hatMotion(PAD, SDL_HAT_DOWN);  // QUIT
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    harness::pressPadButton(PAD, PAD_BOTTOM);
    dicegame::leaveResults();
    runGame();
    EXPECT_EQ(rows, (std::vector<int>{4, 4, 4}));

    // The name entry glides its pointer with the hat's diagonal as with the console's.
    harness::hatMotion(PAD, SDL_HAT_LEFTUP);
    harness::idle(2);
    harness::atStep([] {
        EXPECT_EQ(keyCursorX, 34);
        EXPECT_EQ(keyCursorY, 119);
    });
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(1, 10);
}

// Diagonals act only where the screens take them: the main menu does, the game setup does not.
TEST_F(GamepadTest, DiagonalsActOnlyWhereTheScreensTakeThem)
{
    std::vector<int> seen;
    const auto note = [&seen](std::function<int()> value) {
        harness::atStep([&seen, value] { seen.push_back(value()); });
    };
    harness::hatMotion(PAD, SDL_HAT_RIGHTDOWN);
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    note([] { return menuSelection; });
    harness::axisMotion(PAD, 0, -25000);  // left: nothing in this menu
    harness::axisMotion(PAD, 1, -25000);  // up-left: up
    harness::axisMotion(PAD, 0, 0);       // up, a new press: the top row stays
    harness::axisMotion(PAD, 1, 0);
    note([] { return menuSelection; });
    harness::pressPadButton(PAD, PAD_BOTTOM);  // GAME
    harness::hatMotion(PAD, SDL_HAT_DOWN);     // the players' row
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    harness::hatMotion(PAD, SDL_HAT_RIGHTDOWN);
    harness::hatMotion(PAD, SDL_HAT_RIGHT);  // more players
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    note([] { return numPlayers; });
    harness::pressPadButton(PAD, PAD_RIGHT);  // back
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 2}));
}

// One player's whole game, from the main menu to a stored name, with nothing but a pad.
TEST_F(GamepadTest, APadPlaysAWholeGame)
{
    harness::pressPadButton(PAD, PAD_BOTTOM);  // GAME
    harness::pressPadButton(PAD, PAD_BOTTOM);  // START, one player
    harness::hatMotion(PAD, SDL_HAT_LEFT);     // the categories, row 1
    harness::hatMotion(PAD, SDL_HAT_CENTERED);
    for (int category = 1; category <= CATEGORY_COUNT; ++category) {
        harness::atStep([] { dicegame::queueRoll({1, 2, 3, 4, 6}); });
        harness::pressPadButton(PAD, PAD_RIGHT);   // roll
        harness::pressPadButton(PAD, PAD_BOTTOM);  // record the row under the cursor
        harness::axisMotion(PAD, 1, 32767);        // the stick down: the next row
        harness::axisMotion(PAD, 1, -300);
        harness::idle(3);
    }
    harness::atStep([] {
        EXPECT_EQ(gameRunning, 0);
        EXPECT_EQ(scoreCards[1].grandTotal, 62);
    });
    harness::pressPadButton(PAD, PAD_BOTTOM);  // leaves the results for the name entry
    harness::pressPadButton(PAD, PAD_BOTTOM);  // types the key under the pointer
    harness::pressPadButton(PAD, PAD_START);   // stores the name
    harness::pressPadButton(PAD, PAD_BOTTOM);  // leaves the review of the game,
    harness::pressPadButton(PAD, PAD_BOTTOM);  // and its page of the costliest choices
    harness::pressPadButton(PAD, PAD_RIGHT);   // back from the setup menu
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_STREQ(highScoreTable[0].name, "2");
    EXPECT_EQ(highScoreTable[0].score, 62);
}
