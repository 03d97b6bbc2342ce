// The ten best final totals with their players' names, and "quindle/scores.dat", the table's
// memory image: ten 24-byte rows (a 20-byte name, a little-endian 32-bit score), nothing else.
#pragma once

#include <SDL.h>

constexpr int HIGH_SCORE_ROWS = 10;
constexpr int HIGH_SCORE_NAME_BYTES = 20;
constexpr int MAX_NAME_LENGTH = 17;  // what the name entry lets a player type
constexpr int HIGH_SCORE_RECORD_BYTES = 24;
constexpr int HIGH_SCORE_FILE_BYTES = HIGH_SCORE_ROWS * HIGH_SCORE_RECORD_BYTES;
inline constexpr char DEFAULT_HIGH_SCORE_NAME[] = "ZORVANDEL";
constexpr const char* SCORES_PATH = "quindle/scores.dat";

struct HighScoreEntry {
    char name[HIGH_SCORE_NAME_BYTES];  // NUL-terminated; bytes after the terminator mean nothing
    Sint32 score;
};

// Highest score first; the tenth row holds the lowest. All zero until loaded.
extern HighScoreEntry highScoreTable[HIGH_SCORE_ROWS];
extern Uint8 highScoresUnsaved;  // 1 while the table holds what its last save could not write

// Fills the table from the file as far as the file goes, or with the defaults when it cannot be
// opened.
void loadHighScores();

// Writes the whole table as the file. Returns whether it was written; a failure is reported, and
// the table is written again when the program ends if no save has written it by then.
bool saveHighScores();

// Orders the rows, highest score first, by the table's own exchange sort (see the source: the
// order of equal scores depends on it).
void sortHighScores();

// Every row "ZORVANDEL" with 0, in memory only.
void setDefaultHighScores();

// The defaults, saved at once.
void resetHighScores();

// Puts the entry in place of the tenth row, sorts and saves. Whether the score belongs in the table
// is the caller's decision.
void insertHighScore(const char* name, Sint32 score);

// The tenth row's score: the least a total must reach to enter the table.
Sint32 lowestHighScore();

// The table as the file's bytes, and back: the first `count` bytes replace the table's leading bytes.
void highScoresToBytes(Uint8 (&bytes)[HIGH_SCORE_FILE_BYTES]);
void highScoresFromBytes(const Uint8* bytes, int count);
