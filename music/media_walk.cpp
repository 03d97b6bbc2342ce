// Walking the media folder into the playlist.
#include "music/media_walk.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "music/playlist.h"

// With 32-bit inode numbers and offsets (32-bit ARM unless the build asks for 64) readdir gives
// up with EOVERFLOW on a file system that hands out larger ones, and the walk would find nothing.
static_assert(sizeof(ino_t) == 8 && sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

constexpr std::string_view MEDIA_EXTENSIONS[] = {".mp3", ".ogg", ".mod"};

void addTrack(const char* path)
{
    std::strcpy(playlist.entries[playlist.trackCount].path, path);
    ++playlist.trackCount;
}

// Whether a listed entry is a folder to walk. Some file systems (network, FUSE and older ones)
// list every entry as of unknown type; lstat then tells, and like the listing it does not follow
// a link, so a link to a folder is never walked (it could lead round in a circle).
bool isFolder(const dirent* entry, const char* path)
{
    if (entry->d_type != DT_UNKNOWN) {
        return entry->d_type == DT_DIR;
    }
    struct stat status {};
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool isMediaFile(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) {
        return false;
    }
    for (std::string_view extension : MEDIA_EXTENSIONS) {
        if (extension == dot) {
            return true;
        }
    }
    return false;
}

bool joinPath(const char* folder, const char* name, char (&path)[MEDIA_PATH_BYTES])
{
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, name);
    return length >= 0 && length < static_cast<int>(sizeof path);
}

bool walkMediaFolder(const char* folder, void (*enteredFolder)())
{
    if (chdir(folder) != 0) {
        return false;
    }
    DIR* listing = opendir(folder);
    if (listing == nullptr) {
        return false;
    }
    if (enteredFolder != nullptr) {
        enteredFolder();
    }
    while (!playlistFull()) {
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        char path[MEDIA_PATH_BYTES];
        if (!joinPath(folder, entry->d_name, path)) {
            continue;  // a path the playlist could not hold, nor the walk build
        }
        // A line break would cut the playlist's line in two; a folder of such a name has only
        // such paths below it.
        if (std::strpbrk(path, "\r\n") != nullptr) {
            continue;
        }
        if (isFolder(entry, path)) {
            walkMediaFolder(path, enteredFolder);
        } else if (isMediaFile(path)) {
            addTrack(path);
        }
    }
    closedir(listing);
    return true;
}

bool resolveMediaFolder(const char* folder, char (&resolved)[MEDIA_PATH_BYTES])
{
    if (folder[0] == '\0') {
        return false;
    }
    if (folder[0] == '/') {
        if (std::strlen(folder) >= sizeof resolved) {
            return false;
        }
        std::strcpy(resolved, folder);
        return true;
    }
    return joinPath(startDirectory, folder, resolved);
}
