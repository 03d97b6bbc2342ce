// Leaving the game: release the media and hand the console back to its launcher.
#pragma once

// Releases what the game holds and replaces the process with the console's launcher. Returns only
// when the launcher cannot be started (always, on a computer).
void shutdownToLauncher();
