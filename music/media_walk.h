// The media scan's walk: the media folder and the folders below it, read for the MP3, Ogg Vorbis
// and MOD files the player plays, into the playlist. It draws nothing; music/media_scan.h shows
// its screens around it.
#pragma once

#include "music/media_settings.h"

// Appends every media file below folder to the playlist, depth-first in listing order, until the
// list is full. enteredFolder, when given, is called once for every folder entered, before its
// listing is read. Returns false when the folder itself cannot be entered or listed; a subfolder's
// failure only leaves its tracks out.
bool walkMediaFolder(const char* folder, void (*enteredFolder)());

// The folder as the walk uses it: a relative one lies in the start directory. False when the
// result would not fit a path, or when there is no folder named at all.
bool resolveMediaFolder(const char* folder, char (&resolved)[MEDIA_PATH_BYTES]);

// Whether a file name or path ends in one of the extensions the player plays (".mp3", ".ogg",
// ".mod", lower case, counted from the last ".").
bool isMediaFile(const char* path);

// Joins folder, "/" and name into path; false when the result would not fit.
bool joinPath(const char* folder, const char* name, char (&path)[MEDIA_PATH_BYTES]);
