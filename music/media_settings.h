// Where the music lives: the folder the game was started from and the media folder to scan.
#pragma once

constexpr int MEDIA_PATH_BYTES = 255;  // at most 254 characters and a terminator

extern char startDirectory[MEDIA_PATH_BYTES];  // the working directory at start-up, holding "quindle/"
