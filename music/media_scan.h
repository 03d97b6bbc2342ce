// The media scan: walks the media folder for MP3, Ogg Vorbis and MOD files and fills the playlist,
// with the "SEARCHING" screen meanwhile and the "ERROR" screen when the folder cannot be entered.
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

// Whether a file name or path ends in one of the extensions the player plays (".mp3", ".ogg",
// ".mod", lower case, counted from the last ".").
bool isMediaFile(const char* path);

// Joins folder, "/" and name into path; false when the result would not fit.
bool joinPath(const char* folder, const char* name, char (&path)[MEDIA_PATH_BYTES]);
