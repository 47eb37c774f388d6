#include "autospacing/kerningautomation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "common/numeric.h"
#include "document/fontmanager.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "outline/hittest.h"
#include "outline/outline.h"
#include "outline/polypolygon.h"
#include "outline/region.h"

namespace tsy {

namespace {

// Pairs a kern subtable holds; the result stays within one subtable so
// every reader sees all of it.
constexpr size_t kPairCapacity = TTableKern::kMaxPairsPerSubtable;

// Steps of the finer grid the outlines are flattened on, per bitmap pixel.
// Odd, so that the centre of a bitmap pixel is the centre of a fine one.
constexpr int32_t kSubPixels = 65;

int32_t RoundPixel(double X) { return RoundHalfUp(X); }

// Swaps the stored kern snapshot (empty: no table) with the font's own.
void SwapKern(TTrueTypeFontManager& M, TStream& Data) {
  const std::vector<uint8_t> stored = ReadRest(Data);
  TMemoryStream& now = M.History().AddUndoItem([&M](TUndoRedoRepeatItem&, TStream& S) { SwapKern(M, S); });
  if (const TTableKern* kern = M.Font().Kern()) {
    const std::vector<uint8_t> bytes = TableBytes(*kern);
    now.Write(bytes.data(), bytes.size());
  }
  if (stored.empty()) {
    M.Font().RemoveTable("kern");
  } else {
    if (!M.Font().Kern()) M.Font().AddTable(std::make_unique<TTableKern>());
    LoadTableBytes(*M.Font().Kern(), stored);
  }
}

}  // namespace

double TKerningAutomation::ScaleOf(const TTrueTypeFont& Font) {
  const TTableHead* head = Font.Head();
  if (!head || head->unitsPerEm == 0)
    throw FontException("The font has no usable em size (head unitsPerEm); its glyphs cannot be measured.");
  return kBitmapHeight * 0.65 / head->unitsPerEm;
}

void TKerningAutomation::BuildProfiles(const TTrueTypeFont& Font, const std::vector<uint16_t>& Glyphs) {
  FItems.clear();
  FScale = ScaleOf(Font);
  const TTableHmtx* hmtx = Font.Hmtx();
  for (uint16_t g : Glyphs) {
    if (g >= Font.GlyphCount()) throw FontException(Format("Glyph %d does not exist", int(g)));
    const TOutlineBase& outline = *Font.Outlines.Items(g);
    TKerningCoordinates c;
    c.GlyphIndex = g;
    if (hmtx && g < hmtx->Metrics.size()) c.Advance = hmtx->Metrics[g].AdvanceWidth;
    const double xMin = outline.Bounds.XMin, xMax = outline.Bounds.XMax;
    if (outline.GetKind() != okEmpty && std::isfinite(xMin) && std::isfinite(xMax) && std::fabs(xMin) < 1e7 &&
        std::fabs(xMax) < 1e7) {
      // The outline is flattened on a grid kSubPixels times finer than the
      // bitmap, with its left edge a few bitmap columns in. A row's edges
      // are read on the fine row through the row's centre: there a
      // renderer decides which of the row's pixels are ink.
      TDeviceMapping mapping;
      mapping.Zoom = FScale * kSubPixels;
      mapping.OriginX = 5 * kSubPixels - RoundPixel(xMin * mapping.Zoom);
      mapping.OriginY = kBaselineRow * kSubPixels;
      TPolyPolyGon polygons;
      BuildOutlinePolygons(outline, mapping, polygons);
      const TRegion ink = TRegion::FromPolygons(polygons.Points, polygons.PolygonCounts, TFillRule::Winding);
      auto fontX = [&](int32_t Fine) { return (Fine - mapping.OriginX) / mapping.Zoom; };
      for (int32_t row = 0; row < kBitmapHeight; ++row) {
        int32_t first = 0, end = 0;
        if (!ink.RowExtent(row * kSubPixels + (kSubPixels - 1) / 2, first, end)) continue;
        c.LeftProfile.push_back({fontX(first), row});
        c.RightProfile.push_back({fontX(end), row});
      }
    }
    FItems.push_back(std::move(c));
  }
}

int32_t TKerningAutomation::PairDistance(size_t Left, size_t Right, TKerningGap Gap) const {
  const TKerningCoordinates& l = FItems.at(Left);
  const TKerningCoordinates& r = FItems.at(Right);
  // Both profiles ascend by row: one merge pass finds the shared rows. The
  // kOpticalRows narrowest distances are kept, narrowest first.
  std::array<double, kOpticalRows> narrowest{};
  size_t kept = 0;
  const size_t wanted = Gap == TKerningGap::Optical ? kOpticalRows : 1;
  size_t a = 0, b = 0;
  while (a < l.RightProfile.size() && b < r.LeftProfile.size()) {
    const TValues& rv = l.RightProfile[a];
    const TValues& tv = r.LeftProfile[b];
    if (rv.Row < tv.Row) {
      ++a;
    } else if (tv.Row < rv.Row) {
      ++b;
    } else {
      // d goes in at the end (or over the widest kept once all are kept)
      // and moves down to its place.
      const double d = tv.X - rv.X;
      size_t at = kept;
      if (kept < wanted)
        ++kept;
      else if (d < narrowest[kept - 1])
        at = kept - 1;
      if (at < kept) {
        narrowest[at] = d;
        for (; at > 0 && narrowest[at] < narrowest[at - 1]; --at) std::swap(narrowest[at], narrowest[at - 1]);
      }
      ++a, ++b;
    }
  }
  if (kept == 0) return 0;
  double m = 0;
  for (size_t i = 0; i < kept; ++i) m += narrowest[i];
  m /= double(kept);
  const double result = -std::round(m + l.Advance);
  if (result < INT16_MIN || result > INT16_MAX)
    throw ERangeError(Format("The kerning distance %.0f of glyphs %d and %d does not fit 16 bits", result,
                             int(l.GlyphIndex), int(r.GlyphIndex)));
  return int32_t(result);
}

int32_t TKerningAutomation::DistanceOf(uint16_t Left, uint16_t Right, TKerningGap Gap) const {
  int l = -1, r = -1;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].GlyphIndex == Left) l = int(i);
    if (FItems[i].GlyphIndex == Right) r = int(i);
  }
  return l < 0 || r < 0 ? 0 : PairDistance(size_t(l), size_t(r), Gap);
}

std::vector<std::pair<uint16_t, uint16_t>> AllPairsOf(const std::vector<uint16_t>& Glyphs) {
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  pairs.reserve(Glyphs.size() * Glyphs.size());
  for (uint16_t l : Glyphs)
    for (uint16_t r : Glyphs) pairs.push_back({l, r});
  return pairs;
}

void ComputeKerningPairs(const TKerningAutomation& Automation,
                         const std::vector<std::pair<uint16_t, uint16_t>>& Candidates, const TTableKern* Existing,
                         const TAutoKerningParameters& P, TAutoKerningResult& Out) {
  TAutoKerningResult& r = Out;
  r.Result.Clear();
  r.Result.KeptSubtables().clear();
  r.NewPairs.Clear();
  r.NewCount = 0;
  if (P.AddToExisting && Existing) r.Result.Assign(*Existing);
  // Where each glyph's profile is: the distances are worked out only for
  // the candidates, never as a whole matrix.
  std::unordered_map<uint16_t, size_t> item;
  for (size_t i = 0; i < Automation.Items().size(); ++i) item[Automation.Items()[i].GlyphIndex] = i;
  for (const auto& [left, right] : Candidates) {
    if (r.Result.PairCount() >= kPairCapacity) break;
    const auto li = item.find(left), ri = item.find(right);
    const int64_t base =
        li == item.end() || ri == item.end() ? 0 : Automation.PairDistance(li->second, ri->second, P.Gap);
    int64_t value = base + P.WhiteSpace;
    const bool qualifies = P.AllowPositive ? std::llabs(value) >= P.MinimumValue : -value >= P.MinimumValue;
    if (!qualifies) continue;
    const int existing = r.Result.FindPair(left, right);
    if (existing >= 0) {
      const int e = r.Result.Pair(size_t(existing)).Value;
      if (P.Replace == TReplaceKerning::Never) continue;
      if (P.Replace == TReplaceKerning::WhenDiffers && e != 0 &&
          P.ReplacePercent >= std::fabs(double(e - value) / e * 100))
        value = e;
      r.Result.DeletePair(size_t(existing));
    }
    if (value < INT16_MIN || value > INT16_MAX)
      throw ERangeError(Format("The kerning value %lld of glyphs %d and %d does not fit 16 bits",
                               static_cast<long long>(value), int(left), int(right)));
    TKerningPair pair;
    pair.Left = left;
    pair.Right = right;
    pair.Value = int16_t(value);
    r.Result.AddPair(pair);
    r.NewPairs.AddPair(pair);
    ++r.NewCount;
  }
}

void AutomaticKerning(TTrueTypeFontManager& Manager, const TTableKern& Result) {
  TTrueTypeFont& font = Manager.Font();
  Manager.RecordLevel("Automatic Kerning", [&] {
    TMemoryStream& s =
        Manager.History().AddUndoItem([&Manager](TUndoRedoRepeatItem&, TStream& S) { SwapKern(Manager, S); });
    if (const TTableKern* kern = font.Kern()) {
      const std::vector<uint8_t> bytes = TableBytes(*kern);
      s.Write(bytes.data(), bytes.size());
    }
    if (Result.PairCount() == 0) {
      font.RemoveTable("kern");
    } else {
      if (!font.Kern()) font.AddTable(std::make_unique<TTableKern>());
      font.Kern()->Assign(Result);
    }
  });
}

}  // namespace tsy
