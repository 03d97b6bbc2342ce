// The media scan's screens around the walk. It runs outside any screen loop: no input is read (but
// the error screen's wait) and no music step runs until it is done.
#include "music/media_scan.h"

#include <unistd.h>

#include "music/media_walk.h"
#include "music/playlist.h"
#include "music/track_text.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

namespace {

// The scan's screens have no drifting dice behind their panel: nothing moves while the walk runs.
void drawPlainPanel(Colour fill)
{
    fillSurface(screen, fill);
    blitRegion(menusPlainImage, screen, 0, 0, 0, 0, static_cast<Uint16>(menusPlainImage->w),
               static_cast<Uint16>(menusPlainImage->h));
}

// Drawn again for every folder the walk enters, so that the screen shows the walk is alive.
void drawSearchingScreen()
{
    drawPlainPanel(COLOUR_BACKGROUND);
    drawScreenTitle("SEARCHING");
    drawText(screen, "Scanning for media, please wait.", fontSmall, 10, 50, COLOUR_TEXT, ALIGN_LEFT);
    showScreenNow();
}

// A folder's path as the screen's font draws it, a Latin-1 byte a character: paths are UTF-8 on
// the console and on the desktop, and their bytes drawn as they stand would show a broken
// character for every accented letter.
struct ShownPath {
    char text[MEDIA_PATH_BYTES];
};

ShownPath shownPath(const char* path)
{
    ShownPath shown{};
    toPanelText(path, TextEncoding::UNSTATED, shown.text, sizeof shown.text, sizeof shown.text);
    return shown;
}

void showMediaPathError()
{
    const ShownPath path = shownPath(mediaPath);
    drawPlainPanel(COLOUR_BACKGROUND);
    drawScreenTitle("ERROR");
    struct Line {
        const char* text;
        int y;
        TextAlign align;
    };
    const Line lines[] = {
        {"Media path not found! Please read the page 12 of", 50, ALIGN_LEFT},
        {"the User Guide for information on how to fix this. ", 60, ALIGN_LEFT},
        {"The search will now default to the Quindle folder", 70, ALIGN_LEFT},
        {"to find any media.", 80, ALIGN_LEFT},
        {path.text, 100, ALIGN_CENTRE},
        {"If no media is found after this scan, the music", 120, ALIGN_CENTRE},
        {"will be disabled. Please do not enable the music", 130, ALIGN_CENTRE},
        {"in the settings until you have corrected the path.", 140, ALIGN_CENTRE},
        {CONTINUE_PROMPT, CONTINUE_PROMPT_Y, ALIGN_CENTRE},
    };
    for (const Line& line : lines) {
        drawText(screen, line.text, fontSmall, 0, line.y, COLOUR_TEXT, line.align);
    }
    showScreenNow();
    waitForContinue();
}

// Shown for a moment before the data folder's own searching screen replaces it.
void showFallbackScreen(const char* fallback)
{
    drawPlainPanel(COLOUR_WHITE);
    drawScreenTitle("SEARCHING");
    drawText(screen, "Scanning for media, please wait", fontSmall, 0, 50, COLOUR_TEXT, ALIGN_LEFT);
    drawText(screen, shownPath(fallback).text, fontSmall, -60, 40, COLOUR_BLACK, ALIGN_LEFT);
    showScreenNow();
}

}  // namespace

void scanMedia(const char* folder)
{
    char base[MEDIA_PATH_BYTES];
    if (resolveMediaFolder(folder, base) && walkMediaFolder(base, drawSearchingScreen)) {
        return;
    }
    showMediaPathError();
    char fallback[MEDIA_PATH_BYTES];
    if (!joinPath(startDirectory, "quindle", fallback)) {
        return;
    }
    showFallbackScreen(fallback);
    // When the data folder cannot be entered either, the scan ends with what it has.
    walkMediaFolder(fallback, drawSearchingScreen);
}

bool rescanMedia()
{
    // The list is rebuilt: a list an earlier save could not write is not to be written any more.
    playlistUnsaved = 0;
    playlist.trackCount = 0;
    scanMedia(mediaPath);
    if (chdir(startDirectory) != 0) {
        // Every data file is found from here; nothing else can be done about it now.
    }
    return savePlaylist();
}
