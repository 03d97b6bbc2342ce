// Fuzzes the MP3 stream reader (mpg123 and the rate converter under it) on any bytes: see
// track_stream_fuzz.h.
#include "music/mp3_stream.h"
#include "tests/fuzz/track_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return trackStreamFuzz::fuzzTrackStream(openMp3Stream, data, size);
}
