// Rolling and holding the five dice, the roll sound, the tumble, and drawing the dice and pips.
#include "game/dice.h"

#include <SDL_mixer.h>

#include "game/game_state.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/random.h"

namespace {

// The roll sounds share one channel, so a new roll cuts off the last one's clatter.
constexpr int ROLL_SOUND_CHANNEL = 1;

// rand() % 7 gives 0..6; a 0 is drawn again at once, so each face comes up equally often.
Uint8 drawDieValue()
{
    Sint32 value = randomBelow(7);
    while (value == 0) {
        value = randomBelow(7);
    }
    return static_cast<Uint8>(value);
}

void playRollSound()
{
    Mix_Chunk* const sounds[] = {diceRollSound1, diceRollSound2, diceRollSound3};
    Mix_PlayChannel(ROLL_SOUND_CHANNEL, sounds[randomBelow(3)], 0);
}

}  // namespace

Uint8 dieFace(Uint8 value) { return static_cast<Uint8>(value & 7); }

void rollDice()
{
    diceRolling = 1;
    for (Die& die : dice) {
        if (die.held == 0) {
            die.value = drawDieValue();
        }
    }
}

void takeRoll()
{
    if (rollsLeft == 0) {
        return;
    }
    if (settings.sfxOn == 1) {
        playRollSound();
    }
    rollDice();
    --rollsLeft;
}

void toggleHold()
{
    if (!holdsAllowed()) {
        return;
    }
    if (cursorRow < 1 || cursorRow > DICE_COUNT) {
        return;
    }
    Die& die = dice[cursorRow - 1];
    die.held = die.held == 0 ? 1 : 0;
}

void stepRollAnimation()
{
    if (diceRolling != 1) {
        return;
    }
    ++rollAnimFrames;
    if (rollAnimFrames > ROLL_TUMBLE_FRAMES) {
        rollAnimFrames = 0;
        diceRolling = 0;
    }
}

void drawDice()
{
    for (int i = 0; i < DICE_COUNT; ++i) {
        Die& die = dice[i];
        // The faces a free die shows while it tumbles are real draws: the last one is the roll's
        // result, so what the player saw land is what scores.
        if (diceRolling == 1 && die.held == 0) {
            die.value = drawDieValue();
        }
        blitSprite(spriteSheet, dieSprite(die.value, die.held == 1), DIE_X, dieTopY(i + 1));
    }
}

void drawRollPips()
{
    for (int n = 0; n < ROLLS_PER_TURN; ++n) {
        if (rollsLeft >= n + 1) {
            blitSprite(spriteSheet, ROLL_PIP_SPRITE, ROLL_PIP_X, ROLL_PIP_Y[n]);
        }
    }
}
