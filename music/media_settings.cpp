// The start directory and the media path from "quindle/mediasettings.dat".
#include "music/media_settings.h"

#include <cstdio>
#include <cstring>

char startDirectory[MEDIA_PATH_BYTES];
char mediaPath[MEDIA_PATH_BYTES];

namespace {

// Two lines are all the file holds: a comment and a path. Anything past this much text cannot
// belong to a second line the path buffer could hold, so it is never read.
constexpr std::size_t MEDIA_SETTINGS_READ_LIMIT = 64 * 1024;

}  // namespace

void mediaPathFromText(const char* text, std::size_t length, char (&path)[MEDIA_PATH_BYTES])
{
    path[0] = '\0';
    const void* firstLineEnd = std::memchr(text, '\n', length);
    if (firstLineEnd == nullptr) {
        return;  // the comment line only
    }
    const char* line = static_cast<const char*>(firstLineEnd) + 1;
    const std::size_t rest = length - static_cast<std::size_t>(line - text);
    const void* lineEnd = std::memchr(line, '\n', rest);
    std::size_t lineLength = lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - line)
                                                : rest;
    // Files written on a PC end their lines with CR LF; the CR belongs to the line end, not the path.
    if (lineEnd != nullptr && lineLength > 0 && line[lineLength - 1] == '\r') {
        --lineLength;
    }
    // A cut-off path would name some other folder; left empty, it leads to the error screen.
    if (lineLength >= sizeof path) {
        return;
    }
    std::memcpy(path, line, lineLength);
    path[lineLength] = '\0';
}

void loadMediaSettings()
{
    static char text[MEDIA_SETTINGS_READ_LIMIT];
    mediaPath[0] = '\0';
    std::FILE* file = std::fopen(MEDIA_SETTINGS_PATH, "rb");
    if (file == nullptr) {
        return;
    }
    const std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    mediaPathFromText(text, length, mediaPath);
}
