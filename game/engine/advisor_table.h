// The advisor's table file, "quindle/advisor.dat": every turn start's expected points still to come
// under the game's rules, as written by `quindle-advisor generate`.
//
// Layout, little-endian: the magic "QADV", a 16-bit version, the rule set (1 the game's, 2 the
// common rules), the number of fraction bits of each entry (7), the number of entries (32 bits),
// the CRC-32 of the entries' bytes, then TURN_START_COUNT unsigned 16-bit entries by turnStartIndex.
#pragma once

#include <cstdint>
#include <cstdio>

#include "game/engine/category_score.h"

constexpr std::uint16_t ADVISOR_TABLE_VERSION = 1;
constexpr int ADVISOR_TABLE_HEADER_SIZE = 16;

// The table's entries from exact values, rounded to the nearest 1/128 point; false when a value
// does not fit 16 bits.
bool tableFromValues(const double* values, std::uint16_t* table);

// The whole game solved afresh into a table (some ten seconds on a desktop, 6 MB while it works);
// false when a value does not fit 16 bits.
bool solveAdvisorTable(RuleSet rules, std::uint16_t* table);

// Writes the whole table in place; false (with errno telling why) when it could not be written.
// The tool's `generate` writes through a temporary file instead (writeAdvisorTableTo).
bool writeAdvisorTable(const char* path, RuleSet rules, const std::uint16_t* table);

// The same into a stream open for writing, flushed; the stream stays open.
bool writeAdvisorTableTo(std::FILE* file, RuleSet rules, const std::uint16_t* table);

// Reads and checks a table written for these rules. Returns nullptr once the whole table is read
// and checked, or else why the file was refused, in words that follow its name ("is too short");
// the table may then hold part of it.
const char* readAdvisorTable(const char* path, RuleSet rules, std::uint16_t* table);

// The same from a stream already open, read from where it stands to its end; the stream stays open.
const char* readAdvisorTableFrom(std::FILE* file, RuleSet rules, std::uint16_t* table);
