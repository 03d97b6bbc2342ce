// The box a person has just recorded, taken back: by U, the console's X or the UNDO button, until the
// next roll by anyone; with a computer after the person, inside the second the box is shown and the
// computer's wait, not after its first roll; never the game's last box, and one box at a time. The
// game is then exactly as it stood before the box, and kept so; the review judges the box finally
// kept and counts the boxes taken back. With no box to take back, nothing of the game changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/computer_turn.h"
#include "game/engine/computer_player.h"
#include "game/game_loop.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/kept_game.h"
#include "game/take_back.h"
#include "screens/review_screen.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "tests/game/computer_game_support.h"
#include "tests/game/dice_game_support.h"
#include "tests/game/kept_game_support.h"
#include "tests/harness/harness.h"
#include "tests/screens/panel_text.h"

using computergame::fillAllButThreeOfAKind;
using keptgame::textOf;

namespace {

class TakeBackTest : public DiceGameTest {};

// The ways to take a box back.
enum class Way { KEY_U, CONSOLE_X, UNDO_BUTTON };
const Way WAYS[] = {Way::KEY_U, Way::CONSOLE_X, Way::UNDO_BUTTON};
const char* const WAY_NAMES[] = {"U", "the console's X", "the UNDO button"};

void takeBack(Way way)
{
    switch (way) {
    case Way::KEY_U:
        harness::pressKey(SDLK_u);
        break;
    case Way::CONSOLE_X:
        harness::pressButton(BTN_X);
        break;
    case Way::UNDO_BUTTON:
        harness::click(TAKE_BACK_BUTTON_X + TAKE_BACK_BUTTON_W / 2, TAKE_BACK_BUTTON_Y + TAKE_BACK_BUTTON_H / 2);
        break;
    }
}

bool undoButtonDrawn()
{
    return harness::countInRegion(TAKE_BACK_BUTTON_X, TAKE_BACK_BUTTON_Y, TAKE_BACK_BUTTON_W, TAKE_BACK_BUTTON_H,
                                  COLOUR_TEXT) > TAKE_BACK_BUTTON_W * TAKE_BACK_BUTTON_H / 2;
}

// The game and its kept file agree.
void expectKeptAsItStands()
{
    static KeptGame kept;
    std::string why;
    ASSERT_TRUE(keptgame::readKept(textOf(harness::readFile(KEPT_GAME_PATH)), &kept, &why)) << why;
    EXPECT_EQ(keptgame::viewOfKept(kept).all(), keptgame::viewOfTheGame().all());
}

// The person's turn up to its box: a roll of 1 1 1 2 3, the two held, the cursor on ACES.
void rollAndPointAtAces()
{
    dicegame::rollTo({1, 1, 1, 2, 3});
    dicegame::clickDie(4);
    harness::pressKey(SDLK_LEFT);  // the categories, on ACES
}

keptgame::View before;

void noteTheGameBeforeTheBox()
{
    harness::atStep([] { before = keptgame::viewOfTheGame(); });
}

// The game as it stood before the box, the box counted as taken back by `seat`.
void expectAsBefore(int seat, Uint32 takenBack)
{
    harness::atStep([seat, takenBack] {
        const keptgame::View now = keptgame::viewOfTheGame();
        EXPECT_EQ(now.seats + now.turn + now.record, before.seats + before.turn + before.record);
        EXPECT_EQ(boxesTakenBack[seat], takenBack);
        EXPECT_FALSE(takeBackPossible());  // one box at a time
        EXPECT_FALSE(undoButtonDrawn());
        expectKeptAsItStands();
    });
}

}  // namespace

// Two people: the first records ACES, and before the second rolls the box is taken back, by each way
// in turn. A second undo is refused; once the second person has rolled, so is the next box's.
TEST_F(TakeBackTest, APersonsBoxIsTakenBackUntilTheNextRoll)
{
    for (Way way : WAYS) {
        SCOPED_TRACE(WAY_NAMES[static_cast<int>(way)]);
        numPlayers = 2;
        rollAndPointAtAces();
        noteTheGameBeforeTheBox();
        harness::pressKey(SDLK_d);  // ACES: 3
        harness::idle(1);
        harness::atStep([] {
            EXPECT_EQ(currentPlayer, 2);
            EXPECT_TRUE(takeBackPossible());
            EXPECT_TRUE(undoButtonDrawn());
            expectKeptAsItStands();
        });
        takeBack(way);
        expectAsBefore(1, 1);
        harness::pressKey(SDLK_u);  // a second undo: nothing to take back
        harness::pressButton(BTN_X);
        expectAsBefore(1, 1);
        harness::pressKey(SDLK_d);  // ACES again
        dicegame::rollTo({6, 6, 6, 6, 6});  // the second person's roll makes it final
        harness::pressKey(SDLK_u);
        harness::atStep([] {
            EXPECT_EQ(currentPlayer, 2);
            EXPECT_TRUE(categoryRecorded(scoreCards[1], CATEGORY_ACES));
            EXPECT_FALSE(takeBackPossible());
            EXPECT_FALSE(undoButtonDrawn());
        });
        harness::pressKey(SDLK_ESCAPE);
        dicegame::leaveResults();
        runGame();
        EXPECT_EQ(harness::stepsLeft(), 1u);
    }
}

// A person, then a computer: the person's box is shown for a second, the computer waiting, and can be
// taken back inside it (by each way) or in the computer's start before its roll; after the computer's
// first roll it cannot.
TEST_F(TakeBackTest, BeforeAComputerTheBoxIsShownASecondAndCanBeTakenBackUntilItsRoll)
{
    struct Case {
        const char* what;
        Way way;
        int framesAfterTheBox;  // when the undo is asked for
        bool takenBack;
    };
    const Case cases[] = {
        {"U inside the second", Way::KEY_U, 5, true},
        {"X inside the second", Way::CONSOLE_X, COMPUTER_SHOW_FRAMES - 3, true},
        {"UNDO inside the second", Way::UNDO_BUTTON, 10, true},
        {"U in the computer's start", Way::KEY_U, COMPUTER_SHOW_FRAMES + 2, true},
        {"U after its first roll", Way::KEY_U, COMPUTER_SHOW_FRAMES + COMPUTER_START_FRAMES + 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        numPlayers = 2;
        numComputers = 1;
        computerLevel = static_cast<Uint8>(ComputerLevel::BEST);
        rollAndPointAtAces();
        noteTheGameBeforeTheBox();
        harness::pressKey(SDLK_d);
        harness::atStep([] {
            // The person's card with its new box and total, the dice it was made of, no assist.
            EXPECT_TRUE(personsBoxShown());
            EXPECT_EQ(currentPlayer, 1);
            EXPECT_EQ(scoreCards[1].grandTotal, 3);
            EXPECT_EQ(dice[3].held, 1);
            EXPECT_TRUE(undoButtonDrawn());
            EXPECT_EQ(dicegame::headingStrip(), dicegame::expectedHeadingStrip("PLAYER ONE"));
            harness::saveScreenshot("game_screen_undo");
        });
        harness::idle(c.framesAfterTheBox - 2);
        takeBack(c.way);
        if (c.takenBack) {
            expectAsBefore(1, 1);
            harness::idle(COMPUTER_SHOW_FRAMES + 10);  // the computer does not move
            harness::atStep([] {
                EXPECT_EQ(currentPlayer, 1);
                EXPECT_EQ(rollsLeft, ROLLS_PER_TURN - 1);
                EXPECT_FALSE(personsBoxShown());
            });
        } else {
            harness::atStep([] {
                EXPECT_EQ(currentPlayer, 2);
                EXPECT_TRUE(categoryRecorded(scoreCards[1], CATEGORY_ACES));
                EXPECT_EQ(boxesTakenBack[1], 0u);
                EXPECT_FALSE(undoButtonDrawn());
            });
        }
        harness::pressKey(SDLK_ESCAPE);
        dicegame::leaveResults();
        runGame();
        EXPECT_EQ(harness::stepsLeft(), 1u);
    }
}

// The game's last box ends it at once: the results come up with no box to take back, nor any frame
// that offered one.
TEST_F(TakeBackTest, TheGamesLastBoxCannotBeTakenBack)
{
    numPlayers = 1;
    static bool offered = false;
    harness::onEveryFrame([](int) { offered = offered || takeBackPossible() || undoButtonDrawn(); });
    harness::atStep([] { fillAllButThreeOfAKind(scoreCards[1]); });
    dicegame::rollTo({4, 4, 4, 2, 3});
    dicegame::clickCategory(CATEGORY_THREE_OF_A_KIND);
    harness::idle(4);
    harness::pressKey(SDLK_u);  // on the results: nothing
    harness::atStep([] {
        EXPECT_EQ(gameRunning, 0);
        EXPECT_TRUE(allBoxesRecorded(scoreCards[1]));
        EXPECT_FALSE(harness::fileExists(KEPT_GAME_PATH));
    });
    dicegame::leaveResults();
    harness::idle(2);
    harness::pressKey(SDLK_b);  // the review's pages after a game played out
    harness::idle(2);
    harness::pressKey(SDLK_b);
    runGame();
    harness::onEveryFrame(nullptr);
    EXPECT_FALSE(offered);
    EXPECT_EQ(boxesTakenBack[1], 0u);
}

// With no box to take back, U and X do nothing, not even clear the keys held with them, and the strip
// where the UNDO button stands shows the background as ever.
TEST_F(TakeBackTest, WithNoBoxToTakeBackEveryKeyIsAsEver)
{
    numPlayers = 1;
    static std::vector<Uint16> strip;
    harness::atStep([] {
        for (int y = TAKE_BACK_TARGET_TOP; y <= TAKE_BACK_TARGET_BOTTOM; ++y) {
            for (int x = TAKE_BACK_TARGET_LEFT; x <= TAKE_BACK_TARGET_RIGHT; ++x) strip.push_back(harness::pixelAt(x, y));
        }
        EXPECT_FALSE(undoButtonDrawn());
    });
    dicegame::rollTo({1, 2, 3, 4, 6});
    harness::pressKey(SDLK_LEFT);  // the categories, on ACES
    harness::keyDown(SDLK_DOWN);   // held: the cursor walks down
    harness::idle(2);
    harness::pressKey(SDLK_u);
    harness::pressButton(BTN_X);
    harness::idle(8);
    harness::atStep([] {
        EXPECT_GT(cursorRow, 3);  // DOWN stayed held through U and X
        EXPECT_EQ(gameRecordLength, 0);
        std::vector<Uint16> now;
        for (int y = TAKE_BACK_TARGET_TOP; y <= TAKE_BACK_TARGET_BOTTOM; ++y) {
            for (int x = TAKE_BACK_TARGET_LEFT; x <= TAKE_BACK_TARGET_RIGHT; ++x) now.push_back(harness::pixelAt(x, y));
        }
        EXPECT_EQ(now, strip);
    });
    harness::keyUp(SDLK_DOWN);
    harness::click((TAKE_BACK_TARGET_LEFT + TAKE_BACK_TARGET_RIGHT) / 2, TAKE_BACK_BUTTON_Y + 5);  // nothing there
    harness::atStep([] {
        EXPECT_EQ(gameRecordLength, 0);
        EXPECT_EQ(currentPlayer, 1);
    });
    harness::pressKey(SDLK_ESCAPE);
    dicegame::leaveResults();
    runGame();
}

namespace {

constexpr int CHOICES_TOP = 60 + 4 * 13 + 6;
constexpr int FIGURE_PITCH = 13;

bool reviewShowsTakenBack(const std::string& count)
{
    int width = 0;
    TTF_SizeText(fontSmall, count.c_str(), &width, nullptr);
    const int y = CHOICES_TOP + 2 * FIGURE_PITCH;
    return bandShows(menusPlainImage,
                     {{"Boxes taken back", fontSmall, 10, y, ALIGN_LEFT}, {count, fontSmall, 300 - width, y, ALIGN_LEFT}},
                     y, FIGURE_PITCH);
}

}  // namespace

// The review judges the box finally kept: a box taken back is neither valued nor counted as a
// choice, and the person's page says how many were taken back.
TEST_F(TakeBackTest, TheReviewJudgesTheBoxFinallyKeptAndCountsThoseTakenBack)
{
    backdropCount = 0;
    numPlayers = 1;
    static SeatReview afterTheSlip;
    static bool pageSeen = false;
    dicegame::rollTo({5, 5, 5, 6, 6});
    dicegame::clickCategory(CATEGORY_CHANCE);  // the slip
    harness::atStep([] { afterTheSlip = seatReviews[1]; });
    harness::pressKey(SDLK_u);
    harness::atStep([] {
        EXPECT_EQ(seatReviews[1].choices, 0);
        EXPECT_EQ(seatReviews[1].lossTotal, 0);
        EXPECT_EQ(gameRecordLength, 0);
    });
    dicegame::clickCategory(CATEGORY_THREE_OF_A_KIND);
    harness::pressKey(SDLK_u);
    dicegame::clickCategory(CATEGORY_THREE_OF_A_KIND);
    harness::onEveryFrame([](int) {
        if (gameRunning == 0 &&
            bandShows(menusPlainImage, {{"HOW YOU PLAYED", fontLarge, 0, 5, ALIGN_CENTRE, COLOUR_TITLE}}, 5, 22)) {
            pageSeen = pageSeen || reviewShowsTakenBack("2");
        }
    });
    harness::pressKey(SDLK_x);  // pause, then QUIT: the review follows
    harness::click(100, 100);
    dicegame::leaveResults();
    harness::pressKey(SDLK_b);
    harness::pressKey(SDLK_b);
    runGame();
    harness::onEveryFrame(nullptr);
    ASSERT_NE(reviewTable, nullptr);
    EXPECT_EQ(afterTheSlip.choices, 1);
    EXPECT_EQ(seatReviews[1].choices, 1);  // the three of a kind alone
    EXPECT_EQ(boxesTakenBack[1], 2u);
    EXPECT_TRUE(pageSeen);
    EXPECT_EQ(gameRecordLength, 1);
    EXPECT_EQ(keptgame::recordLineText(gameRecord[0].line).substr(0, 10), "1 55566 2 ");
}
