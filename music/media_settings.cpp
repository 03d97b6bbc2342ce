// The start directory and the media path from "quindle/mediasettings.dat".
#include "music/media_settings.h"

#include <cstdio>
#include <cstring>

char startDirectory[MEDIA_PATH_BYTES];
char mediaPath[MEDIA_PATH_BYTES];

namespace {

// What the reader takes of the second line: a path of the most characters a path can hold, with
// its CR LF. A line cut off here is still seen to be too long.
constexpr std::size_t SECOND_LINE_READ_BYTES = MEDIA_PATH_BYTES + 1;

}  // namespace

void mediaPathFromText(const char* text, std::size_t length, char (&path)[MEDIA_PATH_BYTES])
{
    path[0] = '\0';
    const void* firstLineEnd = std::memchr(text, '\n', length);
    if (firstLineEnd == nullptr) {
        return;  // the comment line only
    }
    const char* line = static_cast<const char*>(firstLineEnd) + 1;
    mediaPathFromSecondLine(line, length - static_cast<std::size_t>(line - text), path);
}

void mediaPathFromSecondLine(const char* line, std::size_t length, char (&path)[MEDIA_PATH_BYTES])
{
    path[0] = '\0';
    const void* lineEnd = std::memchr(line, '\n', length);
    std::size_t lineLength = lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - line)
                                                : length;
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

void loadMediaSettings() { mediaPathFromFile(MEDIA_SETTINGS_PATH, mediaPath); }

void mediaPathFromFile(const char* filePath, char (&path)[MEDIA_PATH_BYTES])
{
    path[0] = '\0';
    std::FILE* file = std::fopen(filePath, "rb");
    if (file == nullptr) {
        return;
    }
    // The comment line may be of any length: it is passed over without being held, so that no
    // read limit can cut the path that follows it short.
    int c = 0;
    do {
        c = std::getc(file);
    } while (c != EOF && c != '\n');
    if (c == '\n') {
        char line[SECOND_LINE_READ_BYTES];
        const std::size_t length = std::fread(line, 1, sizeof line, file);
        mediaPathFromSecondLine(line, length, path);
    }
    std::fclose(file);
}
