// What the dice-game tests share: a started game with the music off, chosen rolls, clicks on the
// sheet's rows and dice, and the heading strip of a frame.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "game/best_move.h"
#include "game/dice.h"
#include "game/dice_view.h"
#include "game/game_state.h"
#include "game/score_sheet.h"
#include "game/scoring.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"
#include "tests/harness/harness.h"

// The real start-up with the music off, so that no track or panel mixes into the frames or the
// random numbers the tests choose; and a high-score table out of reach, so that every game ends on
// the results screen alone (see leaveResults) without a name to type.
class DiceGameTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        settings.musicOn = 0;
        for (HighScoreEntry& entry : highScoreTable) entry.score = 1000000;
    }
};

namespace dicegame {

// Every game ends on the results screen; B leaves it.
inline void leaveResults() { harness::pressButton(BTN_B); }

// The random numbers of one roll that lands the free dice, top to bottom, on `faces`: the roll
// sound's pick (while sound effects are on), then the roll's own draw and the 29 tumbling frames'
// draws, every one of them giving the same faces. Only the last draw counts, as in the game.
inline void queueRoll(const std::vector<int>& faces)
{
    if (settings.sfxOn == 1) {
        harness::queueRandom({0});
    }
    for (int draw = 0; draw <= ROLL_TUMBLE_FRAMES; ++draw) {
        for (int face : faces) {
            harness::queueRandom({face});
        }
    }
}

// A roll by the Y key (s on the keyboard) whose free dice land on `faces`.
inline void rollTo(std::initializer_list<int> faces)
{
    const std::vector<int> chosen(faces);
    harness::atStep([chosen] {
        EXPECT_EQ(harness::queuedRandomLeft(), 0u) << "the last roll used fewer numbers than queued";
        queueRoll(chosen);
    });
    harness::pressKey(SDLK_s);
}

// A tap in the middle of a category's row or of a die.
inline void clickCategory(int category)
{
    const CategoryRow& row = CATEGORY_ROWS[category - 1];
    harness::click(100, (row.bandTop + row.bandBottom) / 2);
}
inline void clickDie(int die) { harness::click(DIE_X + DIE_SIZE / 2, dieTopY(die) + DIE_SIZE / 2); }

// Sets the dice by value, none held.
inline void setDice(std::initializer_list<int> values)
{
    int i = 0;
    for (int value : values) {
        dice[i].value = static_cast<Uint8>(value);
        dice[i].held = 0;
        ++i;
    }
}

// The top of the game screen, above the first label: the heading and the sheet behind it.
constexpr int HEADING_ROWS = 30;

inline std::vector<Uint16> headingStrip()
{
    std::vector<Uint16> strip;
    for (int y = 0; y < HEADING_ROWS; ++y) {
        for (int x = 0; x < screen->w; ++x) {
            strip.push_back(harness::pixelAt(x, y));
        }
    }
    return strip;
}

// The heading strip as a frame with this heading and no advice shows it, drawn apart from the game:
// with the advice's button unlit on a person's seat, without it on a computer's.
inline std::vector<Uint16> expectedHeadingStrip(const char* heading, bool adviceButton = true)
{
    const SDL_PixelFormat* format = screen->format;
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, format->BitsPerPixel,
                                              format->Rmask, format->Gmask, format->Bmask, format->Amask);
    fillSurface(frame, COLOUR_WHITE);
    blitRegion(backgroundImage, frame, 0, 0, 0, 0, static_cast<Uint16>(backgroundImage->w),
               static_cast<Uint16>(backgroundImage->h));
    drawText(frame, heading, fontLarge, 0, 5, COLOUR_TITLE, ALIGN_CENTRE);
    if (adviceButton) {
        SDL_Surface* const display = screen;  // the advice's button, unlit, drawn into the frame
        screen = frame;
        const Uint8 showing = adviceShowing;
        adviceShowing = 0;
        drawAdviceButton();
        adviceShowing = showing;
        screen = display;
    }
    std::vector<Uint16> strip;
    SDL_LockSurface(frame);
    for (int y = 0; y < HEADING_ROWS; ++y) {
        const auto* row = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
        strip.insert(strip.end(), row, row + frame->w);
    }
    SDL_UnlockSurface(frame);
    SDL_FreeSurface(frame);
    return strip;
}

// One turn as the advice says, each roll taken by `roll`, every hold and box as the advice says,
// recorded by the game's own scoring. False when there is no advice (no table).
inline bool playAdvisedTurn(void (*roll)())
{
    turnFinished = 0;
    while (turnFinished == 0) {
        roll();
        diceRolling = 0;
        dismissAdvice();
        toggleAdvice();
        if (adviceShowing != 1) {
            return false;
        }
        if (shownAdvice.kind == AdviceKind::RECORD) {
            cursorRow = shownAdvice.category;
            scoreCategory();
        } else {
            for (int i = 0; i < DICE_COUNT; ++i) dice[i].held = adviceKeepsDie[i];
        }
    }
    updateTotals();
    return true;
}

// One whole game for one player, every roll by rollDice (no sound, no record of the keeps) and
// every hold and box as the advice says. Returns the final total.
inline Sint32 playAdvisedGame()
{
    numPlayers = 1;
    resetGame();
    for (int turn = 0; turn < CATEGORY_COUNT; ++turn) {
        if (!playAdvisedTurn([] {
                rollDice();
                --rollsLeft;
            })) {
            return -1;  // no table, no advice
        }
    }
    return scoreCards[1].grandTotal;
}

}  // namespace dicegame
