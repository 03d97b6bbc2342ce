// The media scan and its two screens. It runs outside any screen loop: no input is read (but
// the error screen's wait) and no music step runs until it is done.
#include "music/media_scan.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "music/playlist.h"
#include "shell/assets.h"
#include "shell/draw.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

// With 32-bit inode numbers and offsets (32-bit ARM unless the build asks for 64) readdir gives
// up with EOVERFLOW on a file system that hands out larger ones, and the scan would find nothing.
static_assert(sizeof(ino_t) == 8 && sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

namespace {

constexpr std::string_view MEDIA_EXTENSIONS[] = {".mp3", ".ogg", ".mod"};

// The scan's screens have no drifting dice behind their panel: nothing moves while the walk runs.
void drawPlainPanel(Colour fill)
{
    fillSurface(screen, fill);
    blitRegion(menusPlainImage, screen, 0, 0, 0, 0, static_cast<Uint16>(menusPlainImage->w),
               static_cast<Uint16>(menusPlainImage->h));
}

void drawSearchingScreen()
{
    drawPlainPanel(COLOUR_BACKGROUND);
    drawScreenTitle("SEARCHING");
    drawText(screen, "Scanning for media, please wait.", fontSmall, 10, 50, COLOUR_TEXT, ALIGN_LEFT);
    SDL_Flip(screen);
}

void showMediaPathError()
{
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
        {mediaPath, 100, ALIGN_CENTRE},
        {"If no media is found after this scan, the music", 120, ALIGN_CENTRE},
        {"will be disabled. Please do not enable the music", 130, ALIGN_CENTRE},
        {"in the settings until you have corrected the path.", 140, ALIGN_CENTRE},
        {CONTINUE_PROMPT, CONTINUE_PROMPT_Y, ALIGN_CENTRE},
    };
    for (const Line& line : lines) {
        drawText(screen, line.text, fontSmall, 0, line.y, COLOUR_TEXT, line.align);
    }
    SDL_Flip(screen);
    waitForContinue();
}

// Shown for a moment before the data folder's own searching screen replaces it.
void showFallbackScreen(const char* fallback)
{
    drawPlainPanel(COLOUR_WHITE);
    drawScreenTitle("SEARCHING");
    drawText(screen, "Scanning for media, please wait", fontSmall, 0, 50, COLOUR_TEXT, ALIGN_LEFT);
    drawText(screen, fallback, fontSmall, -60, 40, COLOUR_BLACK, ALIGN_LEFT);
    SDL_Flip(screen);
}

void addTrack(const char* path)
{
    std::strcpy(playlist.entries[playlist.trackCount].path, path);
    ++playlist.trackCount;
}

// Whether a listed entry is a folder to walk. Some file systems (network, FUSE and older ones)
// list every entry as of unknown type; lstat then tells, and like the listing it does not follow
// a link, so a link to a folder is never walked (it could lead round in a circle).
bool isFolder(const dirent* entry, const char* path)
{
    if (entry->d_type != DT_UNKNOWN) {
        return entry->d_type == DT_DIR;
    }
    struct stat status {};
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// Walks one folder and the folders below it. Returns false when the folder cannot be entered or
// listed; a subfolder's failure only leaves its tracks out.
bool walkFolder(const char* folder)
{
    if (chdir(folder) != 0) {
        return false;
    }
    DIR* listing = opendir(folder);
    if (listing == nullptr) {
        return false;
    }
    drawSearchingScreen();  // once for every folder entered, so the screen shows the walk is alive
    while (!playlistFull()) {
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        char path[MEDIA_PATH_BYTES];
        if (!joinPath(folder, entry->d_name, path)) {
            continue;  // a path the playlist could not hold, nor the walk build
        }
        // A line break would cut the playlist's line in two; a folder of such a name has only
        // such paths below it.
        if (std::strpbrk(path, "\r\n") != nullptr) {
            continue;
        }
        if (isFolder(entry, path)) {
            walkFolder(path);
        } else if (isMediaFile(path)) {
            addTrack(path);
        }
    }
    closedir(listing);
    return true;
}

// The folder as the walk uses it: a relative one lies in the start directory. False when the
// result would not fit a path, or when there is no folder named at all.
bool resolveFolder(const char* folder, char (&resolved)[MEDIA_PATH_BYTES])
{
    if (folder[0] == '\0') {
        return false;
    }
    if (folder[0] == '/') {
        if (std::strlen(folder) >= sizeof resolved) {
            return false;
        }
        std::strcpy(resolved, folder);
        return true;
    }
    return joinPath(startDirectory, folder, resolved);
}

}  // namespace

bool isMediaFile(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) {
        return false;
    }
    for (std::string_view extension : MEDIA_EXTENSIONS) {
        if (extension == dot) {
            return true;
        }
    }
    return false;
}

bool joinPath(const char* folder, const char* name, char (&path)[MEDIA_PATH_BYTES])
{
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, name);
    return length >= 0 && length < static_cast<int>(sizeof path);
}

void scanMedia(const char* folder)
{
    char base[MEDIA_PATH_BYTES];
    if (resolveFolder(folder, base) && walkFolder(base)) {
        return;
    }
    showMediaPathError();
    char fallback[MEDIA_PATH_BYTES];
    if (!joinPath(startDirectory, "quindle", fallback)) {
        return;
    }
    showFallbackScreen(fallback);
    // When the data folder cannot be entered either, the scan ends with what it has.
    walkFolder(fallback);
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
