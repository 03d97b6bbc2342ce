// The mixer guards and the MP3 reader under bad input: which files go to the mixer, to the game's
// MP3 reader or nowhere, and the faults each guard keeps from the game when a track is started
// (each of these fails without its guard: the sanitizers see the leaks, the others hang in any
// build); odd and damaged MP3s either fail to load or play to their end, without a fault.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/mp3_stream.h"
#include "music/track_check.h"
#include "music/track_playback.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes repeat(const Bytes& part, int times)
{
    Bytes all;
    for (int i = 0; i < times; ++i) all = all + part;
    return all;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes firstHalf(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)); }

// One frame: a header and a silent body up to the length the header gives (worked out by hand
// from the bit rate, as the decoder does).
Bytes frame(unsigned char second, unsigned char third, unsigned char fourth, std::size_t length)
{
    Bytes bytes(length, 0);
    bytes[0] = 0xFF;
    bytes[1] = second;
    bytes[2] = third;
    bytes[3] = fourth;
    return bytes;
}

const unsigned char STEREO = 0x00;
const unsigned char MONO = 0xC0;
// MPEG-2 layer III, 32 kbit/s, 22050 Hz: 72 * 32000 / 22050 = 104 bytes, 576 samples.
Bytes mixerRateFrame(unsigned char mode) { return frame(0xF3, 0x40, mode, 104); }
// MPEG-2.5 layer III, 32 kbit/s, 11025 Hz: 208 bytes.
Bytes lowRateFrame() { return frame(0xE3, 0x40, MONO, 208); }
// MPEG-1 layer III, 128 kbit/s, 44100 Hz: 144 * 128000 / 44100 = 417 bytes.
Bytes highRateFrame() { return frame(0xFB, 0x90, STEREO, 417); }
// MPEG-1 layer III, 128 kbit/s, 48000 Hz: 384 bytes.
Bytes otherRateFrame() { return frame(0xFB, 0x94, STEREO, 384); }
// MPEG-2 layer II, 32 kbit/s, 22050 Hz, stereo: 144 * 32000 / 22050 = 208 bytes, 1152 samples.
Bytes longStereoFrame() { return frame(0xF5, 0x40, STEREO, 208); }
// The free-format bit rate: a frame whose length the header does not give.
Bytes freeFormatFrame() { return frame(0xF3, 0x00, MONO, 104); }

// An ID3v2 tag around the given body; its size field is the body's length, seven bits a byte.
Bytes id3v2Tag(const Bytes& body)
{
    const std::size_t n = body.size();
    return text("ID3") + Bytes{3, 0, 0, static_cast<unsigned char>((n >> 21) & 0x7F),
                               static_cast<unsigned char>((n >> 14) & 0x7F),
                               static_cast<unsigned char>((n >> 7) & 0x7F), static_cast<unsigned char>(n & 0x7F)} +
           body;
}

// A WAV file's chunk: four-letter name, little-endian length, body.
Bytes chunk(const char* name, Uint32 length, std::size_t bodyBytes)
{
    Bytes bytes = text(std::string(name, 4));
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(length >> (8 * i)));
    return bytes + Bytes(bodyBytes, 0);
}

Bytes riffWave() { return text("RIFF") + Bytes{0, 0, 0, 0} + text("WAVE"); }

class MixerGuardTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        fs::create_directory(media());
    }

    static std::string media() { return harness::testFolder() + "/media"; }
    static std::string fixture(const std::string& name) { return std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name; }

    static std::string copyFixture(const std::string& name, const std::string& as)
    {
        const std::string path = media() + "/" + as;
        fs::copy_file(fixture(name), path, fs::copy_options::overwrite_existing);
        return path;
    }

    static void setPlaylist(const std::vector<std::string>& paths)
    {
        playlist.trackCount = 0;
        for (const std::string& path : paths) {
            std::snprintf(playlist.entries[playlist.trackCount++].path, PLAYLIST_TEXT_BYTES, "%s", path.c_str());
        }
    }

    static bool mixerWasGiven(const std::string& path)
    {
        const auto& loads = harness::musicLoadAttempts();
        return std::find(loads.begin(), loads.end(), path) != loads.end();
    }

    static int openFiles()
    {
        int count = 0;
        DIR* fds = opendir("/proc/self/fd");
        while (fds != nullptr && readdir(fds) != nullptr) ++count;
        if (fds != nullptr) closedir(fds);
        return count;
    }
};

// The real mixer, run as fast as it goes: SDL's disk audio driver with no delay, into nothing.
class DecoderCrossCheckTest : public MixerGuardTest {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        MixerGuardTest::SetUp();
    }

    // Loads the MP3 file as the game does and plays it once; false when it does not load. A
    // track that loads must end by itself (within 2 s: here it plays far faster than heard).
    static bool playsToItsEnd(const std::string& path)
    {
        Mix_Music* music = loadMp3Music(path.c_str());
        if (music == nullptr) {
            return false;
        }
        Mix_PlayMusic(music, 1);
        for (int waited = 0; Mix_PlayingMusic() != 0 && waited < 2000; ++waited) usleep(1000);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << path << " still playing";
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        return true;
    }
};

// Damaged copies of the MP3 fixtures: headers changed, stretches overwritten or moved, an ID3v2
// tag of random bytes put in front, the end cut off.
Bytes damagedMp3(std::mt19937& random, const std::vector<Bytes>& sources)
{
    const auto below = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Bytes file = sources[below(sources.size())];
    const int damages = 1 + static_cast<int>(below(5));
    for (int d = 0; d < damages; ++d) {
        switch (below(5)) {
        case 0: {  // a header's rate bits (the frame still decodes) or any of its bytes; often the first's
            std::vector<std::size_t> syncs;
            for (std::size_t i = 0; i + 3 < file.size(); ++i) {
                if (file[i] == 0xFF && (file[i + 1] & 0xE0) == 0xE0) syncs.push_back(i);
            }
            if (syncs.empty()) break;
            const std::size_t at = syncs[below(2) == 0 ? 0 : below(syncs.size())];
            switch (below(3)) {
            case 0: file[at + 1] ^= 0x10; break;  // MPEG-2 and 2.5 trade places: half or twice the rate
            case 1: file[at + 2] ^= static_cast<unsigned char>(4 << below(2)); break;  // another rate
            default: file[at + 1 + below(3)] = static_cast<unsigned char>(random());
            }
            break;
        }
        case 1: {  // a stretch of random bytes
            const std::size_t at = below(file.size());
            const std::size_t length = std::min(file.size() - at, below(400));
            for (std::size_t i = at; i < at + length; ++i) file[i] = static_cast<unsigned char>(random());
            break;
        }
        case 2: {  // a stretch of another file put in
            const Bytes& other = sources[below(sources.size())];
            const std::size_t from = below(other.size());
            const std::size_t length = std::min(other.size() - from, below(2000));
            file.insert(file.begin() + static_cast<long>(below(file.size())), other.begin() + static_cast<long>(from),
                        other.begin() + static_cast<long>(from + length));
            break;
        }
        case 3: {  // an ID3v2 tag of random bytes in front
            Bytes body(below(3000));
            for (unsigned char& byte : body) byte = static_cast<unsigned char>(random());
            file = id3v2Tag(body) + file;
            break;
        }
        default:  // the end cut off
            file.resize(1 + below(file.size()));
        }
    }
    return file;
}

}  // namespace

TEST(WavStreamRule, TheLoaderMustComeToADataChunk)
{
    const Bytes format = chunk("fmt ", 16, 16);
    struct Case {
        const char* what;
        Bytes file;
        bool reaches;
    };
    const Case cases[] = {
        {"format, then data", riffWave() + format + chunk("data", 4, 4), true},
        {"LIST before the format, another chunk before the data",
         riffWave() + chunk("LIST", 6, 6) + format + chunk("junk", 10, 10) + chunk("data", 0, 0), true},
        {"no data chunk: the loader reads empty chunks at the end for ever", riffWave() + format, false},
        {"cut inside the data chunk's header", riffWave() + format + Bytes{'d', 'a', 't'}, false},
        {"a chunk length of 2 GB or more steps back", riffWave() + format + chunk("junk", 0xFFFFFFF8u, 0), false},
        {"a chunk running past the end", riffWave() + format + chunk("junk", 5000, 10) + chunk("data", 0, 0), false},
        {"a format chunk longer than the file", riffWave() + chunk("fmt ", 900, 16), false},
        {"not a WAVE", text("RIFF....AVI ") + format + chunk("data", 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wavStreamReachesData(c.file.data(), c.file.size()), c.reaches) << c.what;
    }
}

TEST_F(MixerGuardTest, FilesGoToTheLoaderTheirNameOrBytesCallFor)
{
    harness::writeFile(media() + "/nodata.mod", riffWave() + chunk("fmt ", 16, 16));
    harness::writeFile(media() + "/withdata.wav", riffWave() + chunk("fmt ", 16, 16) + chunk("data", 4, 4));
    harness::writeFile(media() + "/eleven.ogg", text("OggS1234567"));
    const Bytes midi = text("MThd") + Bytes{0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + text("MTrk") + Bytes{0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
    harness::writeFile(media() + "/tune.mid", midi);
    harness::writeFile(media() + "/tune.mod", midi);
    ASSERT_EQ(mkfifo((media() + "/pipe.mp3").c_str(), 0644), 0);
    fs::create_directory(media() + "/folder.ogg");
    constexpr TrackRoute MIXER = TrackRoute::MIXER;
    constexpr TrackRoute MP3 = TrackRoute::MP3_READER;
    constexpr TrackRoute OGG = TrackRoute::OGG_READER;
    constexpr TrackRoute MODULE = TrackRoute::MODULE_READER;
    constexpr TrackRoute REFUSED = TrackRoute::REFUSED;
    struct Case {
        std::string path;
        TrackRoute route;
    };
    const Case cases[] = {
        {fixture("tagged.mp3"), MP3},
        {fixture("short.ogg"), OGG},
        {fixture("short.mod"), MODULE},
        {"quindle/music/dice-lounge.mp3", MP3},  // the game's own tracks
        {"quindle/music/felt-bossa.ogg", OGG},
        {copyFixture("short.ogg", "LOUD.OGG"), OGG},
        {copyFixture("short.ogg", "song-ogg.mod"), OGG},        // known by its first bytes
        {fixture("lowrate.mp3"), MP3},
        {fixture("highrate.mp3"), MP3},
        {copyFixture("highrate.mp3", "LOUD.MP3"), MP3},        // the mixer reads the name in any case
        {copyFixture("highrate.mp3", "song.mod"), MP3},        // no MP3 name: known by its first bytes
        {copyFixture("tone-32000-mono-cbr-id3v2.mp3", "tagged.mod"), MP3},  // an ID3v2 tag first
        {copyFixture("short.ogg", "song.mp3"), MP3},           // the reader finds no MPEG audio in it
        {media() + "/nodata.mod", REFUSED},                     // found to be a WAV by its first bytes
        {media() + "/tune.mid", REFUSED},
        {media() + "/tune.mod", REFUSED},  // a MIDI file by its first bytes
        {media() + "/withdata.wav", MIXER},
        {media() + "/eleven.ogg", REFUSED},
        {media() + "/pipe.mp3", REFUSED},
        {media() + "/folder.ogg", REFUSED},
        {media() + "/missing.ogg", OGG},  // left to the loader its name picks, which fails cleanly
        {media() + "/missing.mod", MODULE},
        {media() + "/missing.mp3", MP3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeTrack(c.path.c_str()), c.route) << c.path;
    }
}

// The mixer's own MP3 decoder overruns its buffer on any rate but its own (the sanitizers see it
// within the first few buffers the audio thread mixes; plain builds die later of a corrupt heap):
// every MP3, whatever its name, goes to the game's reader and plays as a WAV stream.
TEST_F(MixerGuardTest, AnMp3AtAnyRateUnderAnyNamePlaysThroughTheGamesReader)
{
    const std::vector<std::string> paths = {copyFixture("lowrate.mp3", "low.mp3"),
                                            copyFixture("highrate.mp3", "high.MP3"),
                                            copyFixture("highrate.mp3", "high-in-disguise.mod"),
                                            copyFixture("tone-48000-stereo-cbr.mp3", "tone.mp3")};
    setPlaylist(paths);
    currentTrack = -1;
    for (std::size_t i = 0; i < 2 * paths.size(); ++i) {
        startNextTrack();
        EXPECT_EQ(currentTrack, static_cast<Sint32>(i % paths.size()));
        ASSERT_NE(currentMusic, nullptr);
        EXPECT_EQ(Mix_GetMusicType(currentMusic), MUS_WAV);
        usleep(100000);  // the audio thread decodes meanwhile
    }
    EXPECT_EQ(harness::musicLoadAttempts().size(), 2 * paths.size());
}

TEST_F(MixerGuardTest, AWavWithoutDataUnderAModuleNameIsSkippedInsteadOfHanging)
{
    const std::string wav = media() + "/cut.mod";
    harness::writeFile(wav, riffWave() + chunk("fmt ", 16, 16));
    // A named pipe would block the mixer's open for ever, waiting for a writer.
    const std::string pipe = media() + "/pipe.ogg";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string good = copyFixture("short.ogg", "good.ogg");
    setPlaylist({wav, pipe, good});
    currentTrack = -1;
    startNextTrack();
    EXPECT_EQ(currentTrack, 2);
    EXPECT_NE(currentMusic, nullptr);
    EXPECT_FALSE(mixerWasGiven(wav));
    EXPECT_FALSE(mixerWasGiven(pipe));
}

// Too short to guess its format from, a file leaves an open file and its stream behind in the
// mixer on every try: a list of them would use up the game's files, and then its saves. A MIDI
// file leaves a copy of itself, playable or not (the leak check at exit sees both).
TEST_F(MixerGuardTest, FilesTheMixerWouldLeakAreSkipped)
{
    const std::string tiny = media() + "/tiny.mod";
    harness::writeFile(tiny, text("M.K."));
    const std::string midi = media() + "/tune.mid";
    harness::writeFile(midi, text("MThd") + Bytes{0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + text("MTrk") +
                                 Bytes{0, 0, 0, 8, 0, 0x90, 60, 64, 0x60, 0xFF, 0x2F, 0});
    setPlaylist({tiny, midi});
    const int before = openFiles();
    for (int attempt = 0; attempt < 50; ++attempt) {
        startNextTrack();
        EXPECT_EQ(currentMusic, nullptr);
    }
    EXPECT_EQ(openFiles(), before);
    EXPECT_FALSE(mixerWasGiven(tiny));
    EXPECT_FALSE(mixerWasGiven(midi));
}

// Odd streams made frame by frame, and damaged copies of the MP3 fixtures (the sanitizers see any
// read or write outside a buffer, in the reader, mpg123 or the rate converter): each either fails to load or
// plays to its end, and the damage leaves most of them playable.
TEST_F(DecoderCrossCheckTest, EveryOddOrDamagedMp3FailsToLoadOrPlaysToItsEnd)
{
    const Bytes mono = repeat(mixerRateFrame(MONO), 20);
    const Bytes stereo = repeat(mixerRateFrame(STEREO), 20);
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    };
    const Case cases[] = {
        {"mono at 22050 Hz", mono, true},
        {"11025 Hz", repeat(lowRateFrame(), 20), true},
        {"44100 Hz", repeat(highRateFrame(), 20), true},
        {"the last frame cut short", mono + firstHalf(mixerRateFrame(MONO)), true},
        {"a frame of another rate joined on at the end", stereo + highRateFrame(), true},
        {"48000 Hz frames after junk in the middle", stereo + text("junk junk junk") + repeat(otherRateFrame(), 3), true},
        {"mono frames, then a stereo layer II frame of 1152 samples", mono + longStereoFrame() + mono, true},
        {"a 44100 Hz frame inside the ID3v2 tag, followed by the stream", id3v2Tag(highRateFrame()) + stereo, true},
        {"free-format frames", repeat(freeFormatFrame(), 3) + mono, true},
        {"an ID3v2 tag and nothing else", id3v2Tag(text(std::string(300, 'x'))), false},
        {"a lone header and no frame after it", highRateFrame() + text(std::string(600, 'z')), false},
        {"no frame at all", text(std::string(5000, 'z')), false},
    };
    for (const Case& c : cases) {
        const std::string path = media() + "/odd.mp3";
        harness::writeFile(path, c.file);
        EXPECT_EQ(playsToItsEnd(path), c.loads) << c.what;
    }

    std::vector<Bytes> sources;
    for (const char* name : {"tagged.mp3", "lowrate.mp3", "tone-48000-stereo-cbr.mp3", "tone-8000-stereo-vbr-noxing-id3v2.mp3",
                             "tone-44100-mono-vbr.mp3"}) {
        sources.push_back(harness::readFile(fixture(name)));
    }
    std::mt19937 random(2026);
    int played = 0;
    for (int n = 0; n < 200; ++n) {
        const std::string path = media() + "/damaged" + std::to_string(n) + ".mp3";
        harness::writeFile(path, damagedMp3(random, sources));
        played += playsToItsEnd(path) ? 1 : 0;
    }
    EXPECT_GT(played, 100);
}
