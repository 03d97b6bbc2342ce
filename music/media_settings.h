// Where the music lives: the folder the game was started from, and the media folder named by the
// user's "quindle/mediasettings.dat".
#pragma once

#include <cstddef>
#include <cstdio>

constexpr int MEDIA_PATH_BYTES = 255;  // at most 254 characters and a terminator
constexpr const char* MEDIA_SETTINGS_PATH = "quindle/mediasettings.dat";

extern char startDirectory[MEDIA_PATH_BYTES];  // the working directory at start-up, holding "quindle/"
extern char mediaPath[MEDIA_PATH_BYTES];       // the folder to scan, as the user wrote it; may be relative

// Fills mediaPath from the file's second line; a missing file or line leaves it empty.
void loadMediaSettings();

// The media path held by a media settings file at filePath, read as loadMediaSettings reads it.
void mediaPathFromFile(const char* filePath, char (&path)[MEDIA_PATH_BYTES]);

// The same from an open stream, read from where it stands; the caller closes it.
void mediaPathFromStream(std::FILE* file, char (&path)[MEDIA_PATH_BYTES]);

// The media path held by the text of a media settings file: its second line without the line end
// (LF or CR LF). Empty when there is no second line, or when the line is too long to be a path
// the scan could use.
void mediaPathFromText(const char* text, std::size_t length, char (&path)[MEDIA_PATH_BYTES]);

// The same from what follows the file's first line: the line up to its line end, or empty.
void mediaPathFromSecondLine(const char* line, std::size_t length, char (&path)[MEDIA_PATH_BYTES]);

// Names folder as the media folder: the second line of "quindle/mediasettings.dat", which is
// written whole, keeping the first line of the file there (or a comment saying what the file is).
// The folder must exist; it is stored as an absolute path, since the game may be started from
// another folder than the player's shell. Returns false, with the reason in why, when the folder
// cannot be used or the file cannot be written; the file is then left as it was.
bool saveMediaFolder(const char* folder, char* why, std::size_t whyBytes);
