// Fuzzes the Ogg Vorbis stream reader (Tremor, the channels brought to the mixer's and the rate
// converter under it) on any bytes: see track_stream_fuzz.h.
#include "music/ogg_stream.h"
#include "tests/fuzz/track_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return trackStreamFuzz::fuzzTrackStream(openOggStream, data, size);
}
