// The text of the game in progress, "quindle/gameinprogress.txt": every seat, card and choice of a
// game not yet over, and where its turn stands, so that a game cut off by a closed window, a signal,
// a crash or a power cut goes on from where it stood. A version line, then one line a thing:
//
//     quindle game in progress, version 1
//     seats 3 computers 1 level good assist on
//     turn 2 rolls 1 dice 52536 held 01100
//     cursor 2 4 7 4 237 149
//     card 1 total=9 threes=9
//     card 2 total=0
//     card 3 total=14 chance=14
//     takenback 1 0 0
//     choices 4
//     1 33312 2 -> box threes
//     ...
//     end
//
// The choices are the record's (record_text.h) without the boxes before each: those follow from the
// choices before. A file is read only whole and only when it describes a state a game can reach: the
// cards must add up to their totals and be those the choices lead to, turn by turn. Plain C++ without
// SDL.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/engine/category_score.h"
#include "game/engine/choice_review.h"
#include "game/engine/record_text.h"

constexpr int KEPT_GAME_VERSION = 1;
constexpr int KEPT_LEVEL_COUNT = 3;         // the computers' levels, 1..3 as ComputerLevel numbers them
constexpr int KEPT_ROLLS_PER_TURN = 3;
// A turn holds at most three choices (a keep after each of the first two rolls, then a box): a box
// taken back and chosen again is the same choice made anew.
constexpr int KEPT_CHOICE_CAPACITY = MAX_SEATS * CATEGORY_COUNT * KEPT_ROLLS_PER_TURN;
constexpr int KEPT_TAKEN_BACK_MOST = 99999;  // a count of boxes taken back stops here
// The longest text a game makes is under 13,000 bytes: eight full cards and 312 choices.
constexpr int KEPT_GAME_TEXT_BYTES = 16384;

// The game screen's cursor: the column (1 the categories, 2 the dice), its row (0 for none), the row
// each column keeps while the cursor is in the other, and where its pointer is drawn.
struct KeptCursor {
    int column;
    int row;
    int savedCategoryRow;
    int savedDieRow;
    int pointerX;
    int pointerY;
};

struct KeptGame {
    int seats;        // 1..MAX_SEATS: the people's, then the computers'
    int computers;    // 0..seats: the last seats
    int level;        // the computers' level, 1..KEPT_LEVEL_COUNT
    bool assistOff;   // the score assist hidden
    int seatToMove;   // 1..seats
    std::uint8_t rollsLeft;          // 3 before the turn's first roll
    std::uint8_t faces[DICE_COUNT];  // 1..6; 1 to 5 in order before the first roll
    std::uint8_t held[DICE_COUNT];   // 0 or 1; none before the first roll
    KeptCursor cursor;               // as it stands: on a computer's seat, the computer's
    bool peoplesCursorAside;         // the seat to move is a computer's: the people's cursor waits
    KeptCursor peoplesCursor;
    CardBoxes cards[MAX_SEATS + 1];  // by seat; entry 0 unused
    int takenBack[MAX_SEATS + 1];    // by seat: the boxes each person took back
    // The box of the last choice while it can still be taken back (a person's, with no roll since):
    // the holds and the people's cursor as they stood when it was recorded.
    bool takeBackPossible;
    std::uint8_t takeBackHeld[DICE_COUNT];
    KeptCursor takeBackCursor;
    int choiceCount;
    RecordLine choices[KEPT_CHOICE_CAPACITY];  // read back with each one's card before it
};

// The game's text; its length, or -1 when it does not fit `capacity` bytes.
int formatKeptGame(const KeptGame& game, char* text, int capacity);

// Reads a whole kept game. False, with `why` saying what is wrong, for text that is not one this
// version wrote or that no game can reach; `game` may then hold part of it.
bool parseKeptGame(std::string_view text, KeptGame* game, char (&why)[REASON_BYTES]);

// The card a box choice leaves: the dice's score in the box, and the 100 a further five of a kind
// adds to "QUINDLE", as the game records them.
CardBoxes cardWithBox(const CardBoxes& card, const std::uint8_t (&faces)[DICE_COUNT], int category);
