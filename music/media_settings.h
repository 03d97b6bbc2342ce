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

// The longest media folder a player may name: the playlist's paths of at most 254 characters
// must still hold a track in it, with a "/" and a name of five, as "a.mp3".
constexpr std::size_t MEDIA_FOLDER_MAX_LENGTH = MEDIA_PATH_BYTES - 1 - 6;

// Checks a folder named to be the media folder: it must exist and be a folder the scan can enter
// and list, and its absolute path, which is what is stored (the game may be started from another
// folder than the player's shell), must fit MEDIA_FOLDER_MAX_LENGTH without a line break. Fills
// absolute, or returns false with the reason in why.
bool checkMediaFolder(const char* folder, char (&absolute)[MEDIA_PATH_BYTES], char* why, std::size_t whyBytes);

constexpr std::size_t COMMENT_BYTES = 1024;  // the longest first line carried over, with its end
constexpr std::size_t MEDIA_SETTINGS_TEXT_BYTES = COMMENT_BYTES + MEDIA_PATH_BYTES + 2;

// The text of a media settings file naming absolute as the media folder: the first line of the
// file there kept (or a comment saying what the file is), then the folder. Returns its length.
std::size_t mediaSettingsText(const char* absolute, char (&text)[MEDIA_SETTINGS_TEXT_BYTES]);
