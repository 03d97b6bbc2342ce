// Leaving the game: release the media and hand the console back to its launcher.
#pragma once

// Where the console keeps its launcher, and the folder it is started in.
extern const char* launcherPath;    // "/usr/gp2x/gp2xmenu"
extern const char* launcherFolder;  // "/usr/gp2x"

// Releases what the game holds and replaces the process with the console's launcher. Returns only
// when the launcher cannot be started (always, on a computer).
void shutdownToLauncher();

// The release alone: the pointer hidden, the music and sounds freed, the mixer and fonts closed.
void releaseMedia();
