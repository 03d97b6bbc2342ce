// Naming the music folder from the command line (quindle --music DIR), for the next start to scan.
#pragma once

// Makes folder the media folder: the media settings name it, and the settings have the next start
// scan it with the music on. Everything is checked before anything is written: the data folder,
// the folder named, and that no copy of the game runs on the data folder (it would write its own
// settings back when it quits, and the scan would never come). Returns the exit status: 0 when
// done, said on stdout; 1, said in one line on stderr, with no file changed.
int chooseMusicFolder(const char* folder);
