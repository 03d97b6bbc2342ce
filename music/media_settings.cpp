// The start directory and the media path from "quindle/mediasettings.dat".
#include "music/media_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/data_file.h"

char startDirectory[MEDIA_PATH_BYTES];
char mediaPath[MEDIA_PATH_BYTES];

namespace {

// What the reader takes of the second line: a path of the most characters a path can hold, with
// its CR LF. A line cut off here is still seen to be too long.
constexpr std::size_t SECOND_LINE_READ_BYTES = MEDIA_PATH_BYTES + 1;

constexpr const char* DEFAULT_COMMENT = "Quindle media settings: the second line names the folder scanned for music.";

// The first line of the media settings file as the player left it, without its line end; the
// default comment when there is no file or the line is too long to carry over.
void keptComment(char (&comment)[COMMENT_BYTES])
{
    std::strcpy(comment, DEFAULT_COMMENT);
    std::FILE* file = openDataFile(MEDIA_SETTINGS_PATH, WhenMissing::QUIET, "its first line is not kept");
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
    std::FILE* file = openDataFile(filePath, WhenMissing::QUIET, "no music folder is named");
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

bool checkMediaFolder(const char* folder, char (&absolute)[MEDIA_PATH_BYTES], char* why, std::size_t whyBytes)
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
    // The scan enters the folder and lists it.
    if (access(folder, R_OK | X_OK) != 0) {
        setReason(why, whyBytes, folder, std::strerror(errno));
        return false;
    }
    char* resolved = realpath(folder, nullptr);
    if (resolved == nullptr) {
        setReason(why, whyBytes, folder, std::strerror(errno));
        return false;
    }
    // The file holds the path as one line, and every track the scan finds must fit the
    // playlist's paths with it.
    const std::size_t length = std::strlen(resolved);
    const char* unfit = nullptr;
    if (length > MEDIA_FOLDER_MAX_LENGTH) {
        unfit = "its full path is longer than 248 characters, which leaves no room for a track's name in the "
                "playlist's 254";
    } else if (std::strpbrk(resolved, "\r\n") != nullptr) {
        unfit = "a line break in its name cannot be stored";
    } else {
        std::strcpy(absolute, resolved);
    }
    std::free(resolved);
    if (unfit != nullptr) {
        setReason(why, whyBytes, folder, unfit);
        return false;
    }
    return true;
}

std::size_t mediaSettingsText(const char* absolute, char (&text)[MEDIA_SETTINGS_TEXT_BYTES])
{
    char comment[COMMENT_BYTES];
    keptComment(comment);
    const int size = std::snprintf(text, sizeof text, "%s\n%s\n", comment, absolute);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}
