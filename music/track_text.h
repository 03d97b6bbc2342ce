// The music panels' texts as the track font draws them. The panels draw Latin-1, a byte a
// character, and the track font has every printable Latin-1 character. A track's title and artist
// arrive as UTF-8 (an ID3v2 tag's text as libmpg123 gives it, Vorbis comments) or as bytes that
// state no encoding (an ID3v1 tag, a module's song name, a file name, a hand-written playlist),
// which are read as UTF-8 when they are UTF-8 and as Windows-1252, the Latin-1 most such text is
// written in, when they are not. A character beyond Latin-1 is folded to the nearest the font
// draws (ł to l, Œ to OE, a curly quote to a straight one, Cyrillic and Greek letters to Latin
// ones), and one with no such letter shows as "?": never as the bytes of a broken character.
#pragma once

#include <cstddef>
#include <string_view>

constexpr std::size_t DISPLAY_TEXT_LENGTH = 16;  // what the now-playing panel has room for

enum class TextEncoding : unsigned char {
    UTF8,      // stated
    UNSTATED,  // UTF-8 when the bytes are UTF-8, Windows-1252 otherwise
};

// Writes the first `most` characters of text, as the panel draws them, into `into` (`capacity`
// bytes, terminator included, at least 1); returns how many it wrote. A letter followed by a
// combining accent (as some systems write file names) becomes the accented letter where Latin-1
// has it; control characters are left out, and tabs and line breaks become spaces.
std::size_t toPanelText(std::string_view text, TextEncoding encoding, char* into, std::size_t capacity,
                        std::size_t most);

// Whether bytes of no stated encoding are UTF-8: every character well formed (the last may be cut
// short by the end of a full field), and at least one beyond ASCII. Text in Windows-1252 with an
// accented letter is almost never also well-formed UTF-8.
bool readsAsUtf8(std::string_view text);

// Whether a panel text shows anything but spaces.
bool panelTextShows(const char* text);

// Puts a tag's text on a panel line (a field of `capacity` bytes), its first 16 characters, unless
// it shows nothing but spaces; returns whether it did. A line not named is left as it was.
bool toPanelLine(std::string_view text, TextEncoding encoding, char* line, std::size_t capacity);

// Whether the track font draws the Latin-1 character: every character toPanelText writes is one.
constexpr bool trackFontDraws(unsigned char character)
{
    return (character >= 0x20 && character <= 0x7E) || character >= 0xA0;
}
