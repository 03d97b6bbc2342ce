// The seats' names, the same on the game screen, the pause menu, the review and the record.
#include "game/seat_names.h"

#include <cstdio>
#include <cstring>

char storedSeatNames[MAX_PLAYERS + 1][SEAT_NAME_LENGTH + 1];

namespace {

// By seat; entry 0 is not used. The computer's seats keep their number and say CPU.
constexpr const char* PLAYER_HEADINGS[MAX_PLAYERS + 1] = {
    "",            "PLAYER ONE", "PLAYER TWO",   "PLAYER THREE", "PLAYER FOUR",
    "PLAYER FIVE", "PLAYER SIX", "PLAYER SEVEN", "PLAYER EIGHT",
};
constexpr const char* COMPUTER_HEADINGS[MAX_PLAYERS + 1] = {
    "", "CPU ONE", "CPU TWO", "CPU THREE", "CPU FOUR", "CPU FIVE", "CPU SIX", "CPU SEVEN", "CPU EIGHT",
};

bool seatInRange(int seat) { return seat >= 1 && seat <= MAX_PLAYERS; }

}  // namespace

const char* seatHeading(int seat)
{
    if (!seatInRange(seat)) {
        return "";
    }
    return isComputerSeat(seat) ? COMPUTER_HEADINGS[seat] : PLAYER_HEADINGS[seat];
}

const char* seatName(int seat)
{
    if (seatInRange(seat) && storedSeatNames[seat][0] != '\0') {
        return storedSeatNames[seat];
    }
    return seatHeading(seat);
}

// A name of spaces only (the name entry stores one) would leave the seat nameless on the pages:
// the seat keeps its heading instead.
void nameSeat(int seat, const char* name)
{
    if (seatInRange(seat) && name != nullptr && name[std::strspn(name, " ")] != '\0') {
        std::snprintf(storedSeatNames[seat], sizeof storedSeatNames[seat], "%s", name);
    }
}

void forgetSeatNames()
{
    for (char(&name)[SEAT_NAME_LENGTH + 1] : storedSeatNames) name[0] = '\0';
}
