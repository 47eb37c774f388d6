#pragma once
// The web font wrappers around an sfnt: WOFF 1.0 (each table zlib-compressed
// on its own) and WOFF 2.0 (Brotli over transformed tables, through Google's
// woff2 library). The font object loads and saves the sfnt; these functions
// unwrap a web font into one and wrap one into a web font.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

enum class TFontFileFormat { TrueType, WOFF, WOFF2 };

// What a web font file carries beside its tables, kept through open and save.
struct TWebFontExtras {
  // The extended metadata, uncompressed (XML); empty when the file has none.
  std::vector<uint8_t> Metadata;
  // The private data block, as stored; empty when the file has none.
  std::vector<uint8_t> PrivateData;
  bool Empty() const { return Metadata.empty() && PrivateData.empty(); }
};

// No web font is unpacked to more than this, whatever its header claims.
constexpr uint64_t kMaxWebFontSfntSize = uint64_t(256) << 20;

// The format by the file's first four bytes: "wOFF", "wOF2", else TrueType
// (an sfnt, a collection or anything else the sfnt loader judges).
TFontFileFormat DetectFontFileFormat(const uint8_t* Data, size_t Size);
// The format a file name asks for: ".woff", ".woff2" (any case), else TrueType.
TFontFileFormat FontFileFormatFromName(const std::string& FileName);
// The format a name's extension names, and false for an extension that
// names none (".ttf" and ".otf" name TrueType).
bool FontFileFormatOfExtension(const std::string& FileName, TFontFileFormat& Format);
// The format a save to FileName writes: the one its extension names, else
// Current (the format the font was opened in).
TFontFileFormat SaveFormatFor(const std::string& FileName, TFontFileFormat Current);
// "TrueType", "WOFF", "WOFF2".
const char* FontFileFormatName(TFontFileFormat Format);

// Unpacks a web font into the sfnt it wraps. A damaged file, one whose
// tables would unpack to more than its header's totalSfntSize or more than
// kMaxWebFontSfntSize, and a WOFF2 collection raise FontException before
// the memory is taken.
std::vector<uint8_t> DecodeWoff(const uint8_t* Data, size_t Size, TWebFontExtras& Extras);
std::vector<uint8_t> DecodeWoff2(const uint8_t* Data, size_t Size, TWebFontExtras& Extras);

// Wraps a complete sfnt (as the font's save writes it). WOFF 1.0 compresses
// each table only where that makes it smaller, as the format asks.
std::vector<uint8_t> EncodeWoff(const std::vector<uint8_t>& Sfnt, const TWebFontExtras& Extras);
std::vector<uint8_t> EncodeWoff2(const std::vector<uint8_t>& Sfnt, const TWebFontExtras& Extras);

}  // namespace tsy
