// Reading only regular files, without waiting, and writing whole files through a temporary.
#include "tools/advisor_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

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

// What stands at path (links followed) when it is there but is not a regular file.
const char* notAFile(const char* path)
{
    struct stat status {};
    return stat(path, &status) == 0 ? kindOf(status.st_mode) : nullptr;
}

void setProblem(char (&problem)[FILE_PROBLEM_BYTES], const char* what, const char* detail)
{
    std::snprintf(problem, sizeof problem, "%s%s", what, detail);
}

// The file a write of path replaces: path itself, or the file a link leads to, so that the link
// stays a link. Anything but a regular file (or nothing, for a first write) is not replaced.
bool writeTargetOf(const char* path, std::string& target, char (&problem)[FILE_PROBLEM_BYTES])
{
    struct stat status {};
    if (lstat(path, &status) != 0) {
        if (errno != ENOENT) {
            setProblem(problem, "cannot be written: ", std::strerror(errno));
            return false;
        }
        target = path;  // a first write
        return true;
    }
    if (S_ISLNK(status.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved == nullptr) {
            setProblem(problem, errno == ENOENT ? "is a link that leads nowhere" : "cannot be written: ",
                       errno == ENOENT ? "" : std::strerror(errno));
            return false;
        }
        target = resolved;
        std::free(resolved);
        if (stat(target.c_str(), &status) != 0) {
            setProblem(problem, "cannot be written: ", std::strerror(errno));
            return false;
        }
    } else {
        target = path;
    }
    if (const char* kind = kindOf(status.st_mode)) {
        setProblem(problem, "is not a file but ", kind);
        return false;
    }
    return true;
}

// After the rename the folder's entry must reach the disk too, or a power cut could bring the old
// name back.
void syncFolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// What stands in the temporary's place when it is not a regular file (a named pipe left there), or
// is a link: the table is never written through one to wherever it points.
bool temporaryUsable(const std::string& temporary, char (&problem)[FILE_PROBLEM_BYTES])
{
    struct stat status {};
    if (lstat(temporary.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        std::snprintf(problem, sizeof problem, "cannot be written: its temporary %s is a link, which is not followed",
                      temporary.c_str());
        return false;
    }
    if (const char* kind = notAFile(temporary.c_str())) {
        std::snprintf(problem, sizeof problem, "cannot be written: its temporary %s is not a file but %s",
                      temporary.c_str(), kind);
        return false;
    }
    return true;
}

}  // namespace

bool canWriteWholeFile(const char* path, char (&problem)[FILE_PROBLEM_BYTES])
{
    std::string target;
    if (!writeTargetOf(path, target, problem) || !temporaryUsable(target + ".tmp", problem)) {
        return false;
    }
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    if (access(folder.c_str(), W_OK) != 0) {
        setProblem(problem, "cannot be written: ",
                   errno == ENOENT ? "its folder is not there" : std::strerror(errno));
        return false;
    }
    return true;
}

std::FILE* openFileToRead(const char* path, char (&problem)[FILE_PROBLEM_BYTES])
{
    // A device is not even opened: opening some of them has effects of their own.
    if (const char* kind = notAFile(path)) {
        setProblem(problem, "is not a file but ", kind);
        return nullptr;
    }
    // Not waiting all the same: what was a file a moment ago may be a named pipe now.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setProblem(problem, "cannot be opened: ", std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    const char* kind = fstat(fd, &status) == 0 ? kindOf(status.st_mode) : "unknown";
    std::FILE* file = nullptr;
    if (kind != nullptr) {
        setProblem(problem, "is not a file but ", kind);
    } else {
        fcntl(fd, F_SETFL, 0);  // a regular file's reads are the usual ones
        file = fdopen(fd, "rb");
        if (file == nullptr) {
            setProblem(problem, "cannot be opened: ", std::strerror(errno));
        }
    }
    if (file == nullptr) {
        close(fd);
    }
    return file;
}

bool writeWholeFile(const char* path, const std::function<bool(std::FILE*)>& write,
                    char (&problem)[FILE_PROBLEM_BYTES])
{
    std::string target;
    if (!writeTargetOf(path, target, problem)) {
        return false;
    }
    const std::string temporary = target + ".tmp";
    // Not waiting on a named pipe left in the temporary's place, nor writing into one, nor through a
    // link put there since the check before the solve.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    const int openError = errno;
    if (fd < 0 && !temporaryUsable(temporary, problem)) {
        return false;
    }
    struct stat status {};
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        temporaryUsable(temporary, problem);
        return false;
    }
    if (fd < 0) {
        setProblem(problem, "cannot be written: ",
                   openError == ENOENT ? "its folder is not there" : std::strerror(openError));
        return false;
    }
    fcntl(fd, F_SETFL, 0);
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
    }
    bool written = file != nullptr && write(file) && std::fflush(file) == 0 && fsync(fd) == 0;
    int error = errno;
    if (file != nullptr && std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        std::snprintf(problem, sizeof problem, "cannot be written: %s; it is left as it was", std::strerror(error));
        return false;
    }
    syncFolderOf(target);
    return true;
}
