// The lock that keeps a second copy of the game off a data folder already in use.
#include "shell/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

int lockDescriptor = -1;  // open, and so locked, for the whole run

}  // namespace

void claimDataFolder()
{
    // Closed on exec: the console's launcher, which replaces the process at the end, must not
    // carry the lock on and keep the next start of the game out.
    int descriptor = open(LOCK_PATH, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        descriptor = open(LOCK_PATH, O_RDONLY | O_CLOEXEC);
    }
    if (descriptor < 0) {
        // A folder that cannot take the lock file takes no save either, as every save creates a
        // file beside it: no copy can erase another's work there, and the game starts unlocked.
        return;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        lockDescriptor = descriptor;
        return;
    }
    if (errno == EWOULDBLOCK) {
        std::fprintf(stderr, "quindle: another copy of the game is running on this data folder\n");
        std::exit(EXIT_FAILURE);
    }
    close(descriptor);  // a file system without locks: nothing to be done but to start unlocked
}
