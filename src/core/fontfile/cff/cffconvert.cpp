#include "fontfile/cff/cffconvert.h"

#include <algorithm>

#include "fontfile/fontexception.h"
#include "fontfile/tables/glyf.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/loca.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"

namespace tsy {

void ConvertCFFOutlines(TTrueTypeFont& Font, const std::function<void(int Percent)>& Progress) {
  auto* raw = dynamic_cast<TTableUnknown*>(Font.FindTable("CFF "));
  if (!raw) {
    if (Font.FindTable("CFF2"))
      throw FontException("CFF2 outlines (OpenType variable fonts) are not supported.");
    throw FontException("The font has PostScript outlines but no CFF table.");
  }
  // The table's bytes move into the reader, which lives only for the
  // conversion; a table that does not read ends the load.
  const std::vector<std::string> names = Font.Outlines.LoadFromCFF(std::move(raw->Data.Bytes()), Progress);
  Font.RemoveTable("CFF ");
  const int count = int(Font.Outlines.Count());
  int64_t maxPoints = 0, maxContours = 0;
  // A PostScript glyph's origin is x = 0. The TrueType origin lies at the
  // glyph's xMin minus its left side bearing, and xMin now covers the new
  // control points, so the bearing follows xMin to keep the origin in place.
  TTableHmtx* hmtx = Font.Hmtx();
  for (int i = 0; i < count; ++i) {
    const TOutlineBase& outline = *Font.Outlines.Items(size_t(i));
    if (outline.GetKind() != okSimple) continue;
    maxPoints = std::max(maxPoints, outline.GetPointCount());
    maxContours = std::max<int64_t>(maxContours, outline.GetContourCount());
    if (hmtx && size_t(i) < hmtx->Metrics.size()) hmtx->SetLeftSideBearing(i, RoundHalfUp(outline.Bounds.XMin));
  }
  // The charset is where a PostScript-outline font keeps its glyph names
  // (its post table is format 3); a TrueType font keeps them in post.
  if (TTablePost* post = Font.Post(); post && !names.empty()) post->AssignNamesFromFont(names);
  if (!Font.FindTable("loca")) Font.AddTable(std::make_unique<TTableLoca>());
  if (!Font.FindTable("glyf")) Font.AddTable(std::make_unique<TTableGlyf>());
  Font.Version = 0x00010000;
  if (TTableMaxp* maxp = Font.Maxp()) {
    if (maxp->version != 0x00010000) {
      // A CFF font's maxp 0.5 has no TrueType statistics; give the new ones
      // values a TrueType rasteriser can work with.
      maxp->version = 0x00010000;
      maxp->maxZones = 2;
    }
    maxp->numGlyphs = uint16_t(count);
    maxp->maxPoints = uint16_t(std::min<int64_t>(maxPoints, 0xFFFF));
    maxp->maxContours = uint16_t(std::min<int64_t>(maxContours, 0xFFFF));
  }
}

}  // namespace tsy
