// The run of the game from start-up to the launcher.
#include "shell/program.h"

#include <unistd.h>

#include <cstdlib>

#include "game/game_history.h"
#include "game/game_record.h"
#include "music/media_settings.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
#include "shell/single_copy.h"
#include "shell/startup.h"
#include "shell/termination.h"

void saveOnLeaving()
{
    // A scan's list whose file could not be written counts as built once it is.
    if (playlistUnsaved == 1 && savePlaylist() && settings.playlistBuilt == 0) {
        settings.playlistBuilt = 1;
    }
    if (highScoresUnsaved == 1) {
        saveHighScores();
    }
    // A game given up by closing the window, or by a signal, still leaves its record; one whose
    // record could not be written at its end is tried once more.
    if (gameRecordUnsaved == 1) {
        saveGameRecord();
    }
    if (historyUnsaved == 1) {
        saveHistory();
    }
    saveSettings();
}

namespace {

// The end on a request from outside, from whatever screen is up: the same save as on leaving the
// main menu, then no launcher, for whoever asked wants this process gone, not replaced.
[[noreturn]] void endOnRequest()
{
    // The scan walks the media folder from inside it; the data folder is found from the start.
    if (chdir(startDirectory) != 0) {
        // The saves then say that they cannot be written.
    }
    saveOnLeaving();
    releaseMedia();
    stopAndExit(EXIT_SUCCESS);
}

}  // namespace

int runProgram()
{
    watchForTermination(endOnRequest);
    claimDataFolder();  // before anything is written, and before a window opens
    startUp();
    runMainMenu();
    saveOnLeaving();
    shutdownToLauncher();
    return 0;
}
