#include "document/sampleglyphdrag.h"

#include <cstdint>

#include "common/numeric.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/head.h"
#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"

namespace tsy {

std::vector<uint8_t> EncodeSampleGlyph(const TTrueTypeFont& Font, int32_t Glyph) {
  if (Glyph < 0 || size_t(Glyph) >= Font.Outlines.Count())
    throw ERangeError(Format("Glyph index %d is out of range", int(Glyph)));
  const TOutlineBase* outline = Font.Outlines.Items(size_t(Glyph));
  std::vector<const TContour*> contours;
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(outline))
    for (const TContour& c : simple->Contours) contours.push_back(&c);
  const std::vector<uint8_t> identity = EncodeFontIdentity(Font);
  const std::vector<uint8_t> data = EncodeContours(contours);
  TMemoryStream s;
  WriteUInt16(s, uint16_t(identity.size()));
  s.Write(identity.data(), identity.size());
  WriteUInt16(s, uint16_t(Glyph));
  WriteUInt16(s, uint16_t(outline->GetKind()));
  if (data.size() > UINT32_MAX) throw ERangeError("The glyph's contour data is too large to drag");
  WriteUInt32(s, uint32_t(data.size()));
  s.Write(data.data(), data.size());
  WriteUInt16(s, Font.Head() ? Font.Head()->unitsPerEm : 0);
  return s.Bytes();
}

namespace {

[[noreturn]] void Fail(const std::string& Detail) { throw EClipboardData(clipfmt::SampleGlyph, Detail); }

// The next Count bytes, after checking that they are there.
std::vector<uint8_t> Block(TReadOnlyStream& S, uint64_t Count) {
  if (S.Remaining() < Count) Fail("the data ends too early");
  std::vector<uint8_t> out(static_cast<size_t>(Count));
  if (Count) S.ReadExact(out.data(), size_t(Count));
  return out;
}

uint16_t U16(TReadOnlyStream& S) {
  if (S.Remaining() < 2) Fail("the data ends too early");
  return ReadUInt16(S);
}

}  // namespace

TSampleGlyphDrag DecodeSampleGlyph(const std::vector<uint8_t>& Bytes) {
  TReadOnlyStream s(Bytes.data(), Bytes.size());
  TSampleGlyphDrag out;
  out.Font = DecodeFontIdentity(Block(s, U16(s)));
  out.Glyph = U16(s);
  const uint16_t kind = U16(s);
  if (kind > okComposite) Fail(Format("unknown outline kind %u", unsigned(kind)));
  out.Kind = kind;
  if (s.Remaining() < 4) Fail("the data ends too early");
  const uint32_t length = ReadUInt32(s);
  const std::vector<uint8_t> contours = Block(s, length);
  if (kind == okSimple) out.Contours = DecodeContours(contours);
  out.UnitsPerEm = U16(s);
  return out;
}

std::vector<TContour> ScaledSampleContours(const TSampleGlyphDrag& Sample, uint16_t TargetUnitsPerEm) {
  std::vector<TContour> out = Sample.Contours;
  if (Sample.UnitsPerEm == 0 || TargetUnitsPerEm == 0 || Sample.UnitsPerEm == TargetUnitsPerEm) return out;
  const double factor = double(TargetUnitsPerEm) / Sample.UnitsPerEm;
  for (TContour& c : out)
    for (TTrueTypePoint& p : c.Points) {
      p.X = RoundHalfUp(p.X * factor);
      p.Y = RoundHalfUp(p.Y * factor);
    }
  return out;
}

}  // namespace tsy
