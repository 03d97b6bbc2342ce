// Whole-file writes through a temporary file and an atomic rename.
#include "shell/file_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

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
    char folder[4096];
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

}  // namespace

bool saveWholeFile(const char* path, const void* bytes, std::size_t size)
{
    char temporary[4096];
    const int length = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof temporary) {
        errno = ENAMETOOLONG;
        return false;
    }
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        return false;
    }
    bool saved = writeAll(fd, static_cast<const unsigned char*>(bytes), size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && saved) {
        saved = false;
        error = errno;
    }
    if (saved && std::rename(temporary, path) != 0) {
        saved = false;
        error = errno;
    }
    if (!saved) {
        unlink(temporary);
        errno = error;  // the cause, for the report, not the clean-up's
        return false;
    }
    syncFolderOf(path);
    sync();  // as after every save: everything written so far reaches the card
    return true;
}
