// The panels' texts: decoding UTF-8 and Windows-1252, and folding what lies beyond Latin-1 to what
// the track font draws.
#include "music/track_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

// ---- Decoding ---------------------------------------------------------------------------------

// One character of UTF-8: its code point and how many bytes it took. A byte that begins no
// well-formed character is a bad character of its own; `cut` marks a character the text's end
// cut short (a tag field full to its last byte), which is left out rather than shown broken.
struct Decoded {
    char32_t point;
    std::size_t bytes;
    bool valid;
    bool cut;
};

Decoded decodeUtf8(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true, false};
    }
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;  // below it, the same character written too long: not UTF-8
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
        least = 0x10000;
    } else {
        return {0, 1, false, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            return {0, text.size() - at, false, true};
        }
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {0, i, false, false};
        }
        point = point << 6 | (next & 0x3Fu);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return {0, length, false, false};
    }
    return {point, length, true, false};
}

// Windows-1252's characters at 0x80..0x9F, where Latin-1 has control characters; 0 where it has
// none either.
constexpr char32_t WINDOWS_1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t fromWindows1252(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? WINDOWS_1252_HIGH[byte - 0x80] : byte;
}

// ---- Folding ----------------------------------------------------------------------------------

// What a character becomes on the panel: up to four Latin-1 characters, none for one left out.
struct Folded {
    char text[5];
    std::size_t length;
};

Folded folded(const char* text)
{
    Folded result{};
    result.length = std::min<std::size_t>(std::strlen(text), 4);
    std::memcpy(result.text, text, result.length);
    return result;
}

Folded single(char32_t latin1)
{
    Folded result{};
    result.text[0] = static_cast<char>(static_cast<unsigned char>(latin1));
    result.length = 1;
    return result;
}

const Folded NOTHING{};

// U+0100..U+017F, Latin Extended-A, each its base letter (Hungarian's double acute as the
// umlaut the font has); "*" marks the five of two letters, in SPARSE_FOLDS.
constexpr std::string_view LATIN_EXTENDED_A =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNn*NnOoOo"
    "\xD6\xF6**RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "\xDC\xFCUuWwYyYZzZzZzs";
static_assert(LATIN_EXTENDED_A.size() == 0x80);

// U+1E00..U+1E95 and U+1EA0..U+1EF9, Latin Extended Additional: pairs of a capital and its small
// letter with dots, lines and hooks added (Vietnamese's are the second run), each pair given by
// its capital's nearest in the font; the small letter is the Latin-1 small of it.
constexpr std::string_view LATIN_ADDITIONAL_PAIRS =
    "ABBB\xC7" "DDDDDEEEEEFGHHHHHI\xCFKKKLLLLMMMNNNN\xD5\xD5OOPPRRRRSSSSSTTTTUUUU\xDCVVWWWWWXXYZZZ";
static_assert(LATIN_ADDITIONAL_PAIRS.size() == (0x1E96 - 0x1E00) / 2);
constexpr std::string_view VIETNAMESE_PAIRS =
    "AA\xC2\xC2\xC2\xC2\xC2" "AAAAAEEE\xCA\xCA\xCA\xCA\xCAIIOO\xD4\xD4\xD4\xD4\xD4OOOOOUUUUUUUYYYY";
static_assert(VIETNAMESE_PAIRS.size() == (0x1EFA - 0x1EA0) / 2);

// U+0410..U+044F, Russian's Cyrillic letters, capitals then small letters, romanised.
constexpr const char* CYRILLIC[64] = {
    "A", "B", "V", "G",  "D",  "E",    "Zh", "Z", "I", "Y", "K",  "L",  "M", "N", "O",  "P",
    "R", "S", "T", "U",  "F",  "Kh",   "Ts", "Ch", "Sh", "Shch", "\"", "Y", "'", "E", "Yu", "Ya",
    "a", "b", "v", "g",  "d",  "e",    "zh", "z", "i", "y", "k",  "l",  "m", "n", "o",  "p",
    "r", "s", "t", "u",  "f",  "kh",   "ts", "ch", "sh", "shch", "\"", "y", "'", "e", "yu", "ya",
};
// U+0400..U+040F and U+0450..U+045F, the other Cyrillic letters of the languages around it.
constexpr const char* CYRILLIC_OTHERS[16] = {"E", "Yo", "Dj", "G", "Ye", "Dz", "I", "Yi",
                                             "J", "Lj", "Nj", "C", "K",  "I",  "U", "Dz"};

// U+0391..U+03A9 and U+03B1..U+03C9, Greek's capitals and small letters, romanised.
constexpr const char* GREEK[25] = {"A", "V", "G", "D", "E", "Z", "I", "Th", "I", "K", "L",  "M", "N",
                                   "X", "O", "P", "R", "S", "S", "T", "Y",  "F", "Ch", "Ps", "O"};

// Single characters, in order of their code points: the rest of what turns up in titles and
// names. A text of "" leaves the character out (marks of direction, zero widths, the soft
// hyphen, a byte order mark inside the text).
struct SparseFold {
    char32_t point;
    const char* text;
};
constexpr SparseFold SPARSE_FOLDS[] = {
    {0x00AD, ""},      {0x0132, "IJ"},    {0x0133, "ij"},    {0x0149, "'n"},    {0x0152, "OE"},
    {0x0153, "oe"},    {0x0180, "b"},     {0x0189, "D"},     {0x0192, "f"},     {0x01A0, "O"},
    {0x01A1, "o"},     {0x01AF, "U"},     {0x01B0, "u"},     {0x01B5, "Z"},     {0x01B6, "z"},
    {0x01C4, "DZ"},    {0x01C5, "Dz"},    {0x01C6, "dz"},    {0x01C7, "LJ"},    {0x01C8, "Lj"},
    {0x01C9, "lj"},    {0x01CA, "NJ"},    {0x01CB, "Nj"},    {0x01CC, "nj"},    {0x01CD, "A"},
    {0x01CE, "a"},     {0x01CF, "I"},     {0x01D0, "i"},     {0x01D1, "O"},     {0x01D2, "o"},
    {0x01D3, "U"},     {0x01D4, "u"},     {0x01D5, "\xDC"},  {0x01D6, "\xFC"},  {0x01D7, "\xDC"},
    {0x01D8, "\xFC"},  {0x01D9, "\xDC"},  {0x01DA, "\xFC"},  {0x01DB, "\xDC"},  {0x01DC, "\xFC"},
    {0x01E6, "G"},     {0x01E7, "g"},     {0x01E8, "K"},     {0x01E9, "k"},     {0x01EA, "O"},
    {0x01EB, "o"},     {0x01F0, "j"},     {0x01F4, "G"},     {0x01F5, "g"},     {0x01F8, "N"},
    {0x01F9, "n"},     {0x01FA, "\xC5"},  {0x01FB, "\xE5"},  {0x01FC, "\xC6"},  {0x01FD, "\xE6"},
    {0x01FE, "\xD8"},  {0x01FF, "\xF8"},  {0x0218, "S"},     {0x0219, "s"},     {0x021A, "T"},
    {0x021B, "t"},     {0x0237, "j"},     {0x02B9, "'"},     {0x02BA, "\""},    {0x02BB, "'"},
    {0x02BC, "'"},     {0x02C6, "^"},     {0x02C8, "'"},     {0x02DC, "~"},     {0x0386, "A"},
    {0x0388, "E"},     {0x0389, "I"},     {0x038A, "I"},     {0x038C, "O"},     {0x038E, "Y"},
    {0x038F, "O"},     {0x0390, "i"},     {0x03AA, "I"},     {0x03AB, "Y"},     {0x03AC, "a"},
    {0x03AD, "e"},     {0x03AE, "i"},     {0x03AF, "i"},     {0x03B0, "y"},     {0x03CA, "i"},
    {0x03CB, "y"},     {0x03CC, "o"},     {0x03CD, "y"},     {0x03CE, "o"},     {0x0490, "G"},
    {0x0491, "g"},     {0x1E96, "h"},     {0x1E97, "t"},     {0x1E98, "w"},     {0x1E99, "y"},
    {0x1E9A, "a"},     {0x1E9B, "s"},     {0x1E9C, "s"},     {0x1E9D, "s"},     {0x1E9E, "SS"},
    {0x1E9F, "d"},     {0x200B, ""},      {0x200C, ""},      {0x200D, ""},      {0x200E, ""},
    {0x200F, ""},      {0x2010, "-"},     {0x2011, "-"},     {0x2012, "-"},     {0x2013, "-"},
    {0x2014, "-"},     {0x2015, "-"},     {0x2016, "|"},     {0x2017, "_"},     {0x2018, "'"},
    {0x2019, "'"},     {0x201A, ","},     {0x201B, "'"},     {0x201C, "\""},    {0x201D, "\""},
    {0x201E, "\""},    {0x201F, "\""},    {0x2020, "+"},     {0x2021, "+"},     {0x2022, "\xB7"},
    {0x2024, "."},     {0x2025, ".."},    {0x2026, "..."},   {0x2027, "\xB7"},  {0x2028, " "},
    {0x2029, " "},     {0x202A, ""},      {0x202B, ""},      {0x202C, ""},      {0x202D, ""},
    {0x202E, ""},      {0x202F, " "},     {0x2030, "%"},     {0x2032, "'"},     {0x2033, "\""},
    {0x2039, "<"},     {0x203A, ">"},     {0x203C, "!!"},    {0x2044, "/"},     {0x2047, "??"},
    {0x2048, "?!"},    {0x2049, "!?"},    {0x205F, " "},     {0x2060, ""},      {0x2061, ""},
    {0x2062, ""},      {0x2063, ""},      {0x2064, ""},      {0x20A4, "\xA3"},  {0x20AC, "EUR"},
    {0x2116, "No"},    {0x2122, "TM"},    {0x2190, "<-"},    {0x2192, "->"},    {0x2212, "-"},
    {0x2215, "/"},     {0x2219, "\xB7"},  {0xFEFF, ""},
};

constexpr bool sparseFoldsInOrder()
{
    for (std::size_t i = 1; i < std::size(SPARSE_FOLDS); ++i) {
        if (SPARSE_FOLDS[i - 1].point >= SPARSE_FOLDS[i].point) {
            return false;
        }
    }
    return true;
}
static_assert(sparseFoldsInOrder());

Folded fromPairs(std::string_view capitals, char32_t first, char32_t point)
{
    const auto capital = static_cast<unsigned char>(capitals[(point - first) / 2]);
    return single((point - first) % 2 == 0 ? capital : capital + 0x20u);
}

// A Latin letter beyond Latin-1 as its nearest in it; none for any other character (and for the
// few letters of Latin Extended-A that SPARSE_FOLDS gives as two).
std::optional<Folded> nearestLatin(char32_t point)
{
    if (point >= 0x100 && point < 0x180 && LATIN_EXTENDED_A[point - 0x100] != '*') {
        return single(static_cast<unsigned char>(LATIN_EXTENDED_A[point - 0x100]));
    }
    if (point >= 0x1E00 && point < 0x1E96) {
        return fromPairs(LATIN_ADDITIONAL_PAIRS, 0x1E00, point);
    }
    if (point >= 0x1EA0 && point < 0x1EFA) {
        return fromPairs(VIETNAMESE_PAIRS, 0x1EA0, point);
    }
    return std::nullopt;
}

// A Cyrillic or Greek letter, romanised; none for any other character.
std::optional<Folded> romanised(char32_t point)
{
    if (point >= 0x410 && point < 0x450) {
        return folded(CYRILLIC[point - 0x410]);
    }
    if ((point >= 0x400 && point < 0x410) || (point >= 0x450 && point < 0x460)) {
        const Folded capital = folded(CYRILLIC_OTHERS[point & 0xF]);
        if (point < 0x410) {
            return capital;
        }
        Folded small = capital;
        small.text[0] = static_cast<char>(small.text[0] + 0x20);  // every one begins with a capital
        return small;
    }
    if (point >= 0x391 && point <= 0x3A9 && point != 0x3A2) {
        return folded(GREEK[point - 0x391]);
    }
    if (point >= 0x3B1 && point <= 0x3C9) {
        Folded small = folded(GREEK[point - 0x3B1]);
        small.text[0] = static_cast<char>(small.text[0] + 0x20);
        return small;
    }
    return std::nullopt;
}

// What the panel shows for a character that is no combining accent.
Folded fold(char32_t point)
{
    if (point == '\t' || point == '\n' || point == '\r') {
        return single(' ');
    }
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
        return NOTHING;  // control characters
    }
    if (point < 0x100 && point != 0xAD) {
        return single(point);
    }
    if (const std::optional<Folded> latin = nearestLatin(point)) {
        return *latin;
    }
    if (const std::optional<Folded> roman = romanised(point)) {
        return *roman;
    }
    if ((point >= 0x2000 && point <= 0x200A) || point == 0x3000) {
        return single(' ');  // spaces of every width
    }
    if (point >= 0xFF01 && point <= 0xFF5E) {
        return single(point - 0xFEE0);  // full-width ASCII
    }
    const auto* found = std::lower_bound(std::begin(SPARSE_FOLDS), std::end(SPARSE_FOLDS), point,
                                         [](const SparseFold& fold, char32_t wanted) { return fold.point < wanted; });
    if (found != std::end(SPARSE_FOLDS) && found->point == point) {
        return folded(found->text);
    }
    return single('?');
}

// ---- Combining accents ------------------------------------------------------------------------

// The accents Latin-1 has letters for, with the letters they go on and what each becomes.
struct Composition {
    char32_t accent;
    const char* bases;
    const char* composed;
};
constexpr Composition COMPOSITIONS[] = {
    {0x0300, "AEIOUaeiou", "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {0x0301, "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {0x0302, "AEIOUaeiou", "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {0x0303, "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {0x0308, "AEIOUaeiouy", "\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF"},
    {0x030A, "Aa", "\xC5\xE5"},
    {0x0327, "Cc", "\xC7\xE7"},
};

bool isCombining(char32_t point) { return point >= 0x300 && point < 0x370; }

// The letter with the accent on it where Latin-1 has one; the letter as it was otherwise (the
// accent is then left out).
char compose(char letter, char32_t accent)
{
    for (const Composition& composition : COMPOSITIONS) {
        if (composition.accent != accent) {
            continue;
        }
        const char* base = std::strchr(composition.bases, letter);
        if (base != nullptr && letter != '\0') {
            return composition.composed[base - composition.bases];
        }
    }
    return letter;
}

}  // namespace

bool readsAsUtf8(std::string_view text)
{
    bool beyondAscii = false;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decodeUtf8(text, at);
        if (!decoded.valid && !decoded.cut) {
            return false;
        }
        beyondAscii = beyondAscii || (decoded.valid && decoded.bytes > 1);
        at += decoded.bytes;
    }
    return beyondAscii;
}

std::size_t toPanelText(std::string_view text, TextEncoding encoding, char* into, std::size_t capacity,
                        std::size_t most)
{
    const std::size_t room = std::min(most, capacity - 1);
    const bool utf8 = encoding == TextEncoding::UTF8 || readsAsUtf8(text);
    std::size_t written = 0;
    bool lastIsLetter = false;  // whether the last character written can take an accent
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        if (utf8) {
            const Decoded decoded = decodeUtf8(text, at);
            at += decoded.bytes;
            if (decoded.cut) {
                break;
            }
            point = decoded.valid ? decoded.point : U'?';
        } else {
            point = fromWindows1252(static_cast<unsigned char>(text[at]));
            ++at;
        }
        // An accent after the last character that fits still belongs to it.
        if (isCombining(point)) {
            if (lastIsLetter) {
                into[written - 1] = compose(into[written - 1], point);
                lastIsLetter = false;
            }
            continue;
        }
        if (written == room) {
            break;
        }
        const Folded shown = fold(point);
        for (std::size_t i = 0; i < shown.length && written < room; ++i) {
            into[written++] = shown.text[i];
        }
        lastIsLetter = shown.length == 1;
    }
    into[written] = '\0';
    return written;
}

bool panelTextShows(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && static_cast<unsigned char>(*text) != 0xA0) {
            return true;
        }
    }
    return false;
}

bool toPanelLine(std::string_view text, TextEncoding encoding, char* line, std::size_t capacity)
{
    char shown[DISPLAY_TEXT_LENGTH + 1];
    const std::size_t written = toPanelText(text, encoding, shown, sizeof shown, DISPLAY_TEXT_LENGTH);
    if (!panelTextShows(shown) || capacity <= written) {
        return false;
    }
    std::memcpy(line, shown, written + 1);
    return true;
}
