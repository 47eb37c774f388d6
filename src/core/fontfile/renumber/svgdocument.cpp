// The glyph numbers inside an SVG document: a renderer draws glyph N from
// the element with id "glyphN" of the document that covers N, so the ids
// must follow the glyphs as the document records do.
#include "fontfile/renumber/svgdocument.h"

#include <zlib.h>

#include <cstring>
#include <string>

#include "fontfile/renumber/rawbytes.h"

namespace tsy {
namespace {

// A hostile gzip stream can expand a thousandfold; no real glyph document
// comes near this.
constexpr size_t kMaxDocument = size_t(64) << 20;

bool IsGzip(const uint8_t* Data, size_t Size) {
  return Size >= 3 && Data[0] == 0x1F && Data[1] == 0x8B && Data[2] == 8;
}

std::vector<uint8_t> Gunzip(const uint8_t* Data, size_t Size) {
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) throw ERenumberError("SVG : cannot start decompressing a document");
  zs.next_in = const_cast<Bytef*>(Data);
  zs.avail_in = uInt(Size);
  std::vector<uint8_t> out;
  uint8_t chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    if (out.size() > kMaxDocument) rc = Z_MEM_ERROR;
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) throw ERenumberError("SVG : a compressed document does not decompress");
  return out;
}

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& Text) {
  z_stream zs{};
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw ERenumberError("SVG : cannot start compressing a document");
  std::vector<uint8_t> out(deflateBound(&zs, uLong(Text.size())) + 32);
  zs.next_in = const_cast<Bytef*>(Text.data());
  zs.avail_in = uInt(Text.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw ERenumberError("SVG : a document does not compress");
  return out;
}

bool OpensName(uint8_t C) { return C == '"' || C == '\'' || C == '#'; }
bool ClosesName(uint8_t C) { return C == '"' || C == '\'' || C == ')'; }

// Rewrites every "glyphN" that stands as a whole id or reference (after a
// quote or '#', before a quote or ')'). A deleted glyph's element is renamed
// out of the way, so that no later glyph takes it for its own.
bool RenameIds(const std::vector<uint8_t>& Text, const TGlyphMap& Map, std::vector<uint8_t>& Out) {
  static const char kWord[] = "glyph";
  const size_t word = sizeof kWord - 1;
  bool changed = false;
  Out.clear();
  Out.reserve(Text.size() + 64);
  size_t copied = 0;
  for (size_t i = 1; i + word < Text.size(); ++i) {
    if (!OpensName(Text[i - 1]) || std::memcmp(&Text[i], kWord, word) != 0) continue;
    size_t end = i + word;
    uint64_t number = 0;
    while (end < Text.size() && end - (i + word) < 10 && Text[end] >= '0' && Text[end] <= '9')
      number = number * 10 + uint64_t(Text[end++] - '0');
    if (end == i + word || end >= Text.size() || !ClosesName(Text[end])) continue;
    const int32_t n = Map.New(int64_t(number));
    const std::string name =
        n == TGlyphMap::kDeleted ? "deleted-glyph" + std::to_string(number) : "glyph" + std::to_string(n);
    Out.insert(Out.end(), Text.begin() + std::ptrdiff_t(copied), Text.begin() + std::ptrdiff_t(i));
    Out.insert(Out.end(), name.begin(), name.end());
    copied = end;
    changed |= name.compare(0, std::string::npos, reinterpret_cast<const char*>(&Text[i]), end - i) != 0;
    i = end;
  }
  Out.insert(Out.end(), Text.begin() + std::ptrdiff_t(copied), Text.end());
  return changed;
}

}  // namespace

std::vector<uint8_t> RenumberSvgDocument(const uint8_t* Data, size_t Size, const TGlyphMap& Map) {
  const bool compressed = IsGzip(Data, Size);
  const std::vector<uint8_t> text = compressed ? Gunzip(Data, Size) : std::vector<uint8_t>(Data, Data + Size);
  std::vector<uint8_t> renamed;
  // Unchanged documents keep their bytes, compressed ones their compression.
  if (!RenameIds(text, Map, renamed)) return std::vector<uint8_t>(Data, Data + Size);
  return compressed ? Gzip(renamed) : renamed;
}

}  // namespace tsy
