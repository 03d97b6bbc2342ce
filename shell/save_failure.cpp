// Telling the player that a save failed, on stderr and on screen.
#include "shell/save_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/assets.h"
#include "shell/file_save.h"

char saveFailureNotice[SAVE_NOTICE_BYTES];
Uint8 saveFailureNoticeDrawn = 0;
Uint32 saveFailureNoticeShownAt = 0;

namespace {

constexpr int NOTICE_TEXT_Y = SAVE_NOTICE_TOP + 3;

// The causes a player can do something about, in the fewest words; anything else is a fault of
// the card or the system.
const char* shortReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "card full";
    case EROFS:
        return "card read-only";
    case EACCES:
    case EPERM:
        return "no permission";
    default:
        return "write error";
    }
}

}  // namespace

bool saveReportingFailure(const char* path, const char* what, const void* bytes, std::size_t size)
{
    if (saveWholeFile(path, bytes, size)) {
        return true;
    }
    reportSaveFailure(path, what, errno);
    return false;
}

void reportSaveFailure(const char* path, const char* what, int error)
{
    char cause[SAVE_CAUSE_BYTES];
    saveFailureCause(path, error, cause);
    std::fprintf(stderr, "quindle: cannot save %s: %s\n", path, cause);
    std::snprintf(saveFailureNotice, sizeof saveFailureNotice, "%s not saved: %s", what, shortReason(error));
    saveFailureNoticeDrawn = 0;
}

void drawSaveFailureNotice()
{
    if (saveFailureNotice[0] == '\0') {
        return;
    }
    // The time counts from the first frame the notice is on, not from the failure: a save that
    // fails during start-up is seen for as long as any other.
    const Uint32 now = SDL_GetTicks();
    if (saveFailureNoticeDrawn == 0) {
        saveFailureNoticeDrawn = 1;
        saveFailureNoticeShownAt = now;
    }
    if (now - saveFailureNoticeShownAt >= SAVE_NOTICE_MS) {
        saveFailureNotice[0] = '\0';
        return;
    }
    fillRect(screen, 0, SAVE_NOTICE_TOP, SCREEN_WIDTH, SCREEN_HEIGHT - SAVE_NOTICE_TOP, COLOUR_SAVE_NOTICE);
    drawText(screen, saveFailureNotice, fontSmall, 0, NOTICE_TEXT_Y, COLOUR_WHITE, ALIGN_CENTRE);
}
