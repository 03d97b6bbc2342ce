// The page loop.
#include "screens/page.h"

#include "music/player_overlay.h"
#include "shell/assets.h"
#include "shell/frame_pacing.h"
#include "shell/input.h"
#include "shell/screen_loop.h"

// Escape leaves a page open: the screen outside it acts on the quit flag once the page is left.
// Every page answers the volume and skip keys, so that a held volume key works the same on every
// page.
void runPage(const char* title, void (*drawBody)(), PagePresses presses)
{
    bool leave = false;
    bool shown = false;
    while (!leave) {
        drawMenuBackdrop(menusPlainImage);
        drawScreenTitle(title);
        drawBody();
        drawContinuePrompt();
        updateMusicPlayer();

        pumpEvents();
        // The first frame's event, and all before it, came before the page could be seen: it is
        // presented only at the end of this frame.
        if (!shown && presses == PagePresses::ONLY_AFTER_SHOWN) {
            forgetEarlierPresses();
        }
        handleCommonKeys();
        if (isHeld(SELECT_KEYS)) {
            clearInput();
            leave = true;
        }
        if (readPointer()) {
            clearInput();
            leave = true;  // wherever the click is
        }

        presentFrame();
        shown = true;
    }
    forgetPointer();
}
