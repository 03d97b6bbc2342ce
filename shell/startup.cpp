// The start-up sequence, in the order the rest of the program relies on.
#include "shell/startup.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "music/media_scan.h"
#include "music/media_settings.h"
#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/settings.h"
#include "screens/high_score_table.h"
#include "shell/assets.h"
#include "shell/backdrop.h"
#include "shell/desktop_window.h"
#include "shell/frame_pacing.h"
#include "shell/gamepad.h"
#include "shell/input.h"
#include "shell/random.h"

namespace {

[[noreturn]] void failToStart(const char* what)
{
    std::fprintf(stderr, "quindle: cannot start %s: %s\n", what, SDL_GetError());
    stopAndExit(EXIT_FAILURE);
}

constexpr const char* AUDIO_DRIVER_VARIABLE = "SDL_AUDIODRIVER";

// 22050 Hz, 16-bit stereo and a 128-sample buffer: short enough that a roll sounds with the press.
void openAudio()
{
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 128) == 0) {
        return;
    }
    // A computer without a working sound device still gets the game, silently: the mixer runs on
    // SDL's silent driver, so every sound and track is handled as usual, just not heard. SDL picks
    // its driver from the environment as the sound system starts; the variable is put back as it
    // was once the mixer is open, so that the launcher, which inherits the environment, gets
    // the user's sound and not silence.
    std::fprintf(stderr, "quindle: no sound device (%s); playing without sound\n", Mix_GetError());
    const char* chosen = std::getenv(AUDIO_DRIVER_VARIABLE);
    char* userDriver = chosen != nullptr ? strdup(chosen) : nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv(AUDIO_DRIVER_VARIABLE, "dummy", 1);
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 128) == 0;
    if (userDriver != nullptr) {
        setenv(AUDIO_DRIVER_VARIABLE, userDriver, 1);
        std::free(userDriver);
    } else {
        unsetenv(AUDIO_DRIVER_VARIABLE);
    }
    if (!opened) {
        failToStart("the sound mixer");
    }
}

// The scan changes into the media folder and must find its way back here.
void recordStartDirectory()
{
    char* path = getcwd(nullptr, 0);
    if (path == nullptr) {
        failToLoad("the start directory", std::strerror(errno));
    }
    if (std::strlen(path) >= sizeof startDirectory) {
        std::free(path);
        failToLoad("the start directory", "its path is longer than 254 characters");
    }
    std::strcpy(startDirectory, path);
    std::free(path);
}

// The saved data, while the splash is up: the high scores, the settings, the media folder, and on
// the very first run the scan that builds the playlist.
void loadSavedData()
{
    // Written back at once, so that the file exists after the first start.
    loadHighScores();
    saveHighScores();

    loadSettings();
    loadMediaSettings();

    SDL_Delay(1000);  // the splash stays up one more second

    // The media folder is walked on the very first run only; later runs read the list it left.
    // A flag of any other value builds no list at all. The list counts as built only once its
    // file is written: until then the list the scan made plays from memory, and the file is tried
    // again when the program ends.
    if (settings.playlistBuilt == 0) {
        if (rescanMedia()) {
            settings.playlistBuilt = 1;
            saveSettings();
            loadPlaylist();
        } else {
            musicOffWithoutTracks();
        }
    } else if (settings.playlistBuilt == 1) {
        loadPlaylist();
    }
}

}  // namespace

void startUp()
{
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0 &&
        SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        failToStart("SDL");  // without a sound system the game still starts, silently (openAudio)
    }
    ignoreUnusedEvents();
    SDL_ShowCursor(SDL_DISABLE);
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (screen == nullptr) {
        failToStart("the display");
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_SetCaption("Quindle v0.2", nullptr);
    setUpDesktopWindow();
    setRestStep(keepPlayingAtRest);
    openGamepads();  // the console's own controls, or a computer's pads
    if (TTF_Init() != 0) {
        failToStart("the font engine");
    }
    openAudio();
    startFramePacing();

    recordStartDirectory();
    loadAssets();
    loadSavedData();

    seedRandom();
    if (settings.mouseCursorOn == 1) {
        SDL_ShowCursor(SDL_ENABLE);
    }
    backdropCount = BACKDROP_DICE;
}
