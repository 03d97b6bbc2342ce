// A track's texts as the panel draws them: UTF-8 and Windows-1252 read, what lies beyond Latin-1
// folded to what the track font has, and the font having every character that can come out.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "music/track_text.h"
#include "shell/assets.h"
#include "tests/harness/harness.h"

namespace {

std::string shown(const std::string& text, TextEncoding encoding, std::size_t most = DISPLAY_TEXT_LENGTH)
{
    char into[64];
    const std::size_t written = toPanelText(text, encoding, into, sizeof into, most);
    EXPECT_EQ(written, std::char_traits<char>::length(into)) << text;
    return into;
}

constexpr TextEncoding UTF8 = TextEncoding::UTF8;
constexpr TextEncoding UNSTATED = TextEncoding::UNSTATED;

}  // namespace

TEST(TrackTextTest, TextsAreReadAndFoldedToWhatTheFontDraws)
{
    struct Case {
        const char* text;
        TextEncoding encoding;
        const char* panel;  // Latin-1
    };
    const Case cases[] = {
        // Latin-1 letters as they are, from UTF-8 or from bytes of no stated encoding.
        {u8"Café Crème", UTF8, "Caf\xE9 Cr\xE8me"},
        {"Caf\xC3\xA9 Cr\xC3\xA8me", UNSTATED, "Caf\xE9 Cr\xE8me"},
        {"Caf\xE9 Cr\xE8me", UNSTATED, "Caf\xE9 Cr\xE8me"},
        {u8"Straße ¿Qué?", UTF8, "Stra\xDF" "e \xBFQu\xE9?"},
        // Windows-1252's signs where Latin-1 has control characters.
        {"\x93Hi\x94 \x96 \x85\x80", UNSTATED, "\"Hi\" - ...EUR"},
        {"\x8A" "koda \x8C" "uvre", UNSTATED, "Skoda OEuvre"},
        // Beyond Latin-1: the nearest letters the font has.
        {u8"Dvořák Łódź", UTF8, "Dvor\xE1k L\xF3" "dz"},
        {u8"Œuvre Ĳssel", UTF8, "OEuvre IJssel"},
        {u8"Tiếng Việt", UTF8, "Ti\xEAng Vi\xEAt"},
        {u8"Ørsted Őrs", UTF8, "\xD8rsted \xD6rs"},
        {u8"Привет Ёлка", UTF8, "Privet Yolka"},
        {u8"Ελλάδα", UTF8, "Ellada"},
        {u8"“Hi” — it’s…", UTF8, "\"Hi\" - it's..."},
        {u8"ＡＢＣ１", UTF8, "ABC1"},
        {u8"♫ 日本", UTF8, "? ??"},
        // Accents written apart from their letters, as some systems write file names.
        {u8"Cafe\u0301 n\u0303", UTF8, "Caf\xE9 \xF1"},
        {u8"x\u0301y", UTF8, "xy"},
        // What shows nothing is left out; tabs and line breaks are spaces.
        {"A\tB\nC\x01" "D\x7F" "E", UTF8, "A B CDE"},
        {u8"\uFEFFTitle\u200B", UTF8, "Title"},
        {"So\xC2\xAD" "ft", UNSTATED, "Soft"},
        // Never the bytes of a broken character: a bad one shows as "?", one cut short by the end
        // of a full field not at all.
        {"A\xFF" "B", UTF8, "A?B"},
        {"A\xC3", UTF8, "A"},
        {"Caf\xC3\xA9 cr\xC3", UNSTATED, "Caf\xE9 cr"},
        {"A\xC3", UNSTATED, "A\xC3"},  // no whole UTF-8 character: Windows-1252
        {"\xED\xA0\x80" "A", UTF8, "?A"},  // a surrogate: no character
        // Sixteen characters at most; an accent after the last still goes on it.
        {"Twenty characters!!!", UTF8, "Twenty character"},
        {u8"123456789012345Œ", UTF8, "123456789012345O"},
        {u8"123456789012345e\u0301X", UTF8, "123456789012345\xE9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shown(c.text, c.encoding), c.panel) << c.text;
    }
    EXPECT_EQ(shown(u8"Élan", UTF8, 2), "\xC9l");
    char tiny[3];
    EXPECT_EQ(toPanelText("Quindle", UTF8, tiny, sizeof tiny, DISPLAY_TEXT_LENGTH), 2u);
    EXPECT_STREQ(tiny, "Qu");
}

// Every character the panel can be given is one the track font has a glyph of: none falls to the
// font's mark for a missing character.
class TrackFontTest : public StartedGameTest {};

TEST_F(TrackFontTest, DrawsEveryCharacterThePanelCanShow)
{
    ASSERT_NE(fontTrack, nullptr);
    for (int character = 0; character < 256; ++character) {
        const auto latin1 = static_cast<unsigned char>(character);
        if (trackFontDraws(latin1)) {
            EXPECT_NE(TTF_GlyphIsProvided(fontTrack, latin1), 0) << std::hex << character;
        }
    }
}
