// Tremor reading an Ogg Vorbis file through an SDL stream: the callbacks the track's decoder and
// the reading of its comments share. Include only from sources that see Tremor's headers.
#pragma once

#include <SDL.h>
#include <tremor/ivorbisfile.h>

#include <climits>
#include <cstddef>

namespace oggSource {

inline std::size_t read(void* buffer, std::size_t size, std::size_t count, void* source)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t most = static_cast<std::size_t>(INT_MAX) / size;
    const int done = SDL_RWread(static_cast<SDL_RWops*>(source), buffer, static_cast<int>(size),
                                static_cast<int>(count < most ? count : most));
    return done < 0 ? 0 : static_cast<std::size_t>(done);
}

inline int seek(void* source, ogg_int64_t offset, int whence)
{
    // As fseek: 0 when the place is reached. A stream seeks with an int.
    if (offset < INT_MIN || offset > INT_MAX) {
        return -1;
    }
    return SDL_RWseek(static_cast<SDL_RWops*>(source), static_cast<int>(offset), whence) < 0 ? -1 : 0;
}

inline long tell(void* source) { return SDL_RWtell(static_cast<SDL_RWops*>(source)); }

// The source is closed by its owner, not by Tremor.
inline constexpr ov_callbacks CALLBACKS = {read, seek, nullptr, tell};

}  // namespace oggSource
