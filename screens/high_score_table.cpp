// The high-score table and its file.
#include "screens/high_score_table.h"

#include <cstdio>
#include <cstring>

#include "shell/data_file.h"
#include "shell/save_failure.h"

HighScoreEntry highScoreTable[HIGH_SCORE_ROWS];
Uint8 highScoresUnsaved = 0;

namespace {

// Copies a name as NUL-terminated text: the characters up to and including the terminator move,
// whatever lies behind it in the target stays.
void copyName(char* to, const char* from)
{
    const void* terminator = std::memchr(from, '\0', HIGH_SCORE_NAME_BYTES);
    const std::size_t length = terminator == nullptr ? HIGH_SCORE_NAME_BYTES
                                                     : static_cast<std::size_t>(static_cast<const char*>(terminator) - from) + 1;
    std::memcpy(to, from, length);
}

}  // namespace

void highScoresToBytes(Uint8 (&bytes)[HIGH_SCORE_FILE_BYTES])
{
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
        Uint8* record = bytes + row * HIGH_SCORE_RECORD_BYTES;
        std::memcpy(record, highScoreTable[row].name, HIGH_SCORE_NAME_BYTES);
        const Uint32 score = static_cast<Uint32>(highScoreTable[row].score);
        for (int i = 0; i < 4; ++i) {
            record[HIGH_SCORE_NAME_BYTES + i] = static_cast<Uint8>(score >> (8 * i));
        }
    }
}

void highScoresFromBytes(const Uint8* bytes, int count)
{
    Uint8 merged[HIGH_SCORE_FILE_BYTES];
    highScoresToBytes(merged);
    std::memcpy(merged, bytes, static_cast<std::size_t>(count));
    for (int row = 0; row < HIGH_SCORE_ROWS; ++row) {
        const Uint8* record = merged + row * HIGH_SCORE_RECORD_BYTES;
        HighScoreEntry& entry = highScoreTable[row];
        std::memcpy(entry.name, record, HIGH_SCORE_NAME_BYTES);
        // A damaged file may hold a name without its terminator; the last byte becomes one, so
        // that nothing reading the name runs past its row.
        if (std::memchr(entry.name, '\0', HIGH_SCORE_NAME_BYTES) == nullptr) {
            entry.name[HIGH_SCORE_NAME_BYTES - 1] = '\0';
        }
        Uint32 score = 0;
        for (int i = 0; i < 4; ++i) {
            score |= static_cast<Uint32>(record[HIGH_SCORE_NAME_BYTES + i]) << (8 * i);
        }
        entry.score = static_cast<Sint32>(score);
    }
}

void loadHighScores()
{
    std::FILE* file = openDataFile(SCORES_PATH, WhenMissing::QUIET, "the table starts with its default rows");
    if (file == nullptr) {
        setDefaultHighScores();
        return;
    }
    // A short file overwrites only as much of the table as it holds; bytes past 240 are ignored.
    Uint8 bytes[HIGH_SCORE_FILE_BYTES];
    const std::size_t count = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    highScoresFromBytes(bytes, static_cast<int>(count));
}

bool saveHighScores()
{
    Uint8 bytes[HIGH_SCORE_FILE_BYTES];
    highScoresToBytes(bytes);
    const bool saved = saveReportingFailure(SCORES_PATH, "High scores", bytes, sizeof bytes);
    highScoresUnsaved = saved ? 0 : 1;
    return saved;
}

// An exchange sort, kept exactly as it is because the order of equal scores depends on its steps:
// a new tenth row lands just above the first smaller score, and each run of equal scores that
// moves down is rotated, its first row becoming its last.
void sortHighScores()
{
    for (int k = 1; k < HIGH_SCORE_ROWS; ++k) {
        for (int j = 0; j < k; ++j) {
            if (highScoreTable[k].score > highScoreTable[j].score) {
                const Sint32 score = highScoreTable[j].score;
                highScoreTable[j].score = highScoreTable[k].score;
                highScoreTable[k].score = score;
                char name[HIGH_SCORE_NAME_BYTES];
                copyName(name, highScoreTable[j].name);
                copyName(highScoreTable[j].name, highScoreTable[k].name);
                copyName(highScoreTable[k].name, name);
            }
        }
    }
}

void setDefaultHighScores()
{
    for (HighScoreEntry& entry : highScoreTable) {
        std::memcpy(entry.name, DEFAULT_HIGH_SCORE_NAME, sizeof DEFAULT_HIGH_SCORE_NAME);
        entry.score = 0;
    }
}

void resetHighScores()
{
    setDefaultHighScores();
    saveHighScores();
}

void insertHighScore(const char* name, Sint32 score)
{
    HighScoreEntry& last = highScoreTable[HIGH_SCORE_ROWS - 1];
    std::strncpy(last.name, name, MAX_NAME_LENGTH);
    if (std::memchr(last.name, '\0', MAX_NAME_LENGTH) == nullptr) {
        last.name[MAX_NAME_LENGTH] = '\0';
    }
    last.score = score;
    sortHighScores();
    saveHighScores();
}

Sint32 lowestHighScore() { return highScoreTable[HIGH_SCORE_ROWS - 1].score; }
