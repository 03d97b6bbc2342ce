// Quindle: a five-dice category game for one to eight players on a 320 x 240 handheld.
#include "music/settings.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"
#include "shell/startup.h"

int main(int, char**)
{
    startUp();
    runMainMenu();
    saveSettings();
    shutdownToLauncher();
    return 0;
}
