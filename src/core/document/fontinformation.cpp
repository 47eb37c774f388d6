/*
 * Brings a font's summary values up to date and lays them out as name and value rows for display.
 * UpdateSummaryValues runs the font's pre-save update and turns a range or font error into its
 * message text. Other exception types pass through. FontInformationRows then reads maxp, head,
 * hhea and OS/2 into rows, leaving the value empty for a missing table, and appends web-font rows.
 * A caller runs the update first and passes its message on.
 */
#include "document/fontinformation.h"

#include "fontfile/fontexception.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/maxp.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"

namespace tsy {

std::string UpdateSummaryValues(TTrueTypeFont& Font) {
  try {
    Font.UpdateBeforeSave();
  } catch (const ERangeError& e) {
    return e.what();
  } catch (const FontException& e) {
    return e.what();
  }
  return {};
}

std::vector<TFontInformationRow> FontInformationRows(const TTrueTypeFont& Font, const std::string& UpdateError) {
  std::vector<TFontInformationRow> rows;
  if (!UpdateError.empty()) rows.push_back({"Error", UpdateError});
  // Every value is widened to long long, so signed and unsigned fields alike print in decimal. A
  // missing table gives an empty value, not 0.
  auto add = [&](const char* Name, bool Present, long long Value) {
    rows.push_back({Name, Present ? std::to_string(Value) : std::string()});
  };
  const TTableMaxp* maxp = Font.Maxp();
  const bool m = maxp != nullptr;
  // A zeroed table lets one reference serve both cases; its values are never printed, because m is
  // false.
  const TTableMaxp none{};
  const TTableMaxp& x = m ? *maxp : none;
  add("NumGlyphs", m, x.numGlyphs);
  add("MaxPoints", m, x.maxPoints);
  add("MaxContours", m, x.maxContours);
  add("MaxCompositePoints", m, x.maxCompositePoints);
  add("MaxCompositeContours", m, x.maxCompositeContours);
  add("MaxZones", m, x.maxZones);
  add("MaxTwilightPoints", m, x.maxTwilightPoints);
  add("MaxStorage", m, x.maxStorage);
  add("MaxFunctionDefs", m, x.maxFunctionDefs);
  add("MaxInstructionDefs", m, x.maxInstructionDefs);
  add("MaxStackElements", m, x.maxStackElements);
  add("MaxSizeOfInstructions", m, x.maxSizeOfInstructions);
  add("MaxComponentElements", m, x.maxComponentElements);
  add("MaxComponentDepth", m, x.maxComponentDepth);
  const TTableHead* head = Font.Head();
  add("X Minimum for all glyph bounding boxes", head, head ? head->xMin : 0);
  add("Y Minimum for all glyph bounding boxes", head, head ? head->yMin : 0);
  add("X Maximum for all glyph bounding boxes", head, head ? head->xMax : 0);
  add("Y Maximum for all glyph bounding boxes", head, head ? head->yMax : 0);
  const TTableHhea* hhea = Font.Hhea();
  add("advanceWidthMax", hhea, hhea ? hhea->advanceWidthMax : 0);
  add("MinLeftSideBearing", hhea, hhea ? hhea->minLeftSideBearing : 0);
  add("MinRightSideBearing", hhea, hhea ? hhea->minRightSideBearing : 0);
  add("xMaxExtent", hhea, hhea ? hhea->xMaxExtent : 0);
  const TTableOS_2* os2 = Font.OS2();
  add("FirstCharIndex", os2, os2 ? os2->usFirstCharIndex : 0);
  add("LastCharIndex", os2, os2 ? os2->usLastCharIndex : 0);
  // A web font also says what it carries beside its tables, kept for the
  // next save in a web format.
  if (Font.FileFormat != TFontFileFormat::TrueType) {
    auto size = [](const std::vector<uint8_t>& Block) {
      // An empty block shows as "none"; a 1200-byte block shows as "1200 bytes".
      return Block.empty() ? std::string("none") : std::to_string(Block.size()) + " bytes";
    };
    rows.push_back({"File format", FontFileFormatName(Font.FileFormat)});
    rows.push_back({"Extended metadata", size(Font.WebFont.Metadata)});
    rows.push_back({"Private data", size(Font.WebFont.PrivateData)});
  }
  return rows;
}

}  // namespace tsy
