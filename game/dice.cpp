// Rolling and holding the five dice, and the tumble.
#include "game/dice.h"

#include <cstring>

#include "game/engine/dice_rolls.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/take_back.h"
#include "shell/random.h"

namespace {

// The faces the free dice show on each frame of the tumble, drawn with the roll.
Uint8 tumbleFaces[ROLL_TUMBLE_FRAMES + 1][DICE_COUNT];

// The engine's rule, shared with the computer's games on the command line.
Uint8 drawDieValue() { return static_cast<Uint8>(rollDieFace(randomBelow)); }

}  // namespace

Uint8 dieFace(Uint8 value) { return static_cast<Uint8>(value & 7); }

void diceFaces(std::uint8_t (&faces)[DICE_COUNT])
{
    for (int i = 0; i < DICE_COUNT; ++i) faces[i] = dieFace(dice[i].value);
}

// The roll's result is drawn with the roll, not as the dice land, so that the game can be kept with
// it before they tumble: a roll cannot be taken again by cutting the power. The faces of the tumble
// are drawn with it, in the order a draw per frame would take them, the last one the result; what
// the player sees land is what scores.
void rollDice()
{
    diceRolling = 1;
    rollAnimFrames = 0;
    for (Uint8(&faces)[DICE_COUNT] : tumbleFaces) {
        for (int i = 0; i < DICE_COUNT; ++i) {
            if (dice[i].held == 0) {
                faces[i] = drawDieValue();
            }
        }
    }
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (dice[i].held == 0) {
            dice[i].value = tumbleFaces[ROLL_TUMBLE_FRAMES][i];
        }
    }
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
    forgetTakeBack();  // the next roll by anyone makes the last box final
    gameMoved = 1;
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
    }
}

Uint8 shownFace(int die)
{
    const Die& shown = dice[die];
    if (diceRolling == 1 && shown.held == 0 && rollAnimFrames >= 1 && rollAnimFrames <= ROLL_TUMBLE_FRAMES) {
        return tumbleFaces[rollAnimFrames][die];
    }
    return shown.value;
}
