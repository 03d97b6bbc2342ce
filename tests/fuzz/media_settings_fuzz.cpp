// Fuzzes the media settings file's reader, on the text and through a stream over the same bytes:
// the media path is terminated inside its buffer, is the second line as written or empty, and the
// stream reader, which reads a file as it comes and never holds it whole, agrees with the text
// reader. Both run in
// memory, so that the search makes tens of thousands of inputs a second.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "music/media_settings.h"

namespace {

// The second line as the user wrote it, without its line end; empty when there is none or when it
// is too long to be a path.
std::string_view expectedPath(std::string_view text)
{
    const std::size_t firstLineEnd = text.find('\n');
    if (firstLineEnd == std::string_view::npos) {
        return {};
    }
    std::string_view line = text.substr(firstLineEnd + 1);
    const std::size_t lineEnd = line.find('\n');
    if (lineEnd != std::string_view::npos) {
        line = line.substr(0, lineEnd);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
    }
    if (line.size() >= MEDIA_PATH_BYTES) {
        return {};
    }
    // A NUL in the line ends the path as the scan will read it.
    return line.substr(0, line.find('\0'));
}

void checkPath(const char (&path)[MEDIA_PATH_BYTES], std::string_view expected)
{
    if (std::memchr(path, '\0', sizeof path) == nullptr || std::string_view(path) != expected) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view expected = expectedPath(text);

    char path[MEDIA_PATH_BYTES];
    std::memset(path, 'x', sizeof path);  // a missing terminator shows as an over-long path
    mediaPathFromText(text.data(), text.size(), path);
    checkPath(path, expected);

    // The stream over the same bytes; a stream cannot be of no bytes, and the empty file has no
    // second line to read anyway.
    if (size == 0) {
        return 0;
    }
    std::vector<char> bytes(text.begin(), text.end());
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        std::abort();
    }
    std::memset(path, 'x', sizeof path);
    mediaPathFromStream(file, path);
    std::fclose(file);
    checkPath(path, expected);
    return 0;
}
