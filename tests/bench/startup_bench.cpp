// Start-up to the first main-menu frame: the real start-up, loading every image, font and sound,
// without the splash's one-second pause (SDL_Delay only advances the test clock here).
#include <filesystem>
#include <string>
#include <vector>

#include "music/settings.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void measureStartUp()
{
    beginMeasurement();
    startUp();
    harness::onEveryFrame([](int) { endMeasurement(1); });  // the menu's first frame, drawn
    runMainMenu();
    failBenchmark("the main menu ended before its first frame");
}

// What a first run leaves behind: the settings with the playlist built, and the list it found.
void laterRunStart()
{
    Settings built{};
    built.musicOn = 1;
    built.sfxOn = 1;
    built.volumeLevel = 10;
    built.playlistBuilt = 1;
    built.mouseCursorOn = 1;
    built.gameCursorOn = 1;
    Uint8 bytes[SETTINGS_FILE_BYTES];
    settingsToBytes(built, bytes);
    harness::writeFile(SETTINGS_PATH, std::vector<unsigned char>(bytes, bytes + SETTINGS_FILE_BYTES));
    std::string list = "#EXTM3U\n";
    for (const fs::directory_entry& track : fs::directory_iterator(fs::absolute("quindle/music"))) {
        list += track.path().string() + "\n";
    }
    harness::writeFile("quindle/playlist.m3u", list);
    measureStartUp();
}

void firstRunStart() { measureStartUp(); }

}  // namespace

QUINDLE_BENCHMARK(70, "Start-up to the first main-menu frame, a later run", BENCH_TASK, laterRunStart);
QUINDLE_BENCHMARK(80, "Start-up to the first main-menu frame, the first run (scans quindle/music/)",
                  BENCH_TASK, firstRunStart);
