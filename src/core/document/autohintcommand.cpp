// The Autohint command: ttfautohint's hinting taken into the font.
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/stream.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "tools/autohint.h"

namespace tsy {

void TTrueTypeFontManager::ApplyAutohint(const TAutohintResult& Result) {
  TTrueTypeFont& font = Font();
  const size_t own = font.GlyphCount(), added = Result.AddedGlyphs.size();
  if (Result.Instructions.size() != own + added)
    throw FontException("ttfautohint returned " + std::to_string(Result.Instructions.size()) +
                        " glyphs for a font of " + std::to_string(own) + ". The font is unchanged.");
  // The glyphs ttfautohint adds (with "hint composites") go after the
  // font's own, so no glyph of the font is renumbered.
  TGlyphRenumbering plan;
  if (added > 0 && !PrepareGlyphMap(InsertionMap(int(added), ipAfterLast, {}), "Autohint", plan)) return;
  std::vector<std::string> tags = AutohintTableTags();
  if (Result.Tables.count("name")) tags.push_back("name");
  RecordLevel("Autohint", [&] {
    if (added > 0) {
      DoInsertGlyphs(plan);
      if (font.Post()) RecordState(TSnapshotKind::Table, "post", TNotify::ChangedAndWindows);
      for (size_t i = 0; i < added; ++i) {
        const TAutohintResult::TAddedGlyph& glyph = Result.AddedGlyphs[i];
        const int g = int(own + i);
        RecordGlyphState(g);
        TReadOnlyStream s(glyph.Outline.data(), glyph.Outline.size());
        font.Outlines.ReadSnapshot(g, s);
        if (TTableHmtx* hmtx = font.Hmtx()) {
          hmtx->SetAdvanceWidth(g, glyph.AdvanceWidth);
          hmtx->SetLeftSideBearing(g, glyph.LeftSideBearing);
        }
        if (TTablePost* post = font.Post(); post && post->HasGlyphNames()) post->SetName(size_t(g), glyph.Name);
      }
    }
    font.Outlines.WriteAllInstructions(History().AddUndoItem(InstructionsHandler()));
    for (const std::string& tag : tags) {
      RecordState(TSnapshotKind::Table, tag, TNotify::ChangedAndWindows);
      auto it = Result.Tables.find(tag);
      ApplyTableBytes(tag, it == Result.Tables.end() ? std::vector<uint8_t>() : it->second);
    }
    if (TTableMaxp* maxp = font.Maxp(); maxp && Result.MaxpHinting.size() == 6) {
      RecordState(TSnapshotKind::Table, "maxp", TNotify::ChangedAndWindows);
      uint16_t* fields[] = {&maxp->maxZones,        &maxp->maxTwilightPoints,  &maxp->maxStorage,
                            &maxp->maxFunctionDefs, &maxp->maxInstructionDefs, &maxp->maxStackElements};
      for (size_t i = 0; i < 6; ++i) *fields[i] = Result.MaxpHinting[i];
    }
    for (size_t g = 0; g < font.GlyphCount() && g < Result.Instructions.size(); ++g)
      if (auto* outline = dynamic_cast<TOutlineInstructed*>(font.Outlines.Items(g)))
        outline->Instructions = Result.Instructions[g];
  });
  Changed();
  EditWindows().AllGlyphsChanged();
  if (added > 0) ReportRemovedTables(plan);
}

}  // namespace tsy
