// The event pump, the pressed-flag tables, the input groups and the blocking wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/input.h"
#include "shell/termination.h"
#include "tests/harness/harness.h"

namespace {

class InputTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        clearInput();
    }
};

struct GroupCase {
    harness::Control control;
    std::vector<std::string> groups;  // every group the press activates
};

bool groupHeld(const std::string& name)
{
    if (name == "QUIT") return isHeld(QUIT_KEYS);
    if (name == "VOLUME_DOWN") return isHeld(VOLUME_DOWN_KEYS);
    if (name == "VOLUME_UP") return isHeld(VOLUME_UP_KEYS);
    if (name == "NEXT_TRACK") return isHeld(NEXT_TRACK_KEYS);
    if (name == "UP") return isHeld(UP_KEYS);
    if (name == "DOWN") return isHeld(DOWN_KEYS);
    if (name == "LEFT") return isHeld(LEFT_KEYS);
    if (name == "RIGHT") return isHeld(RIGHT_KEYS);
    if (name == "UP_DIAGONALS") return isHeld(UP_KEYS_WITH_DIAGONALS);
    if (name == "DOWN_DIAGONALS") return isHeld(DOWN_KEYS_WITH_DIAGONALS);
    if (name == "LEFT_DIAGONALS") return isHeld(LEFT_KEYS_WITH_DIAGONALS);
    if (name == "RIGHT_DIAGONALS") return isHeld(RIGHT_KEYS_WITH_DIAGONALS);
    if (name == "SELECT") return isHeld(SELECT_KEYS);
    if (name == "BACK") return isHeld(BACK_KEYS);
    if (name == "R") return isHeld(R_KEYS);
    if (name == "L") return isHeld(L_KEYS);
    ADD_FAILURE() << "unknown group " << name;
    return false;
}

const std::vector<std::string> ALL_GROUPS = {
    "QUIT", "VOLUME_DOWN", "VOLUME_UP", "NEXT_TRACK", "UP", "DOWN", "LEFT", "RIGHT", "UP_DIAGONALS",
    "DOWN_DIAGONALS", "LEFT_DIAGONALS", "RIGHT_DIAGONALS", "SELECT", "BACK", "R", "L"};

const std::vector<GroupCase> GROUP_CASES = {
    {harness::key(SDLK_ESCAPE), {"QUIT"}},
    {harness::key(SDLK_c), {"VOLUME_DOWN"}},
    {harness::button(BTN_VOLDOWN), {"VOLUME_DOWN"}},
    {harness::key(SDLK_v), {"VOLUME_UP"}},
    {harness::button(BTN_VOLUP), {"VOLUME_UP"}},
    {harness::key(SDLK_z), {"NEXT_TRACK"}},
    {harness::button(BTN_SELECT), {"NEXT_TRACK"}},
    {harness::key(SDLK_UP), {"UP", "UP_DIAGONALS"}},
    {harness::button(BTN_UP), {"UP", "UP_DIAGONALS"}},
    {harness::button(BTN_UPLEFT), {"UP_DIAGONALS", "LEFT_DIAGONALS"}},
    {harness::button(BTN_UPRIGHT), {"UP_DIAGONALS", "RIGHT_DIAGONALS"}},
    {harness::key(SDLK_DOWN), {"DOWN", "DOWN_DIAGONALS"}},
    {harness::button(BTN_DOWN), {"DOWN", "DOWN_DIAGONALS"}},
    {harness::button(BTN_DOWNLEFT), {"DOWN_DIAGONALS", "LEFT_DIAGONALS"}},
    {harness::button(BTN_DOWNRIGHT), {"DOWN_DIAGONALS", "RIGHT_DIAGONALS"}},
    {harness::key(SDLK_LEFT), {"LEFT", "LEFT_DIAGONALS"}},
    {harness::button(BTN_LEFT), {"LEFT", "LEFT_DIAGONALS"}},
    {harness::key(SDLK_RIGHT), {"RIGHT", "RIGHT_DIAGONALS"}},
    {harness::button(BTN_RIGHT), {"RIGHT", "RIGHT_DIAGONALS"}},
    {harness::key(SDLK_d), {"SELECT"}},
    {harness::key(SDLK_x), {"SELECT"}},
    {harness::button(BTN_B), {"SELECT"}},
    {harness::button(BTN_START), {"SELECT"}},
    {harness::button(BTN_CLICK), {"SELECT"}},
    {harness::key(SDLK_s), {"BACK"}},
    {harness::button(BTN_Y), {"BACK"}},
    {harness::key(SDLK_e), {"R"}},
    {harness::button(BTN_R), {"R"}},
    {harness::key(SDLK_r), {"L"}},
    {harness::button(BTN_L), {"L"}},
    // Keys whose codes are 0..18 share their flag with the console button of that number.
    {harness::key(SDLK_RETURN), {"SELECT"}},     // 13, as BTN_B
    {harness::key(SDLK_BACKSPACE), {"SELECT"}},  // 8, as BTN_START
    {harness::key(SDLK_TAB), {"NEXT_TRACK"}},    // 9, as BTN_SELECT
    {harness::key(SDLK_CLEAR), {}},              // 12, as BTN_A, which no group holds
    {harness::button(BTN_A), {}},
    {harness::button(BTN_X), {}},
    {harness::key(SDLK_a), {}},
};

void pushAndPump(Uint8 type, int code)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        event.key.type = type;
        event.key.keysym.sym = static_cast<SDLKey>(code);
    } else if (type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP) {
        event.jbutton.type = type;
        event.jbutton.button = static_cast<Uint8>(code);
    } else {
        event.button.type = type;
        event.button.button = static_cast<Uint8>(code);
    }
    SDL_PushEvent(&event);
    pumpEvents();
}

}  // namespace

TEST_F(InputTest, EachKeyAndButtonActivatesExactlyItsGroups)
{
    for (const GroupCase& c : GROUP_CASES) {
        const int code = c.control.code;
        SCOPED_TRACE(std::string(c.control.isButton ? "button " : "key ") + std::to_string(code));
        clearInput();
        harness::press(c.control);
        pumpEvents();
        EXPECT_EQ(KeyState[code], 1);
        for (const std::string& group : ALL_GROUPS) {
            const bool expected = std::find(c.groups.begin(), c.groups.end(), group) != c.groups.end();
            EXPECT_EQ(groupHeld(group), expected) << group;
        }
        pumpEvents();
        EXPECT_EQ(KeyState[code], 0);
    }
}

// Every page says "Press B": on a keyboard the B key is the console's B, down and up, and so acts
// wherever B does (the keys that were something already stay what they were: the table above).
TEST_F(InputTest, TheBKeyIsTheConsolesB)
{
    clearInput();
    pushAndPump(SDL_KEYDOWN, SDLK_b);
    EXPECT_EQ(KeyState[BTN_B], 1);
    EXPECT_TRUE(isHeld(SELECT_KEYS));
    EXPECT_TRUE(groupHeld("SELECT"));
    pushAndPump(SDL_KEYUP, SDLK_b);
    EXPECT_EQ(KeyState[BTN_B], 0);
    EXPECT_FALSE(isHeld(SELECT_KEYS));
    for (const std::string& group : ALL_GROUPS) EXPECT_FALSE(groupHeld(group)) << group;
}

TEST_F(InputTest, OnePressActsOnceWhenTheScreenClearsTheInput)
{
    pushAndPump(SDL_JOYBUTTONDOWN, BTN_B);
    ASSERT_TRUE(isHeld(SELECT_KEYS));
    clearInput();  // what a screen does when it accepts the press
    pumpEvents();  // the button is still held: no new event arrives
    EXPECT_FALSE(isHeld(SELECT_KEYS));
    pushAndPump(SDL_JOYBUTTONUP, BTN_B);
    EXPECT_FALSE(isHeld(SELECT_KEYS));
    pushAndPump(SDL_JOYBUTTONDOWN, BTN_B);
    EXPECT_TRUE(isHeld(SELECT_KEYS));

    // clearInput forgets every other held key and the mouse buttons too.
    pushAndPump(SDL_KEYDOWN, SDLK_c);
    pushAndPump(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    ASSERT_TRUE(leftButtonDown());
    clearInput();
    EXPECT_FALSE(isHeld(VOLUME_DOWN_KEYS));
    EXPECT_FALSE(leftButtonDown());
}

TEST_F(InputTest, TakesOneEventPerPumpAndLeavesTheRestQueued)
{
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_d;
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&down);
    SDL_PushEvent(&button);

    pumpEvents();
    EXPECT_EQ(KeyState[SDLK_d], 1);
    EXPECT_EQ(MouseButtonState[SDL_BUTTON_LEFT], 0);
    pumpEvents();
    EXPECT_EQ(MouseButtonState[SDL_BUTTON_LEFT], 1);
    pushAndPump(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_EQ(MouseButtonState[SDL_BUTTON_LEFT], 0);
}

// The window's close is a request to end the program, answered at the frame's end; it is not the
// quit flag, which each screen answers in its own way.
TEST_F(InputTest, TheWindowsCloseRequestsTheEndNotTheQuitFlag)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    pumpEvents();
    EXPECT_EQ(terminationRequested, 1);
    EXPECT_EQ(quitRequested, 0);
    terminationRequested = 0;  // or the next frame drawn in this process would end it
}

// A key code or button number outside the tables is never written (the sanitizer build would
// report the overrun).
TEST_F(InputTest, NumbersOutsideTheTablesAreIgnored)
{
    const Uint8 before[2] = {KeyState[INPUT_FLAG_COUNT - 1], MouseButtonState[INPUT_FLAG_COUNT - 1]};
    pushAndPump(SDL_KEYDOWN, 5000);
    pushAndPump(SDL_KEYDOWN, INPUT_FLAG_COUNT);
    pushAndPump(SDL_MOUSEBUTTONDOWN, 255);
    EXPECT_EQ(KeyState[INPUT_FLAG_COUNT - 1], before[0]);
    EXPECT_EQ(MouseButtonState[INPUT_FLAG_COUNT - 1], before[1]);
    EXPECT_EQ(MouseButtonState[255], 1);  // 255 still lies inside the 323 entries
}

// Pointer motion never enters the queue, so a press behind a burst of motion is taken on the very
// next frame; the position read each frame still follows the pointer.
TEST_F(InputTest, PointerMotionStaysOutOfTheQueueButThePositionFollows)
{
    for (int i = 0; i < 50; ++i) {
        SDL_WarpMouse(static_cast<Uint16>(10 + i), static_cast<Uint16>(20 + i));
    }
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_d;
    SDL_PushEvent(&down);

    pumpEvents();
    EXPECT_EQ(KeyState[SDLK_d], 1);

    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 59);
    EXPECT_EQ(y, 69);
}

TEST_F(InputTest, WaitForContinueEndsOnASelectKeyButNotOnEscape)
{
    // Escape does not end the wait; it only raises the quit flag for the screens after it.
    harness::keyDown(SDLK_ESCAPE);
    harness::idle(3);
    harness::keyUp(SDLK_ESCAPE);
    harness::pressButton(BTN_START);
    waitForContinue();
    EXPECT_EQ(quitRequested, 1);
    EXPECT_FALSE(isHeld(SELECT_KEYS));
    EXPECT_EQ(harness::stepsLeft(), 1u);  // it returned on START's press; the release is still to come
}

TEST_F(InputTest, WaitForContinueEndsOnAClickAnywhere)
{
    harness::idle(2);
    harness::click(3, 237);
    waitForContinue();
    EXPECT_EQ(mouseX, 3);
    EXPECT_EQ(mouseY, 237);
    EXPECT_FALSE(leftButtonDown());
    EXPECT_EQ(quitRequested, 0);
}
