// The test harness: every test runs the game's real code headless (SDL's dummy video and audio
// drivers) on a temporary copy of the data folder, feeds scripted input through SDL's event queue
// one event per frame, and inspects globals, file bytes and the pixels of `screen`.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/draw.h"

namespace harness {

// ---- The data folder -------------------------------------------------------------------------

// Copies the repository's data folder, without the files the game writes, into a fresh temporary
// folder and makes that folder the working directory. Returns its path.
std::string enterFreshDataFolder();

// The temporary folder made for this test (the working directory the game starts from).
const std::string& testFolder();

// ---- Start-up --------------------------------------------------------------------------------

// The game's real start-up on the current data folder, then a fixed random seed.
void startGame(unsigned int seed = 12345);

// ---- Scripted input --------------------------------------------------------------------------
// Each step is consumed by one poll of SDL's queue, that is one frame of a screen loop: an event
// step is pushed into SDL's queue just before that poll. Long scripts are fed as frames pass, so
// SDL's 128-event queue never fills.

void keyDown(SDLKey key);
void keyUp(SDLKey key);
void pressKey(SDLKey key);       // down on one frame, up on the next
void buttonDown(int button);     // a console (joystick 0) button
void buttonUp(int button);
void pressButton(int button);    // down on one frame, up on the next
// A keyboard key or a console button, for tables of cases that mix the two.
struct Control {
    bool isButton;
    int code;  // the SDL key code, or the button number
};
constexpr Control key(SDLKey code) { return Control{false, code}; }
constexpr Control button(int number) { return Control{true, number}; }
void down(Control control);
void up(Control control);
void press(Control control);     // down on one frame, up on the next
// A desktop pad's events, from joystick `pad` (made a pad by mapGamepad): its own button numbers,
// its hat 0 (SDL_HAT_UP, ...) and its axes (-32768 .. 32767).
void padButtonDown(int pad, int button);
void padButtonUp(int pad, int button);
void pressPadButton(int pad, int button);
void hatMotion(int pad, Uint8 value);
void axisMotion(int pad, int axis, int value);
// The events those steps push, for tests that feed the pump directly.
SDL_Event joystickButtonEvent(int joystick, int button, bool down);
SDL_Event hatEvent(int joystick, Uint8 value);
SDL_Event axisEvent(int joystick, int axis, int value);
void mouseDown(int x, int y);    // the pointer moves to (x, y), then the left button goes down
void mouseUp(int x, int y);
void click(int x, int y);        // down on one frame, up on the next
void movePointer(int x, int y);  // the pointer moves, without an event in the queue
void quitEvent();                // the window's close button
void idle(int frames = 1);       // frames without an event
void atStep(std::function<void()> action);  // runs on its frame, before that frame's poll
std::size_t stepsLeft();

// ---- Frames and time -------------------------------------------------------------------------
// Frames run fast: the frame-rate manager's wait and SDL_Delay only advance a test clock, which
// SDL_GetTicks returns (1000/30 ms per frame).

int framesShown();                                 // frames paced so far
void onEveryFrame(std::function<void(int)> check); // each frame once drawn and paced, with its number
// Frames handed to the display so far: on a desktop a frame equal to the one showing is not.
int flipsMade();
// The window as the game finds it: shown, or minimised (the game then rests until it is shown).
void setWindowShown(bool shown);
void setFrameLimit(int frames);                    // beyond it the test fails (no endless loops)
Uint32 testTicks();
void setTestTicks(Uint32 ticks);
void useRealTime(bool real);                       // real SDL_GetTicks, SDL_Delay and pacing
// Runs `before` and `after` around every real SDL_Flip (after the frame check): the benchmark
// leaves the flip out of its instruction counts.
void aroundEveryFlip(void (*before)(), void (*after)());

// ---- Random numbers --------------------------------------------------------------------------
// The next rand() calls return these values (then rand() goes on as seeded).
void queueRandom(std::initializer_list<int> values);
std::size_t queuedRandomLeft();

// ---- Music -----------------------------------------------------------------------------------
// The names of the calls made so far to Mix_PauseMusic and Mix_ResumeMusic, in order (the calls
// still reach SDL_mixer).
const std::vector<std::string>& musicCalls();

// ---- Pixels ----------------------------------------------------------------------------------

Uint16 pixelAt(int x, int y);
void setPixel(int x, int y, Uint16 value);         // puts a pixel back, for drawing a step again
Uint16 mapped(Colour colour);                      // the 16-bit value of a colour on `screen`
bool regionHas(int x, int y, int w, int h, Colour colour);
int countInRegion(int x, int y, int w, int h, Colour colour);
// Whether every pixel of a sheet's region that is not its colour key shows on `screen` at (x, y).
bool spriteDrawnAt(SDL_Surface* sheet, SpriteRegion region, int x, int y);
// Saves `screen` as <build>/screenshots/<name>.png, for the README and for review.
void saveScreenshot(const std::string& name);

// ---- Wrapped library calls ------------------------------------------------------------------

// Every path the game has passed to Mix_LoadMUS or to its MP3, Ogg or module loader so far, in order,
// loaded or not.
const std::vector<std::string>& musicLoadAttempts();
// Makes chdir into exactly this path fail, as a folder without permission would for a user
// other than root (the tests may well run as root, who enters any folder).
void refuseFolder(const std::string& path);
// From now on folder listings give every entry the unknown type, as some network, FUSE and
// older file systems do; returns how many entries have been listed that way so far.
void hideEntryTypes();
long entriesListedWithoutType();

// ---- Files -----------------------------------------------------------------------------------

std::vector<unsigned char> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);

// ---- Child processes -------------------------------------------------------------------------

// Runs body in a child process whose stdout and stderr go to the file `output`; the child ends
// with 0 when body returns, and is ended by its alarm after `seconds` (a child that waits for
// ever) or with the test process. Returns its id.
pid_t startChild(const std::function<void()>& body, const std::string& output, unsigned int seconds = 60);
// The exit status of a child, or -1 when it did not exit by itself (an alarm, a crash, a kill).
int exitStatusOf(pid_t child);

}  // namespace harness

// The base of every test that runs game code: a fresh data folder as working directory.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same, with the game's real start-up run on that folder (harness::startGame).
class StartedGameTest : public GameTest {
protected:
    void SetUp() override;
};

// The screens at a game's end (results, name entry): the game started, nothing drifting behind
// the texts a test reads, and the scores file as start-up wrote it, to compare the file with.
class GameEndTest : public StartedGameTest {
protected:
    void SetUp() override;

    std::vector<unsigned char> scoresAtStart;
};
