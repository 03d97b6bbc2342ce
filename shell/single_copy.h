// One copy of the game per data folder. Two copies would each write their whole record when they
// end, and the last to quit would erase what the other saved (settings, a name in the table).
#pragma once

constexpr const char* DATA_FOLDER = "quindle";
constexpr const char* LOCK_PATH = "quindle/quindle.lock";

// What taking the data folder's lock came to.
enum class FolderLock {
    TAKEN,       // this process holds it until it ends or lets it go
    IN_USE,      // a running copy of the game holds it
    UNLOCKABLE,  // no lock file can be had (a read-only folder without one) or the file system
                 // has no locks: no copy can lock it, so none is kept out
};

// Whether the start directory holds the data folder; when it does not, says so in one line on
// stderr: every file the game reads and writes lies in it.
bool dataFolderHere();

// Takes an advisory lock on LOCK_PATH for this process, which the kernel drops when the process
// ends, however it ends, and which the launcher does not inherit.
FolderLock lockDataFolder();

// Lets the lock go, for a command that changes the data folder and ends without playing.
void unlockDataFolder();

// Claims the data folder for this copy of the game: when there is no data folder, or another copy
// holds the lock, says so in one line on stderr and ends the process with status 1, before
// anything is written.
void claimDataFolder();
