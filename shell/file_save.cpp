// Whole-file writes through a temporary file and an atomic rename.
#include "shell/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/data_file.h"

namespace {

constexpr std::size_t SAVE_PATH_BYTES = 4096;

bool writeAll(int fd, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// After the rename the folder's entry must reach the card too, or a power cut could bring the
// old name back.
void syncFolderOf(const char* path)
{
    char folder[SAVE_PATH_BYTES];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::strcpy(folder, ".");
    } else {
        const std::size_t length = static_cast<std::size_t>(slash - path);
        if (length == 0 || length >= sizeof folder) {
            return;
        }
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }
    const int fd = open(folder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Where a save of path goes. A data file may be a link the player made to a file elsewhere (on
// another drive, say): the save replaces that file, with its temporary beside it, so that the link
// stays a link and the file behind it is replaced whole, as a plain file is. A link to nothing (the
// drive unplugged) is not written through, nor replaced by a file: the player expects the old file
// back once the drive is, so the save fails. Neither does a save replace something that is not a
// regular file (a named pipe, a folder).
bool saveTargetOf(const char* path, char (&target)[SAVE_PATH_BYTES])
{
    struct stat status {};
    char* resolved = nullptr;
    if (lstat(path, &status) != 0) {
        if (errno != ENOENT) {
            return false;
        }
        status.st_mode = S_IFREG;  // a first save
    } else if (S_ISLNK(status.st_mode)) {
        resolved = realpath(path, nullptr);
        if (resolved == nullptr || stat(resolved, &status) != 0) {
            const int error = errno;
            std::free(resolved);
            errno = error;
            return false;
        }
    }
    const char* chosen = resolved != nullptr ? resolved : path;
    bool usable = true;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        usable = false;
    } else if (std::strlen(chosen) >= sizeof target) {
        errno = ENAMETOOLONG;
        usable = false;
    } else {
        std::strcpy(target, chosen);
    }
    std::free(resolved);
    return usable;
}

}  // namespace

void saveFailureCause(const char* path, int error, char (&cause)[SAVE_CAUSE_BYTES])
{
    char linked[SAVE_PATH_BYTES];
    const ssize_t linkedLength = readlink(path, linked, sizeof linked - 1);
    const char* kind = notAFile(path);
    // A save is written to "<file>.tmp" first: whatever stands there and is not a file (a named pipe
    // left there, whose open says "No such device or address") stops it as surely.
    char target[SAVE_PATH_BYTES];
    char temporary[SAVE_PATH_BYTES + 4];
    const char* temporaryKind = nullptr;
    bool temporaryLinks = false;
    if (kind == nullptr && saveTargetOf(path, target)) {
        std::snprintf(temporary, sizeof temporary, "%s.tmp", target);
        struct stat status {};
        temporaryLinks = lstat(temporary, &status) == 0 && S_ISLNK(status.st_mode);
        temporaryKind = notAFile(temporary);
    }
    if (error == ENOENT && linkedLength > 0) {
        linked[linkedLength] = '\0';
        std::snprintf(cause, sizeof cause, "it links to %s, which is not there", linked);
    } else if (kind != nullptr) {
        std::snprintf(cause, sizeof cause, "it is not a file but %s", kind);
    } else if (temporaryLinks) {
        std::snprintf(cause, sizeof cause, "its temporary file %s is a link, which a save does not follow", temporary);
    } else if (temporaryKind != nullptr) {
        std::snprintf(cause, sizeof cause, "its temporary file %s is not a file but %s", temporary, temporaryKind);
    } else {
        std::snprintf(cause, sizeof cause, "%s", std::strerror(error));
    }
}

bool saveWholeFile(const char* path, const void* bytes, std::size_t size)
{
    char target[SAVE_PATH_BYTES];
    if (!saveTargetOf(path, target)) {
        return false;
    }
    char temporary[SAVE_PATH_BYTES];
    const int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", target);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) {
        errno = ENAMETOOLONG;
        return false;
    }
    // Not waiting on a named pipe left in the temporary's place: the save fails instead, as for
    // anything there that is not a regular file. Nor is a link there followed: the save would write
    // wherever it points, and then put a link to that in the file's place.
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool saved = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    int error = saved ? 0 : EINVAL;
    saved = saved && writeAll(fd, static_cast<const unsigned char*>(bytes), size) && fsync(fd) == 0;
    if (!saved && error == 0) {
        error = errno;
    }
    if (close(fd) != 0 && saved) {
        saved = false;
        error = errno;
    }
    if (saved && std::rename(temporary, target) != 0) {
        saved = false;
        error = errno;
    }
    if (!saved) {
        unlink(temporary);
        errno = error;  // the cause, for the report, not the clean-up's
        return false;
    }
    syncFolderOf(target);
    sync();  // as after every save: everything written so far reaches the card
    return true;
}
