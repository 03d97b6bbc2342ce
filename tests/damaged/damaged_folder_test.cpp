// Damaged data folders and bad media, through the whole program: each case damages a healthy
// data folder, then a child process runs what main runs (start-up, the main menu, the settings
// save, the shutdown) with a short script: skip tracks, let others finish, then Escape. The
// parent checks the exit status and the sanitizers' silence, the main menu's first frame, that
// music played wherever a good track was left, and that no saved file was lost or left torn.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/track_playback.h"
#include "shell/backdrop.h"
#include "shell/draw.h"
#include "shell/program.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// What a case must show besides a clean run.
enum Expect : unsigned {
    MUSIC = 1,         // one of the good tracks plays
    ERROR_SCREEN = 2,  // the media path's error screen waits for a click before the menu
    STOPS = 4,         // start-up stops: status 1 and a message naming the dice-roll sound
    EVERY_TRACK = 8,   // every track of the list plays, the odd ones too
};

const char* const SAVED_FILES[] = {"quindle/settings.dat", "quindle/scores.dat", "quindle/playlist.m3u",
                                   "quindle/mediasettings.dat"};
const char* const GOOD_TRACKS[] = {"tagged.mp3", "short.ogg", "short.mod", "untagged.mp3"};
const Bytes HEALTHY_SETTINGS = {1, 1, 0, 0, 10, 0, 0, 0, 1, 1, 1, 0};
const char* const HEALTHY_MEDIA_SETTINGS = "Quindle media settings\r\nmedia\r\n";
constexpr const char* DICE_SOUND = "quindle/sfx/diceroll1.wav";

std::string media() { return harness::testFolder() + "/media"; }
std::string fixture(const std::string& name) { return std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name; }

Bytes randomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes firstBytes(const std::string& path, std::size_t count)
{
    Bytes bytes = harness::readFile(path);
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}

Bytes healthyScores()
{
    const char* names[] = {"ALICE", "BORIS", "CLARA", "DMITRI", "EVA", "FELIX", "GRETA", "HUGO", "IRIS", "JONAS"};
    Bytes bytes;
    for (int row = 0; row < 10; ++row) {
        Bytes record(24, 0);
        std::memcpy(record.data(), names[row], std::strlen(names[row]));
        const int score = 500 - 40 * row;
        for (int i = 0; i < 4; ++i) record[20 + i] = static_cast<unsigned char>(score >> (8 * i));
        bytes = bytes + record;
    }
    return bytes;
}

std::string playlistOf(const std::vector<std::string>& paths)
{
    std::string file = "#EXTM3U\n";
    for (const std::string& path : paths) file += path + "\n";
    return file;
}

std::vector<std::string> goodTrackPaths()
{
    std::vector<std::string> paths;
    for (const char* name : GOOD_TRACKS) paths.push_back(media() + "/" + name);
    return paths;
}

// A playlist of the given bad tracks first, then the good ones.
void listBadTracksFirst(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(media() + "/" + name);
    for (const std::string& good : goodTrackPaths()) paths.push_back(good);
    harness::writeFile("quindle/playlist.m3u", playlistOf(paths));
}

void firstRun() { fs::remove("quindle/settings.dat"); }

// ---- The damages -------------------------------------------------------------------------------

void settingsEmpty() { harness::writeFile("quindle/settings.dat", Bytes{}); }
void settingsTruncated() { harness::writeFile("quindle/settings.dat", Bytes(HEALTHY_SETTINGS.begin(), HEALTHY_SETTINGS.begin() + 6)); }
void settingsOversized() { harness::writeFile("quindle/settings.dat", HEALTHY_SETTINGS + randomBytes(4096, 1)); }
void settingsRandom() { harness::writeFile("quindle/settings.dat", randomBytes(12, 2)); }

void scoresEmpty() { harness::writeFile("quindle/scores.dat", Bytes{}); }
void scoresTruncated() { harness::writeFile("quindle/scores.dat", firstBytes("quindle/scores.dat", 100)); }
void scoresOversized() { harness::writeFile("quindle/scores.dat", healthyScores() + randomBytes(5000, 3)); }
void scoresRandom() { harness::writeFile("quindle/scores.dat", randomBytes(240, 4)); }

void playlistEmpty() { harness::writeFile("quindle/playlist.m3u", Bytes{}); }
void playlistTruncated()
{
    // Cut in the middle of the last path, without its line end.
    const std::string whole = playlistOf(goodTrackPaths());
    harness::writeFile("quindle/playlist.m3u", whole.substr(0, whole.size() - 6));
}
void playlistOf5000Lines()
{
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back(i % 3 == 0 ? goodTrackPaths()[static_cast<std::size_t>(i / 3) % 4]
                                   : "/nowhere/missing-" + std::to_string(i) + ".ogg");
    }
    harness::writeFile("quindle/playlist.m3u", playlistOf(lines));
}
void playlistOf10KbLines()
{
    const std::string longLine(10 * 1024, 'a');
    std::vector<std::string> lines = {longLine, "#EXTINF:1," + longLine, "/" + longLine + ".ogg"};
    for (const std::string& good : goodTrackPaths()) lines.push_back(good);
    lines.push_back(longLine);
    harness::writeFile("quindle/playlist.m3u", playlistOf(lines));
}
void playlistOfBinaryJunk()
{
    harness::writeFile("quindle/playlist.m3u", text(playlistOf(goodTrackPaths())) + randomBytes(20000, 5));
}

void mediaSettingsEmpty()
{
    firstRun();
    harness::writeFile("quindle/mediasettings.dat", Bytes{});
}
void mediaSettingsTruncated()
{
    firstRun();
    harness::writeFile("quindle/mediasettings.dat", std::string(HEALTHY_MEDIA_SETTINGS).substr(0, 12));
}
void mediaSettingsOversized()
{
    firstRun();
    harness::writeFile("quindle/mediasettings.dat", text(HEALTHY_MEDIA_SETTINGS) + randomBytes(100000, 6));
}
void mediaSettingsRandom()
{
    firstRun();
    harness::writeFile("quindle/mediasettings.dat", randomBytes(2000, 7));
}

void tracksEmpty()
{
    for (const char* name : {"empty.mp3", "empty.ogg", "empty.mod"}) harness::writeFile(media() + "/" + name, Bytes{});
    listBadTracksFirst({"empty.mp3", "empty.ogg", "empty.mod"});
}
void tracksTruncated()
{
    std::vector<std::string> names;
    for (const char* good : {"tagged.mp3", "short.ogg", "short.mod"}) {
        const Bytes whole = harness::readFile(fixture(good));
        for (std::size_t cut : {std::size_t{100}, whole.size() / 2}) {
            const std::string name = "cut" + std::to_string(cut) + "-" + good;
            harness::writeFile(media() + "/" + name, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
            names.push_back(name);
        }
    }
    listBadTracksFirst(names);
}
void tracksOfRandomBytes()
{
    std::vector<std::string> names;
    unsigned seed = 10;
    for (const char* extension : {".mp3", ".ogg", ".mod"}) {
        for (std::size_t size : {std::size_t{20}, std::size_t{5000}, std::size_t{70000}}) {
            const std::string name = "random" + std::to_string(size) + extension;
            harness::writeFile(media() + "/" + name, randomBytes(size, seed++));
            names.push_back(name);
        }
    }
    listBadTracksFirst(names);
}
// They all play: the game's MP3 reader converts every rate to the mixer's.
void mp3sAtOtherRates()
{
    fs::copy_file(fixture("lowrate.mp3"), media() + "/low.mp3");
    fs::copy_file(fixture("highrate.mp3"), media() + "/high.mp3");
    fs::copy_file(fixture("highrate.mp3"), media() + "/high-in-disguise.mod");
    // One damaged header: the first frame now claims 11025 Hz, the rest 22050 Hz.
    Bytes flipped = harness::readFile(fixture("untagged.mp3"));
    flipped[1] = 0xE3;
    harness::writeFile(media() + "/flipped.mp3", flipped);
    listBadTracksFirst({"low.mp3", "high.mp3", "high-in-disguise.mod", "flipped.mp3"});
}
void wavsWithoutData()
{
    // The dice sound cut after its format chunk, under a module's name and as a hand-written
    // playlist's WAV entry: the mixer's WAV stream loader would search for its audio for ever.
    const Bytes cut = firstBytes(DICE_SOUND, 36);
    harness::writeFile(media() + "/cut.mod", cut);
    harness::writeFile(media() + "/cut.wav", cut);
    listBadTracksFirst({"cut.mod", "cut.wav"});
}
void midiFiles()
{
    // MIDI is none of the game's formats: a hand-written playlist's entry, or a module that is not.
    const Bytes midi = text("MThd") + Bytes{0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + text("MTrk") +
                       Bytes{0, 0, 0, 8, 0, 0x90, 60, 64, 0x60, 0xFF, 0x2F, 0};
    harness::writeFile(media() + "/tune.mid", midi);
    harness::writeFile(media() + "/tune.mod", midi);
    listBadTracksFirst({"tune.mid", "tune.mod"});
}
void namedPipes()
{
    ASSERT_EQ(mkfifo((media() + "/pipe.mp3").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((media() + "/pipe.ogg").c_str(), 0644), 0);
    listBadTracksFirst({"pipe.mp3", "pipe.ogg"});
}
void onlyBadTracks()
{
    tracksOfRandomBytes();
    wavsWithoutData();
    midiFiles();
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::directory_iterator(media())) {
        const std::string name = entry.path().filename().string();
        bool good = false;
        for (const char* goodName : GOOD_TRACKS) good = good || name == goodName;
        if (!good) paths.push_back(entry.path().string());
    }
    harness::writeFile("quindle/playlist.m3u", playlistOf(paths));
}

void symlinkLoops()
{
    firstRun();
    fs::create_directory_symlink(".", media() + "/loop");
    fs::create_directories(media() + "/album");
    fs::create_directory_symlink("..", media() + "/album/up");
    fs::create_directory_symlink("../album", media() + "/album/again");
    fs::create_symlink("../short.ogg", media() + "/album/link.ogg");
    fs::create_symlink("nowhere.mp3", media() + "/dangling.mp3");
}
void longNames()
{
    firstRun();
    // Each name as long as the file system allows; together far past what a path may hold.
    const std::string folder = media() + "/" + std::string(200, 'f');
    fs::create_directories(folder + "/" + std::string(150, 'g'));
    fs::copy_file(fixture("short.ogg"), folder + "/" + std::string(200, 't') + ".ogg");
    fs::copy_file(fixture("short.mod"), folder + "/" + std::string(150, 'g') + "/" + std::string(150, 'u') + ".mod");
    fs::copy_file(fixture("untagged.mp3"), media() + "/" + std::string(250, 'n') + ".mp3");
}
void unreadableFolder()
{
    firstRun();
    const std::string locked = media() + "/locked";
    fs::create_directories(locked + "/inner");
    fs::copy_file(fixture("short.ogg"), locked + "/hidden.ogg");
    fs::copy_file(fixture("short.mod"), locked + "/inner/hidden.mod");
    chmod(locked.c_str(), 0);
    // Root enters any folder whatever its mode; the harness's chdir refuses it as for a user.
    harness::refuseFolder(locked);
}
void twoThousandFiles()
{
    firstRun();
    const std::string many = media() + "/many";
    fs::create_directory(many);
    const char* sources[] = {"short.ogg", "short.mod", "untagged.mp3"};
    for (int i = 0; i < 2000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/track%04d%s", i, fs::path(sources[i % 3]).extension().c_str());
        fs::create_hard_link(media() + "/" + sources[i % 3], many + name);
    }
}

void diceSoundEmpty() { harness::writeFile(DICE_SOUND, Bytes{}); }
void diceSoundCutInHeader() { harness::writeFile(DICE_SOUND, firstBytes(DICE_SOUND, 20)); }
void diceSoundWithoutData() { harness::writeFile(DICE_SOUND, firstBytes(DICE_SOUND, 36)); }
void diceSoundCutInData() { harness::writeFile(DICE_SOUND, firstBytes(DICE_SOUND, harness::readFile(DICE_SOUND).size() / 2)); }
void diceSoundRandom() { harness::writeFile(DICE_SOUND, randomBytes(5000, 8)); }

struct DamageCase {
    const char* name;
    void (*damage)();
    unsigned expect;
};

// Names the case in test listings, instead of its bytes.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

const DamageCase CASES[] = {
    {"SettingsEmpty", settingsEmpty, 0},  // a short file leaves the music off and the list unbuilt
    {"SettingsTruncated", settingsTruncated, MUSIC},
    {"SettingsOversized", settingsOversized, MUSIC},
    {"SettingsRandom", settingsRandom, 0},
    {"ScoresEmpty", scoresEmpty, MUSIC},
    {"ScoresTruncated", scoresTruncated, MUSIC},
    {"ScoresOversized", scoresOversized, MUSIC},
    {"ScoresRandom", scoresRandom, MUSIC},
    {"PlaylistEmpty", playlistEmpty, 0},
    {"PlaylistTruncated", playlistTruncated, MUSIC},
    {"PlaylistOf5000Lines", playlistOf5000Lines, MUSIC},
    {"PlaylistOf10KbLines", playlistOf10KbLines, MUSIC},
    {"PlaylistOfBinaryJunk", playlistOfBinaryJunk, MUSIC},
    {"MediaSettingsEmpty", mediaSettingsEmpty, MUSIC | ERROR_SCREEN},
    {"MediaSettingsTruncated", mediaSettingsTruncated, MUSIC | ERROR_SCREEN},
    {"MediaSettingsOversized", mediaSettingsOversized, MUSIC},
    {"MediaSettingsRandom", mediaSettingsRandom, MUSIC | ERROR_SCREEN},
    {"TracksEmpty", tracksEmpty, MUSIC},
    {"TracksTruncated", tracksTruncated, MUSIC},
    {"TracksOfRandomBytes", tracksOfRandomBytes, MUSIC},
    {"Mp3sAtOtherRates", mp3sAtOtherRates, MUSIC | EVERY_TRACK},
    {"WavsWithoutData", wavsWithoutData, MUSIC},
    {"MidiFiles", midiFiles, MUSIC},
    {"NamedPipes", namedPipes, MUSIC},
    {"OnlyBadTracks", onlyBadTracks, 0},
    {"SymlinkLoops", symlinkLoops, MUSIC},
    {"LongNames", longNames, MUSIC},
    {"UnreadableFolder", unreadableFolder, MUSIC},
    {"TwoThousandFiles", twoThousandFiles, MUSIC},
    {"DiceSoundEmpty", diceSoundEmpty, STOPS},
    {"DiceSoundCutInHeader", diceSoundCutInHeader, STOPS},
    {"DiceSoundWithoutData", diceSoundWithoutData, STOPS},
    {"DiceSoundCutInData", diceSoundCutInData, MUSIC},  // a shorter roll, nothing worse
    {"DiceSoundRandom", diceSoundRandom, STOPS},
};

// ---- The run -------------------------------------------------------------------------------

struct Report {
    bool menuFrameSeen = false;
    bool menuShown = false;  // the first frame after start-up was the main menu's
    std::set<std::string> played;
};

Report childReport;

void notePlaying()
{
    if (currentMusic != nullptr && currentTrack >= 0) childReport.played.insert(playlist.entries[currentTrack].path);
}

// Runs in the child: the script, the program, the report; exits with the program's status (so
// that the leak check runs at exit).
[[noreturn]] void runProgramInChild(unsigned expect, const std::string& reportPath)
{
    harness::onEveryFrame([](int) {
        // Start-up's last step gives the backdrop its dice; the frame after it is the menu's.
        if (backdropCount == 10 && !childReport.menuFrameSeen) {
            childReport.menuFrameSeen = true;
            childReport.menuShown = harness::countInRegion(0, 0, 320, 30, COLOUR_TITLE) > 20 &&
                                    harness::countInRegion(40, 50, 200, 120, COLOUR_TEXT) > 100;
        }
    });
    if ((expect & ERROR_SCREEN) != 0) {
        harness::click(2, 2);  // the error screen's "continue"; on the menu it hits no row
    }
    // Real time passes on each step, for the audio thread to decode what plays.
    const auto listen = [] {
        usleep(30000);
        notePlaying();
    };
    for (int i = 0; i < 4; ++i) {
        harness::atStep(listen);
        harness::pressKey(SDLK_z);
    }
    for (int i = 0; i < 3; ++i) {
        harness::atStep([listen] {
            listen();
            musicFinished = 1;  // as if the track had played to its end
        });
        harness::idle(1);
    }
    harness::atStep(listen);
    harness::pressKey(SDLK_ESCAPE);
    harness::queueRandom({0});  // the first track is the list's second entry, every run

    const int status = runProgram();

    std::ofstream report(reportPath);
    report << "menu " << childReport.menuShown << "\n";
    for (const std::string& path : childReport.played) report << "played " << path << "\n";
    report.close();
    std::exit(status);
}

struct Outcome {
    int status = -1;
    std::string output;
    bool menuShown = false;
    int tracksPlayed = 0;
};

std::string readText(const std::string& path)
{
    const Bytes bytes = harness::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

Outcome runWholeProgram(unsigned expect)
{
    const std::string outputPath = harness::testFolder() + "/program-output.txt";
    const std::string reportPath = harness::testFolder() + "/program-report.txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        alarm(60);  // a hang ends the child, whatever the parent is doing
        const int fd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        runProgramInChild(expect, reportPath);
    }
    Outcome outcome;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return outcome;
    }
    outcome.output = readText(outputPath);
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else {
        ADD_FAILURE() << "the program died of signal " << WTERMSIG(status);
    }
    std::istringstream report(readText(reportPath));
    std::string word;
    while (report >> word) {
        if (word == "menu") {
            int shown = 0;
            report >> shown;
            outcome.menuShown = shown == 1;
        } else if (word == "played") {
            std::string path;
            std::getline(report, path);
            ++outcome.tracksPlayed;
        }
    }
    return outcome;
}

// ---- The saved files ---------------------------------------------------------------------------

using Snapshot = std::map<std::string, std::optional<Bytes>>;

Snapshot savedFiles()
{
    Snapshot snapshot;
    for (const char* path : SAVED_FILES) {
        snapshot[path] = harness::fileExists(path) ? std::optional<Bytes>(harness::readFile(path)) : std::nullopt;
    }
    return snapshot;
}

// The first run's media scan rewrites the playlist: it runs when the settings say the list was
// never built (a missing or short file leaves that byte 0).
bool scanRuns(const std::optional<Bytes>& settings) { return !settings || settings->size() <= 8 || (*settings)[8] == 0; }

void expectValidScoresFile(const Bytes& scores)
{
    ASSERT_EQ(scores.size(), 240u);
    for (std::size_t row = 0; row < 10; ++row) {
        bool terminated = false;
        for (std::size_t i = 0; i < 20; ++i) terminated = terminated || scores[row * 24 + i] == 0;
        EXPECT_TRUE(terminated) << "name of row " << row;
    }
}

void expectValidPlaylistFile(const Bytes& file)
{
    const std::string text(file.begin(), file.end());
    ASSERT_EQ(text.rfind("#EXTM3U\n", 0), 0u);
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 254u);
        ++count;
    }
    EXPECT_LE(count, 1 + PLAYLIST_CAPACITY);
}

void expectSavedFilesWhole(const Snapshot& before, bool stopped)
{
    const Snapshot after = savedFiles();
    for (const char* path : SAVED_FILES) {
        SCOPED_TRACE(path);
        const std::string name = path;
        const std::optional<Bytes>& was = before.at(name);
        const std::optional<Bytes>& now = after.at(name);
        // Nothing is written before the dice sounds are loaded, and the user's media settings
        // never are; the playlist only by a scan.
        const bool rewritten = !stopped && (name == "quindle/settings.dat" || name == "quindle/scores.dat" ||
                                            (name == "quindle/playlist.m3u" && scanRuns(before.at("quindle/settings.dat"))));
        if (!rewritten) {
            EXPECT_EQ(now, was);
            continue;
        }
        ASSERT_TRUE(now.has_value());
        if (name == "quindle/settings.dat") {
            ASSERT_EQ(now->size(), 12u);
            if (was == HEALTHY_SETTINGS) {
                // Only the music flag may change: an empty list switches the music off.
                EXPECT_EQ(Bytes(now->begin() + 1, now->end()), Bytes(was->begin() + 1, was->end()));
            }
        } else if (name == "quindle/scores.dat") {
            expectValidScoresFile(*now);
            if (was == healthyScores()) EXPECT_EQ(now, was);
        } else {
            expectValidPlaylistFile(*now);
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator("quindle")) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

class DamagedFolderTest : public GameTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // The healthy folder every case starts from: a built playlist of good tracks, settings,
    // a full high-score table and media settings naming the media folder.
    void SetUp() override
    {
        GameTest::SetUp();
        fs::create_directory(media());
        for (const char* name : GOOD_TRACKS) fs::copy_file(fixture(name), media() + "/" + name);
        harness::writeFile("quindle/playlist.m3u", playlistOf(goodTrackPaths()));
        harness::writeFile("quindle/settings.dat", HEALTHY_SETTINGS);
        harness::writeFile("quindle/scores.dat", healthyScores());
        harness::writeFile("quindle/mediasettings.dat", std::string(HEALTHY_MEDIA_SETTINGS));
    }

    void TearDown() override
    {
        chmod((media() + "/locked").c_str(), 0755);
        GameTest::TearDown();
    }
};

}  // namespace

TEST_P(DamagedFolderTest, TheProgramStartsPlaysAndQuitsWithEverySavedFileWhole)
{
    const DamageCase& damage = GetParam();
    damage.damage();
    const Snapshot before = savedFiles();

    const Outcome outcome = runWholeProgram(damage.expect);

    SCOPED_TRACE("the program said:\n" + outcome.output);
    EXPECT_EQ(outcome.output.find("Sanitizer"), std::string::npos);
    EXPECT_EQ(outcome.output.find("runtime error"), std::string::npos);
    if ((damage.expect & STOPS) != 0) {
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output.rfind(std::string("quindle: cannot load ") + DICE_SOUND + ": ", 0), 0u);
    } else {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_TRUE(outcome.menuShown);
        if ((damage.expect & MUSIC) != 0) {
            EXPECT_GE(outcome.tracksPlayed, 1);
        }
        if ((damage.expect & EVERY_TRACK) != 0) {
            const std::string list(before.at("quindle/playlist.m3u")->begin(), before.at("quindle/playlist.m3u")->end());
            EXPECT_EQ(outcome.tracksPlayed, std::count(list.begin(), list.end(), '\n') - 1);
        }
    }
    expectSavedFilesWhole(before, (damage.expect & STOPS) != 0);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFolderTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
