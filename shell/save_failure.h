// What the player is told when a file cannot be saved: one line on stderr naming the file and the
// reason, and a notice along the foot of the screen for a few seconds. What was not saved stays in
// memory, and its owner writes it again at the next save point.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "shell/draw.h"

constexpr int SAVE_NOTICE_BYTES = 64;
constexpr Uint32 SAVE_NOTICE_MS = 4000;  // how long the notice stays up from its first frame
constexpr int SAVE_NOTICE_TOP = 220;     // the strip where the music panels slide up
// Dark red, so that the strip reads as a warning over any screen and any music panel.
inline constexpr Colour COLOUR_SAVE_NOTICE{150, 20, 20};

extern char saveFailureNotice[SAVE_NOTICE_BYTES];  // the notice's text; empty when there is none
extern Uint8 saveFailureNoticeDrawn;               // 1 once its first frame was drawn
extern Uint32 saveFailureNoticeShownAt;            // the ticks of that first frame

// Writes the file whole (saveWholeFile); when it cannot, reports it, naming the file to the
// player as `what` ("High scores"). Returns whether the file was written.
bool saveReportingFailure(const char* path, const char* what, const void* bytes, std::size_t size);

// The report of one failed save, errno `error` its cause: the line on stderr, and the notice,
// which replaces any notice still up.
void reportSaveFailure(const char* path, const char* what, int error);

// Draws the notice over the finished frame, if one is due; every screen loop's frame ends with it.
void drawSaveFailureNotice();
