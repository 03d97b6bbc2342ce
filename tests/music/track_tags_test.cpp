// The names a track's own file gives the now-playing panel: tagged files made here, each started
// as the player starts a track, and the panel's two lines they give; empty and blank names; ID3v2
// tags as libmpg123 reads them; what a damaged tag or a cover picture costs; the panel's pixels for
// a title with accents.
#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <mpg123.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "music/player_overlay.h"
#include "music/playlist.h"
#include "music/track_playback.h"
#include "music/track_tags.h"
#include "music/track_text.h"
#include "shell/assets.h"
#include "tests/harness/harness.h"
#include "tests/harness/tagged_files.h"

namespace fs = std::filesystem;
using tagged::Bytes;
using tagged::id3v1Tag;
using tagged::id3v2Frame;
using tagged::id3v2Tag;
using tagged::id3v2Text;
using tagged::latin1;
using tagged::utf16;
using tagged::operator+;

namespace {

Bytes fixture(const std::string& name) { return harness::readFile(std::string(QUINDLE_FIXTURES_DIR) + "/audio/" + name); }

Bytes utf8(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A title and an artist frame of the version, in one encoding.
Bytes namedTag(int version, unsigned char encoding, const Bytes& title, const Bytes& artist)
{
    return id3v2Tag(version, {id3v2Frame(version, version == 2 ? "TT2" : "TIT2", id3v2Text(encoding, title)),
                              id3v2Frame(version, version == 2 ? "TP1" : "TPE1", id3v2Text(encoding, artist))});
}

const Bytes BYTE_ORDER_LITTLE = {0xFF, 0xFE};
const Bytes BYTE_ORDER_BIG = {0xFE, 0xFF};

class TrackTagsTest : public StartedGameTest {
protected:
    void SetUp() override
    {
        StartedGameTest::SetUp();
        fs::create_directory(media());
    }

    static std::string media() { return harness::testFolder() + "/media"; }

    // Starts the file as the only track of the list, as the player starts every track.
    static void play(const std::string& path)
    {
        playlist.trackCount = 1;
        PlaylistEntry& entry = playlist.entries[0];
        std::snprintf(entry.path, sizeof entry.path, "%s", path.c_str());
        std::strcpy(entry.title, "old title");
        std::strcpy(entry.artist, "old artist");
        currentTrack = -1;
        startNextTrack();
    }
};

struct Case {
    const char* name;  // the file's name in the media folder
    Bytes bytes;
    const char* title;  // the panel's lines, in the Latin-1 it draws
    const char* artist;
    bool plays = true;  // false: the player passes it over, and its tags are read alone
};

}  // namespace

TEST_F(TrackTagsTest, EachKindOfTagGivesThePanelItsTwoLines)
{
    const Bytes mp3 = fixture("untagged.mp3");
    const Bytes ogg = fixture("short.ogg");
    const Bytes mod = fixture("short.mod");
    const Bytes v1 = id3v1Tag("From One", "One Artist");
    Bytes notATag = v1;
    notATag[2] = 'g';
    // A cover picture ahead of the names: the walk seeks past it.
    const Bytes cover = id3v2Frame(3, "APIC", Bytes(100000, 0x5A));
    // Sizes that claim more than there is: the whole tag (256 MB), or its second frame.
    Bytes claimsTooMuch = namedTag(3, 0, latin1("Two Title"), latin1("Two Artist"));
    std::memset(claimsTooMuch.data() + 6, 0x7F, 4);
    Bytes frameClaimsTooMuch = namedTag(3, 0, latin1("Two Title"), latin1("Two Artist"));
    frameClaimsTooMuch[10 + 10 + 10 + 4] = 0x7F;  // the artist frame's size, after the title frame
    Bytes oneByteBeyond = namedTag(4, 0, latin1("Two Title"), latin1("Two Artist"));
    oneByteBeyond[9] = static_cast<unsigned char>(oneByteBeyond[9] + 1);
    Bytes fieldClaimsMore = tagged::vorbisCommentHeader({"TITLE=Before", "ALBUM=Claims", "ARTIST=After"});
    const std::size_t album = 7 + 4 + 13 + 4 + 4 + 12;  // the album's size: after the vendor, the count, the title
    fieldClaimsMore[album + 3] = 0x7F;
    Bytes vendorClaimsMore = tagged::vorbisCommentHeader({"TITLE=Lost", "ARTIST=Lost"});
    vendorClaimsMore[7 + 3] = 0x7F;
    const Case cases[] = {
        // ID3v2.2, 2.3 and 2.4 in each encoding a tagger writes.
        {"v22-latin1.mp3", namedTag(2, 0, latin1(u8"Café Noir"), latin1(u8"Élodie")) + mp3, "Caf\xE9 Noir",
         "\xC9lodie"},
        {"v22-utf16.mp3", namedTag(2, 1, BYTE_ORDER_LITTLE + utf16(u8"Ça ira", false), BYTE_ORDER_BIG + utf16(u8"Zoë", true)) + mp3,
         "\xC7" "a ira", "Zo\xEB"},
        {"v23-utf16-bom.mp3",
         namedTag(3, 1, BYTE_ORDER_LITTLE + utf16(u8"Naïve Ñandú", false), BYTE_ORDER_BIG + utf16(u8"Dvořák", true)) + mp3,
         "Na\xEFve \xD1" "and\xFA", "Dvor\xE1k"},
        {"v23-utf16-no-bom.mp3", namedTag(3, 1, utf16(u8"Señor", false), utf16(u8"Àlex", true)) + mp3, "Se\xF1or",
         "\xC0lex"},
        {"v23-utf8-marked-latin1.mp3", namedTag(3, 0, utf8(u8"Crème Brûlée"), latin1("Plain")) + mp3,
         "Cr\xE8me Br\xFBl\xE9" "e", "Plain"},
        {"v24-utf16be.mp3", namedTag(4, 2, utf16(u8"Über Alles", true), utf16(u8"Öresund", true)) + mp3, "\xDC" "ber Alles",
         "\xD6resund"},
        {"v24-utf8.mp3", namedTag(4, 3, utf8(u8"Ærøskøbing Harbour Blues"), utf8(u8"Łódź “Ensemble”")) + mp3,
         "\xC6r\xF8sk\xF8" "bing Harbo", "L\xF3" "dz \"Ensemble\""},
        {"v24-latin1.mp3", namedTag(4, 0, latin1(u8"Jalapeño"), latin1(u8"Goñi")) + mp3, "Jalape\xF1o", "Go\xF1i"},
        // One tag or the other, both, neither.
        {"id3v1-only.mp3", mp3 + id3v1Tag("Caf\xE9 Latin-1", "Caf\xC3\xA9 UTF-8"), "Caf\xE9 Latin-1", "Caf\xE9 UTF-8"},
        {"id3v1-long.mp3", mp3 + id3v1Tag("Thirty characters fill it up!!", "Spaces   "), "Thirty character", "Spaces   "},
        {"both.mp3", id3v2Tag(3, {id3v2Frame(3, "TIT2", id3v2Text(0, latin1("Two Title")))}) + mp3 + v1, "Two Title",
         "One Artist"},
        {"v2-blank-title.mp3", namedTag(3, 0, latin1("   "), latin1("Two Artist")) + mp3 + v1, "From One", "Two Artist"},
        {"v2-title-only.mp3", id3v2Tag(3, {id3v2Frame(3, "TIT2", id3v2Text(0, latin1("Alone")))}) + mp3, "Alone",
         "v2-title-only.mp"},
        {"neither.mp3", mp3, "neither.mp3", "neither.mp3"},
        {"lower-case-tag.mp3", mp3 + notATag, "lower-case-tag.m", "lower-case-tag.m"},
        {"behind-a-cover.mp3", id3v2Tag(3, {cover, id3v2Frame(3, "TPE1", id3v2Text(0, latin1("Late Artist"))),
                                            id3v2Frame(3, "TIT2", id3v2Text(0, latin1("Late Title")))}, 500) + mp3,
         "Late Title", "Late Artist"},
        // Damaged sizes: the tag, or the frame, is passed over. Behind a tag that claims more than
        // the file holds libmpg123 finds no sound, and the player passes the track over.
        {"claims-256-mb.mp3", claimsTooMuch + mp3 + v1, "From One", "One Artist", false},
        {"claims-one-byte-more.mp3", oneByteBeyond, "claims-one-byte-", "claims-one-byte-", false},
        {"frame-claims-more.mp3", frameClaimsTooMuch + mp3 + v1, "Two Title", "One Artist"},
        // Vorbis comments, their names in any case; a file with none.
        {"comments.ogg", tagged::withVorbisComments(ogg, {u8"title=Café Olé", u8"ARTIST=Björk Ågren", "TITLE=Second"}),
         "Caf\xE9 Ol\xE9", "Bj\xF6rk \xC5gren"},
        {"artist-only.ogg", tagged::withVorbisComments(ogg, {u8"Artist=Sigur Rós"}), "artist-only.ogg", "Sigur R\xF3s"},
        {"no-comments.ogg", tagged::withVorbisComments(ogg, {}), "no-comments.ogg", "no-comments.ogg"},
        {"behind-other-bytes.ogg", Bytes(300, 'x') + tagged::withVorbisComments(ogg, {"TITLE=Found", "ARTIST=Too"}),
         "Found", "Too"},
        // A size that claims more than the file holds: the fields before it name, and Tremor, which
        // would have refused the file for it, never sees the comments.
        {"field-claims-more.ogg", tagged::withVorbisCommentHeader(ogg, fieldClaimsMore), "Before", "field-claims-mor"},
        {"vendor-claims-more.ogg", tagged::withVorbisCommentHeader(ogg, vendorClaimsMore), "vendor-claims-mo",
         "vendor-claims-mo"},
        // A module's song name is its title.
        {"named.mod", tagged::withModuleName(mod, "hold the fives"), "hold the fives", "named.mod"},
        {"unnamed.mod", tagged::withModuleName(mod, ""), "unnamed.mod", "unnamed.mod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = media() + "/" + c.name;
        harness::writeFile(path, c.bytes);
        play(path);
        ASSERT_EQ(currentMusic != nullptr, c.plays);
        if (!c.plays) {
            fillPanelTexts(playlist.entries[0]);
        }
        EXPECT_STREQ(playlist.entries[0].title, c.title);
        EXPECT_STREQ(playlist.entries[0].artist, c.artist);
        EXPECT_EQ(playlist.entries[0].path, path);
    }
}

// A name that holds nothing names nothing: its line shows the file name, as for a track without
// tags. An ID3v1 field of zero bytes (a tag of zeros throughout, or the artist lame leaves empty
// when given only a title) or of spaces; an empty ID3v2 frame (the last of two is the one
// libmpg123 reads); an empty Vorbis comment, where a later one of the same name may still name.
// Text keeps its trailing spaces.
TEST_F(TrackTagsTest, EmptyAndBlankNamesGiveTheirLineTheFileName)
{
    const Bytes mp3 = fixture("untagged.mp3");
    const Bytes ogg = fixture("short.ogg");
    const std::string spaces(30, ' ');
    const Bytes emptyV2 = namedTag(3, 0, Bytes{}, Bytes{});
    const Case cases[] = {
        {"v1-zeros.mp3", mp3 + id3v1Tag("", ""), "v1-zeros.mp3", "v1-zeros.mp3"},
        {"v1-spaces.mp3", mp3 + id3v1Tag(spaces, spaces), "v1-spaces.mp3", "v1-spaces.mp3"},
        {"v1-title-only.mp3", mp3 + id3v1Tag("Only a Title", ""), "Only a Title", "v1-title-only.mp"},
        {"v1-artist-spaces.mp3", mp3 + id3v1Tag("Title  ", "   "), "Title  ", "v1-artist-spaces"},
        {"v2-empty.mp3", emptyV2 + mp3, "v2-empty.mp3", "v2-empty.mp3"},
        {"v2-empty-v1-zeros.mp3", emptyV2 + mp3 + id3v1Tag("", ""), "v2-empty-v1-zero", "v2-empty-v1-zero"},
        {"v2-empty-v1-named.mp3", emptyV2 + mp3 + id3v1Tag("One Title", "One Artist"), "One Title", "One Artist"},
        {"v2-latin1-utf16-empty.mp3", namedTag(4, 1, BYTE_ORDER_LITTLE, Bytes{}) + mp3, "v2-latin1-utf16-",
         "v2-latin1-utf16-"},
        {"v2-real-then-blank.mp3",
         id3v2Tag(3, {id3v2Frame(3, "TIT2", id3v2Text(0, latin1("Real"))), id3v2Frame(3, "TIT2", id3v2Text(0, {}))}) + mp3,
         "v2-real-then-bla", "v2-real-then-bla"},
        {"empty-comments.ogg", tagged::withVorbisComments(ogg, {"TITLE=", "ARTIST=  "}), "empty-comments.o",
         "empty-comments.o"},
        {"blank-then-named.ogg", tagged::withVorbisComments(ogg, {"TITLE=", "ARTIST=", "TITLE=Second", "ARTIST=Later "}),
         "Second", "Later "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = media() + "/" + c.name;
        harness::writeFile(path, c.bytes);
        play(path);
        ASSERT_NE(currentMusic, nullptr);
        EXPECT_STREQ(playlist.entries[0].title, c.title);
        EXPECT_STREQ(playlist.entries[0].artist, c.artist);
    }
}

namespace {

// What libmpg123 reads as the tag's title and artist, given the whole tag, as the panel shows them.
std::pair<std::string, std::string> libmpg123Names(const Bytes& tag)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_open_feed(handle);
    mpg123_feed(handle, tag.data(), tag.size());
    off_t frame = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    mpg123_decode_frame(handle, &frame, &audio, &bytes);
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    std::pair<std::string, std::string> names;
    if (mpg123_id3(handle, &v1, &v2) == MPG123_OK && v2 != nullptr) {
        for (auto [text, name] : {std::pair{v2->title, &names.first}, std::pair{v2->artist, &names.second}}) {
            char shown[DISPLAY_TEXT_LENGTH + 1] = "";
            if (text != nullptr && text->p != nullptr) {
                toPanelText(std::string_view(text->p, strnlen(text->p, text->fill)), TextEncoding::UTF8, shown,
                            sizeof shown, DISPLAY_TEXT_LENGTH);
            }
            *name = shown;
        }
    }
    mpg123_delete(handle);
    return names;
}

}  // namespace

// Tags that libmpg123 reads, read as it reads them: a title frame far longer than any name (in
// Latin-1, and in UTF-16 with a character of two units across where a long frame's start is cut),
// names after 300 other frames, a blank first title frame and the real one after it.
TEST_F(TrackTagsTest, Id3v2TagsReadAsLibmpg123ReadsThem)
{
    const Bytes mp3 = fixture("untagged.mp3");
    std::string longLatin1;
    while (longLatin1.size() < 3000) longLatin1 += "Longer than any panel ";
    std::string longUtf16 = std::string(511, 'a');
    while (longUtf16.size() < 2000) longUtf16 += u8"\U0001F3B2 dice ";
    std::vector<Bytes> manyFrames;
    for (int i = 0; i < 300; ++i) {
        // User text frames, each with a description of its own: libmpg123 keeps every one.
        manyFrames.push_back(id3v2Frame(4, "TXXX", Bytes{3} + utf8("note " + std::to_string(i)) + Bytes{0} + utf8("v")));
    }
    manyFrames.push_back(id3v2Frame(4, "TIT2", id3v2Text(3, utf8("Found at Last"))));
    manyFrames.push_back(id3v2Frame(4, "TPE1", id3v2Text(3, utf8("Patient Band"))));
    struct Id3Case {
        const char* name;
        Bytes tag;
        const char* title;
        const char* artist;
    };
    const Id3Case cases[] = {
        {"long-latin1.mp3", namedTag(3, 0, latin1(longLatin1), latin1("Long")), "Longer than any ", "Long"},
        {"long-utf16.mp3", namedTag(3, 1, BYTE_ORDER_LITTLE + utf16(longUtf16, false), BYTE_ORDER_LITTLE + utf16("Long", false)),
         "aaaaaaaaaaaaaaaa", "Long"},
        {"after-300-frames.mp3", id3v2Tag(4, manyFrames), "Found at Last", "Patient Band"},
        {"blank-then-real.mp3",
         id3v2Tag(3, {id3v2Frame(3, "TIT2", id3v2Text(0, {})), id3v2Frame(3, "TPE1", id3v2Text(0, latin1("Band"))),
                      id3v2Frame(3, "TIT2", id3v2Text(0, latin1("The Real Title")))}),
         "The Real Title", "Band"},
    };
    for (const Id3Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = media() + "/" + c.name;
        harness::writeFile(path, c.tag + mp3);
        play(path);
        ASSERT_NE(currentMusic, nullptr);
        const auto [title, artist] = libmpg123Names(c.tag);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(artist, c.artist);
        EXPECT_EQ(playlist.entries[0].title, title);
        EXPECT_EQ(playlist.entries[0].artist, artist);
    }
}

namespace {

// The process's peak of resident memory since it was last reset, and the reset (Linux's
// clear_refs); in kilobytes.
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

}  // namespace

// An Ogg Vorbis file with a 15 MB picture comment ahead of its names: starting it (its names read,
// Tremor opened on it and decoding) raises the process's peak memory no more than starting the same
// file without the picture does, give or take 2 MB (the picture, as a comment, is 20 MB).
TEST_F(TrackTagsTest, ACoverPictureInAnOggVorbisFileCostsNoMemory)
{
    const Bytes ogg = fixture("short.ogg");
    const std::string plain = media() + "/plain.ogg";
    const std::string covered = media() + "/covered.ogg";
    harness::writeFile(plain, tagged::withVorbisComments(ogg, {"TITLE=Plain Title", "ARTIST=Plain Band"}));
    {
        std::string picture = "METADATA_BLOCK_PICTURE=";
        picture.append(20 * 1000 * 1000, 'Q');  // 15 MB in base64
        harness::writeFile(covered, tagged::withVorbisComments(ogg, {picture, "TITLE=Covered Title", "ARTIST=Covered Band"}));
    }
    play(plain);  // the code and buffers of a start, in place before measuring
    auto startCost = [this](const std::string& path) {
        Mix_HaltMusic();
        if (!resetPeak()) return -1L;
        const long before = residentKilobytes();
        play(path);
        usleep(200000);  // the mixer decodes on
        return peakKilobytes() - before;
    };
    const long plainCost = startCost(plain);
    ASSERT_GE(plainCost, 0) << "the peak cannot be measured here";
    EXPECT_STREQ(playlist.entries[0].title, "Plain Title");
    const long coverCost = startCost(covered);
    ASSERT_NE(currentMusic, nullptr);
    EXPECT_STREQ(playlist.entries[0].title, "Covered Title");
    EXPECT_STREQ(playlist.entries[0].artist, "Covered Band");
    EXPECT_LT(coverCost, plainCost + 2048) << "plain " << plainCost << " kB";
}

namespace {

// A stream over bytes that counts what is read of it.
struct CountedStream {
    SDL_RWops* inner;
    std::size_t bytesRead;
};

int SDLCALL countedSeek(SDL_RWops* context, int offset, int whence)
{
    return SDL_RWseek(static_cast<CountedStream*>(context->hidden.unknown.data1)->inner, offset, whence);
}

int SDLCALL countedRead(SDL_RWops* context, void* buffer, int size, int count)
{
    auto* stream = static_cast<CountedStream*>(context->hidden.unknown.data1);
    const int read = SDL_RWread(stream->inner, buffer, size, count);
    stream->bytesRead += static_cast<std::size_t>(read > 0 ? read * size : 0);
    return read;
}

int SDLCALL refuseWrite(SDL_RWops*, const void*, int, int) { return -1; }

int SDLCALL countedClose(SDL_RWops* context)
{
    SDL_RWclose(static_cast<CountedStream*>(context->hidden.unknown.data1)->inner);
    SDL_FreeRW(context);
    return 0;
}

// How many bytes of the file reading its tags takes.
std::size_t bytesReadForTags(const Bytes& file, TrackFormat format, PlaylistEntry& entry)
{
    CountedStream counted{SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 0};
    SDL_RWops* stream = SDL_AllocRW();
    stream->seek = countedSeek;
    stream->read = countedRead;
    stream->write = refuseWrite;
    stream->close = countedClose;
    stream->hidden.unknown.data1 = &counted;
    readTrackTags(stream, static_cast<long long>(file.size()), format, entry);
    SDL_RWclose(stream);
    return counted.bytesRead;
}

}  // namespace

// A damaged size costs the tag's header and nothing more: libmpg123, which would read and
// allocate what it claims, never sees it. A tag read whole costs its header frames and names,
// not the picture among them nor the sound behind.
TEST(TrackTagCostTest, ATagIsReadWithoutTheRestOfTheFile)
{
    const Bytes mp3 = fixture("untagged.mp3");
    const Bytes v1 = id3v1Tag("From One", "One Artist");
    PlaylistEntry entry{};

    Bytes claims = id3v2Tag(4, {id3v2Frame(4, "TIT2", id3v2Text(0, latin1("Lost")))}) + mp3 + v1;
    std::memset(claims.data() + 6, 0x7F, 4);
    EXPECT_EQ(bytesReadForTags(claims, TrackFormat::MP3, entry), 10u + 128u);
    EXPECT_STREQ(entry.title, "From One");

    const Bytes picture = id3v2Frame(3, "APIC", Bytes(1 << 20, 0x5A));
    const Bytes covered = id3v2Tag(3, {id3v2Frame(3, "TALB", id3v2Text(0, latin1("Album"))), picture,
                                       id3v2Frame(3, "TIT2", id3v2Text(0, latin1("Title"))),
                                       id3v2Frame(3, "TPE1", id3v2Text(0, latin1("Artist")))}, 2048) + mp3;
    EXPECT_LT(bytesReadForTags(covered, TrackFormat::MP3, entry), 10000u);
    EXPECT_STREQ(entry.title, "Title");
    EXPECT_STREQ(entry.artist, "Artist");

    // The comments are the second of an Ogg Vorbis stream's three headers; the sound is not read.
    const Bytes ogg = tagged::withVorbisComments(fixture("bench-second.ogg"), {"TITLE=Second"});
    EXPECT_LT(bytesReadForTags(ogg, TrackFormat::OGG_VORBIS, entry), ogg.size() / 2);
    EXPECT_STREQ(entry.title, "Second");
}

// The panel draws the title's accents as the track font has them, and a letter the font lacks as
// its nearest: "Éé" and a folded "ě" in the font's own pixels.
TEST_F(TrackTagsTest, ThePanelDrawsATitleWithAccentsInTheTrackFont)
{
    const std::string path = media() + "/accents.ogg";
    harness::writeFile(path, tagged::withVorbisComments(fixture("short.ogg"), {u8"TITLE=Ééě", "ARTIST=A"}));
    harness::setTestTicks(100000);
    play(path);
    ASSERT_STREQ(playlist.entries[0].title, "\xC9\xE9" "e");
    titleOverlaySlide = PANEL_FULL_SLIDE;
    fillSurface(screen, COLOUR_BACKGROUND);
    drawNowPlaying();
    // Three glyphs 3 pixels wide, a blank column after each, from x 5; capitals fill rows 5..9
    // of the text, which stands at the panel's top (y 220).
    const char* const glyphs[3][5] = {
        {"..#", "###", "##.", "#..", "###"},  // É: the acute over a lower E
        {"..#", "...", ".##", "##.", ".##"},  // é: the acute, a clear row, a lower e
        {"...", ".##", "###", "#..", ".##"},  // e, for ě
    };
    for (int glyph = 0; glyph < 3; ++glyph) {
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                const int x = 5 + 4 * glyph + column;
                const int y = 225 + row;
                EXPECT_EQ(harness::pixelAt(x, y) == harness::mapped(COLOUR_BLACK), glyphs[glyph][row][column] == '#')
                    << "glyph " << glyph << " at " << x << "," << y;
            }
        }
    }
}
