// The music player's files at their largest: a scan of a big media card, and a full playlist.
#include <cstdio>
#include <cstring>
#include <string>

#include "music/media_scan.h"
#include "music/media_settings.h"
#include "music/playlist.h"
#include "tests/bench/bench.h"
#include "tests/harness/harness.h"

namespace {

// The scan must find exactly this many tracks, or the benchmark fails instead of reporting the
// cost of a partial scan.
constexpr int TRACKS_IN_TREE = 1000;

void scanLargeTree()
{
    harness::startGame();
    std::snprintf(mediaPath, sizeof mediaPath, "%s", generatedMediaFolder());
    beginMeasurement();
    // Zeroed so that the check below counts this scan's tracks alone.
    playlist.trackCount = 0;
    scanMedia(mediaPath);
    if (playlist.trackCount != TRACKS_IN_TREE) {
        failBenchmark("the scan did not find the tree's 1,000 tracks");
    }
    endMeasurement(1);
}

void loadFullPlaylist()
{
    harness::startGame();
    std::string list = "#EXTM3U\n";
    // Artist and last digit together make every path different: track 1023 becomes
    // artist-102/album-10/03 track.mp3.
    for (int track = 0; track < PLAYLIST_CAPACITY; ++track) {
        char path[96];
        std::snprintf(path, sizeof path, "/mnt/sd/music/artist-%03d/album-%d/%02d track.mp3\n", track / 10,
                      track / 100, track % 10);
        list += path;
    }
    // Written before the measurement begins, so that only the loading is counted.
    harness::writeFile(PLAYLIST_PATH, list);
    // Counted instructions need one load; otherwise 50 are run, and endMeasurement is told how
    // many.
    const int repetitions = countingInstructions() ? 1 : 50;
    beginMeasurement();
    for (int i = 0; i < repetitions; ++i) {
        loadPlaylist();
    }
    // Looks at the last load's result: a list cut short would make loading seem cheaper than it
    // is.
    if (playlist.trackCount != PLAYLIST_CAPACITY) {
        failBenchmark("the playlist did not read back 1,024 entries");
    }
    endMeasurement(repetitions);
}

}  // namespace

QUINDLE_BENCHMARK(90, "Scan of 10,000 files in 1,000 folders (1,000 tracks)", BENCH_TASK, scanLargeTree);
QUINDLE_BENCHMARK(100, "Loading a 1,024-entry playlist", BENCH_TASK, loadFullPlaylist);
