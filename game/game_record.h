// The record of the game in progress: every choice of every seat as it is made; for a person's, its
// loss against the best choice when the advisor's table is at hand and their totals for the review
// after the game; and "quindle/lastgame.txt", written whole at the end of every game.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "game/engine/choice_review.h"
#include "game/engine/final_standings.h"
#include "game/engine/record_text.h"
#include "game/game_state.h"

inline constexpr const char* GAME_RECORD_PATH = "quindle/lastgame.txt";

// A turn holds at most three choices: a keep after each of the first two rolls, then a box.
constexpr int CHOICES_PER_TURN = ROLLS_PER_TURN;
constexpr int GAME_RECORD_CAPACITY = MAX_PLAYERS * CATEGORY_COUNT * CHOICES_PER_TURN;
constexpr Sint32 LOSS_NOT_REVIEWED = -1;

struct RecordedChoice {
    RecordLine line;
    Sint32 loss;  // in 1/TABLE_SCALE of a point, or LOSS_NOT_REVIEWED
};

extern RecordedChoice gameRecord[GAME_RECORD_CAPACITY];  // the game's choices in the order made
extern int gameRecordLength;                             // how many of gameRecord are filled
extern const Uint16* reviewTable;                        // the advisor's table while choices are reviewed, else null
extern SeatReview seatReviews[MAX_PLAYERS + 1];          // each person's totals, by player number
extern Uint8 gameRecordUnsaved;                          // 1 from a game's start until its record is written

// A new game's record, empty; the people's choices are reviewed with `table` (null: not reviewed).
void startGameRecord(const Uint16* table);

// The choices, noted just before they act: the dice (faces 1..6, top to bottom) are about to be
// rolled again with the held ones kept, or recorded in `category`. Noted for the current player,
// only between the turn's first roll and its recording.
void recordKeep(const std::uint8_t (&faces)[DICE_COUNT]);
void recordBox(const std::uint8_t (&faces)[DICE_COUNT], int category);

// A choice of a game kept in the data folder, added to the record again as it is continued (and its
// seat's review with it).
void restoreChoice(const RecordLine& line);

// A card's recorded boxes with their scores, as the record writes them, and the card they make.
CardBoxes boxesOfCard(const ScoreCard& card);
ScoreCard cardOfBoxes(const CardBoxes& boxes);

// The figures of the game's end, for its review: every seat ranked by its total as the cards stand,
// and a person's total split into the best play's expectation (from the table the choices were
// reviewed with), what their choices gave away, and what the dice gave.
Standings gameStandings();
ScoreSplit seatSplit(int seat);

// Writes the record to GAME_RECORD_PATH, whole, as the other saved files are; a failure is
// reported as theirs are, and the record is written again when the program ends. Returns whether it
// was written. The end of every game writes it, and so does the program's end in the middle of one
// (a window close, a signal).
bool saveGameRecord();
