// The drifting dice: when they start, where, how they move, retire and are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/assets.h"
#include "shell/backdrop.h"
#include "tests/harness/harness.h"

namespace {

class BackdropTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        clearSlots();
    }

    static void clearSlots()
    {
        for (FloatingDie& die : backdropDice) die.active = 0;
    }

    static int w() { return dieImages[1]->w; }
    static int h() { return dieImages[1]->h; }
};

}  // namespace

TEST_F(BackdropTest, ADieStartsOnFortyFramesInAHundred)
{
    harness::queueRandom({59});
    spawnBackdropDie();
    EXPECT_EQ(backdropDice[1].active, 0);
    EXPECT_EQ(harness::queuedRandomLeft(), 0u);

    // The draws come in order: the chance, the face, the direction, the speed, the position.
    harness::queueRandom({60, 0, 0, 0, 17});
    spawnBackdropDie();
    const FloatingDie& die = backdropDice[1];
    EXPECT_EQ(die.active, 1);
    EXPECT_EQ(die.face, 1);
    EXPECT_EQ(die.direction, MOVING_RIGHT);
    EXPECT_EQ(die.speed, 1);
    EXPECT_EQ(die.x, -w());
    EXPECT_EQ(die.y, 17);
    EXPECT_EQ(harness::queuedRandomLeft(), 0u);
}

TEST_F(BackdropTest, FacesFollowTheirShareOfOneHundredAndTwenty)
{
    const int draws[] = {0, 20, 21, 40, 41, 60, 61, 80, 81, 100, 101, 119};
    const int faces[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
    for (int i = 0; i < 12; ++i) {
        clearSlots();
        harness::queueRandom({99, draws[i], 2, 2, 0});
        spawnBackdropDie();
        EXPECT_EQ(backdropDice[1].face, faces[i]) << "draw " << draws[i];
        EXPECT_EQ(backdropDice[1].speed, 3);
    }
}

// Each direction starts just outside its edge and at a random place across the other axis that
// keeps the whole die on the screen.
TEST_F(BackdropTest, EachDirectionStartsOutsideItsEdge)
{
    const int big = 2147483647;
    struct Case {
        int direction;
        int x, y;
    };
    const Case cases[] = {
        {MOVING_RIGHT, -w(), big % (240 - h())},
        {MOVING_LEFT, 320 + w(), big % (240 - h())},
        {MOVING_DOWN, big % (320 - w()), -h()},
        {MOVING_UP, big % (320 - w()), 240 + h()},
    };
    for (const Case& c : cases) {
        clearSlots();
        harness::queueRandom({70, 50, c.direction, 1, big});
        spawnBackdropDie();
        EXPECT_EQ(backdropDice[1].direction, c.direction);
        EXPECT_EQ(backdropDice[1].x, c.x) << c.direction;
        EXPECT_EQ(backdropDice[1].y, c.y) << c.direction;
        EXPECT_EQ(backdropDice[1].speed, 2);
    }
}

TEST_F(BackdropTest, TheLowestFreeSlotIsTakenAndAFullTableStartsNothing)
{
    backdropDice[1].active = 1;
    backdropDice[2].active = 1;
    harness::queueRandom({60, 0, 0, 0, 0});
    spawnBackdropDie();
    EXPECT_EQ(backdropDice[3].active, 1);

    for (int slot = 1; slot <= backdropCount; ++slot) backdropDice[slot].active = 1;
    backdropDice[11].active = 0;
    harness::queueRandom({99, 5, 5});
    spawnBackdropDie();  // the chance is still drawn, nothing more
    EXPECT_EQ(harness::queuedRandomLeft(), 2u);
    EXPECT_EQ(backdropDice[11].active, 0);
}

TEST_F(BackdropTest, DiceMoveByTheirSpeedAndRetireOnceOffTheFarSide)
{
    harness::queueRandom({99, 0, MOVING_RIGHT, 2, 0, 99, 0, MOVING_UP, 0, 0});
    spawnBackdropDie();
    spawnBackdropDie();
    FloatingDie& right = backdropDice[1];
    FloatingDie& up = backdropDice[2];
    right.x = 318;
    moveBackdropDice();
    EXPECT_EQ(right.x, 321);
    EXPECT_EQ(right.active, 0);  // retired on the move that took it off the screen
    EXPECT_EQ(up.y, 240 + h() - 1);
    EXPECT_EQ(up.active, 1);

    up.y = -h() + 1;
    moveBackdropDice();
    EXPECT_EQ(up.y, -h());
    EXPECT_EQ(up.active, 0);
}

// A die entering from the right starts a full width beyond the edge: its first column shows after
// it has moved w + 1 pixels. One entering from the left shows from its first move.
TEST_F(BackdropTest, DiceComeIntoViewAsTheyCross)
{
    const auto visibleIn = [](int left, int width) {
        fillSurface(screen, COLOUR_BACKGROUND);
        drawBackdropDice();
        return harness::countInRegion(left, 0, width, 240, COLOUR_BACKGROUND) < width * 240;
    };
    const auto visibleAtRightEdge = [&visibleIn] { return visibleIn(310, 10); };
    const auto visibleAtLeftEdge = [&visibleIn] { return visibleIn(0, 10); };

    harness::queueRandom({99, 0, MOVING_LEFT, 0, 100});
    spawnBackdropDie();
    FloatingDie& die = backdropDice[1];
    for (int step = 1; step <= w(); ++step) {
        moveBackdropDice();
        ASSERT_FALSE(visibleAtRightEdge()) << "after " << step << " moves";
    }
    EXPECT_EQ(die.x, 320);
    moveBackdropDice();
    EXPECT_EQ(die.x, 319);
    EXPECT_TRUE(visibleAtRightEdge());

    clearSlots();
    harness::queueRandom({99, 0, MOVING_RIGHT, 0, 100});
    spawnBackdropDie();
    EXPECT_FALSE(visibleAtLeftEdge());
    moveBackdropDice();
    EXPECT_EQ(die.x, -w() + 1);
    EXPECT_TRUE(visibleAtLeftEdge());
}

TEST_F(BackdropTest, DiceAreFaintAndHigherSlotsAreDrawnOverLowerOnes)
{
    harness::queueRandom({99, 0, MOVING_DOWN, 0, 100, 99, 110, MOVING_DOWN, 0, 100});
    spawnBackdropDie();
    spawnBackdropDie();
    backdropDice[1].y = backdropDice[2].y = 50;
    backdropDice[1].x = backdropDice[2].x = 100;

    // Alone, the die's centre is a blend of its own colour and the green.
    backdropDice[2].active = 0;
    fillSurface(screen, COLOUR_BACKGROUND);
    drawBackdropDice();
    const Uint16 green = harness::mapped(COLOUR_BACKGROUND);
    int changed = 0;
    for (int y = 50; y < 50 + h(); ++y)
        for (int x = 100; x < 100 + w(); ++x) changed += harness::pixelAt(x, y) != green;
    EXPECT_GT(changed, w() * h() / 4);
    // A known pixel of the die, its centre, shows at 64/255 of its strength over the green: each
    // colour lies within one step of the 16-bit screen of the blend.
    Uint8 dieColour[3] = {};
    SDL_LockSurface(dieImages[1]);
    const Uint16 centre = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(dieImages[1]->pixels) +
                                                          (h() / 2) * dieImages[1]->pitch)[w() / 2];
    SDL_UnlockSurface(dieImages[1]);
    SDL_GetRGB(centre, dieImages[1]->format, &dieColour[0], &dieColour[1], &dieColour[2]);
    Uint8 shown[3] = {};
    SDL_GetRGB(harness::pixelAt(100 + w() / 2, 50 + h() / 2), screen->format, &shown[0], &shown[1], &shown[2]);
    const Uint8 greenColour[3] = {COLOUR_BACKGROUND.r, COLOUR_BACKGROUND.g, COLOUR_BACKGROUND.b};
    const int step[3] = {255 / 31 + 1, 255 / 63 + 1, 255 / 31 + 1};  // 5, 6 and 5 bits
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
        const double blend = greenColour[c] + (dieColour[c] - greenColour[c]) * (BACKDROP_ALPHA / 255.0);
        EXPECT_NEAR(shown[c], blend, step[c]) << "colour " << c;
        differs = differs || std::abs(dieColour[c] - greenColour[c]) > 4 * step[c];
    }
    EXPECT_TRUE(differs) << "the centre pixel must stand out from the green for the check to mean anything";
    SDL_Surface* opaque = SDL_DisplayFormat(dieImages[1]);
    const SpriteRegion whole{0, 0, static_cast<Uint16>(w()), static_cast<Uint16>(h())};
    EXPECT_FALSE(harness::spriteDrawnAt(opaque, whole, 100, 50));  // never at full strength
    SDL_FreeSurface(opaque);

    // Two solid stand-ins: slot 2 covers slot 1 where they overlap.
    backdropDice[2].active = 1;
    SDL_Surface* red = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 16, screen->format->Rmask,
                                            screen->format->Gmask, screen->format->Bmask, 0);
    SDL_Surface* blue = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 16, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
    fillSurface(red, Colour{255, 0, 0});
    fillSurface(blue, Colour{0, 0, 255});
    SDL_Surface* images[2] = {backdropDice[1].image, backdropDice[2].image};
    backdropDice[1].image = red;
    backdropDice[2].image = blue;
    backdropDice[2].x = 110;
    fillSurface(screen, COLOUR_BACKGROUND);
    drawBackdropDice();
    EXPECT_EQ(harness::pixelAt(105, 55), harness::mapped(Colour{255, 0, 0}));
    EXPECT_EQ(harness::pixelAt(115, 55), harness::mapped(Colour{0, 0, 255}));
    backdropDice[1].image = images[0];
    backdropDice[2].image = images[1];
    SDL_FreeSurface(red);
    SDL_FreeSurface(blue);
}
