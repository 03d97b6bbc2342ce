// Reading the data folder's files without ever waiting on one. Only a regular file is read: a
// named pipe's open waits for a writer that may never come, a device's read can do anything, and
// a folder holds no bytes, so whatever else stands in a data file's place is refused at once.
#pragma once

#include <cstdio>

// What a data file's absence means: most have defaults, and their absence goes unsaid.
enum class WhenMissing { QUIET, SAY_SO };

// What stands at path (links followed) when it is there but is not a regular file: "a folder",
// "a named pipe", "a device" or "a socket"; nullptr for a regular file, or for nothing at all.
const char* notAFile(const char* path);

// Opens path to be read as a binary stream, without waiting. Returns nullptr when it cannot: a
// file not there (errno ENOENT) quietly or not as whenMissing says; anything else (not a regular
// file, or a file that cannot be opened) after one line on stderr naming it and the reason, ending
// with withoutIt, what the game does without the file ("the A button gives no advice").
std::FILE* openDataFile(const char* path, WhenMissing whenMissing, const char* withoutIt);
