// The console's launcher replaces this process when the game ends. On a computer there is no
// launcher: the call fails quietly and the game simply exits.
#include "shell/launcher.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include "music/track_playback.h"
#include "shell/assets.h"
#include "shell/draw.h"

const char* launcherPath = "/usr/gp2x/gp2xmenu";
const char* launcherFolder = "/usr/gp2x";

void releaseMedia()
{
    SDL_ShowCursor(SDL_DISABLE);
    releaseDrawing();  // the kept texts name the fonts closed below
    SDL_FreeSurface(spriteSheet);
    SDL_FreeSurface(backgroundImage);
    SDL_FreeSurface(splashImage);
    spriteSheet = backgroundImage = splashImage = nullptr;
    Mix_FreeMusic(currentMusic);
    currentMusic = nullptr;
    Mix_FreeChunk(diceRollSound1);
    Mix_FreeChunk(diceRollSound2);
    Mix_FreeChunk(diceRollSound3);
    diceRollSound1 = diceRollSound2 = diceRollSound3 = nullptr;
    Mix_CloseAudio();
    TTF_CloseFont(fontSmall);
    TTF_CloseFont(fontLarge);
    fontSmall = fontLarge = nullptr;
    TTF_Quit();
}

void shutdownToLauncher()
{
    releaseMedia();
    // The rest (the other images, the track font, the backdrop's copies) ends with the process
    // image that the launcher replaces.
    if (chdir(launcherFolder) != 0) {
        // The launcher is started by its full path all the same.
    }
    execl(launcherPath, launcherPath, static_cast<char*>(nullptr));
}
