// The game setup menu: the player count and the assist by keys and clicks, starting a game and
// coming back to the same choices, and the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/advisor_cache.h"
#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/input.h"
#include "shell/main_menu.h"
#include "shell/screen_loop.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

class GameSetupTest : public DiceGameTest {};

// The rows: START, PLAYERS, SCORE ASSIST, COMPUTERS, LEVEL, BACK.
constexpr int ITEM_START_ROW = 1;
constexpr int COMPUTERS_ROW = 4;
constexpr int LEVEL_ROW = 5;
constexpr int BACK_ROW = 6;

// The arrows' sprites on the sheet.
constexpr SpriteRegion DECREASE_ARROW_SPRITE{141, 65, 8, 14};
constexpr SpriteRegion INCREASE_ARROW_SPRITE{133, 65, 8, 14};

bool highlightOn(int item) { return harness::spriteDrawnAt(spriteSheet, MENU_CURSOR_SPRITE, 15, 53 + 20 * (item - 1)); }

void expectChoices(int item, Uint8 players, Uint8 assistOff)
{
    harness::atStep([item, players, assistOff] {
        EXPECT_TRUE(highlightOn(item)) << "item " << item;
        EXPECT_EQ(numPlayers, players);
        EXPECT_EQ(scoreAssistOff, assistOff);
    });
}

// Each select key starts a game: the quit flag set beforehand is cleared by the new game, seen
// from inside it, and the game's own Escape sets it again on the way back.
void expectStartsAGame(bool starts, const std::function<void()>& press)
{
    harness::atStep([] { quitRequested = 1; });
    press();
    harness::atStep([starts] { EXPECT_EQ(quitRequested, starts ? 0 : 1); });
    harness::pressKey(SDLK_ESCAPE);
    if (starts) {
        dicegame::leaveResults();
    }
    harness::idle(1);
}

}  // namespace

TEST_F(GameSetupTest, KeysChooseTheItemThePlayersAndTheAssistWithinTheirBounds)
{
    struct Press {
        harness::Control control;
        int item;
        Uint8 players;
        Uint8 assistOff;
    };
    using harness::button;
    using harness::key;
    const std::vector<Press> presses = {
        {key(SDLK_UP), 1, 1, 0}, {key(SDLK_LEFT), 1, 1, 0}, {key(SDLK_RIGHT), 1, 1, 0},
        {button(BTN_DOWN), 2, 1, 0}, {key(SDLK_LEFT), 2, 1, 0}, {key(SDLK_RIGHT), 2, 2, 0},
        {button(BTN_RIGHT), 2, 3, 0}, {key(SDLK_RIGHT), 2, 4, 0}, {key(SDLK_RIGHT), 2, 5, 0},
        {key(SDLK_RIGHT), 2, 6, 0}, {key(SDLK_RIGHT), 2, 7, 0}, {key(SDLK_RIGHT), 2, 8, 0},
        {key(SDLK_RIGHT), 2, 8, 0}, {button(BTN_LEFT), 2, 7, 0}, {button(BTN_DOWNRIGHT), 2, 7, 0},
        {key(SDLK_DOWN), 3, 7, 0}, {key(SDLK_RIGHT), 3, 7, 1}, {key(SDLK_RIGHT), 3, 7, 1},
        {key(SDLK_LEFT), 3, 7, 0}, {key(SDLK_LEFT), 3, 7, 0}, {button(BTN_RIGHT), 3, 7, 1},
        {key(SDLK_DOWN), 4, 7, 1}, {key(SDLK_DOWN), 5, 7, 1}, {key(SDLK_DOWN), 6, 7, 1},
        {key(SDLK_DOWN), 6, 7, 1}, {key(SDLK_LEFT), 6, 7, 1}, {key(SDLK_UP), 5, 7, 1}, {key(SDLK_UP), 4, 7, 1},
        {button(BTN_UP), 3, 7, 1}, {key(SDLK_z), 3, 7, 1}, {button(BTN_SELECT), 3, 7, 1},
        {key(SDLK_ESCAPE), 3, 7, 1},  // the menu stays open
        {button(BTN_B), 3, 7, 1},  // selecting the assist row does nothing
    };
    for (const Press& press : presses) {
        harness::press(press.control);
        expectChoices(press.item, press.players, press.assistOff);
    }
    harness::atStep([] { harness::saveScreenshot("game_setup"); });
    harness::pressKey(SDLK_s);
    runGameSetup();
    EXPECT_EQ(quitRequested, 1);  // Escape's flag waits for the main menu
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// A click acts on the row or arrow under it and never moves the selection; the assist's arrows
// both toggle it.
TEST_F(GameSetupTest, ClicksChangeTheChoicesButNeverTheSelection)
{
    struct Click {
        int x;
        int y;
        Uint8 players;
        Uint8 assistOff;
    };
    const std::vector<Click> clicks = {
        {226, 80, 1, 0},  {290, 80, 2, 0},  {287, 75, 3, 0},  {294, 88, 4, 0},  {295, 80, 4, 0},
        {286, 80, 4, 0},  {290, 89, 4, 0},  {230, 88, 3, 0},  {223, 75, 2, 0},  {222, 80, 2, 0},
        {223, 95, 2, 1},  {294, 108, 2, 0}, {290, 100, 2, 1}, {290, 109, 2, 1}, {226, 94, 2, 1},
        {160, 71, 2, 1},  {14, 151, 2, 1},  {307, 160, 2, 1},
    };
    for (const Click& c : clicks) {
        harness::click(c.x, c.y);
        harness::atStep([c] {
            EXPECT_EQ(numPlayers, c.players) << c.x << "," << c.y;
            EXPECT_EQ(scoreAssistOff, c.assistOff) << c.x << "," << c.y;
            EXPECT_TRUE(highlightOn(1));
        });
    }
    for (int i = 0; i < 8; ++i) harness::click(290, 80);
    expectChoices(1, 8, 1);
    harness::click(306, 170);  // BACK's box, bottom right corner
    runGameSetup();
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

TEST_F(GameSetupTest, EverySelectKeyStartsAGameAndOnlySelectKeysDo)
{
    for (int button : {BTN_START, BTN_B, BTN_CLICK}) {
        expectStartsAGame(true, [button] { harness::pressButton(button); });
    }
    for (SDLKey key : {SDLK_d, SDLK_x, SDLK_RETURN}) {
        expectStartsAGame(true, [key] { harness::pressKey(key); });
    }
    expectStartsAGame(true, [] { harness::click(14, 52); });
    expectStartsAGame(false, [] { harness::pressButton(BTN_A); });
    expectStartsAGame(false, [] { harness::click(14, 71); });
    harness::pressButton(BTN_Y);
    runGameSetup();
}

TEST_F(GameSetupTest, TheBackKeysLeaveFromAnyItem)
{
    const auto expectOnStart = [] { harness::atStep([] { EXPECT_TRUE(highlightOn(1)); }); };
    expectOnStart();
    harness::keyDown(SDLK_s);  // on START
    harness::keyUp(SDLK_s);
    expectOnStart();  // every visit starts on START
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::buttonDown(BTN_Y);  // on SCORE ASSIST
    harness::buttonUp(BTN_Y);
    expectOnStart();
    for (int row = ITEM_START_ROW; row < BACK_ROW; ++row) harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_d);  // BACK itself
    for (int visit = 0; visit < 3; ++visit) {
        runGameSetup();
    }
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// The game keeps the menu's choices; the menu shows them again afterwards, and only a new visit
// resets them to one player with the assist on.
TEST_F(GameSetupTest, AGameComesBackToTheSameChoicesAndANewVisitResetsThem)
{
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);
    harness::pressKey(SDLK_RIGHT);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_UP);
    harness::pressKey(SDLK_d);
    harness::atStep([] {
        EXPECT_EQ(dicegame::headingStrip(), dicegame::expectedHeadingStrip("PLAYER ONE"));
        EXPECT_EQ(numPlayers, 3);
        EXPECT_EQ(scoreAssistOff, 1);
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    expectChoices(1, 3, 1);
    harness::pressKey(SDLK_s);
    runGameSetup();
    expectChoices(1, 1, 0);
    harness::atStep([] { settings.gameCursorOn = 0; });
    harness::atStep([] {
        for (int item = ITEM_START_ROW; item <= BACK_ROW; ++item) EXPECT_FALSE(highlightOn(item));
    });
    harness::pressKey(SDLK_s);
    numPlayers = 6;
    runGameSetup();
}

TEST_F(GameSetupTest, TheMainMenusGameRowOpensTheSetupMenu)
{
    numPlayers = 5;
    harness::pressButton(BTN_B);
    harness::atStep([] { EXPECT_EQ(numPlayers, 1); });  // reset on entry: the setup menu runs
    harness::pressButton(BTN_Y);
    harness::atStep([] {
        EXPECT_EQ(menuSelection, 1);
        numPlayers = 5;
    });
    harness::click(14, 52);
    harness::atStep([] { EXPECT_EQ(numPlayers, 1); });
    harness::click(160, 160);  // BACK
    harness::pressKey(SDLK_ESCAPE);
    runMainMenu();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

namespace {

// The line under the rows, two centred lines in pale green, as the menu draws it over its panel.
bool seatsLineShows(const char* first, const char* second)
{
    return bandShows(menusImage,
                     {{first, fontSmall, 0, 178, ALIGN_CENTRE, COLOUR_TITLE},
                      {second, fontSmall, 0, 194, ALIGN_CENTRE, COLOUR_TITLE}},
                     176, 36);
}

class SeatsTest : public GameSetupTest {
protected:
    void SetUp() override
    {
        GameSetupTest::SetUp();
        backdropCount = 0;  // nothing drifts behind the line under the rows
    }
};

}  // namespace

// PLAYERS counts the people, 1 to 8 while no computer plays; COMPUTERS the seats after theirs, 0 up
// to 8 less the people, so that more people lower it once the seats are full; with a computer
// playing, PLAYERS may go down to 0, and COMPUTERS then not below 1. LEVEL steps from EASY to BEST;
// the arrows do the same by clicks. The line under the rows says who plays, and nothing while no
// computer does. A new visit starts with no computers and the level of the last one.
TEST_F(SeatsTest, ThePeopleTheComputersAndTheirLevelWithinTheirBounds)
{
    struct Step {
        std::function<void()> input;
        int item;
        Uint8 people;
        Uint8 computers;
        ComputerLevel level;
        const char* line[2] = {"", ""};  // the line under the rows; "" for none
        const char* screenshot = nullptr;
    };
    using L = ComputerLevel;
    const auto key = [](SDLKey k) { return [k] { harness::pressKey(k); }; };
    const auto click = [](int x, int y) { return [x, y] { harness::click(x, y); }; };
    const auto fewerPeople = click(226, 80);
    const auto morePeople = click(290, 80);
    const std::vector<Step> steps = {
        {key(SDLK_DOWN), 2, 1, 0, L::GOOD},
        {key(SDLK_LEFT), 2, 1, 0, L::GOOD},  // one person at the least while no computer plays
        {key(SDLK_DOWN), 3, 1, 0, L::GOOD},
        {key(SDLK_DOWN), COMPUTERS_ROW, 1, 0, L::GOOD},
        {key(SDLK_LEFT), COMPUTERS_ROW, 1, 0, L::GOOD},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 1, 1, L::GOOD, {"PLAYER ONE", "AGAINST CPU TWO AT GOOD"}, "game_setup_computers"},
        {morePeople, COMPUTERS_ROW, 2, 1, L::GOOD, {"PLAYERS ONE AND TWO", "AGAINST CPU THREE AT GOOD"}},
        {click(290, 120), COMPUTERS_ROW, 2, 2, L::GOOD, {"PLAYERS ONE AND TWO", "AGAINST CPU THREE AND FOUR AT GOOD"}},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 2, 3, L::GOOD, {"PLAYERS ONE AND TWO", "AGAINST CPU THREE TO FIVE AT GOOD"}},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 2, 4, L::GOOD}, {key(SDLK_RIGHT), COMPUTERS_ROW, 2, 5, L::GOOD},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 2, 6, L::GOOD, {"PLAYERS ONE AND TWO", "AGAINST CPU THREE TO EIGHT AT GOOD"}},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 2, 6, L::GOOD},  // the eight seats are taken
        {click(294, 128), COMPUTERS_ROW, 2, 6, L::GOOD},
        {morePeople, COMPUTERS_ROW, 3, 5, L::GOOD},  // a person takes a computer's seat
        {fewerPeople, COMPUTERS_ROW, 2, 5, L::GOOD}, {fewerPeople, COMPUTERS_ROW, 1, 5, L::GOOD},
        {fewerPeople, COMPUTERS_ROW, 0, 5, L::GOOD, {"CPU ONE TO FIVE AT GOOD", "PLAY WHILE YOU WATCH"}},
        {fewerPeople, COMPUTERS_ROW, 0, 5, L::GOOD},
        {click(223, 115), COMPUTERS_ROW, 0, 4, L::GOOD}, {key(SDLK_LEFT), COMPUTERS_ROW, 0, 3, L::GOOD},
        {key(SDLK_LEFT), COMPUTERS_ROW, 0, 2, L::GOOD},
        {key(SDLK_LEFT), COMPUTERS_ROW, 0, 1, L::GOOD, {"CPU ONE AT GOOD", "PLAYS WHILE YOU WATCH"}},
        {key(SDLK_LEFT), COMPUTERS_ROW, 0, 1, L::GOOD},  // nobody would play
        {click(230, 128), COMPUTERS_ROW, 0, 1, L::GOOD},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 0, 2, L::GOOD, {"CPU ONE AND TWO AT GOOD", "PLAY WHILE YOU WATCH"}},
        {key(SDLK_RIGHT), COMPUTERS_ROW, 0, 3, L::GOOD},
        {morePeople, COMPUTERS_ROW, 1, 3, L::GOOD, {"PLAYER ONE", "AGAINST CPU TWO TO FOUR AT GOOD"}},
        {key(SDLK_LEFT), COMPUTERS_ROW, 1, 2, L::GOOD}, {key(SDLK_LEFT), COMPUTERS_ROW, 1, 1, L::GOOD},
        {key(SDLK_LEFT), COMPUTERS_ROW, 1, 0, L::GOOD},  // the game as it always was: no line
        {fewerPeople, COMPUTERS_ROW, 1, 0, L::GOOD},
        {key(SDLK_UP), 3, 1, 0, L::GOOD}, {key(SDLK_UP), 2, 1, 0, L::GOOD},
        {key(SDLK_RIGHT), 2, 2, 0, L::GOOD}, {key(SDLK_RIGHT), 2, 3, 0, L::GOOD}, {key(SDLK_RIGHT), 2, 4, 0, L::GOOD},
        {key(SDLK_RIGHT), 2, 5, 0, L::GOOD}, {key(SDLK_RIGHT), 2, 6, 0, L::GOOD}, {key(SDLK_RIGHT), 2, 7, 0, L::GOOD},
        {key(SDLK_RIGHT), 2, 8, 0, L::GOOD}, {key(SDLK_RIGHT), 2, 8, 0, L::GOOD},
        {click(290, 120), 2, 8, 0, L::GOOD},  // no seat left for a computer
        {key(SDLK_LEFT), 2, 7, 0, L::GOOD},
        {click(290, 120), 2, 7, 1, L::GOOD, {"PLAYERS ONE TO SEVEN", "AGAINST CPU EIGHT AT GOOD"}},
        {key(SDLK_DOWN), 3, 7, 1, L::GOOD}, {key(SDLK_DOWN), COMPUTERS_ROW, 7, 1, L::GOOD},
        {key(SDLK_DOWN), LEVEL_ROW, 7, 1, L::GOOD},
        {key(SDLK_LEFT), LEVEL_ROW, 7, 1, L::EASY, {"PLAYERS ONE TO SEVEN", "AGAINST CPU EIGHT AT EASY"}},
        {key(SDLK_LEFT), LEVEL_ROW, 7, 1, L::EASY},      {key(SDLK_RIGHT), LEVEL_ROW, 7, 1, L::GOOD},
        {key(SDLK_RIGHT), LEVEL_ROW, 7, 1, L::BEST},     {key(SDLK_RIGHT), LEVEL_ROW, 7, 1, L::BEST},
        {click(218, 140), LEVEL_ROW, 7, 1, L::GOOD},     {click(215, 135), LEVEL_ROW, 7, 1, L::EASY},
        {click(222, 148), LEVEL_ROW, 7, 1, L::EASY},     {click(214, 140), LEVEL_ROW, 7, 1, L::EASY},
        {click(298, 140), LEVEL_ROW, 7, 1, L::GOOD},     {click(302, 148), LEVEL_ROW, 7, 1, L::BEST},
        {click(303, 140), LEVEL_ROW, 7, 1, L::BEST},     {click(160, 131), LEVEL_ROW, 7, 1, L::BEST},
    };
    for (const Step& step : steps) {
        step.input();
        harness::atStep([step] {
            EXPECT_TRUE(highlightOn(step.item)) << step.item;
            EXPECT_EQ(numPlayers - numComputers, step.people);
            EXPECT_EQ(numComputers, step.computers);
            EXPECT_EQ(computerLevel, static_cast<Uint8>(step.level));
            // The players' count shows the people.
            EXPECT_TRUE(boxShows(menusImage, {{std::to_string(step.people), fontLarge, 250, 70, ALIGN_LEFT}}, 240, 70,
                                 40, 20));
            if (step.line[0][0] != '\0') {
                EXPECT_TRUE(seatsLineShows(step.line[0], step.line[1])) << step.line[0] << " / " << step.line[1];
            } else if (step.computers == 0) {
                EXPECT_TRUE(bandShowsText(menusImage, "", fontSmall, 0, 176, 36, ALIGN_LEFT));
            }
            if (step.screenshot != nullptr) harness::saveScreenshot(step.screenshot);
        });
    }
    harness::pressKey(SDLK_s);
    runGameSetup();
    harness::atStep([] {
        EXPECT_EQ(numPlayers, 1);
        EXPECT_EQ(numComputers, 0);
        EXPECT_EQ(computerLevel, static_cast<Uint8>(ComputerLevel::BEST));
    });
    harness::pressKey(SDLK_s);
    numComputers = 1;
    runGameSetup();
    EXPECT_EQ(harness::stepsLeft(), 1u);
}

// Setups at their limits, reached through the real menu, then the game START begins: its seats,
// people first, the first seat's heading, and the same choices shown again after it.
TEST_F(SeatsTest, TheGameStartedHasTheSeatsTheMenuSays)
{
    struct Case {
        const char* what;
        std::vector<SDLKey> keys;  // from the menu as a visit opens it, on START
        int people;
        int computers;
    };
    using K = std::vector<SDLKey>;
    const auto repeat = [](SDLKey key, int times) { return K(static_cast<std::size_t>(times), key); };
    const auto join = [](std::initializer_list<K> parts) {
        K keys;
        for (const K& part : parts) keys.insert(keys.end(), part.begin(), part.end());
        return keys;
    };
    const K toComputers = repeat(SDLK_DOWN, 3);
    const K computersToStart = repeat(SDLK_UP, 3);
    const Case cases[] = {
        {"the game as it always was", {}, 1, 0},
        {"one person against one computer", join({toComputers, {SDLK_RIGHT}, computersToStart}), 1, 1},
        {"one computer alone", join({toComputers, {SDLK_RIGHT, SDLK_UP, SDLK_UP, SDLK_LEFT, SDLK_UP}}), 0, 1},
        {"eight computers",
         join({toComputers, repeat(SDLK_RIGHT, 8), {SDLK_UP, SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT,
                                                    SDLK_RIGHT},
               computersToStart}),
         0, 8},
        {"eight people", join({{SDLK_DOWN}, repeat(SDLK_RIGHT, 8), {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT},
                               computersToStart}), 8, 0},
        {"more people lower the computers",
         join({toComputers, repeat(SDLK_RIGHT, 7), {SDLK_UP, SDLK_UP, SDLK_RIGHT, SDLK_RIGHT, SDLK_UP}}), 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDLKey key : c.keys) harness::pressKey(key);
        harness::atStep([] { EXPECT_TRUE(highlightOn(ITEM_START_ROW)); });
        harness::pressKey(SDLK_d);  // START
        harness::atStep([c] {
            ASSERT_EQ(gameRunning, 1);
            EXPECT_EQ(numPlayers, c.people + c.computers);
            EXPECT_EQ(numComputers, c.computers);
            for (int seat = 1; seat <= MAX_PLAYERS; ++seat) {
                EXPECT_EQ(seat <= numPlayers && isComputerSeat(seat), seat > c.people && seat <= numPlayers) << seat;
            }
            const bool person = c.people > 0;
            EXPECT_EQ(dicegame::headingStrip(), dicegame::expectedHeadingStrip(person ? "PLAYER ONE" : "CPU ONE", person));
        });
        harness::pressKey(SDLK_ESCAPE);
        dicegame::leaveResults();
        harness::atStep([c] {
            EXPECT_EQ(numPlayers, c.people + c.computers);
            EXPECT_EQ(numComputers, c.computers);
        });
        harness::pressKey(SDLK_s);
        runGameSetup();
        EXPECT_EQ(harness::stepsLeft(), 1u);
        harness::idle(1);  // the release of the key that left the menu
    }
}

// Without the advisor's table the computers cannot play: from the menu's first frame the row says
// so in place of its count and arrows, and neither a key nor a click raises it.
TEST_F(GameSetupTest, WithoutTheTableTheComputersRowSaysSoFromTheFirstFrame)
{
    std::remove(ADVISOR_TABLE_PATH);
    const auto expectNoTable = [] {
        harness::atStep([] {
            EXPECT_EQ(numComputers, 0);
            EXPECT_EQ(advisorTableState, TABLE_REFUSED);
            EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, INCREASE_ARROW_SPRITE, 287, 115));
            EXPECT_FALSE(harness::spriteDrawnAt(spriteSheet, DECREASE_ARROW_SPRITE, 223, 115));
            EXPECT_TRUE(harness::regionHas(200, 112, 100, 16, COLOUR_TEXT));
        });
    };
    expectNoTable();  // the first frame
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);  // two players
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_RIGHT);
    harness::click(290, 120);
    expectNoTable();
    harness::atStep([] { harness::saveScreenshot("game_setup_no_table"); });
    harness::pressKey(SDLK_s);
    runGameSetup();
    EXPECT_EQ(numComputers, 0);
}
