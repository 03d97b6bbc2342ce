// The tracks the game decodes itself through the real mixer, heard through SDL's disk audio
// driver: MP3 at every MPEG rate and Ogg Vorbis above, at and below the mixer's rate, each at the
// pitch and length it was made with, one track after another, a track cut short, pause and the
// volume; modules at the Amiga's PAL pitch, each played once to the end of its song.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "music/playlist.h"
#include "music/player_overlay.h"
#include "music/settings.h"
#include "music/track_playback.h"
#include "tests/harness/harness.h"

namespace fs = std::filesystem;

namespace {

constexpr int MIXER_RATE = 22050;
constexpr double TONE_SECONDS = 0.5;
constexpr int LOUD = 3277;  // a tenth of full scale: the tones' plateau is half of it

// Every tone fixture: rate, whether it is stereo (its right channel then holds 660 Hz).
struct Tone {
    const char* name;
    int rate;
    bool stereo;
};
const Tone TONES[] = {
    {"tone-22050-mono-cbr.mp3", 22050, false},  // the mixer's own rate: the reference
    {"tone-48000-stereo-cbr.mp3", 48000, true},
    {"tone-44100-stereo-cbr-id3v1.mp3", 44100, true},
    {"tone-44100-mono-vbr.mp3", 44100, false},
    {"tone-44100-stereo-vbr-noxing.mp3", 44100, true},
    {"tone-32000-mono-cbr-id3v2.mp3", 32000, false},
    {"tone-32000-stereo-vbr-noxing.mp3", 32000, true},
    {"tone-24000-stereo-vbr-id3v2-id3v1.mp3", 24000, true},
    {"tone-22050-stereo-cbr-noxing-id3v1.mp3", 22050, true},
    {"tone-16000-mono-cbr-noxing.mp3", 16000, false},
    {"tone-16000-stereo-vbr.mp3", 16000, true},
    {"tone-12000-stereo-cbr.mp3", 12000, true},
    {"tone-11025-mono-vbr-id3v2.mp3", 11025, false},
    {"tone-8000-mono-cbr-id3v1.mp3", 8000, false},
    {"tone-8000-stereo-vbr-noxing-id3v2.mp3", 8000, true},
    {"tone-48000-stereo.ogg", 48000, true},
    {"tone-44100-mono.ogg", 44100, false},
    {"tone-11025-stereo.ogg", 11025, true},
};

// One stretch of the capture between silences, in stereo sample frames.
struct Sound {
    std::size_t start;
    std::size_t end;
};

class Mp3PlaybackTest : public GameTest {
protected:
    // The disk driver writes a buffer of 128 sample frames, then waits this many milliseconds.
    void startWithDiskAudio(const char* delayMs)
    {
        capture = harness::testFolder() + "/capture.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", delayMs, 1);
        harness::startGame();
        fs::create_directory(media());
        settings.volumeLevel = MAX_VOLUME_LEVEL;
        applyVolume(settings.volumeLevel);
    }

    static std::string media() { return harness::testFolder() + "/media"; }

    static std::string copyFixture(const std::string& name)
    {
        const std::string path = media() + "/" + name;
        fs::copy_file(std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name, path, fs::copy_options::overwrite_existing);
        return path;
    }

    static void setPlaylist(const std::vector<std::string>& paths)
    {
        playlist.trackCount = 0;
        for (const std::string& path : paths) {
            std::snprintf(playlist.entries[playlist.trackCount++].path, PLAYLIST_TEXT_BYTES, "%s", path.c_str());
        }
    }

    std::uintmax_t capturedBytes() const
    {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(capture, error);
        return error ? 0 : size;
    }

    // Waits (in real time) until the driver has written this much more; false after 20 s.
    bool waitForCapture(std::uintmax_t more) const
    {
        const std::uintmax_t target = capturedBytes() + more;
        for (int waited = 0; waited < 20000; ++waited) {
            if (capturedBytes() >= target) return true;
            usleep(1000);
        }
        return false;
    }

    static bool waitForTrackEnd()
    {
        for (int waited = 0; waited < 20000; ++waited) {
            if (musicFinished != 0) return true;
            usleep(1000);
        }
        return false;
    }

    // Stops the mixer, so that the driver's file is complete, and reads it: stereo frames.
    std::vector<Sint16> stopAndRead() const
    {
        Mix_HaltMusic();
        Mix_FreeMusic(currentMusic);
        currentMusic = nullptr;
        Mix_CloseAudio();
        const std::vector<unsigned char> bytes = harness::readFile(capture);
        std::vector<Sint16> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<Sint16>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        }
        return samples;
    }

    // The stretches between silences of at least minimumGap frames of exact zeros.
    static std::vector<Sound> sounds(const std::vector<Sint16>& samples, std::size_t minimumGap)
    {
        std::vector<Sound> found;
        const std::size_t frames = samples.size() / 2;
        std::size_t zeros = minimumGap;
        for (std::size_t f = 0; f < frames; ++f) {
            if (samples[2 * f] == 0 && samples[2 * f + 1] == 0) {
                ++zeros;
                continue;
            }
            if (zeros >= minimumGap) {
                found.push_back({f, f + 1});
            }
            found.back().end = f + 1;
            zeros = 0;
        }
        return found;
    }

    // The part of a stretch where a channel is loud: the tone without the encoder's silences.
    static Sound loudPart(const std::vector<Sint16>& samples, Sound sound, int channel)
    {
        Sound loud{sound.end, sound.start};
        for (std::size_t f = sound.start; f < sound.end; ++f) {
            if (std::abs(samples[2 * f + static_cast<std::size_t>(channel)]) > LOUD / 2) {
                loud.start = std::min(loud.start, f);
                loud.end = f + 1;
            }
        }
        return loud;
    }

    // Cycles a frame of the capture, of a channel over a stretch, from the times it rises
    // through zero; the tones' ramps, their first and last 10 ms, are left out.
    double cyclesPerFrame(const std::vector<Sint16>& samples, Sound sound, int channel) const
    {
        const auto ramp = static_cast<std::size_t>(0.015 * captureRate);
        sound = {sound.start + ramp, sound.end > 2 * ramp + sound.start ? sound.end - ramp : sound.start + ramp};
        int rises = 0;
        bool low = false;
        std::size_t first = 0;
        std::size_t last = 0;
        for (std::size_t f = sound.start; f < sound.end; ++f) {
            const int sample = samples[2 * f + static_cast<std::size_t>(channel)];
            if (sample < -LOUD / 4) {
                low = true;
            } else if (low && sample > LOUD / 4) {
                low = false;
                if (rises++ == 0) first = f;
                last = f;
            }
        }
        return rises < 2 ? 0.0 : (rises - 1) / static_cast<double>(last - first);
    }

    // The driver's own rate, which need not be the mixer's (sdl12-compat converts to it): found
    // from a stretch of the 440 Hz tone, and one of the rates a sound device runs at.
    void findCaptureRate(const std::vector<Sint16>& samples, Sound tone)
    {
        for (int estimate = 0; estimate < 2; ++estimate) {  // the second leaves out the ramps' true length
            captureRate = 440.0 / cyclesPerFrame(samples, loudPart(samples, tone, 0), 0);
        }
        bool usual = false;
        for (const double rate : {22050.0, 44100.0, 48000.0}) usual = usual || std::abs(captureRate / rate - 1.0) < 0.005;
        EXPECT_TRUE(usual) << captureRate;
    }

    double frequency(const std::vector<Sint16>& samples, Sound sound, int channel) const
    {
        return cyclesPerFrame(samples, sound, channel) * captureRate;
    }

    double seconds(Sound sound) const { return static_cast<double>(sound.end - sound.start) / captureRate; }


    std::string capture;
    double captureRate = MIXER_RATE;
};

}  // namespace

// Each track ends, the music step starts the next one after a pause long enough to tell them
// apart, and each is heard at the pitch of the one at the mixer's rate, 440 Hz (660 Hz on the
// right of a stereo one), for as long as it was made, within one MPEG frame of its own rate. A
// file cut in half plays its half, then the next track follows.
TEST_F(Mp3PlaybackTest, EveryTrackIsHeardAtItsPitchForItsWholeLengthThenTheNextFollows)
{
    startWithDiskAudio("1");
    std::vector<std::string> paths;
    for (const Tone& tone : TONES) paths.push_back(copyFixture(tone.name));
    const std::vector<unsigned char> whole = harness::readFile(paths[2]);
    const std::string cut = media() + "/cut-in-half.mp3";
    harness::writeFile(cut, std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
    paths.push_back(cut);
    setPlaylist(paths);
    currentTrack = -1;

    for (std::size_t track = 0; track < paths.size(); ++track) {
        updateMusicPlayer();  // the finished flag starts the next track
        ASSERT_EQ(currentTrack, static_cast<Sint32>(track));
        ASSERT_NE(currentMusic, nullptr) << paths[track];
        ASSERT_TRUE(waitForTrackEnd()) << paths[track] << " never ended";
        ASSERT_TRUE(waitForCapture(32 * 1024));  // about a third of a second of silence
    }
    EXPECT_EQ(harness::musicLoadAttempts(), paths);
    const std::vector<Sint16> samples = stopAndRead();

    const std::vector<Sound> heard = sounds(samples, MIXER_RATE / 5);
    ASSERT_EQ(heard.size(), paths.size());
    findCaptureRate(samples, heard[0]);  // the track at the mixer's own rate
    for (std::size_t i = 0; i < std::size(TONES); ++i) {
        const Tone& tone = TONES[i];
        SCOPED_TRACE(tone.name);
        const Sound left = loudPart(samples, heard[i], 0);
        const Sound right = loudPart(samples, heard[i], 1);
        EXPECT_NEAR(frequency(samples, left, 0), 440.0, 2.0);
        EXPECT_NEAR(frequency(samples, right, 1), tone.stereo ? 660.0 : 440.0, 3.0);
        const double frame = (tone.rate >= 32000 ? 1152.0 : 576.0) / tone.rate;
        EXPECT_NEAR(seconds(left), TONE_SECONDS, frame);
        EXPECT_NEAR(seconds(right), TONE_SECONDS, frame);
    }
    const Sound half = loudPart(samples, heard.back(), 0);
    EXPECT_NEAR(frequency(samples, half, 0), 440.0, 2.0);
    EXPECT_GT(seconds(half), 0.15);
    EXPECT_LT(seconds(half), 0.4);
}

// Modules made by the project's module writer (tools/make_music.py), each holding a tone from its
// first row at speed 2 and tempo 150, whose songs end in the ways modules end: a jump back to a
// pattern already played, the song's end after a loop inside a pattern (played as written), a
// jump from the last row to the first, a jump past the order list. Each track ends where its song
// first comes back to a row it has played, and the next follows: its length is its rows' (a row
// lasts speed x 2.5 / tempo seconds), the end no earlier and within 1 %. The tone, a 32-byte
// cycle at period 428, sounds at the PAL clock's 3,546,894.6 / 428 / 32 Hz, within 5 cents.
TEST_F(Mp3PlaybackTest, ModulesEndWhereTheirSongComesBackAndPlayAtPalPitch)
{
    struct Module {
        const char* name;
        int rows;
    };
    const Module modules[] = {
        {"module-jump-back.mod", 64 + 64 + 33},
        {"module-pattern-loop.mod", 64 + 2 * 16},
        {"module-ends-at-start.mod", 64 + 64},
        {"module-jump-past-end.mod", 64 + 21},
    };
    constexpr double ROW_SECONDS = 2 * 2.5 / 150;
    const double toneHz = 7093789.2 / 2 / 428 / 32;
    startWithDiskAudio("1");
    std::vector<std::string> paths = {copyFixture("tone-22050-mono-cbr.mp3")};  // tells the capture's rate
    for (const Module& module : modules) paths.push_back(copyFixture(module.name));
    setPlaylist(paths);
    currentTrack = -1;
    for (std::size_t track = 0; track < paths.size(); ++track) {
        updateMusicPlayer();
        ASSERT_EQ(currentTrack, static_cast<Sint32>(track));
        ASSERT_NE(currentMusic, nullptr) << paths[track];
        ASSERT_TRUE(waitForTrackEnd()) << paths[track] << " never ended";
        ASSERT_TRUE(waitForCapture(32 * 1024));
    }
    EXPECT_EQ(harness::musicLoadAttempts(), paths);
    const std::vector<Sint16> samples = stopAndRead();

    const std::vector<Sound> heard = sounds(samples, MIXER_RATE / 5);
    ASSERT_EQ(heard.size(), paths.size());
    findCaptureRate(samples, heard[0]);
    for (std::size_t i = 0; i < std::size(modules); ++i) {
        SCOPED_TRACE(modules[i].name);
        const Sound sound = heard[i + 1];
        const double expected = modules[i].rows * ROW_SECONDS;
        EXPECT_GE(seconds(sound), expected - 0.002);
        EXPECT_LE(seconds(sound), expected * 1.01);
        const double cents = 1200 * std::log2(frequency(samples, sound, 0) / toneHz);
        EXPECT_NEAR(cents, 0.0, 5.0);
    }
}

// A pause holds the track where it is; volume 0 lets it run on unheard. Both are silence in the
// capture, and then the track goes on to its end.
TEST_F(Mp3PlaybackTest, PauseAndVolumeZeroAreSilence)
{
    startWithDiskAudio("20");  // slower than real time: the steps below land inside the track
    setPlaylist({copyFixture("tone-44100-stereo-cbr-id3v1.mp3")});
    currentTrack = -1;
    const std::uintmax_t before = capturedBytes();
    updateMusicPlayer();
    ASSERT_NE(currentMusic, nullptr);

    constexpr std::uintmax_t STEP = 16 * 1024;  // 0.09 s of sound at 44,100 Hz, 0.19 s at 22,050
    ASSERT_TRUE(waitForCapture(STEP));
    Mix_PauseMusic();
    ASSERT_TRUE(waitForCapture(STEP));
    Mix_ResumeMusic();
    ASSERT_TRUE(waitForCapture(STEP / 2));
    settings.volumeLevel = 0;
    updateMusicPlayer();  // the music step applies the level
    ASSERT_TRUE(waitForCapture(STEP / 2));
    settings.volumeLevel = MAX_VOLUME_LEVEL;
    updateMusicPlayer();
    ASSERT_TRUE(waitForTrackEnd());
    ASSERT_EQ(Mix_PlayingMusic(), 0);
    ASSERT_TRUE(waitForCapture(STEP));

    std::vector<Sint16> samples = stopAndRead();
    samples.erase(samples.begin(), samples.begin() + static_cast<long>(std::min<std::uintmax_t>(before / 2, samples.size())));
    // Tone, the pause, tone, volume 0, tone: gaps of at least a buffer and a half.
    const std::vector<Sound> heard = sounds(samples, 192);
    ASSERT_EQ(heard.size(), 3u);
    const Sound longest = *std::max_element(heard.begin(), heard.end(), [](Sound a, Sound b) {
        return a.end - a.start < b.end - b.start;
    });
    findCaptureRate(samples, longest);
    const double pause = seconds({heard[0].end, heard[1].start});
    const double muted = seconds({heard[1].end, heard[2].start});
    EXPECT_GT(pause, 0.05);
    EXPECT_GT(muted, 0.02);
    // What was heard and what played unheard add up to the whole track; the pause lost nothing.
    double played = muted;
    for (const Sound& sound : heard) {
        played += seconds(sound);
    }
    EXPECT_NEAR(played, TONE_SECONDS, 0.02);
}
