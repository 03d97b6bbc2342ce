// Drawing the dice and pips, and the sound of a roll.
#include "game/dice_view.h"

#include <SDL_mixer.h>

#include "game/dice.h"
#include "game/game_state.h"
#include "music/settings.h"
#include "shell/assets.h"
#include "shell/random.h"

namespace {

// The roll sounds share one channel, so a new roll cuts off the last one's clatter.
constexpr int ROLL_SOUND_CHANNEL = 1;

void playRollSound()
{
    Mix_Chunk* const sounds[] = {diceRollSound1, diceRollSound2, diceRollSound3};
    Mix_PlayChannel(ROLL_SOUND_CHANNEL, sounds[randomBelow(3)], 0);
}

}  // namespace

void takeRoll()
{
    if (rollsLeft == 0) {
        return;
    }
    if (settings.sfxOn == 1) {
        playRollSound();
    }
    rollAndCount();
}

void drawDice()
{
    for (int i = 0; i < DICE_COUNT; ++i) {
        blitSprite(spriteSheet, dieSprite(shownFace(i), dice[i].held == 1), DIE_X, dieTopY(i + 1));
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
