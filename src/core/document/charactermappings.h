#pragma once
// The edits of the character mapping dialog on a working cmap table, without
// any window: which characters a subtable can take, adding (with every
// refusal), deleting, changing the format, and copying the Windows Unicode
// mappings into the UCS-4 subtable. The glyph properties dialog uses the
// same rules for its one glyph.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fontfile/tables/cmap.h"

namespace tsy {

// The formats the dialogs offer, in their order, with their names.
struct TCmapFormatName {
  uint16_t Format;
  const char* Name;
};
extern const TCmapFormatName kCmapFormatNames[5];
// The name of a format, empty for one the dialogs do not offer.
std::string CmapFormatName(uint16_t Format);

// Platform 0, and Windows' Unicode BMP (3, 1) and UCS-4 (3, 10) subtables:
// surrogate code points are not characters there.
bool IsUnicodeEncoding(uint16_t PlatformID, uint16_t EncodingID);

class TCharacterMappingEditor {
public:
  enum class TAddStatus {
    Ignored,          // no code (a negative one): nothing to do
    Ok,               // can be added as it is
    AlreadyThisGlyph, // nothing to do, but say so
    MappedElsewhere,  // ask before moving it (OtherGlyph)
    Refused,          // Message says why
  };
  struct TAddCheck {
    TAddStatus Status = TAddStatus::Ignored;
    int32_t OtherGlyph = -1;
    std::string Message;  // what to tell or ask the user
  };
  struct TFormatPlan {
    bool Possible = true;     // false: Message says why not
    size_t Removed = 0;       // mappings the new format cannot hold
    std::string Message;      // the question (Removed > 0) or the refusal
  };

  explicit TCharacterMappingEditor(TTableCmap& Cmap) : FCmap(Cmap) {}

  // Numbers in messages as the program shows them ("$%.4x" or "%d").
  void SetHexadecimal(bool On) { FHex = On; }
  bool Hexadecimal() const { return FHex; }

  // Shows the pair's subtable. A pair without one shows the subtable that
  // would be created for it; it goes into the table only with the first edit,
  // so browsing never changes the table.
  void SelectSubtable(uint16_t PlatformID, uint16_t EncodingID);
  bool HasSelection() const { return FSelected; }
  uint16_t PlatformID() const { return FPlatformID; }
  uint16_t EncodingID() const { return FEncodingID; }
  // The shown subtable (the pending one for a pair without), nullptr when no
  // pair is selected.
  const TCmapEncodingSubTable* Subtable() const;
  bool IsPending() const { return FPending != nullptr; }
  // A subtable kept as bytes (formats 13, 14, ...) is shown but not edited.
  bool IsReadOnly() const;
  // Macintosh subtables take Macintosh character codes, whatever format.
  bool UsesMacCharacterSet() const { return FSelected && FPlatformID == 1; }

  // The shown subtable's characters of a glyph, ascending; an index kept
  // over the whole subtable so that a list painting one row per glyph does
  // not scan every mapping per row.
  const std::vector<uint32_t>& CodesOfGlyph(uint16_t Glyph) const;

  // Applications read whichever Unicode subtable suits them, so an edit of
  // one Unicode subtable is also made in the table's other Unicode subtables
  // (platform 0, (3, 1), (3, 10)) unless the user keeps it to the shown one.
  void SetSameInOtherUnicodeSubtables(bool On) { FLinked = On; }
  bool SameInOtherUnicodeSubtables() const { return FLinked; }
  // The other Unicode subtables an edit of the shown one reaches (whether or
  // not the switch is on): existing, editable ones, in table order.
  std::vector<std::pair<uint16_t, uint16_t>> OtherUnicodeSubtables() const;

  TAddCheck CheckAdd(uint16_t Glyph, int64_t Code) const;
  // Adds Code to Glyph after CheckAdd said Ok, or MappedElsewhere and the
  // user agreed (the other mapping goes). Refused when the subtable would no
  // longer fit its format (Message says so); the subtable is then unchanged.
  // With the switch on, every other Unicode subtable that can hold the code
  // maps it to Glyph as well (one that cannot is left as it is).
  TAddCheck Add(uint16_t Glyph, uint32_t Code);
  // Deletes the mapping, and with the switch on the same mapping of the
  // other Unicode subtables.
  void Delete(uint16_t Glyph, uint32_t Code);

  // What changing the shown subtable to NewFormat would remove, or why it
  // cannot be done.
  TFormatPlan PlanFormatChange(uint16_t NewFormat) const;
  // Removes what the new format cannot hold and sets it; false when the plan
  // says it is not possible.
  bool ChangeFormat(uint16_t NewFormat);

  // Both Windows Unicode subtables present and editable.
  bool CanCopyToUcs4() const;
  // The (3, 10) mappings below 0x10000 become those of (3, 1), in one pass;
  // its higher mappings stay.
  void CopyToUcs4();

  // "$%.4x" or "%d".
  std::string FormatNumber(int64_t Value) const;

private:
  TCmapEncodingSubTable* Editable();
  void Invalidate() { FIndexValid = false; }
  std::optional<std::string> FitProblem(const TCmapEncodingSubTable& Table) const;

  TTableCmap& FCmap;
  bool FHex = false;
  bool FLinked = true;
  bool FSelected = false;
  uint16_t FPlatformID = 0, FEncodingID = 0;
  std::unique_ptr<TCmapEncodingSubTable> FPending;
  mutable bool FIndexValid = false;
  mutable std::unordered_map<uint16_t, std::vector<uint32_t>> FGlyphCodes;
};

// Characters a subtable of Format can hold: the highest code, and whether
// 0xFFFF is excluded (it closes the segment list of formats 2 and 4).
uint32_t CmapFormatMaxCode(uint16_t Format);

}  // namespace tsy
