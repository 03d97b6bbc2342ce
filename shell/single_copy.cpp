// The lock that keeps a second copy of the game off a data folder already in use.
#include "shell/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int lockDescriptor = -1;  // open, and so locked, while this process holds the lock

}  // namespace

bool dataFolderHere()
{
    struct stat status {};
    if (stat(DATA_FOLDER, &status) == 0 && S_ISDIR(status.st_mode)) {
        return true;
    }
    char* here = getcwd(nullptr, 0);
    std::fprintf(stderr, "quindle: there is no data folder %s/ in %s: start the game in the folder that holds it\n",
                 DATA_FOLDER, here != nullptr ? here : "the current folder");
    std::free(here);
    return false;
}

FolderLock lockDataFolder()
{
    // Closed on exec: the console's launcher, which replaces the process at the end, must not
    // carry the lock on and keep the next start of the game out.
    int descriptor = open(LOCK_PATH, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        descriptor = open(LOCK_PATH, O_RDONLY | O_CLOEXEC);
    }
    if (descriptor < 0) {
        // A folder that cannot take the lock file takes no save either, as every save creates a
        // file beside it: no copy can erase another's work there.
        return FolderLock::UNLOCKABLE;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        lockDescriptor = descriptor;
        return FolderLock::TAKEN;
    }
    const int error = errno;
    close(descriptor);
    return error == EWOULDBLOCK ? FolderLock::IN_USE : FolderLock::UNLOCKABLE;
}

void unlockDataFolder()
{
    if (lockDescriptor >= 0) {
        close(lockDescriptor);
        lockDescriptor = -1;
    }
}

void claimDataFolder()
{
    if (!dataFolderHere()) {
        std::exit(EXIT_FAILURE);
    }
    if (lockDataFolder() == FolderLock::IN_USE) {
        std::fprintf(stderr, "quindle: another copy of the game is running on this data folder\n");
        std::exit(EXIT_FAILURE);
    }
    // Unlockable: nothing to be done but to start unlocked.
}
