// Metrics and glyph properties: Change Bearings and the commit of the glyph
// properties dialog.
#include <algorithm>
#include <cmath>

#include "document/glyphcommands_internal.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"

namespace tsy {

// A and B are two x positions in either order: the smaller becomes the glyph's origin and the
// larger its advance edge. For example, A = 120, B = -30 and an outline whose XMin rounds to 10
// give lsb = 10 - (-30) = 40 and advance = 120 - (-30) = 150.
void TTrueTypeFontManager::ChangeBearings(int G, double A, double B) {
  CheckGlyph(G);
  TTableHmtx* hmtx = FFont.Hmtx();
  // A glyph without its own metrics entry, or a non-finite input, only refreshes the views; no
  // undo level is opened.
  if (!hmtx || size_t(G) >= hmtx->Metrics.size() || !AllFinite({A, B})) {
    Changed();
    return;
  }
  // Truncation goes toward zero, so -30.7 becomes -30 and 30.7 becomes 30.
  const double left = std::trunc(std::min(A, B)), right = std::trunc(std::max(A, B));
  TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  // Empty outlines keep their stored bounds; any other kind is measured from its contours under
  // the identity transform, so a composite is measured by its placed members.
  TFloatRect bounds = outline->Bounds;
  if (outline->GetKind() != okEmpty) {
    TOutlineContours contours;
    outline->AddTransformedContours(contours, TOutlineTransform{});
    bounds = GetPointBounds(contours);
  }
  // The bearing is the distance from the new origin to the outline's leftmost point, rounded to
  // whole units.
  const double lsb = double(RoundHalfUp(bounds.XMin)) - left;
  const double advance = right - left;
  // Checked before the level opens: a bearing the fields cannot hold changes nothing.
  if (lsb < -32768 || lsb > 32767 || advance > 65535)
    throw ERangeError(Format("The bearings %g and %g do not fit the glyph's metrics", A, B));
  GlyphLevel(G, "Change Bearings", false, [&] {
    hmtx->SetLeftSideBearing(G, int64_t(lsb));
    hmtx->SetAdvanceWidth(G, int64_t(advance));
    // The origin is x = 0 of the points: the glyph moves to its new bearing.
    KeepBearings({G});
  });
}

// Returns false, and records nothing, when the cmap bytes, the metrics and the name all match what
// the font already holds. Bearing and advance are range-checked only when the glyph has its own
// metrics entry.
bool TTrueTypeFontManager::CommitGlyphProperties(int G, const TTableCmap* Cmap, int LeftSideBearing,
                                                 int AdvanceWidth, const std::string& Name) {
  CheckGlyph(G);
  TTableHmtx* hmtx = FFont.Hmtx();
  TTablePost* post = FFont.Post();
  // A name is compared only when the post table carries names and G lies within its name count.
  const bool names = post && post->HasGlyphNames() && size_t(G) < post->NameCount();
  const bool metrics = hmtx && size_t(G) < hmtx->Metrics.size();
  if (metrics && (LeftSideBearing < -32768 || LeftSideBearing > 32767 || AdvanceWidth < 0 || AdvanceWidth > 65535))
    throw ERangeError(Format("Left side bearing %d or advance width %d out of range", LeftSideBearing, AdvanceWidth));
  std::vector<uint8_t> cmapBytes;
  bool cmapChanged = false;
  // Both cmaps are serialized and compared byte for byte, so any difference in any subtable counts
  // as a change. The copy's bytes are kept so they can be applied inside the level.
  if (Cmap && FFont.Cmap()) {
    TMemoryStream now, copy;
    FFont.Cmap()->SaveToStream(now);
    Cmap->SaveToStream(copy);
    cmapChanged = now.Bytes() != copy.Bytes();
    cmapBytes = copy.Bytes();
  }
  const bool metricsChanged = metrics && (hmtx->LeftSideBearing(G) != LeftSideBearing ||
                                          hmtx->AdvanceWidth(G) != AdvanceWidth);
  const bool nameChanged = names && post->GetName(size_t(G)) != Name;
  if (!cmapChanged && !metricsChanged && !nameChanged) return false;
  GlyphLevel(G, "Edit Glyph Properties", false, [&] {
    if (cmapChanged) {
      // The current cmap is recorded before the new bytes replace it, so undo has the old table to
      // restore.
      RecordState(TSnapshotKind::Table, "cmap", TNotify::Changed);
      ApplyState(TSnapshotKind::Table, "cmap", cmapBytes);
    }
    if (nameChanged) {
      RecordState(TSnapshotKind::Table, "post", TNotify::Changed);
      post->SetName(size_t(G), Name);
    }
    if (metricsChanged) {
      hmtx->SetLeftSideBearing(G, LeftSideBearing);
      hmtx->SetAdvanceWidth(G, AdvanceWidth);
      KeepBearings({G});
    }
  });
  return true;
}

}  // namespace tsy

namespace tsy {

// The text is "Metrics glyph " plus GlyphIndexText(G); " - " and the post name are added only when
// the font has glyph names and this one is not empty.
std::string TTrueTypeFontManager::MetricsUndoName(int G) const {
  std::string name = "Metrics glyph " + GlyphIndexText(G);
  const TTablePost* post = FFont.Post();
  if (post && post->HasGlyphNames() && !post->GetName(size_t(G)).empty()) name += " - " + post->GetName(size_t(G));
  return name;
}

// Throws when G lies beyond the hmtx Metrics entries or either value is outside its 16-bit range.
// Returns false, with no undo level, when both values already match.
bool TTrueTypeFontManager::SetGlyphMetrics(int G, int64_t LeftSideBearing, int64_t AdvanceWidth) {
  CheckGlyph(G);
  TTableHmtx* hmtx = FFont.Hmtx();
  if (!hmtx || size_t(G) >= hmtx->Metrics.size())
    throw ERangeError(Format("Glyph %s has no metrics of its own", GlyphIndexText(G).c_str()));
  if (LeftSideBearing < -32768 || LeftSideBearing > 32767)
    throw ERangeError(Format("The left side bearing %lld is out of range (-32768 to 32767).",
                             (long long)LeftSideBearing));
  if (AdvanceWidth < 0 || AdvanceWidth > 65535)
    throw ERangeError(Format("The advance width %lld is out of range (0 to 65535).", (long long)AdvanceWidth));
  if (hmtx->LeftSideBearing(G) == LeftSideBearing && hmtx->AdvanceWidth(G) == AdvanceWidth) return false;
  NamedGlyphLevel(G, MetricsUndoName(G), false, [&] {
    hmtx->SetLeftSideBearing(G, LeftSideBearing);
    hmtx->SetAdvanceWidth(G, AdvanceWidth);
    // The origin is x = 0 of the points: the outline moves to its bearing.
    KeepBearings({G});
  });
  return true;
}

}  // namespace tsy
