// Track files with tags, made in the tests from the untagged fixtures: ID3v2 tags of every version
// and text encoding, ID3v1 tags, Ogg Vorbis files with comments of our choosing, modules with a
// song name.
#pragma once

#include <string>
#include <vector>

namespace tagged {

using Bytes = std::vector<unsigned char>;

Bytes operator+(Bytes first, const Bytes& second);

// Text given as UTF-8, in another encoding: Latin-1 (every character must have a byte), UTF-16 in
// either order.
Bytes latin1(const std::string& utf8);
Bytes utf16(const std::string& utf8, bool bigEndian);

// The body of an ID3v2 text frame: its encoding byte (0 Latin-1, 1 UTF-16 with a byte order mark,
// 2 UTF-16 big-endian, 3 UTF-8), then the text bytes as given.
Bytes id3v2Text(unsigned char encoding, const Bytes& text);

// An ID3v2 frame of the version (2, 3 or 4): its identifier (three letters in 2.2), its size as
// that version writes it, no flags, and body.
Bytes id3v2Frame(int version, const std::string& id, const Bytes& body);

// An ID3v2 tag of the version: the header, whose size counts the frames and `padding` zero bytes
// after them.
Bytes id3v2Tag(int version, const std::vector<Bytes>& frames, std::size_t padding = 0);

// The 128-byte ID3v1 tag for the end of a file, its fields given as their bytes.
Bytes id3v1Tag(const std::string& title, const std::string& artist);

// The Ogg Vorbis file with its comments replaced by these ("TITLE=...", in UTF-8); its pages after
// the headers are numbered anew and their checksums made again.
Bytes withVorbisComments(const Bytes& ogg, const std::vector<std::string>& comments);

// The comment header (the stream's second packet) of these comments, as encoders write it; and
// the file with its comment header replaced by the given bytes, whatever they hold.
Bytes vorbisCommentHeader(const std::vector<std::string>& comments);
Bytes withVorbisCommentHeader(const Bytes& ogg, const Bytes& header);

// The module with its 20-byte song name replaced (padded with zero bytes).
Bytes withModuleName(const Bytes& module, const std::string& name);

}  // namespace tagged
