// The high-score table: its file, its defaults, its sort and insertion.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "screens/high_score_table.h"
#include "tests/harness/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Rows = std::vector<std::pair<std::string, Sint32>>;

// The file's bytes for rows whose names are followed by zeros only.
Bytes fileOf(const Rows& rows)
{
    Bytes bytes;
    for (const auto& [name, score] : rows) {
        Bytes record(24, 0);
        std::memcpy(record.data(), name.data(), name.size());
        const Uint32 value = static_cast<Uint32>(score);
        for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(20 + i)] = static_cast<unsigned char>(value >> (8 * i));
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

Rows tableRows()
{
    Rows rows;
    for (const HighScoreEntry& entry : highScoreTable) rows.emplace_back(entry.name, entry.score);
    return rows;
}

const Rows DEFAULTS(10, {"ZORVANDEL", 0});

class HighScoreTableTest : public GameTest {};

}  // namespace

TEST_F(HighScoreTableTest, AFirstStartWritesTheDefaultTable)
{
    harness::startGame();
    EXPECT_EQ(tableRows(), DEFAULTS);
    EXPECT_EQ(harness::readFile(SCORES_PATH), fileOf(DEFAULTS));
    EXPECT_EQ(lowestHighScore(), 0);
}

// A file is read as far as it goes over the zeroed table; bytes past 240 are ignored; the table is
// saved back at start-up byte for byte.
TEST_F(HighScoreTableTest, FilesOfEverySizeLoadAsFarAsTheyGo)
{
    Rows full;
    for (int row = 0; row < 10; ++row) full.emplace_back("P" + std::to_string(row), 900 - 50 * row);
    const Bytes whole = fileOf(full);

    struct Case {
        std::size_t size;
        Rows expected;
    };
    Rows hundred(10, {"", 0});
    for (int row = 0; row < 4; ++row) hundred[static_cast<std::size_t>(row)] = full[static_cast<std::size_t>(row)];
    hundred[4].first = "P4";  // the first four bytes of row 4's name
    const Case cases[] = {
        {0, Rows(10, {"", 0})},
        {100, hundred},
        {240, full},
        {300, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::memset(highScoreTable, 0, sizeof highScoreTable);
        Bytes file = whole;
        file.resize(c.size, 0xAA);
        harness::writeFile(SCORES_PATH, file);
        loadHighScores();
        EXPECT_EQ(tableRows(), c.expected);
        saveHighScores();
        EXPECT_EQ(harness::readFile(SCORES_PATH), fileOf(c.expected));
    }
}

// A damaged file's names get a terminator in their last byte; every other byte is kept.
TEST_F(HighScoreTableTest, RandomBytesLoadWithEveryNameTerminated)
{
    std::mt19937 random(7);
    Bytes file(240);
    for (unsigned char& byte : file) byte = static_cast<unsigned char>(1 + random() % 255);
    harness::writeFile(SCORES_PATH, file);
    harness::startGame();  // loads and saves back
    Bytes expected = file;
    for (int row = 0; row < 10; ++row) expected[static_cast<std::size_t>(24 * row + 19)] = 0;
    EXPECT_EQ(harness::readFile(SCORES_PATH), expected);
    for (const HighScoreEntry& entry : highScoreTable) EXPECT_EQ(std::strlen(entry.name), 19u);
}

TEST_F(HighScoreTableTest, InsertingMovesTheEntryAboveTheFirstSmallerScore)
{
    struct Case {
        const char* what;
        Rows before;
        const char* name;
        Sint32 score;
        Rows after;
        // Bytes left behind a name's terminator by the swaps: (offset in the file, bytes).
        std::vector<std::pair<std::size_t, std::string>> leftovers;
    };
    const Rows mixed = {{"A", 90}, {"B", 70}, {"C", 70}, {"D", 0}, {"E", 0},
                        {"F", 0},  {"G", 0},  {"H", 0},  {"I", 0}, {"Z", 0}};
    Rows fiftyFirst = DEFAULTS;
    fiftyFirst[0] = {"NEW", 50};
    Rows zeroLast = DEFAULTS;
    zeroLast[9] = {"NEW", 0};
    Rows belowLast = mixed;
    belowLast[9] = {"LOW", -5};
    const Case cases[] = {
        {"equal scores rotate", mixed, "NEW", 80,
         {{"A", 90}, {"NEW", 80}, {"C", 70}, {"B", 70}, {"E", 0},
          {"F", 0},  {"G", 0},    {"H", 0},  {"I", 0},  {"D", 0}},
         {{24 * 9 + 2, "W"}}},  // "D" was copied over "NEW"
        {"fifty into the defaults", DEFAULTS, "NEW", 50, fiftyFirst, {{4, "ANDEL"}}},
        {"zero into the defaults", DEFAULTS, "NEW", 0, zeroLast, {}},
        {"a lower score still replaces the tenth row", mixed, "LOW", -5, belowLast, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::writeFile(SCORES_PATH, fileOf(c.before));
        loadHighScores();
        insertHighScore(c.name, c.score);
        EXPECT_EQ(tableRows(), c.after);
        Bytes expected = fileOf(c.after);
        for (const auto& [offset, bytes] : c.leftovers) std::memcpy(&expected[offset], bytes.data(), bytes.size());
        EXPECT_EQ(harness::readFile(SCORES_PATH), expected);
    }
}

// Only the characters up to the terminator move in a swap; what lies behind stays in its row.
TEST_F(HighScoreTableTest, ASwapMovesNamesAsTextLeavingTheBytesBehind)
{
    Bytes file = fileOf(DEFAULTS);
    std::memcpy(&file[0], "LONGNAME\0", 9);
    std::memcpy(&file[24 * 9], "AB\0", 3);
    harness::writeFile(SCORES_PATH, file);
    loadHighScores();
    highScoreTable[9].score = 10;
    sortHighScores();
    saveHighScores();
    const Bytes saved = harness::readFile(SCORES_PATH);
    const Bytes row0(saved.begin(), saved.begin() + 20);
    const Bytes row9(saved.begin() + 216, saved.begin() + 236);
    EXPECT_EQ(row0, (Bytes{'A', 'B', 0, 'G', 'N', 'A', 'M', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(row9, (Bytes{'L', 'O', 'N', 'G', 'N', 'A', 'M', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Names are cut to 17 characters and always end with a terminator.
TEST_F(HighScoreTableTest, InsertedNamesAreCutToSeventeenCharacters)
{
    harness::startGame();
    insertHighScore("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 120);
    EXPECT_STREQ(highScoreTable[0].name, "ABCDEFGHIJKLMNOPQ");
    insertHighScore("   ", 100);
    EXPECT_STREQ(highScoreTable[1].name, "   ");
}

TEST_F(HighScoreTableTest, ResetWritesTheDefaultsAtOnce)
{
    Rows rows = DEFAULTS;
    rows[0] = {"WINNER", 300};
    harness::writeFile(SCORES_PATH, fileOf(rows));
    harness::startGame();
    resetHighScores();
    EXPECT_EQ(tableRows(), DEFAULTS);
    EXPECT_EQ(harness::readFile(SCORES_PATH), fileOf(DEFAULTS));
}

// A table that cannot be saved stays as it is in memory, and the old file is untouched.
TEST_F(HighScoreTableTest, AFailedSaveKeepsTheTableAndTheOldFile)
{
    harness::startGame();
    ASSERT_EQ(mkdir("quindle/scores.dat.tmp", 0755), 0);
    insertHighScore("KEPT", 77);
    EXPECT_STREQ(highScoreTable[0].name, "KEPT");
    EXPECT_EQ(harness::readFile(SCORES_PATH), fileOf(DEFAULTS));
}
