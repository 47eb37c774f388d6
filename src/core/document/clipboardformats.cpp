/*
 * Defines the byte formats of the glyph clipboard. Each Encode function writes one format from a
 * font or contour list, and each Decode function reads it back through TClipReader, which fails
 * with EClipboardData as soon as a count or length exceeds the remaining bytes. Most glyph formats
 * share one layout: a 16-bit count, then per glyph an entry starting with its 16-bit index,
 * written by EncodeGlyphList and read by ReadList. TMemoryClipboard keeps formats by name in
 * memory, and ClipboardMimeType derives a MIME type from a format name.
 */
#include "document/clipboardformats.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fontfile/primitives.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

// Spaces become hyphens and the rest is lowercased; e.g. "Glyph Data" gives
// application/x-tessary-glyph-data.
std::string ClipboardMimeType(const std::string& FormatName) {
  std::string s = "application/x-tessary-";
  for (char c : FormatName) s += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

EClipboardData::EClipboardData(const std::string& FormatName, const std::string& Detail)
    : FontException("The clipboard data \"" + FormatName + "\" cannot be used: " + Detail) {}

// Replaces the text and every format at once, so formats from an earlier Put never mix with the
// new ones.
void TMemoryClipboard::Put(const std::string& Text, const TFormats& Formats) {
  FText = Text;
  FData.clear();
  for (const auto& [name, bytes] : Formats) FData[name] = bytes;
}

// A missing format yields an empty vector, which every decoder here rejects as too short.
std::vector<uint8_t> TMemoryClipboard::Data(const std::string& FormatName) const {
  auto it = FData.find(FormatName);
  return it == FData.end() ? std::vector<uint8_t>() : it->second;
}

namespace {

// A bounded reader over one format's bytes: every count is checked against
// what is left before anything is allocated for it.
class TClipReader {
public:
  TClipReader(const char* FormatName, const std::vector<uint8_t>& Bytes) : FName(FormatName), FStream(Bytes) {}

  // The message names the format, so the error tells which clipboard format was bad.
  [[noreturn]] void Fail(const std::string& Detail) const { throw EClipboardData(FName, Detail); }
  // Compares against what is left in the stream; a count of zero always passes.
  void Need(uint64_t Count) {
    if (FStream.Remaining() < Count) Fail("the data ends too early");
  }
  uint16_t U16() {
    Need(2);
    return ReadUInt16(FStream);
  }
  uint32_t U32() {
    Need(4);
    return ReadUInt32(FStream);
  }
  int32_t I32() { return int32_t(U32()); }
  // A length byte, then that many bytes, so a name is at most 255 characters.
  std::string Name() {
    Need(1);
    uint8_t len = 0;
    FStream.ReadExact(&len, 1);
    Need(len);
    std::string s(len, '\0');
    if (len) FStream.ReadExact(s.data(), len);
    return s;
  }
  // Gives callers the raw stream for fields without a method here; they must call Need first.
  TMemoryStream& Stream() { return FStream; }

private:
  const char* FName;
  TMemoryStream FStream;
};

bool IsFiniteRect(const TFloatRect& R) {
  return std::isfinite(R.XMin) && std::isfinite(R.YMin) && std::isfinite(R.XMax) && std::isfinite(R.YMax);
}

// Coordinates are font units; anything far beyond what a glyph record can
// hold is damage, and would overflow the arithmetic that follows a paste.
constexpr double kMaxCoordinate = 1e7;

bool IsUsableContour(const TContour& C) {
  return std::all_of(C.Points.begin(), C.Points.end(), [](const TTrueTypePoint& P) {
    return std::isfinite(P.X) && std::isfinite(P.Y) && std::fabs(P.X) <= kMaxCoordinate &&
           std::fabs(P.Y) <= kMaxCoordinate;
  });
}

void WriteContourSnapshot(TStream& S, const TContour& C) {
  WriteUInt16(S, CheckedUInt16(int64_t(C.Points.size()), "point count"));
  for (const TTrueTypePoint& p : C.Points) {
    WriteDouble(S, p.X);
    WriteDouble(S, p.Y);
    WriteBoolean(S, p.OnCurve);
  }
}

// Bytes per point as written by WriteContourSnapshot: two doubles plus the one flag byte that
// ReadContourSnapshot reads.
constexpr uint64_t kPointSnapshotSize = 17;

TContour ReadContourSnapshot(TClipReader& R) {
  const uint16_t n = R.U16();
  // All point bytes are checked up front, so a large count in short data fails before resize
  // allocates for it.
  R.Need(uint64_t(n) * kPointSnapshotSize);
  TContour c;
  c.Points.resize(n);
  for (TTrueTypePoint& p : c.Points) {
    p.X = ReadDouble(R.Stream());
    p.Y = ReadDouble(R.Stream());
    uint8_t on = 0;
    R.Stream().ReadExact(&on, 1);
    // Only 0 and 1 are accepted, so a damaged byte is not read as on-curve.
    if (on > 1) R.Fail("a point has an unknown on-curve flag");
    p.OnCurve = on != 0;
  }
  if (!IsUsableContour(c)) R.Fail("a point has an invalid coordinate");
  return c;
}

// The simple outline's snapshot, read here rather than by the outline so
// that every field is checked against the data's end.
std::unique_ptr<TOutlineSimple> ReadSimpleSnapshot(TClipReader& R) {
  auto simple = std::make_unique<TOutlineSimple>();
  // The count is read as signed, so any value from 32768 up fails as negative.
  const int16_t n = int16_t(R.U16());
  if (n < 0) R.Fail(Format("a simple outline has %d contours", n));
  // Room for the four doubles of the bounding box.
  R.Need(32);
  simple->Bounds = ReadFloatRect(R.Stream());
  if (!IsFiniteRect(simple->Bounds)) R.Fail("an outline has an invalid bounding box");
  // Each contour takes at least its 2-byte point count, a lower bound checked before reserve.
  R.Need(uint64_t(n) * 2);
  simple->Contours.reserve(size_t(n));
  for (int16_t c = 0; c < n; ++c) simple->Contours.push_back(ReadContourSnapshot(R));
  const uint16_t length = R.U16();
  R.Need(length);
  simple->Instructions.resize(length);
  if (length) R.Stream().ReadExact(simple->Instructions.data(), length);
  return simple;
}

// Goes through CheckedUInt16 because the formats store glyph indices in 16 bits.
uint16_t GlyphIndex16(int32_t G) { return CheckedUInt16(G, "glyph index"); }

// The glyph count, then per glyph its index and what WriteEntry(S, G) writes.
template <class F>
std::vector<uint8_t> EncodeGlyphList(const std::vector<int32_t>& Glyphs, F&& WriteEntry) {
  TMemoryStream s;
  WriteUInt16(s, CheckedUInt16(int64_t(Glyphs.size()), "glyph count"));
  for (int32_t g : Glyphs) {
    WriteUInt16(s, GlyphIndex16(g));
    WriteEntry(s, g);
  }
  return s.Bytes();
}

// A count, then that many entries read by ReadEntry(Entry); every entry takes
// at least MinSize bytes, which is checked before anything is allocated.
template <class T, class F>
std::vector<T> ReadList(TClipReader& R, uint64_t MinSize, F&& ReadEntry) {
  const uint16_t n = R.U16();
  // Example: MinSize 10 and a count of 1000 need 10000 bytes left, or Fail fires before 1000
  // entries are built.
  R.Need(uint64_t(n) * MinSize);
  std::vector<T> out(n);
  for (T& e : out) ReadEntry(e);
  return out;
}

}  // namespace

// ---- encoders

std::vector<uint8_t> EncodeFontIdentity(const TTrueTypeFont& Font) {
  TMemoryStream s;
  WriteUInt32(s, Font.FontIdentification);
  // A zero em stands for a missing head table; ReadSource then does not scale.
  WriteUInt16(s, Font.Head() ? Font.Head()->unitsPerEm : 0);
  return s.Bytes();
}

std::vector<uint8_t> EncodeGlyphOutlines(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  return EncodeGlyphList(Glyphs, [&](TStream& S, int32_t G) { Font.Outlines.WriteSimpleSnapshot(G, S); });
}

std::vector<uint8_t> EncodeGlyphMetrics(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  const TTableHmtx* hmtx = Font.Hmtx();
  return EncodeGlyphList(Glyphs, [&](TStream& S, int32_t G) {
    // Without hmtx, zeros are written so every entry keeps its fixed size.
    WriteInt32(S, hmtx ? hmtx->LeftSideBearing(G) : 0);
    WriteInt32(S, hmtx ? hmtx->AdvanceWidth(G) : 0);
  });
}

std::vector<uint8_t> EncodeGlyphNames(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  const TTablePost* post = Font.Post();
  TMemoryStream s;
  // With no names to give, only a zero count is written, and a paste then finds no entries.
  if (!post || !post->HasGlyphNames()) {
    WriteUInt16(s, 0);
    return s.Bytes();
  }
  return EncodeGlyphList(Glyphs, [&](TStream& S, int32_t G) { WriteShortString(S, post->GetName(size_t(G))); });
}

std::vector<uint8_t> EncodeGlyphMappings(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs) {
  const TTableCmap* cmap = Font.Cmap();
  return EncodeGlyphList(Glyphs, [&](TStream& S, int32_t G) {
    // Writes the glyph's mapping count and mappings; without a cmap, a zero count keeps the entry
    // well-formed.
    if (cmap)
      cmap->SubTables.WriteMappingsWithIDs(S, GlyphIndex16(G));
    else
      WriteUInt16(S, 0);
  });
}

std::vector<uint8_t> EncodeGlyphSelection(const std::vector<int32_t>& Glyphs) {
  // Indices only; the entry writer adds nothing.
  return EncodeGlyphList(Glyphs, [](TStream&, int32_t) {});
}

std::vector<uint8_t> EncodeContours(const std::vector<const TContour*>& Contours) {
  TMemoryStream s;
  WriteUInt16(s, CheckedUInt16(int64_t(Contours.size()), "contour count"));
  for (const TContour* c : Contours) WriteContourSnapshot(s, *c);
  return s.Bytes();
}

// ---- decoders

TClipboardFontIdentity DecodeFontIdentity(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::FontIdentification, Bytes);
  TClipboardFontIdentity id;
  // Six bytes: the identification, then units per em.
  id.Id = r.U32();
  id.UnitsPerEm = r.U16();
  return id;
}

std::vector<TClipboardOutline> DecodeGlyphOutlines(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::GlyphOutlines, Bytes);
  // Every entry has at least its index and its kind code.
  return ReadList<TClipboardOutline>(r, 4, [&](TClipboardOutline& e) {
    e.Glyph = r.U16();
    const uint16_t kind = r.U16();
    if (kind == okEmpty) {
      e.Outline = std::make_unique<TOutlineEmpty>();
    } else if (kind == okSimple) {
      // The program writes copied composites as their decomposition; a
      // composite here would name glyphs of a font we know nothing about.
      e.Outline = ReadSimpleSnapshot(r);
    } else {
      // Any other kind fails the whole decode, so no partial list reaches a paste.
      r.Fail(Format("glyph %u has an outline kind (%u) the program does not paste", unsigned(e.Glyph), unsigned(kind)));
    }
  });
}

std::vector<TClipboardMetrics> DecodeGlyphMetrics(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::GlyphMetrics, Bytes);
  // At least 10 bytes per entry: the index plus two 32-bit metrics.
  return ReadList<TClipboardMetrics>(r, 10, [&](TClipboardMetrics& m) {
    m.Glyph = r.U16();
    m.LeftSideBearing = r.I32();
    m.AdvanceWidth = r.I32();
  });
}

std::vector<TClipboardName> DecodeGlyphNames(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::GlyphNames, Bytes);
  // At least 3 bytes per entry: the index plus the name's length byte.
  return ReadList<TClipboardName>(r, 3, [&](TClipboardName& e) {
    e.Glyph = r.U16();
    e.Name = r.Name();
  });
}

std::vector<TClipboardGlyphMappings> DecodeGlyphMappings(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::GlyphMappings, Bytes);
  // At least 4 bytes per entry: the index plus its mapping count; each mapping then takes 8.
  return ReadList<TClipboardGlyphMappings>(r, 4, [&](TClipboardGlyphMappings& e) {
    e.Glyph = r.U16();
    e.Mappings = ReadList<TClipboardMapping>(r, 8, [&](TClipboardMapping& map) {
      map.PlatformID = r.U16();
      map.EncodingID = r.U16();
      map.CharCode = r.U32();
    });
  });
}

std::vector<int32_t> DecodeGlyphSelection(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::GlyphSelection, Bytes);
  std::vector<int32_t> out = ReadList<int32_t>(r, 2, [&](int32_t& g) { g = r.U16(); });
  // Sorted and deduplicated, as SortedSelection does for the live selection.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<TContour> DecodeContours(const std::vector<uint8_t>& Bytes) {
  TClipReader r(clipfmt::ContourData, Bytes);
  // At least 2 bytes per contour: its point count.
  return ReadList<TContour>(r, 2, [&](TContour& c) { c = ReadContourSnapshot(r); });
}

}  // namespace tsy
