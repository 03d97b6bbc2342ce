// The run of the game from start-up to the launcher.
#include "shell/program.h"

#include "music/settings.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
#include "shell/startup.h"

int runProgram()
{
    startUp();
    runMainMenu();
    saveSettings();
    shutdownToLauncher();
    return 0;
}
