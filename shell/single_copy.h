// One copy of the game per data folder. Two copies would each write their whole record when they
// end, and the last to quit would erase what the other saved (settings, a name in the table).
#pragma once

constexpr const char* LOCK_PATH = "quindle/quindle.lock";

// Claims the data folder for this process: an advisory lock on LOCK_PATH, which the kernel drops
// when the process ends, however it ends, and which the launcher does not inherit. When another
// copy holds it, says so in one line on stderr and ends the process with status 1, before anything
// is written.
void claimDataFolder();
