// The font side of TTrueTypeFont: which class reads each table, and the work
// done after loading and around saving.
#include <algorithm>
#include <cmath>

#include "fontfile/cff/cffconvert.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/gasp.h"
#include "fontfile/tables/glyf.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/loca.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/pclt.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"

namespace tsy {

namespace {

constexpr uint32_t kVersionOTTO = 0x4F54544F;

template <class T>
T* Typed(const TFontTables& Tables, const char* Tag) {
  return dynamic_cast<T*>(Tables.Find(Tag));
}

}  // namespace

TTableHead* TTrueTypeFont::Head() const { return Typed<TTableHead>(Tables, "head"); }
TTableHhea* TTrueTypeFont::Hhea() const { return Typed<TTableHhea>(Tables, "hhea"); }
TTableMaxp* TTrueTypeFont::Maxp() const { return Typed<TTableMaxp>(Tables, "maxp"); }
TTableLoca* TTrueTypeFont::Loca() const { return Typed<TTableLoca>(Tables, "loca"); }
TTableGlyf* TTrueTypeFont::Glyf() const { return Typed<TTableGlyf>(Tables, "glyf"); }
TTableHmtx* TTrueTypeFont::Hmtx() const { return Typed<TTableHmtx>(Tables, "hmtx"); }
TTableCmap* TTrueTypeFont::Cmap() const { return Typed<TTableCmap>(Tables, "cmap"); }
TTableOS_2* TTrueTypeFont::OS2() const { return Typed<TTableOS_2>(Tables, "OS/2"); }
TTableName* TTrueTypeFont::Name() const { return Typed<TTableName>(Tables, "name"); }
TTablePost* TTrueTypeFont::Post() const { return Typed<TTablePost>(Tables, "post"); }
TTableGasp* TTrueTypeFont::Gasp() const { return Typed<TTableGasp>(Tables, "gasp"); }
TTableKern* TTrueTypeFont::Kern() const { return Typed<TTableKern>(Tables, "kern"); }
TTablePCLT* TTrueTypeFont::PCLT() const { return Typed<TTablePCLT>(Tables, "PCLT"); }

void TTrueTypeFont::ReadTableEntry(TReadOnlyStream& Entry, const TTag& Tag, uint32_t Length) {
  // Adds the table first, then lets it read: a table that fails to read is
  // still owned (and freed) by the registry.
  auto add = [this](auto Table) {
    auto* raw = Table.get();
    Tables.Add(std::move(Table));
    return raw;
  };
  switch (TableKind(Tag)) {
    case 1: {
      TTableCmap* cmap = add(std::make_unique<TTableCmap>(Tag));
      if (const TTableMaxp* maxp = Maxp()) cmap->GlyphLimit = maxp->numGlyphs;
      cmap->LoadFromStream(Entry);
      return;
    }
    case 4: add(std::make_unique<TTableGasp>(Tag))->LoadFromStream(Entry); return;
    case 9: add(std::make_unique<TTableKern>(Tag))->LoadFromStream(Entry); return;
    case 12: add(std::make_unique<TTableName>(Tag))->LoadFromStream(Entry); return;
    case 13: add(std::make_unique<TTablePost>(Tag))->LoadFromStream(Entry); return;
    case 18: add(std::make_unique<TTableOS_2>(Tag))->LoadFromStream(Entry); return;
    case 32: add(std::make_unique<TTablePCLT>(Tag))->LoadFromStream(Entry); return;
    case 2:   // cvt
    case 3:   // fpgm
    case 14:  // prep
      add(std::make_unique<TTableHinting>(Tag))->LoadFromStreamSized(Entry, Length);
      return;
    case 6: add(std::make_unique<TTableHead>(Tag))->LoadFromStream(Entry); return;
    case 7: add(std::make_unique<TTableHhea>(Tag))->LoadFromStream(Entry); return;
    case 11: add(std::make_unique<TTableMaxp>(Tag))->LoadFromStream(Entry); return;
    case 5: add(std::make_unique<TTableGlyf>(Tag))->LoadFromStreamSized(Entry, Length); return;
    case 8: {
      TTableHmtx* hmtx = add(std::make_unique<TTableHmtx>(Tag));
      if (const TTableHhea* hhea = Hhea()) hmtx->NumberOfHMetrics = hhea->numberOfHMetrics;
      if (const TTableMaxp* maxp = Maxp()) hmtx->NumGlyphs = maxp->numGlyphs;
      hmtx->LoadFromStream(Entry);
      return;
    }
    case 10: {
      TTableLoca* loca = add(std::make_unique<TTableLoca>(Tag));
      if (const TTableHead* head = Head()) {
        loca->IndexToLocFormat = head->indexToLocFormat;
        // Any other format would leave every glyph empty, and the next save
        // would wipe the outlines: refuse the font instead.
        if (loca->IndexToLocFormat != 0 && loca->IndexToLocFormat != 1)
          throw FontException(Format("Wrong indexToLocFormat value %d", int(loca->IndexToLocFormat)));
        const int64_t count = int64_t(Length) / (loca->IndexToLocFormat == 0 ? 2 : 4) - 1;
        // A loca longer than 65536 entries only carries unused padding; one
        // too short for a single glyph holds none.
        loca->NumGlyphs = uint16_t(std::clamp<int64_t>(count, 0, 0xFFFF));
      } else if (Length > 0) {
        // Without the offset format the records cannot be found; saving
        // such a font would write every glyph empty, so say so.
        TWarningCollector::Add("loca table without a head table: the glyph data cannot be located and every glyph "
                               "loads empty.");
      }
      if (const TTableMaxp* maxp = Maxp(); maxp && maxp->numGlyphs != loca->NumGlyphs)
        TWarningCollector::AddFmt("numglyphs loca (%d) and maxp (%d) are different.", int(loca->NumGlyphs),
                                  int(maxp->numGlyphs));
      loca->LoadFromStream(Entry);
      return;
    }
    case 19:
      // CFF: kept as bytes whatever the settings say; only a PostScript-outline
      // font without glyf and loca reads and converts it when the load ends
      // (one that has them keeps its CFF table as it is).
      if (Version != kVersionOTTO) break;
      add(std::make_unique<TTableUnknown>(Tag))->LoadFromStreamSized(Entry, Length);
      return;
    default:
      break;
  }
  // A variable PostScript-outline font is kept whatever the setting says, so
  // that the conversion can name what it cannot read instead of reporting a
  // missing CFF table.
  if (!KeepUnknownTables && !(Version == kVersionOTTO && Tag == "CFF2")) return;
  add(std::make_unique<TTableUnknown>(Tag))->LoadFromStreamSized(Entry, Length);
}

void TTrueTypeFont::FinishLoad() {
  TTableMaxp* maxp = Maxp();
  // Names for a different number of glyphs cannot be matched to the glyphs.
  if (TTablePost* post = Post(); post && maxp && post->HasGlyphNames() && post->numberOfGlyphs != maxp->numGlyphs) {
    TWarningCollector::AddFmt("Post numberOfGlyphs (%d) does not equal Maxp numGlyphs (%d).",
                              int(post->numberOfGlyphs), int(maxp->numGlyphs));
    post->SetHasGlyphNames(false);
    post->numberOfGlyphs = maxp->numGlyphs;
  }

  TTableLoca* loca = Loca();
  TTableGlyf* glyf = Glyf();
  if (loca && glyf) {
    Outlines.OnProgress = [this](int Percent) { Progress(Percent); };
    Outlines.LoadFromTables(Maxp(), loca, glyf);
    Outlines.OnProgress = nullptr;
    MendStoredMetricsToPoints();
  } else if (Version != kVersionOTTO) {
    throw FontException(Format("Font without outline information not supported (version number %d.%d).",
                               int(int16_t(Version >> 16)), int(Version & 0xFFFF)));
  } else {
    // PostScript outlines become TrueType outlines; the font is a TrueType
    // font from here on and saves as one.
    ConvertCFFOutlines(*this, [this](int Percent) { Progress(Percent); });
    loca = Loca();
    glyf = Glyf();
  }

  // Everything later needs the glyph count and the character mappings; a
  // font without them is not one this program can edit.
  if (!Maxp()) throw FontException("Maxp table missing!");
  TTableCmap* cmap = Cmap();
  if (!cmap) throw FontException("Cmap table missing!");
  if (Loca() && Glyf()) cmap->DropInvalidGlyphs(uint32_t(GlyphCount()));

  FinishSave();
}

namespace {

bool HasPoints(const TOutlineBase& O) {
  return (O.GetKind() == okComposite ? O.GetCompositePointCount() : O.GetPointCount()) > 0;
}

}  // namespace

void TTrueTypeFont::MendStoredMetricsToPoints() {
  TTableHmtx* hmtx = Hmtx();
  const size_t n = GlyphCount();
  // Where a rasterizer puts a glyph's origin: the stored box's left edge less
  // the stored bearing (FreeType moves the outline by that much before it
  // draws it); a composite that takes a member's metrics has that member's
  // origin. The editor's origin is x = 0 of the points, so a glyph whose
  // origin lies elsewhere is moved onto it here: it stays where every
  // rasterizer drew it, and from now on its points say so.
  std::vector<int32_t> own(n, 0), origin(n, 0);
  std::vector<bool> drawn(n, false);
  for (size_t g = 0; g < n; ++g) {
    const TOutlineBase* o = Outlines.Items(g);
    drawn[g] = o->GetKind() != okEmpty && HasPoints(*o);
    if (drawn[g] && hmtx && g < hmtx->Metrics.size())
      own[g] = RoundHalfUp(o->Bounds.XMin) - hmtx->Metrics[g].LeftSideBearing;
  }
  for (size_t g = 0; g < n; ++g) {
    const int source = Outlines.FindMetricsSource(int(g));
    origin[g] = source >= 0 && size_t(source) < n ? own[size_t(source)] : own[g];
  }

  // The boxes the file stored, against the points as they were read.
  size_t boxes = 0;
  std::vector<TFloatRect> stored(n);
  for (size_t g = 0; g < n; ++g) {
    if (!drawn[g]) continue;
    TOutlineBase* o = Outlines.Items(g);
    stored[g] = o->Bounds;
    o->UpdateBounds();
    const TFloatRect& p = o->Bounds;
    if (RoundHalfUp(stored[g].XMin) != RoundHalfUp(p.XMin) || RoundHalfUp(stored[g].YMin) != RoundHalfUp(p.YMin) ||
        RoundHalfUp(stored[g].XMax) != RoundHalfUp(p.XMax) || RoundHalfUp(stored[g].YMax) != RoundHalfUp(p.YMax))
      ++boxes;
  }

  auto whole = [](double V) { return std::abs(V - std::round(V)) < 1e-6; };

  // A glyph that a composite scales can only move if the composite can take
  // the move back in whole units; otherwise it keeps its origin where the file
  // put it, as an offset from its points.
  std::vector<bool> keep(n, false);
  size_t kept = 0;
  for (size_t c = 0; c < n; ++c) {
    const auto* user = dynamic_cast<const TOutlineComposite*>(Outlines.Items(c));
    if (!user) continue;
    for (const TCompositeMember& m : user->Members) {
      if (m.GlyphIndex >= n || !drawn[m.GlyphIndex] || origin[m.GlyphIndex] == 0 || keep[m.GlyphIndex]) continue;
      const auto [x, y] = m.TakeBackOffset(-double(origin[m.GlyphIndex]));
      if (!whole(x) || !whole(y)) {
        keep[m.GlyphIndex] = true;
        ++kept;
      }
    }
  }

  // Each glyph onto its origin; the composites that use a moved glyph take
  // the move back in their members, as they are drawn from its points.
  for (size_t g = 0; g < n; ++g) {
    if (!drawn[g] || origin[g] == 0) continue;
    TOutlineBase* o = Outlines.Items(g);
    if (keep[g]) {
      o->OriginOffset = origin[g];
      continue;
    }
    const double dx = -double(origin[g]);
    if (auto* simple = dynamic_cast<TOutlineSimple*>(o)) {
      for (TContour& c : simple->Contours)
        for (TTrueTypePoint& p : c.Points) p.X += dx;
    } else if (auto* composite = dynamic_cast<TOutlineComposite*>(o)) {
      for (TCompositeMember& m : composite->Members) m.OffsetX += dx;
    }
  }
  for (size_t c = 0; c < n; ++c) {
    auto* user = dynamic_cast<TOutlineComposite*>(Outlines.Items(c));
    if (!user) continue;
    for (TCompositeMember& m : user->Members) {
      if (m.GlyphIndex >= n || !drawn[m.GlyphIndex] || origin[m.GlyphIndex] == 0 || keep[m.GlyphIndex]) continue;
      const auto [x, y] = m.TakeBackOffset(-double(origin[m.GlyphIndex]));
      m.OffsetX -= x;
      m.OffsetY -= y;
    }
  }

  size_t bearings = 0;
  for (size_t g = 0; g < n; ++g) {
    if (!drawn[g]) continue;
    TOutlineBase* o = Outlines.Items(g);
    o->UpdateBounds();
    // The box in whole units, as the glyph record holds it.
    TFloatRect& b = o->Bounds;
    b = {double(RoundHalfUp(b.XMin)), double(RoundHalfUp(b.YMin)), double(RoundHalfUp(b.XMax)),
         double(RoundHalfUp(b.YMax))};
    if (!hmtx || g >= hmtx->Metrics.size()) continue;
    const int32_t bearing = RoundHalfUp(o->Bounds.XMin) - o->OriginOffset;
    if (bearing != hmtx->Metrics[g].LeftSideBearing && bearing >= -32768 && bearing <= 32767) {
      hmtx->Metrics[g].LeftSideBearing = int16_t(bearing);
      if (!keep[g]) ++bearings;
    }
  }
  auto report = [](size_t Count, const char* What) {
    if (Count > 0) TWarningCollector::AddFmt("%zu %s: %s", Count, Count == 1 ? "glyph" : "glyphs", What);
  };
  report(boxes, "bounding box did not match the outline; set to the outline's box");
  report(bearings, "left side bearing did not match the outline; set to the outline's left edge");
  report(kept, "left side bearing kept off the outline's left edge, as a composite scales the glyph and could not "
               "follow a move of its points");
}

void TTrueTypeFont::CheckSave() {
  if (GlyphCount() == 0) throw FontException("Fonts without glyphs can't be saved.");
}

void TTrueTypeFont::PrepareSave() {
  TTableLoca* loca = Loca();
  TTableGlyf* glyf = Glyf();
  // A font still holding unconverted PostScript outlines is written back as
  // it was read.
  if (loca && glyf) UpdateBeforeSave();
  Progress(20);
  if (loca && glyf) Outlines.SaveToTables(Maxp(), loca, glyf);
  Progress(22);
  Tables.RemoveEmpty();
  if (TTableHead* head = Head(); head && loca) head->indexToLocFormat = loca->IndexToLocFormat;
  Progress(24);
  TTableHhea* hhea = Hhea();
  TTableHmtx* hmtx = Hmtx();
  if (hhea && hmtx) {
    hmtx->Compact();
    hhea->numberOfHMetrics = hmtx->NumberOfHMetrics;
  }
}

void TTrueTypeFont::FinishSave() {
  if (TTableLoca* loca = Loca()) loca->ClearOffsets();
  if (TTableGlyf* glyf = Glyf()) glyf->ClearData();
}

void TTrueTypeFont::StoreCheckSumAdjustment(uint32_t Value) {
  if (TTableHead* head = Head()) head->checkSumAdjustment = Value;
}

}  // namespace tsy
