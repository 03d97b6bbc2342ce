// The run of the game from start-up to the launcher.
#include "shell/program.h"

#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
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
    saveSettings();
}

int runProgram()
{
    watchForTermination();
    startUp();
    runMainMenu();
    saveOnLeaving();
    shutdownToLauncher();
    return 0;
}
