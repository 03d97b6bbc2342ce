// Data files opened to be read only when they are regular files, and never by a wait.
#include "shell/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return nullptr;
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

}  // namespace

const char* notAFile(const char* path)
{
    struct stat status {};
    return stat(path, &status) == 0 ? kindOf(status.st_mode) : nullptr;
}

std::FILE* openDataFile(const char* path, WhenMissing whenMissing, const char* withoutIt)
{
    // A device is not even opened: opening some of them has effects of their own.
    const char* kind = notAFile(path);
    int fd = -1;
    if (kind == nullptr) {
        // Not waiting all the same: what was a file a moment ago may be a named pipe now.
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            if (error != ENOENT || whenMissing == WhenMissing::SAY_SO) {
                std::fprintf(stderr, "quindle: %s cannot be opened: %s; %s\n", path, std::strerror(error), withoutIt);
            }
            errno = error;
            return nullptr;
        }
        struct stat status {};
        kind = fstat(fd, &status) == 0 ? kindOf(status.st_mode) : nullptr;
    }
    if (kind != nullptr) {
        if (fd >= 0) {
            close(fd);
        }
        std::fprintf(stderr, "quindle: %s is not a file but %s; %s\n", path, kind, withoutIt);
        errno = EINVAL;
        return nullptr;
    }
    fcntl(fd, F_SETFL, 0);  // a regular file's reads are the usual ones
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
    }
    return file;
}
