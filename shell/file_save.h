// Crash-safe saving of a whole file: the settings, the high scores and the playlist.
#pragma once

#include <cstddef>

// Writes size bytes as the new content of path. The bytes go to a temporary file in the same
// folder, which is flushed to the card and then renamed over path, so that a crash or a power
// cut leaves either the old file or the new one, never a truncated mix. When path is a link, the
// file it links to is replaced so, in its own folder, and the link stays. Returns false (and
// leaves path untouched, with errno saying why) when the file cannot be written: a link to
// nothing (ENOENT), and anything but a regular file in path's place (EISDIR for a folder, EINVAL
// for the rest), count as files that cannot be written.
bool saveWholeFile(const char* path, const void* bytes, std::size_t size);

// Why a save of path failed with errno error, in words for the player: where a link that leads
// nowhere points, what stands in the file's place, or the system's text for the error.
constexpr std::size_t SAVE_CAUSE_BYTES = 4200;
void saveFailureCause(const char* path, int error, char (&cause)[SAVE_CAUSE_BYTES]);
