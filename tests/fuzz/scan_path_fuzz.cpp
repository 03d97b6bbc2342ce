// Fuzzes the media scan's path handling on any folder and entry name (the input's first line is
// the folder, the rest the name): a joined path fits its buffer or is refused, never cut short,
// and the media test reads the same on the name as on the whole path.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "music/media_walk.h"

namespace {

constexpr std::string_view MEDIA_EXTENSIONS[] = {".mp3", ".ogg", ".mod"};

bool hasMediaExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    for (std::string_view extension : MEDIA_EXTENSIONS) {
        if (path.substr(dot) == extension) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    // As C strings, the way the scan has them from the settings file and the folder listing.
    const std::string folder(input.substr(0, lineEnd).substr(0, input.find('\0')));
    const std::string name(lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1));
    const std::string nameText = name.substr(0, name.find('\0'));

    if (isMediaFile(folder.c_str()) != hasMediaExtension(folder) ||
        isMediaFile(nameText.c_str()) != hasMediaExtension(nameText)) {
        __builtin_trap();
    }

    char path[MEDIA_PATH_BYTES];
    std::memset(path, 'x', sizeof path);
    const std::string whole = folder + "/" + nameText;
    const bool fits = whole.size() < sizeof path;
    if (joinPath(folder.c_str(), nameText.c_str(), path) != fits ||
        std::memchr(path, '\0', sizeof path) == nullptr) {
        __builtin_trap();
    }
    if (fits && (path != whole || isMediaFile(path) != isMediaFile(nameText.c_str()))) {
        __builtin_trap();
    }
    return 0;
}
