// The Autohint command: ttfautohint's hinting taken into the font.
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "tools/autohint.h"

namespace tsy {

void TTrueTypeFontManager::ApplyAutohint(const TAutohintResult& Result) {
  TTrueTypeFont& font = Font();
  if (Result.Instructions.size() != font.GlyphCount())
    // With "hint composites" ttfautohint adds a glyph of its own; taking
    // it over would renumber the font behind the user's back.
    throw FontException("ttfautohint returned " + std::to_string(Result.Instructions.size()) +
                        " glyphs for a font of " + std::to_string(font.GlyphCount()) +
                        " (with hint composites it adds a glyph of its own). The font is unchanged.");
  std::vector<std::string> tags = AutohintTableTags();
  if (Result.Tables.count("name")) tags.push_back("name");
  RecordLevel("Autohint", [&] {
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
    for (size_t g = 0; g < font.GlyphCount(); ++g)
      if (auto* outline = dynamic_cast<TOutlineInstructed*>(font.Outlines.Items(g)))
        outline->Instructions = Result.Instructions[g];
  });
  Changed();
  EditWindows().AllGlyphsChanged();
}

}  // namespace tsy
