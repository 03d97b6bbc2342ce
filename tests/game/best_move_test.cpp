// The best-move advice on the game screen, through the real game loop: what A shows and when it
// goes, its button in the heading, frames without it unchanged, and a table that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/engine/advisor_table.h"
#include "game/advisor_cache.h"
#include "game/best_move.h"
#include "game/dice_view.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "shell/assets.h"
#include "tests/game/dice_game_support.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

class BestMoveTest : public DiceGameTest {};

int advicePixels(int x, int y, int w, int h) { return harness::countInRegion(x, y, w, h, COLOUR_ADVICE); }
int advicePixelsOnScreen() { return advicePixels(0, 0, screen->w, screen->h); }
int advicePixelsInHeading() { return advicePixels(0, 0, screen->w, HEADING_BOTTOM + 1); }

// The right-hand bar of the frame within a die or the roll button, the top bar of a row's, and the
// top left corner of a held die's mark to free it.
bool dieFramed(int die)
{
    return advicePixels(DIE_X + DIE_SIZE - DIE_MARK_THICKNESS, dieTopY(die), DIE_MARK_THICKNESS, DIE_SIZE) ==
           DIE_MARK_THICKNESS * DIE_SIZE;
}
bool rollButtonFramed() { return advicePixels(298, 211, 2, 21) == 42; }
bool rowFramed(int category)
{
    const CategoryRow& row = CATEGORY_ROWS[category - 1];
    const int width = CATEGORY_BAND_RIGHT - CATEGORY_BAND_LEFT + 1;
    return advicePixels(CATEGORY_BAND_LEFT, row.y + ROW_MARK_TOP, width, 1) == width;
}
bool dieMarkedToFree(int die)
{
    return harness::countInRegion(DIE_X, dieTopY(die), FREE_MARK_LEG, DIE_MARK_THICKNESS, COLOUR_ADVICE_FREE) ==
           FREE_MARK_LEG * DIE_MARK_THICKNESS;
}

void pressA() { harness::pressKey(SDLK_a); }
// A tap on the advice's button in the heading.
void tapAdviceButton() { harness::click(ADVICE_BUTTON_X + ADVICE_BUTTON_W / 2, ADVICE_BUTTON_Y + ADVICE_BUTTON_H / 2); }

void expectNoAdvice(const char* after)
{
    harness::atStep([after] {
        EXPECT_EQ(adviceShowing, 0) << after;
        EXPECT_EQ(advicePixelsOnScreen(), 0) << after;
        EXPECT_EQ(harness::countInRegion(0, 0, screen->w, screen->h, COLOUR_ADVICE_FREE), 0) << after;
    });
}

// Which dice are framed to hold and marked to free, and whether ROLL is framed, at this step.
void expectMarks(std::vector<int> hold, std::vector<int> free, bool roll, const char* when)
{
    harness::atStep([hold, free, roll, when] {
        SCOPED_TRACE(when);
        ASSERT_EQ(adviceShowing, 1);
        for (int die = 1; die <= DICE_COUNT; ++die) {
            EXPECT_EQ(dieFramed(die), std::find(hold.begin(), hold.end(), die) != hold.end()) << "die " << die;
            EXPECT_EQ(dieMarkedToFree(die), std::find(free.begin(), free.end(), die) != free.end()) << "die " << die;
        }
        EXPECT_EQ(rollButtonFramed(), roll);
    });
}

void quitGame()
{
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
}

// A card halfway through a game, for player 1, set once the game has started.
void prepareCard()
{
    harness::atStep([] {
        ScoreCard& card = scoreCards[1];
        card.upperScores[0] = 3;
        card.upperScores[2] = 9;
        card.fullHouseScore = 25;
        card.chanceScore = 22;
        for (int category : {CATEGORY_ACES, CATEGORY_THREES, CATEGORY_FULL_HOUSE, CATEGORY_CHANCE}) {
            markCategoryRecorded(card, category);
        }
        updateTotals();
    });
}

}  // namespace

// 6-2-6-1-6 with two rolls left, the sixes' box open: keep the three sixes and roll. The marks are
// frames in a colour of their own, against the holds: the held six needs nothing, the other two are
// framed, and holding each in turn keeps the other's frame; ROLL is framed once the three are held.
TEST_F(BestMoveTest, TheKeepIsFollowedDieByDieAndThenRoll)
{
    prepareCard();
    expectNoAdvice("the game's start");
    dicegame::rollTo({6, 2, 6, 1, 6});
    dicegame::clickDie(3);
    pressA();
    harness::atStep([] {
        ASSERT_EQ(adviceShowing, 1);
        EXPECT_EQ(shownAdvice.kind, AdviceKind::KEEP);
        const std::uint8_t threeSixes[FACE_COUNT] = {0, 0, 0, 0, 0, 3};
        EXPECT_EQ(std::vector<std::uint8_t>(shownAdvice.keep, shownAdvice.keep + FACE_COUNT),
                  std::vector<std::uint8_t>(threeSixes, threeSixes + FACE_COUNT));
        EXPECT_GT(advicePixelsInHeading(), 20);  // the expected final score
        for (int category = 1; category <= CATEGORY_COUNT; ++category) EXPECT_FALSE(rowFramed(category)) << category;
        // The held die still shows as held.
        EXPECT_TRUE(harness::spriteDrawnAt(spriteSheet, dieSprite(6, true), DIE_X, dieTopY(3)));
    });
    expectMarks({1, 5}, {}, false, "asked, die 3 held");
    harness::atStep([] { harness::saveScreenshot("game_screen_advice"); });
    dicegame::clickDie(5);
    expectMarks({1}, {}, false, "die 5 held too");
    dicegame::clickDie(1);
    expectMarks({}, {}, true, "the three sixes held");
    dicegame::clickDie(2);
    expectMarks({}, {2}, false, "the two held against the advice");
    harness::atStep([] { harness::saveScreenshot("game_screen_advice_free"); });
    pressA();
    expectNoAdvice("A again");
    quitGame();
}

// The last box open is CHANCE and the dice are low: the best move rolls all five. The held dice are
// marked to be freed, and ROLL is framed only once they are.
TEST_F(BestMoveTest, RollingAllFiveWithDiceHeldMarksThemToBeFreed)
{
    dicegame::rollTo({1, 2, 1, 2, 1});
    harness::atStep([] {
        for (int category = 1; category <= CATEGORY_COUNT; ++category) {
            if (category != CATEGORY_CHANCE) markCategoryRecorded(scoreCards[1], category);
        }
    });
    dicegame::clickDie(2);
    dicegame::clickDie(4);
    pressA();
    harness::atStep([] {
        ASSERT_EQ(shownAdvice.kind, AdviceKind::KEEP);
        for (std::uint8_t count : shownAdvice.keep) EXPECT_EQ(count, 0);
    });
    expectMarks({}, {2, 4}, false, "both twos held");
    dicegame::clickDie(2);
    expectMarks({}, {4}, false, "one two freed");
    dicegame::clickDie(4);
    expectMarks({}, {}, true, "all five free");
    quitGame();
}

// Every mark stays within what it marks: a die's within the die, a box's within its row's strip
// between the labels above and below, so that neither reaches a neighbour.
TEST_F(BestMoveTest, EachMarkStaysWithinItsDieOrRow)
{
    static std::vector<Uint16> unmarked;
    dicegame::rollTo({1, 2, 3, 4, 5});
    harness::atStep([] {
        unmarked.assign(static_cast<std::size_t>(screen->w) * screen->h, 0);
        for (int y = 0; y < screen->h; ++y) {
            for (int x = 0; x < screen->w; ++x) unmarked[y * screen->w + x] = harness::pixelAt(x, y);
        }
    });
    pressA();
    harness::atStep([] {
        ASSERT_EQ(adviceShowing, 1);
        const Advice asked = shownAdvice;
        struct Mark {
            std::string what;
            std::function<void()> set;
            SDL_Rect within;
        };
        std::vector<Mark> marks;
        for (int category = 1; category <= CATEGORY_COUNT; ++category) {
            const CategoryRow& row = CATEGORY_ROWS[category - 1];
            marks.push_back({std::string("box ") + row.label,
                             [category] {
                                 shownAdvice.kind = AdviceKind::RECORD;
                                 shownAdvice.category = category;
                             },
                             {CATEGORY_BAND_LEFT, static_cast<Sint16>(row.y + 1), CATEGORY_BAND_RIGHT - CATEGORY_BAND_LEFT + 1, 11}});
        }
        for (int die = 1; die <= DICE_COUNT; ++die) {
            const SDL_Rect area{DIE_X, static_cast<Sint16>(dieTopY(die)), DIE_SIZE, DIE_SIZE};
            marks.push_back({"hold die " + std::to_string(die),
                             [die] {
                                 shownAdvice.kind = AdviceKind::KEEP;
                                 std::fill(std::begin(shownAdvice.keep), std::end(shownAdvice.keep), 0);
                                 shownAdvice.keep[die - 1] = 1;  // the dice show 1 to 5
                             },
                             area});
            marks.push_back({"free die " + std::to_string(die),
                             [die] {
                                 shownAdvice.kind = AdviceKind::KEEP;
                                 std::fill(std::begin(shownAdvice.keep), std::end(shownAdvice.keep), 0);
                                 dice[die - 1].held = 1;
                             },
                             area});
        }
        for (const Mark& mark : marks) {
            SCOPED_TRACE(mark.what);
            for (Die& die : dice) die.held = 0;
            mark.set();
            for (int y = HEADING_BOTTOM + 1; y < screen->h; ++y) {
                for (int x = 0; x < screen->w; ++x) harness::setPixel(x, y, unmarked[y * screen->w + x]);
            }
            drawAdvice();
            int inside = 0;
            int outside = 0;
            for (int y = HEADING_BOTTOM + 1; y < screen->h; ++y) {
                for (int x = 0; x < screen->w; ++x) {
                    if (harness::pixelAt(x, y) == unmarked[y * screen->w + x]) continue;
                    const bool in = x >= mark.within.x && x < mark.within.x + mark.within.w &&
                                    y >= mark.within.y && y < mark.within.y + mark.within.h;
                    ++(in ? inside : outside);
                }
            }
            EXPECT_GT(inside, 0);
            EXPECT_EQ(outside, 0);
        }
        for (Die& die : dice) die.held = 0;
        shownAdvice = asked;
    });
    quitGame();
}

// Before the first roll only the expected final score shows; after the third roll the box to
// record in is framed.
TEST_F(BestMoveTest, BeforeTheFirstRollOnlyTheScoreAndAfterTheLastTheBox)
{
    pressA();
    harness::atStep([] {
        ASSERT_EQ(adviceShowing, 1);
        EXPECT_EQ(shownAdvice.kind, AdviceKind::ROLL);
        EXPECT_EQ(shownAdvice.expected, advisorTable[turnStartIndex(TurnStart{0, 0, false})]);
        EXPECT_NEAR(shownAdvice.expected / double(TABLE_SCALE), 254.608, 0.01);
        EXPECT_GT(advicePixelsInHeading(), 20);
        EXPECT_EQ(advicePixelsOnScreen(), advicePixelsInHeading());
    });
    pressA();
    dicegame::rollTo({1, 2, 3, 5, 6});
    dicegame::rollTo({1, 2, 3, 5, 6});
    dicegame::rollTo({2, 3, 4, 5, 6});
    pressA();
    harness::atStep([] {
        ASSERT_EQ(adviceShowing, 1);
        EXPECT_EQ(shownAdvice.kind, AdviceKind::RECORD);
        EXPECT_EQ(shownAdvice.category, CATEGORY_LARGE_STRAIGHT);
        EXPECT_TRUE(rowFramed(CATEGORY_LARGE_STRAIGHT));
        EXPECT_FALSE(rollButtonFramed());
        for (int die = 1; die <= DICE_COUNT; ++die) EXPECT_FALSE(dieFramed(die)) << die;
    });
    quitGame();
}

// The advice stays while nothing it was worked out from changes, holds included; a roll, a recorded
// box or A takes it away. A tap on the advice's button asks as A does.
TEST_F(BestMoveTest, ARollARecordingOrTheNextTurnTakesTheAdviceAwayAHoldDoesNot)
{
    dicegame::rollTo({5, 5, 2, 3, 1});
    pressA();
    harness::idle(5);
    harness::atStep([] { EXPECT_EQ(adviceShowing, 1); });
    harness::pressKey(SDLK_DOWN);  // the cursor moves to die 2
    harness::pressKey(SDLK_d);     // die 2 held
    harness::atStep([] {
        EXPECT_EQ(dice[1].held, 1);
        EXPECT_EQ(adviceShowing, 1);
    });
    dicegame::rollTo({4, 4, 4, 4});
    expectNoAdvice("a roll");

    tapAdviceButton();
    harness::atStep([] {
        EXPECT_EQ(adviceShowing, 1);
        EXPECT_EQ(cursorColumn, COLUMN_DICE);  // the tap moved nothing
        EXPECT_EQ(dice[1].held, 1);
    });
    dicegame::clickCategory(CATEGORY_CHANCE);
    expectNoAdvice("a recorded box");
    harness::atStep([] { EXPECT_EQ(scoreCards[1].chanceScore, 21); });
    tapAdviceButton();
    tapAdviceButton();  // asked for and hidden again
    expectNoAdvice("the button twice");
    quitGame();
}

namespace {

struct Frame {
    std::vector<Uint16> pixels;
    bool advice;
};

std::vector<Uint16> wholeScreen()
{
    std::vector<Uint16> pixels;
    for (int y = 0; y < screen->h; ++y) {
        for (int x = 0; x < screen->w; ++x) pixels.push_back(harness::pixelAt(x, y));
    }
    return pixels;
}

// One game by a fixed script; `ask` stands where A is pressed (or nothing happens, for as long).
std::vector<Frame> playScript(const std::function<void()>& ask)
{
    std::vector<Frame> frames;
    harness::onEveryFrame([&frames](int) {
        if (gameRunning == 1) frames.push_back({wholeScreen(), adviceShowing == 1});
    });
    cursorColumn = COLUMN_DICE;
    cursorRow = 1;
    savedCategoryRow = 1;
    savedDieRow = 1;
    pointerX = DICE_POINTER_X;
    pointerY = 50;
    harness::keyUp(SDLK_ESCAPE);
    harness::buttonUp(BTN_B);
    ask();  // before the first roll
    ask();  // ... and off again
    dicegame::rollTo({3, 3, 6, 1, 3});
    ask();
    harness::pressKey(SDLK_d);
    dicegame::rollTo({3, 3, 3, 3});
    ask();
    harness::idle(3);
    ask();
    dicegame::clickCategory(CATEGORY_THREES);
    harness::idle(3);
    harness::keyDown(SDLK_ESCAPE);
    harness::idle(1);  // the results' first frame, before which no press counts
    harness::buttonDown(BTN_B);
    runGame();
    harness::onEveryFrame([](int) {});
    return frames;
}

void pressAOrWait(bool pressed)
{
    if (pressed) {
        pressA();
    } else {
        harness::idle(2);
    }
}

}  // namespace

// Every frame in which no advice shows is, pixel for pixel, the frame the same play gives without
// A ever pressed; and a table that cannot be read leaves A without any effect at all.
TEST_F(BestMoveTest, FramesWithoutAdviceAreTheFramesOfAGameWithoutA)
{
    const std::vector<Frame> withoutA = playScript([] { pressAOrWait(false); });
    const std::vector<Frame> withA = playScript([] { pressAOrWait(true); });
    ASSERT_EQ(withA.size(), withoutA.size());
    int adviceFrames = 0;
    for (std::size_t i = 0; i < withA.size(); ++i) {
        EXPECT_FALSE(withoutA[i].advice);
        if (withA[i].advice) {
            ++adviceFrames;
            EXPECT_NE(withA[i].pixels, withoutA[i].pixels) << "frame " << i;
        } else {
            EXPECT_EQ(withA[i].pixels, withoutA[i].pixels) << "frame " << i;
        }
    }
    EXPECT_GT(adviceFrames, 5);
}

TEST_F(BestMoveTest, ATableThatCannotBeReadLeavesAWithoutEffect)
{
    const std::vector<unsigned char> good = harness::readFile(ADVISOR_TABLE_PATH);
    ASSERT_EQ(good.size(), std::size_t{ADVISOR_TABLE_HEADER_SIZE} + 2 * TURN_START_COUNT);
    std::vector<unsigned char> damaged = good;
    damaged[ADVISOR_TABLE_HEADER_SIZE + 1000] ^= 1;
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"missing", [] { std::remove(ADVISOR_TABLE_PATH); },
         "quindle/advisor.dat cannot be opened: No such file or directory"},
        {"short", [&good] { harness::writeFile(ADVISOR_TABLE_PATH, std::vector<unsigned char>(good.begin(), good.begin() + 5000)); },
         "quindle/advisor.dat is too short"},
        {"damaged", [&damaged] { harness::writeFile(ADVISOR_TABLE_PATH, damaged); },
         "quindle/advisor.dat is damaged (its checksum does not match)"},
        {"a folder", [] { std::remove(ADVISOR_TABLE_PATH); fs::create_directory(ADVISOR_TABLE_PATH); },
         "quindle/advisor.dat is not a file but a folder"},
    };
    const std::vector<Frame> withoutA = playScript([] { pressAOrWait(false); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        advisorTableState = TABLE_NOT_READ;
        testing::internal::CaptureStderr();
        const std::vector<Frame> withA = playScript([] { pressAOrWait(true); });
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stderrText, std::string("quindle: ") + c.message + "; the A button gives no advice\n");
        EXPECT_EQ(advisorTableState, TABLE_REFUSED);
        ASSERT_EQ(withA.size(), withoutA.size());
        for (std::size_t i = 0; i < withA.size(); ++i) {
            EXPECT_EQ(withA[i].pixels, withoutA[i].pixels) << "frame " << i;
        }
        EXPECT_EQ(scoreCards[1].upperScores[2], 15);  // the game went on and recorded five threes
    }
}
