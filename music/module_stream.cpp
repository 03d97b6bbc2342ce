// The module stream: libxmp plays the module a tick at a time, and the track stream does the rest.
// libxmp plays a ProTracker module at the Amiga's PAL clock, as the trackers most modules were
// written on did (the mixer's own player, libmikmod, takes the NTSC clock: 16 cents sharp), and
// learns at load time, by walking the song, where it first comes back to a row already played.
#include "music/module_stream.h"

#include <xmp.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "music/track_stream.h"

namespace {

// The mixing rates libxmp takes.
constexpr int LOWEST_RATE = 8000;
constexpr int HIGHEST_RATE = 48000;
// Past the length libxmp's walk of the song gave, a track ends all the same: should the playing
// ever take a way the walk did not, the module still ends.
constexpr long long OVERRUN_MS = 2000;
// A tick lasts this many microseconds times 125 over the tempo on the Amiga's PAL clock (its
// vertical blank, 50 a second, at the tempo of 125): the clock of a ProTracker module.
constexpr double PAL_TICK_US_BPM = 2500000.0;

struct ModuleDecoder {
    SDL_RWops* source;
    xmp_context context;
    bool playing;
    int rate;      // the mixer's
    int channels;  // the mixer's, which libxmp mixes to
    long long playedFrames;
    long long mostFrames;  // where the track ends at the latest
    // The ticks' lengths as the module's clock has them, in sample frames and their fractions:
    // libxmp 4.5 cuts every tick to whole frames, which would bring the end early (by a fifth of
    // a percent at the tempo of 140) and play the song a little fast. Each tick is asked for
    // what brings the frames played up to the ticks' exact sum.
    double tickUsBpm;      // a tick's length times the tempo; 0 until the first tick tells it
    double exactFrames;    // the ticks played so far, exactly
    int tempo;             // of the last tick
    xmp_frame_info frame;
};

// ---- libxmp reads the file through the source stream --------------------------------------------

unsigned long readSource(void* into, unsigned long size, unsigned long count, void* source)
{
    if (size == 0 || count > static_cast<unsigned long>(INT_MAX) / size) {
        return 0;
    }
    const int done = SDL_RWread(static_cast<SDL_RWops*>(source), into, static_cast<int>(size), static_cast<int>(count));
    return done < 0 ? 0 : static_cast<unsigned long>(done);
}

int seekSource(void* source, long offset, int whence)
{
    // As fseek: 0 when the place is reached. A stream seeks with an int.
    if (offset < INT_MIN || offset > INT_MAX) {
        return -1;
    }
    return SDL_RWseek(static_cast<SDL_RWops*>(source), static_cast<int>(offset), whence) < 0 ? -1 : 0;
}

long tellSource(void* source) { return SDL_RWtell(static_cast<SDL_RWops*>(source)); }

// The source is closed by the decoder, not by libxmp.
int keepSource(void*) { return 0; }

// ---- Playing -------------------------------------------------------------------------------------

// Starts the module from its beginning, mixed as the handheld can afford: linear interpolation,
// whole numbers, the channels panned as the module pans them.
bool startPlaying(ModuleDecoder& decoder)
{
    if (decoder.playing) {
        xmp_end_player(decoder.context);
        decoder.playing = false;
    }
    if (xmp_start_player(decoder.context, decoder.rate, decoder.channels == 1 ? XMP_FORMAT_MONO : 0) != 0) {
        return false;
    }
    decoder.playing = true;
    xmp_set_player(decoder.context, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
    xmp_set_player(decoder.context, XMP_PLAYER_MIX, 100);
    xmp_set_tempo_factor(decoder.context, 1.0);
    xmp_module_info info{};
    xmp_get_module_info(decoder.context, &info);
    const long long scanned = info.seq_data != nullptr && info.num_sequences > 0 ? info.seq_data[0].duration : 0;
    decoder.playedFrames = 0;
    decoder.mostFrames = (scanned + OVERRUN_MS) * decoder.rate / 1000;
    decoder.tickUsBpm = 0.0;
    decoder.exactFrames = 0.0;
    decoder.tempo = 0;
    return true;
}

double tickFrames(const ModuleDecoder& decoder, int tempo) { return decoder.rate * decoder.tickUsBpm / tempo / 1e6; }

// Sets the length of the next tick, guessed at the last tick's tempo (a tempo changed on the tick
// is made up for on the ticks after it).
void askForExactTick(ModuleDecoder& decoder)
{
    if (decoder.tickUsBpm <= 0.0 || decoder.tempo <= 0) {
        return;
    }
    const double tick = tickFrames(decoder, decoder.tempo);
    const double wanted = std::floor(decoder.exactFrames + tick) - static_cast<double>(decoder.playedFrames);
    xmp_set_tempo_factor(decoder.context, (std::max(wanted, 1.0) + 0.5) / tick);
}

// Adds the tick just played to the exact sum; the first tick, played at libxmp's own length,
// tells the module's clock.
void countExactTick(ModuleDecoder& decoder)
{
    const int tempo = decoder.frame.bpm;
    if (tempo <= 0) {
        return;
    }
    if (decoder.tickUsBpm <= 0.0) {
        // libxmp gives the tick's length in whole microseconds: the PAL clock, unless it is
        // plainly another.
        const double low = static_cast<double>(decoder.frame.frame_time) * tempo;
        const double high = low + tempo;
        decoder.tickUsBpm = PAL_TICK_US_BPM >= low && PAL_TICK_US_BPM < high ? PAL_TICK_US_BPM : (low + high) / 2;
    }
    decoder.exactFrames += tickFrames(decoder, tempo);
    decoder.tempo = tempo;
}

bool decodeModule(void* state, const Sint16*& samples, std::size_t& frames, long& rate)
{
    auto& decoder = *static_cast<ModuleDecoder*>(state);
    if (!decoder.playing || decoder.playedFrames >= decoder.mostFrames) {
        return false;
    }
    askForExactTick(decoder);
    if (xmp_play_frame(decoder.context) != 0) {
        return false;
    }
    xmp_get_frame_info(decoder.context, &decoder.frame);
    // The tick just mixed is the first of the song played again: the track ended before it.
    if (decoder.frame.loop_count > 0 || decoder.frame.buffer == nullptr || decoder.frame.buffer_size < 0) {
        return false;
    }
    samples = static_cast<const Sint16*>(decoder.frame.buffer);
    frames = static_cast<std::size_t>(decoder.frame.buffer_size) / (2 * static_cast<std::size_t>(decoder.channels));
    rate = decoder.rate;
    decoder.playedFrames += static_cast<long long>(frames);
    countExactTick(decoder);
    return true;
}

bool restartModule(void* state) { return startPlaying(*static_cast<ModuleDecoder*>(state)); }

void closeModule(void* state)
{
    auto* decoder = static_cast<ModuleDecoder*>(state);
    if (decoder->context != nullptr) {
        if (decoder->playing) {
            xmp_end_player(decoder->context);
        }
        xmp_free_context(decoder->context);  // releases the module, if one was loaded
    }
    SDL_RWclose(decoder->source);
    delete decoder;
}

}  // namespace

SDL_RWops* openModuleStream(SDL_RWops* source, int rate, int channels)
{
    if (source == nullptr) {
        return nullptr;
    }
    auto* decoder = new (std::nothrow) ModuleDecoder{};
    if (decoder == nullptr) {
        SDL_RWclose(source);
        return nullptr;
    }
    decoder->source = source;
    decoder->rate = rate;
    decoder->channels = channels;
    decoder->context = xmp_create_context();
    const xmp_callbacks callbacks = {readSource, seekSource, tellSource, keepSource};
    if (rate < LOWEST_RATE || rate > HIGHEST_RATE || (channels != 1 && channels != 2) || decoder->context == nullptr ||
        xmp_load_module_from_callbacks(decoder->context, source, callbacks) != 0 || !startPlaying(*decoder)) {
        closeModule(decoder);
        return nullptr;
    }
    return openTrackStream({decoder, decodeModule, restartModule, closeModule}, rate, channels);
}

extern "C" Mix_Music* loadModuleMusic(const char* path) { return loadTrackMusic(openModuleStream, path); }
