// Rolling and holding the five dice, and the tumble.
#include "game/dice.h"

#include <cstring>

#include "game/engine/dice_rolls.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "shell/random.h"

namespace {

// The engine's rule, shared with the computer's games on the command line.
Uint8 drawDieValue() { return static_cast<Uint8>(rollDieFace(randomBelow)); }

void drawFreeDice()
{
    for (Die& die : dice) {
        if (die.held == 0) {
            die.value = drawDieValue();
        }
    }
}

}  // namespace

Uint8 dieFace(Uint8 value) { return static_cast<Uint8>(value & 7); }

void diceFaces(std::uint8_t (&faces)[DICE_COUNT])
{
    for (int i = 0; i < DICE_COUNT; ++i) faces[i] = dieFace(dice[i].value);
}

void rollDice()
{
    diceRolling = 1;
    drawFreeDice();
}

void rollAndCount()
{
    if (rollsLeft == 0) {
        return;
    }
    if (holdsAllowed()) {  // a roll between rolls keeps the held dice: the player's choice
        std::uint8_t faces[DICE_COUNT];
        diceFaces(faces);
        recordKeep(faces);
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

void diceForKeep(const Uint8 (&keep)[FACE_COUNT], Uint8 (&chosen)[DICE_COUNT])
{
    Uint8 wanted[FACE_COUNT];
    std::memcpy(wanted, keep, sizeof wanted);
    std::memset(chosen, 0, sizeof chosen);
    for (int heldFirst = 1; heldFirst >= 0; --heldFirst) {
        for (int i = 0; i < DICE_COUNT; ++i) {
            const int face = dieFace(dice[i].value);
            if (dice[i].held == heldFirst && chosen[i] == 0 && face >= 1 && face <= FACE_COUNT && wanted[face - 1] > 0) {
                --wanted[face - 1];
                chosen[i] = 1;
            }
        }
    }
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
        return;
    }
    // The faces a free die shows while it tumbles are real draws: the last one is the roll's
    // result, so what the player saw land is what scores.
    drawFreeDice();
}
