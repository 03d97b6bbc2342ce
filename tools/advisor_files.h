// The tool's files, handled as the game handles its own: only a regular file is read, and never by a
// wait (a named pipe's open waits for a writer that may never come, a folder holds no bytes); a file
// is written whole to a temporary beside it and renamed over it, so that a kill or a full disk
// leaves the old file as it was.
#pragma once

#include <cstdio>
#include <functional>

// Why a file could not be read or written, in words that follow its name: "is not a file but a
// folder", "cannot be opened: Permission denied".
constexpr int FILE_PROBLEM_BYTES = 4200;

// Opens path to be read (links followed) when it is a regular file, at once whatever stands there.
// nullptr, with `problem` filled, when it cannot.
std::FILE* openFileToRead(const char* path, char (&problem)[FILE_PROBLEM_BYTES]);

// Whether writeWholeFile could write path, as far as can be told before: what stands there and in
// its temporary's place, and its folder. False, with `problem` filled, when it could not: a command
// refuses at once what it would otherwise refuse only after its work.
bool canWriteWholeFile(const char* path, char (&problem)[FILE_PROBLEM_BYTES]);

// Writes the file at path whole: `write` fills a stream on "<path>.tmp" (beside the file a link
// leads to, for a link), which is flushed to the disk and renamed over the file. False, with
// `problem` filled, when it cannot; the file at path is then as it was, and no temporary is left.
// A kill on the way leaves the old file too, and the temporary, which the next write replaces.
bool writeWholeFile(const char* path, const std::function<bool(std::FILE*)>& write,
                    char (&problem)[FILE_PROBLEM_BYTES]);
