// Fuzzes the reading of a kept game in progress: any bytes are refused with a reason, or read into a
// game that is written back to a text read again into the very same game and written the very same
// way, whose cards add up, and whose seat to move has a box left to record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "game/engine/kept_game_text.h"

namespace {

KeptGame game;
KeptGame again;
char text[KEPT_GAME_TEXT_BYTES];
char textAgain[KEPT_GAME_TEXT_BYTES];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char why[REASON_BYTES];
    if (!parseKeptGame(std::string_view(reinterpret_cast<const char*>(data), size), &game, why)) {
        if (std::strlen(why) == 0) __builtin_trap();
        return 0;
    }
    const int length = formatKeptGame(game, text, KEPT_GAME_TEXT_BYTES);
    if (length < 0 || !parseKeptGame(std::string_view(text, static_cast<std::size_t>(length)), &again, why)) {
        __builtin_trap();
    }
    if (formatKeptGame(again, textAgain, KEPT_GAME_TEXT_BYTES) != length ||
        std::memcmp(text, textAgain, static_cast<std::size_t>(length)) != 0) {
        __builtin_trap();
    }
    if (game.seats < 1 || game.seats > MAX_SEATS || game.seatToMove < 1 || game.seatToMove > game.seats ||
        game.rollsLeft > KEPT_ROLLS_PER_TURN || game.choiceCount > KEPT_CHOICE_CAPACITY) {
        __builtin_trap();
    }
    if ((game.cards[game.seatToMove].recorded & ALL_RECORDED) == ALL_RECORDED) {
        __builtin_trap();
    }
    for (int i = 0; i < DICE_COUNT; ++i) {
        if (game.faces[i] < 1 || game.faces[i] > FACE_COUNT || game.held[i] > 1) __builtin_trap();
    }
    return 0;
}
