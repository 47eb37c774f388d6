// BASE: baselines and extents per script; the only glyph numbers are the
// reference glyphs of format 2 coordinates.
#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

std::string At(size_t Pos) { return " at byte " + std::to_string(Pos); }

uint32_t BaseCoord(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::BaseCoord, Pos, 0, [&] {
    const TLayoutReader& R = W.R;
    const uint16_t format = R.U16(Pos);
    TObjectWriter w;
    if (format == 1) {
      w.Raw(R.Bytes(Pos, 4, "a base coordinate"), 4);
    } else if (format == 2) {
      // Without its reference glyph the coordinate stands on its own.
      const int32_t g = W.NewAt(Pos + 4);
      w.U16(g == TGlyphMap::kDeleted ? 1 : 2);
      w.U16(R.U16(Pos + 2));
      if (g != TGlyphMap::kDeleted) {
        w.U16(uint16_t(g));
        w.U16(R.U16(Pos + 6));
      }
    } else if (format == 3) {
      W.CopyValueWithDevice(w, Pos, "a base coordinate");
    } else {
      R.Fail("base coordinate" + At(Pos) + " has unknown format " + std::to_string(format));
    }
    return W.Graph.Add(std::move(w));
  });
}

uint32_t MinMax(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::MinMax, Pos, 0, [&] {
    const TLayoutReader& R = W.R;
    TObjectWriter w;
    w.Off16(BaseCoord(W, R.Offset16(Pos, Pos)));
    w.Off16(BaseCoord(W, R.Offset16(Pos, Pos + 2)));
    W.TaggedOffsetArray(w, Pos, Pos + 4, 2, "a min-max table", "a feature tag",
                        [&](size_t P) { return BaseCoord(W, P); });
    return W.Graph.Add(std::move(w));
  });
}

uint32_t BaseValues(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  const uint16_t n = W.CountedArray(Pos + 2, 2, "base values");
  TObjectWriter w;
  w.U16(R.U16(Pos));
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) w.Off16(BaseCoord(W, R.Offset16(Pos, Pos + 4 + 2 * i)));
  return W.Graph.Add(std::move(w));
}

uint32_t BaseScript(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return W.Memo(TMemoKind::BaseScript, Pos, 0, [&] {
    const TLayoutReader& R = W.R;
    TObjectWriter w;
    w.Off16(BaseValues(W, R.Offset16(Pos, Pos)));
    w.Off16(MinMax(W, R.Offset16(Pos, Pos + 2)));
    W.TaggedOffsetArray(w, Pos, Pos + 4, 1, "a base script", "a language tag", [&](size_t P) { return MinMax(W, P); });
    return W.Graph.Add(std::move(w));
  });
}

uint32_t Axis(TLayoutRewriter& W, size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const TLayoutReader& R = W.R;
  uint32_t tags = kNoObject, scripts = kNoObject;
  if (const size_t t = R.Offset16(Pos, Pos); t != TLayoutReader::kNull)
    tags = W.CopiedArray(t, 4, "a baseline tag list");
  if (const size_t s = R.Offset16(Pos, Pos + 2); s != TLayoutReader::kNull) {
    TObjectWriter sw;
    W.TaggedOffsetArray(sw, s, s, 1, "a base script list", "a script tag", [&](size_t P) { return BaseScript(W, P); });
    scripts = W.Graph.Add(std::move(sw));
  }
  TObjectWriter w;
  w.Off16(tags);
  w.Off16(scripts);
  return W.Graph.Add(std::move(w));
}

}  // namespace

uint32_t RewriteBASE(TLayoutRewriter& W) {
  const TLayoutReader& R = W.R;
  const uint16_t major = R.U16(0), minor = R.U16(2);
  if (major != 1 || minor > 1) R.Fail("unknown version " + std::to_string(major) + "." + std::to_string(minor));
  TObjectWriter w;
  w.U16(major);
  w.U16(minor);
  w.Off16(Axis(W, R.Offset16(0, 4)));
  w.Off16(Axis(W, R.Offset16(0, 6)));
  if (minor == 1) w.Off32(W.ItemVariationStore(R.Offset32(0, 8)));
  return W.Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

}  // namespace tsy
