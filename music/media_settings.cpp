// The start directory and the media path from "quindle/mediasettings.dat".
#include "music/media_settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/file_save.h"

char startDirectory[MEDIA_PATH_BYTES];
char mediaPath[MEDIA_PATH_BYTES];

namespace {

// What the reader takes of the second line: a path of the most characters a path can hold, with
// its CR LF. A line cut off here is still seen to be too long.
constexpr std::size_t SECOND_LINE_READ_BYTES = MEDIA_PATH_BYTES + 1;

constexpr const char* DEFAULT_COMMENT = "Quindle media settings: the second line names the folder scanned for music.";
constexpr std::size_t COMMENT_BYTES = 1024;

// The first line of the media settings file as the player left it, without its line end; the
// default comment when there is no file or the line is too long to carry over.
void keptComment(char (&comment)[COMMENT_BYTES])
{
    std::strcpy(comment, DEFAULT_COMMENT);
    std::FILE* file = std::fopen(MEDIA_SETTINGS_PATH, "rb");
    if (file == nullptr) {
        return;
    }
    char line[COMMENT_BYTES];
    if (std::fgets(line, sizeof line, file) != nullptr) {
        const std::size_t length = std::strcspn(line, "\r\n");
        if (line[length] != '\0' || std::feof(file)) {  // the whole line, not a cut-off piece
            line[length] = '\0';
            std::strcpy(comment, line);
        }
    }
    std::fclose(file);
}

void setReason(char* why, std::size_t whyBytes, const char* folder, const char* reason)
{
    std::snprintf(why, whyBytes, "%s: %s", folder, reason);
}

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
    mediaPathFromStream(file, path);
    std::fclose(file);
}

void mediaPathFromStream(std::FILE* file, char (&path)[MEDIA_PATH_BYTES])
{
    path[0] = '\0';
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
}

bool saveMediaFolder(const char* folder, char* why, std::size_t whyBytes)
{
    struct stat status {};
    if (stat(folder, &status) != 0) {
        setReason(why, whyBytes, folder, std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        setReason(why, whyBytes, folder, "not a folder");
        return false;
    }
    char* absolute = realpath(folder, nullptr);
    if (absolute == nullptr) {
        setReason(why, whyBytes, folder, std::strerror(errno));
        return false;
    }
    // The file holds the path as one line, which the reader takes only up to 254 characters.
    const std::size_t length = std::strlen(absolute);
    const bool fits = length < MEDIA_PATH_BYTES && std::strpbrk(absolute, "\r\n") == nullptr;
    if (!fits) {
        setReason(why, whyBytes, folder,
                  length < MEDIA_PATH_BYTES ? "a line break in its name cannot be stored"
                                            : "its full path is longer than 254 characters");
        std::free(absolute);
        return false;
    }
    char comment[COMMENT_BYTES];
    keptComment(comment);
    char text[COMMENT_BYTES + MEDIA_PATH_BYTES + 2];
    const int size = std::snprintf(text, sizeof text, "%s\n%s\n", comment, absolute);
    std::free(absolute);
    if (!saveWholeFile(MEDIA_SETTINGS_PATH, text, static_cast<std::size_t>(size))) {
        setReason(why, whyBytes, MEDIA_SETTINGS_PATH, std::strerror(errno));
        return false;
    }
    return true;
}
