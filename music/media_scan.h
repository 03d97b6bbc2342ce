// The media scan: the walk of the media folder into the playlist (music/media_walk.h) with the
// "SEARCHING" screen meanwhile and the "ERROR" screen when the folder cannot be entered.
#pragma once

#include "music/media_settings.h"

// Appends every media file below folder to the playlist, depth-first in listing order. A relative
// folder is taken from the start directory. When the folder itself cannot be entered, the error
// screen waits for a press and the data folder is scanned instead.
void scanMedia(const char* folder);

// Empties the playlist, scans the media path, returns to the start directory and saves the
// playlist file. Returns whether the file was written: the caller then reads it back with
// loadPlaylist; if it was not, the list the scan built plays from memory.
bool rescanMedia();
