// Fuzzes the tag readers and the panel's texts. The first byte picks what the rest is: an MP3
// (ID3v2 through libmpg123, ID3v1), an Ogg Vorbis file (its comments, read a field at a time) or a
// module, read for the panel's two lines; or a text in UTF-8 or of no stated encoding, made a
// panel text. Every line named is terminated within the panel's 16 characters, holds only
// characters the track font draws and shows something; a line not named is left as it was, and
// the path never changes. The test run also caps any single allocation at 64 MB: a size field can
// claim 256 MB (an ID3v2 tag's) or 4 GB (a Vorbis comment's), which must never be taken at its word.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "music/track_tags.h"
#include "music/track_text.h"

namespace {

constexpr TrackFormat FORMATS[] = {TrackFormat::MP3, TrackFormat::OGG_VORBIS, TrackFormat::MODULE};
constexpr std::size_t KINDS = 5;

void checkPanelText(const char* text, std::size_t capacity)
{
    const void* end = std::memchr(text, '\0', capacity);
    if (end == nullptr || static_cast<std::size_t>(static_cast<const char*>(end) - text) > DISPLAY_TEXT_LENGTH) {
        __builtin_trap();
    }
    for (; *text != '\0'; ++text) {
        if (!trackFontDraws(static_cast<unsigned char>(*text))) {
            __builtin_trap();
        }
    }
}

void checkLine(bool named, const char (&line)[PLAYLIST_TEXT_BYTES], const char (&before)[PLAYLIST_TEXT_BYTES])
{
    if (!named) {
        if (std::memcmp(line, before, sizeof line) != 0) {
            __builtin_trap();
        }
        return;
    }
    checkPanelText(line, sizeof line);
}

void fuzzTags(TrackFormat format, const std::vector<unsigned char>& file)
{
    // Texts left unterminated, so that a reader relying on an earlier terminator shows.
    static PlaylistEntry entry;
    static PlaylistEntry before;
    std::memset(&entry, 0xAA, sizeof entry);
    std::memcpy(entry.path, "/mnt/sd/music/track", sizeof "/mnt/sd/music/track");
    before = entry;
    // No stream is made of nothing: the reader is given none.
    SDL_RWops* stream = file.empty() ? nullptr : SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    const Uint8 named = readTrackTags(stream, static_cast<long long>(file.size()), format, entry);
    if (stream != nullptr) {
        SDL_RWclose(stream);
    }
    if ((named & ~NAMES_BOTH) != 0 || (format == TrackFormat::MODULE && (named & NAMES_ARTIST) != 0) ||
        std::memcmp(entry.path, before.path, sizeof entry.path) != 0) {
        __builtin_trap();
    }
    checkLine((named & NAMES_TITLE) != 0, entry.title, before.title);
    checkLine((named & NAMES_ARTIST) != 0, entry.artist, before.artist);
    // An empty or blank name names nothing: its line shows the file name.
    if (((named & NAMES_TITLE) != 0 && !panelTextShows(entry.title)) ||
        ((named & NAMES_ARTIST) != 0 && !panelTextShows(entry.artist))) {
        __builtin_trap();
    }
}

void fuzzText(TextEncoding encoding, const std::vector<unsigned char>& bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    char shown[PLAYLIST_TEXT_BYTES];
    std::memset(shown, 0xAA, sizeof shown);
    const std::size_t written = toPanelText(text, encoding, shown, sizeof shown, DISPLAY_TEXT_LENGTH);
    checkPanelText(shown, sizeof shown);
    if (std::strlen(shown) != written) {
        __builtin_trap();
    }
    // Printable ASCII is shown as it is.
    bool ascii = true;
    for (const char c : text) {
        ascii = ascii && c >= 0x20 && c < 0x7F;
    }
    if (ascii && std::string_view(shown) != text.substr(0, DISPLAY_TEXT_LENGTH)) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    const std::size_t kind = data[0] % KINDS;
    // An exact-size copy, so that AddressSanitizer sees any read past the file's last byte.
    const std::vector<unsigned char> rest(data + 1, data + size);
    if (kind < 3) {
        fuzzTags(FORMATS[kind], rest);
    } else {
        fuzzText(kind == 3 ? TextEncoding::UTF8 : TextEncoding::UNSTATED, rest);
    }
    return 0;
}
