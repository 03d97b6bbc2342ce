// The name entry: its key map, typing with the pointer, the keys and clicks, the name's limits,
// and its two ways out (a stored name, or Escape and the window's close storing nothing).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "screens/high_score_table.h"
#include "screens/name_entry.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

namespace {

// A tap: the pointer comes to the point on one frame and presses there on the next.
void tap(int x, int y)
{
    harness::movePointer(x, y);
    harness::click(x, y);
}

constexpr int DELETE_X = 260, DELETE_Y = 135;
constexpr int END_X = 260, END_Y = 165;

void expectName(const char* expected)
{
    harness::atStep([expected] { EXPECT_STREQ(nameBuffer, expected); });
}

class NameEntryTest : public GameEndTest {};

}  // namespace

// Columns are 19 pixels wide with one free pixel between them, rows 18 high with two free rows
// between them; the third and fourth rows have empty columns at their ends.
TEST_F(NameEntryTest, TheKeyMapAtItsEdgesAndGaps)
{
    struct Probe {
        int x, y;
        char character;
        NameEntryCommand command;
    };
    const Probe probes[] = {
        {41, 126, '1', COMMAND_NONE},   {59, 143, '1', COMMAND_NONE},   {40, 130, 0, COMMAND_NONE},
        {60, 130, 0, COMMAND_NONE},     {61, 126, '2', COMMAND_NONE},   {239, 143, '0', COMMAND_NONE},
        {240, 130, 0, COMMAND_NONE},    {50, 125, 0, COMMAND_NONE},     {50, 144, 0, COMMAND_NONE},
        {50, 145, 0, COMMAND_NONE},     {41, 146, 'Q', COMMAND_NONE},   {239, 163, 'P', COMMAND_NONE},
        {50, 170, 0, COMMAND_NONE},     {61, 166, 'A', COMMAND_NONE},   {239, 183, 'L', COMMAND_NONE},
        {70, 190, 0, COMMAND_NONE},     {81, 186, 'Z', COMMAND_NONE},   {219, 203, 'M', COMMAND_NONE},
        {221, 190, 0, COMMAND_NONE},    {100, 210, 0, COMMAND_NONE},    {101, 206, ' ', COMMAND_NONE},
        {199, 223, ' ', COMMAND_NONE},  {200, 215, 0, COMMAND_NONE},    {150, 224, 0, COMMAND_NONE},
        {241, 126, 0, COMMAND_DELETE},  {278, 143, 0, COMMAND_DELETE},  {279, 130, 0, COMMAND_NONE},
        {250, 144, 0, COMMAND_NONE},    {241, 146, 0, COMMAND_END},     {278, 183, 0, COMMAND_END},
        {250, 184, 0, COMMAND_NONE},    {250, 200, 0, COMMAND_NONE},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(std::to_string(probe.x) + ", " + std::to_string(probe.y));
        EXPECT_EQ(characterKeyAt(probe.x, probe.y), probe.character);
        EXPECT_EQ(commandKeyAt(probe.x, probe.y), probe.command);
    }
}

// The pointer starts with its tip (62, 131) on "2".
TEST_F(NameEntryTest, BOnTheFirstFrameTypesTwo)
{
    harness::pressButton(BTN_B);
    expectName("2");
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(1, 10);
}

// Each tap types the key it lands on, even straight after a tap elsewhere: the pointer and the
// press arrive together from the touch screen. Taps beside the keys type nothing.
TEST_F(NameEntryTest, TapsTypeTheKeyUnderThemAndNothingBesideTheKeys)
{
    harness::click(50, 170);  // the empty first column of the third row
    harness::click(50, 145);  // between the first two rows
    harness::click(60, 130);  // between "1" and "2"
    expectName("");
    harness::click(41, 126);
    expectName("1");
    harness::click(130, 170);
    harness::click(90, 190);
    harness::atStep([] {
        EXPECT_STREQ(nameBuffer, "1FZ");
        EXPECT_TRUE(bandShowsText(menusPlainImage, "Player Three please enter your name:", fontSmall, 0,
                                  50, 16, ALIGN_CENTRE));
        EXPECT_TRUE(bandShowsText(menusPlainImage, "1FZ", fontSmall, 25, 70, 16, ALIGN_LEFT));
        harness::saveScreenshot("name_entry");
    });
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(3, 150);
}

// Seventeen characters fill the name; more are ignored, while delete and end still work.
TEST_F(NameEntryTest, AFullNameTakesDeleteAndEndButNoMoreCharacters)
{
    for (int i = 0; i < 18; ++i) harness::pressKey(SDLK_d);
    expectName("22222222222222222");
    harness::click(DELETE_X, DELETE_Y);
    expectName("2222222222222222");
    harness::click(41, 126);
    harness::click(41, 126);
    expectName("22222222222222221");
    harness::click(END_X, END_Y);
    runNameEntry(2, 40);
    EXPECT_STREQ(highScoreTable[0].name, "22222222222222221");
    EXPECT_EQ(highScoreTable[0].score, 40);
}

// An empty name ignores delete, end and the confirm keys; the confirm keys are not even cleared.
TEST_F(NameEntryTest, AnEmptyNameCannotBeStored)
{
    harness::click(DELETE_X, DELETE_Y);
    harness::click(END_X, END_Y);
    harness::buttonDown(BTN_START);
    harness::keyDown(SDLK_x);
    harness::atStep([] {
        EXPECT_EQ(KeyState[BTN_START], 1);
        EXPECT_EQ(KeyState[SDLK_x], 1);
        EXPECT_STREQ(nameBuffer, "");
    });
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(1, 99);
    EXPECT_EQ(harness::readFile(SCORES_PATH), scoresAtStart);
    EXPECT_EQ(harness::stepsLeft(), 1u);  // it closed on the Escape, not before
}

// The stick glides the pointer by 2 a frame per axis, one step past each screen edge at most;
// from there the tip lies off the keyboard and B types nothing.
TEST_F(NameEntryTest, ThePointerGlidesAndStopsOneStepPastTheEdges)
{
    harness::buttonDown(BTN_UPLEFT);
    harness::idle(2);
    harness::atStep([] {
        EXPECT_EQ(keyCursorX, 34);
        EXPECT_EQ(keyCursorY, 119);
    });
    harness::idle(100);
    harness::buttonUp(BTN_UPLEFT);
    harness::atStep([] {
        EXPECT_EQ(keyCursorX, 0);
        EXPECT_EQ(keyCursorY, -1);
    });
    harness::keyDown(SDLK_DOWN);
    harness::keyDown(SDLK_RIGHT);
    harness::idle(200);
    harness::keyUp(SDLK_DOWN);
    harness::keyUp(SDLK_RIGHT);
    harness::atStep([] {
        EXPECT_EQ(keyCursorX, 320);
        EXPECT_EQ(keyCursorY, 241);
    });
    harness::pressButton(BTN_B);
    expectName("");
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(1, 10);
}

// Escape ends the screen with nothing stored and the quit flag clear; a flag already set ends it
// before its first frame. (The window's close ends the whole program, from here as from any
// screen, with nothing stored either: see the termination tests.)
TEST_F(NameEntryTest, EscapeStoresNothing)
{
    enum Way { ESCAPE, ALREADY_SET };
    for (Way way : {ESCAPE, ALREADY_SET}) {
        SCOPED_TRACE(way);
        const int framesBefore = harness::framesShown();
        if (way == ALREADY_SET) {
            quitRequested = 1;
        } else {
            harness::pressButton(BTN_B);
            harness::keyDown(SDLK_ESCAPE);
        }
        runNameEntry(1, 500);
        EXPECT_EQ(quitRequested, 0);
        EXPECT_EQ(harness::framesShown() - framesBefore, way == ALREADY_SET ? 0 : 3);
        EXPECT_EQ(harness::stepsLeft(), 0u);
    }
    EXPECT_EQ(harness::readFile(SCORES_PATH), scoresAtStart);
    EXPECT_EQ(highScoreTable[0].score, 0);
}

// A confirmed name goes into the table, which is re-sorted and saved before the screen closes; a
// name of spaces counts. The screen leaves the pointer at 0, 0, so the click that ended it cannot
// reach the game setup menu's click boxes.
TEST_F(NameEntryTest, AConfirmedNameIsStoredSortedAndSaved)
{
    struct Case {
        const char* what;
        std::function<void()> typeAndConfirm;
        const char* name;
    };
    const Case cases[] = {
        {"letters confirmed with START",
         [] {
             harness::click(41, 146);
             harness::click(121, 146);
             harness::buttonDown(BTN_START);
         },
         "QT"},
        {"a space confirmed with the end key",
         [] {
             harness::click(150, 215);
             harness::mouseDown(END_X, END_Y);
         },
         " "},
    };
    Sint32 score = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(SCORES_PATH, scoresAtStart);
        loadHighScores();
        highScoreTable[0].score = 50;
        highScoreTable[1].score = 20;
        c.typeAndConfirm();
        runNameEntry(4, score);
        EXPECT_EQ(harness::stepsLeft(), 0u);  // it closed on the confirming press
        EXPECT_STREQ(highScoreTable[1].name, c.name);
        EXPECT_EQ(highScoreTable[1].score, score);
        EXPECT_EQ(highScoreTable[2].score, 20);
        const std::vector<unsigned char> file = harness::readFile(SCORES_PATH);
        ASSERT_EQ(file.size(), 240u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[24])), c.name);
        EXPECT_EQ(file[44], score);
        EXPECT_EQ(quitRequested, 0);
        EXPECT_EQ(mouseX, 0);
        EXPECT_EQ(mouseY, 0);
    }
}

// The volume keys step the level on every frame they are held.
TEST_F(NameEntryTest, HeldVolumeKeysStepEveryFrame)
{
    settings.volumeLevel = 8;
    harness::keyDown(SDLK_c);
    harness::idle(2);
    harness::keyUp(SDLK_c);
    harness::atStep([] { EXPECT_EQ(settings.volumeLevel, 5); });
    harness::buttonDown(BTN_VOLUP);
    harness::buttonUp(BTN_VOLUP);
    harness::atStep([] { EXPECT_EQ(settings.volumeLevel, 6); });
    harness::pressKey(SDLK_ESCAPE);
    runNameEntry(1, 10);
}

// A volume key steps the level here without restarting the volume panel's timer: with no press for
// a while the panel stays down; called up by a press just before, on the screen before, it shows the
// new level and sinks when that press says, two seconds after it.
TEST_F(NameEntryTest, AVolumeKeyStepsTheLevelWithoutRestartingThePanelsTimer)
{
    ASSERT_EQ(settings.musicOn, 1);
    struct Case {
        const char* what;
        Uint32 sinceLastPress;  // ms before the name entry opens
        bool shown;             // the panel up, with the new level, 20 frames after the press
    };
    const Case cases[] = {
        {"no press for ten seconds", 10000, false},
        {"a press just before", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::setTestTicks(100000);
        const Uint32 lastPress = 100000 - c.sinceLastPress;
        volumeOverlayShownAt = lastPress;
        volumeOverlayVisible = c.sinceLastPress == 0 ? 1 : 0;
        volumeOverlaySlide = c.sinceLastPress == 0 ? 0 : -1;
        settings.volumeLevel = 5;
        harness::pressKey(SDLK_v);
        harness::idle(20);
        harness::atStep([&c, lastPress] {
            EXPECT_EQ(settings.volumeLevel, 6);
            EXPECT_EQ(volumeOverlayShownAt, lastPress);
            EXPECT_EQ(volumeOverlayVisible, c.shown ? 1 : 0);
            EXPECT_EQ(harness::spriteDrawnAt(mediaPlayerSheet, VOLUME_KNOB, VOLUME_KNOB_X[6],
                                             SCREEN_HEIGHT - PANEL_FULL_SLIDE + 2),
                      c.shown);
        });
        harness::idle(45);  // two seconds after the last press
        harness::atStep([] { EXPECT_EQ(volumeOverlayVisible, 0); });
        harness::pressKey(SDLK_ESCAPE);
        runNameEntry(1, 10);
    }
}

// The music goes on while a name is typed: a finished track is followed by the next, and its
// panel rises over the keyboard as on every other screen.
TEST_F(NameEntryTest, TheMusicGoesOnWhileANameIsTyped)
{
    ASSERT_EQ(settings.musicOn, 1);
    ASSERT_GE(playlist.trackCount, 2);
    startNextTrack();
    const Sint32 first = currentTrack;
    onMusicFinished();  // as the mixer's hook does when the track ends
    harness::idle(5);
    harness::atStep([first] {
        EXPECT_EQ(currentTrack, (first + 1) % playlist.trackCount);
        EXPECT_EQ(titleOverlayVisible, 1);
        EXPECT_GT(titleOverlaySlide, 0);
    });
    harness::keyDown(SDLK_ESCAPE);
    runNameEntry(1, 10);
    EXPECT_EQ(quitRequested, 0);
}
