#include "document/charactermappings.h"

#include <algorithm>

#include "fontfile/fontexception.h"
#include "fontfile/stream.h"

namespace tsy {

const TCmapFormatName kCmapFormatNames[5] = {
    {0, "Byte encoding table"},
    {2, "High-byte mapping through table"},
    {4, "Segment mapping to delta values"},
    {6, "Trimmed table mapping"},
    {12, "Segmented coverage"},
};

namespace {

constexpr uint32_t kLastUnicode = 0x10FFFF;

const char* const kByteGlyphMessage =
    "The \"Byte encoding table\" mappings can not be assigned to glyphs with indexes higher than 255.";
const char* const kByteCodeMessage =
    "The \"Byte encoding table\" can only handle character values up to 255.";
const char* const kWideCodeMessage =
    "This encoding format can only handle character values up to 65535. See the help file for more information "
    "about this.";
const char* const kClosingCodeMessage =
    "This encoding format can not map the character value 65535: it closes the format's list of character ranges.";
const char* const kBeyondUnicodeMessage = "Character values above 1114111 ($10FFFF) do not exist.";
const char* const kSurrogateMessage =
    "Character values from 55296 to 57343 ($D800 to $DFFF) are surrogates, not characters; a Unicode subtable can "
    "not map them.";
const char* const kRawMessage =
    "This subtable has a format the program does not edit; it is kept as it is.";
const char* const kTooLargeMessage =
    "With this mapping the subtable would be larger than the 65535 bytes its format can hold. The \"Segmented "
    "coverage\" format holds any number of mappings.";
const char* const kFormatQuestion =
    "Some mappings aren't supported by this format, these will be removed. Do you really want to change the format?";
const char* const kFormatTooLarge =
    "The mappings of this subtable don't fit in that format: the subtable would be larger than 65535 bytes.";

bool HoldsMapping(uint16_t Format, const TCharacterToGlyphIndexMapping& M) {
  if (Format == 0) return M.CharCode <= 255 && M.GlyphIndex <= 255;
  if (Format == 2 || Format == 4) return M.CharCode < 0xFFFF;
  if (Format == 6) return M.CharCode <= 0xFFFF;
  return M.CharCode <= kLastUnicode;
}

}  // namespace

std::string CmapFormatName(uint16_t Format) {
  for (const TCmapFormatName& f : kCmapFormatNames)
    if (f.Format == Format) return f.Name;
  return {};
}

bool IsUnicodeEncoding(uint16_t PlatformID, uint16_t EncodingID) {
  return PlatformID == 0 || (PlatformID == 3 && (EncodingID == 1 || EncodingID == 10));
}

uint32_t CmapFormatMaxCode(uint16_t Format) {
  switch (Format) {
    case 0: return 255;
    case 2:
    case 4: return 0xFFFE;
    case 6: return 0xFFFF;
    default: return kLastUnicode;
  }
}

std::string TCharacterMappingEditor::FormatNumber(int64_t Value) const {
  return FHex ? Format("$%.4llx", (long long)Value) : Format("%lld", (long long)Value);
}

void TCharacterMappingEditor::SelectSubtable(uint16_t PlatformID, uint16_t EncodingID) {
  if (FSelected && PlatformID == FPlatformID && EncodingID == FEncodingID) return;
  FSelected = true;
  FPlatformID = PlatformID;
  FEncodingID = EncodingID;
  FPending.reset();
  if (!FCmap.FindSubTable(PlatformID, EncodingID)) {
    // The subtable the table would create for the pair, kept aside.
    TCmapMappingTable scratch;
    FPending = std::make_unique<TCmapEncodingSubTable>(std::move(*scratch.CreateSubTable(PlatformID, EncodingID)));
  }
  Invalidate();
}

const TCmapEncodingSubTable* TCharacterMappingEditor::Subtable() const {
  if (!FSelected) return nullptr;
  if (FPending) return FPending.get();
  return FCmap.FindSubTable(FPlatformID, FEncodingID);
}

bool TCharacterMappingEditor::IsReadOnly() const {
  const TCmapEncodingSubTable* t = Subtable();
  return !t || t->IsRaw();
}

TCmapEncodingSubTable* TCharacterMappingEditor::Editable() {
  if (!FSelected) return nullptr;
  if (FPending) {
    TCmapEncodingSubTable* t = FCmap.SubTables.Insert(FPlatformID, FEncodingID);
    *t = std::move(*FPending);
    FPending.reset();
    return t;
  }
  return FCmap.FindSubTable(FPlatformID, FEncodingID);
}

const std::vector<uint32_t>& TCharacterMappingEditor::CodesOfGlyph(uint16_t Glyph) const {
  static const std::vector<uint32_t> none;
  if (!FIndexValid) {
    FGlyphCodes.clear();
    if (const TCmapEncodingSubTable* t = Subtable())
      for (const TCharacterToGlyphIndexMapping& m : t->Mappings.All()) FGlyphCodes[m.GlyphIndex].push_back(m.CharCode);
    for (auto& [glyph, codes] : FGlyphCodes) std::sort(codes.begin(), codes.end());
    FIndexValid = true;
  }
  auto it = FGlyphCodes.find(Glyph);
  return it == FGlyphCodes.end() ? none : it->second;
}

TCharacterMappingEditor::TAddCheck TCharacterMappingEditor::CheckAdd(uint16_t Glyph, int64_t Code) const {
  TAddCheck r;
  const TCmapEncodingSubTable* t = Subtable();
  if (Code < 0 || !t) return r;
  r.Status = TAddStatus::Refused;
  if (t->IsRaw()) {
    r.Message = kRawMessage;
  } else if (Code > kLastUnicode) {
    r.Message = kBeyondUnicodeMessage;
  } else if (t->Format == 0 && Glyph > 255) {
    r.Message = kByteGlyphMessage;
  } else if (t->Format == 0 && Code > 255) {
    r.Message = kByteCodeMessage;
  } else if (t->Format != 12 && Code > 0xFFFF) {
    r.Message = kWideCodeMessage;
  } else if ((t->Format == 2 || t->Format == 4) && Code == 0xFFFF) {
    r.Message = kClosingCodeMessage;
  } else if (IsUnicodeEncoding(FPlatformID, FEncodingID) && Code >= 0xD800 && Code <= 0xDFFF) {
    r.Message = kSurrogateMessage;
  } else {
    const int32_t g = t->GlyphOf(uint32_t(Code));
    if (g < 0) {
      r.Status = TAddStatus::Ok;
    } else if (g == Glyph) {
      r.Status = TAddStatus::AlreadyThisGlyph;
      r.Message = "Character already mapped to this glyph.";
    } else {
      r.Status = TAddStatus::MappedElsewhere;
      r.OtherGlyph = g;
      r.Message = "Character already mapped to glyph " + FormatNumber(g) + ".\nDo you want to overrule this mapping?";
    }
  }
  return r;
}

std::optional<std::string> TCharacterMappingEditor::FitProblem(const TCmapEncodingSubTable& Table) const {
  if (Table.Format == 12 || Table.IsRaw()) return std::nullopt;
  try {
    TMemoryStream m;
    Table.SaveToStream(m);
  } catch (const ERangeError&) {
    return std::string(kTooLargeMessage);
  }
  return std::nullopt;
}

TCharacterMappingEditor::TAddCheck TCharacterMappingEditor::Add(uint16_t Glyph, uint32_t Code) {
  TAddCheck check = CheckAdd(Glyph, Code);
  if (check.Status != TAddStatus::Ok && check.Status != TAddStatus::MappedElsewhere) return check;
  const TCmapEncodingSubTable* shown = Subtable();
  TCmapEncodingSubTable trial = *shown;
  if (check.Status == TAddStatus::MappedElsewhere) trial.RemoveMapping(uint16_t(check.OtherGlyph), Code);
  trial.AddMapping(Glyph, Code);
  if (std::optional<std::string> problem = FitProblem(trial)) {
    check.Status = TAddStatus::Refused;
    check.Message = *problem;
    return check;
  }
  *Editable() = std::move(trial);
  if (FLinked)
    for (auto [platform, encoding] : OtherUnicodeSubtables()) {
      TCmapEncodingSubTable* other = FCmap.FindSubTable(platform, encoding);
      if (!HoldsMapping(other->Format, {Code, Glyph})) continue;
      TCmapEncodingSubTable copy = *other;
      copy.Mappings.Modify([&](auto& v) {
        std::erase_if(v, [&](const TCharacterToGlyphIndexMapping& m) { return m.CharCode == Code; });
      });
      copy.AddMapping(Glyph, Code);
      if (!FitProblem(copy)) *other = std::move(copy);
    }
  Invalidate();
  check.Status = TAddStatus::Ok;
  check.Message.clear();
  return check;
}

void TCharacterMappingEditor::Delete(uint16_t Glyph, uint32_t Code) {
  if (IsReadOnly()) return;
  Editable()->RemoveMapping(Glyph, Code);
  if (FLinked)
    for (auto [platform, encoding] : OtherUnicodeSubtables())
      FCmap.FindSubTable(platform, encoding)->RemoveMapping(Glyph, Code);
  Invalidate();
}

std::vector<std::pair<uint16_t, uint16_t>> TCharacterMappingEditor::OtherUnicodeSubtables() const {
  std::vector<std::pair<uint16_t, uint16_t>> result;
  if (!FSelected || !IsUnicodeEncoding(FPlatformID, FEncodingID)) return result;
  for (size_t i = 0; i < FCmap.SubTables.Count(); ++i) {
    const TCmapEncodingTableEntry& e = FCmap.SubTables.Items(i);
    if (e.PlatformID == FPlatformID && e.EncodingID == FEncodingID) continue;
    if (IsUnicodeEncoding(e.PlatformID, e.EncodingID) && !e.SubTable->IsRaw())
      result.emplace_back(e.PlatformID, e.EncodingID);
  }
  return result;
}

TCharacterMappingEditor::TFormatPlan TCharacterMappingEditor::PlanFormatChange(uint16_t NewFormat) const {
  TFormatPlan plan;
  const TCmapEncodingSubTable* t = Subtable();
  if (!t || t->IsRaw() || CmapFormatName(NewFormat).empty()) {
    plan.Possible = false;
    plan.Message = kRawMessage;
    return plan;
  }
  if (NewFormat == t->Format) return plan;
  TCmapEncodingSubTable trial;
  trial.Format = NewFormat;
  trial.Language = t->Language;
  trial.Mappings.Modify([&](auto& v) {
    for (const TCharacterToGlyphIndexMapping& m : t->Mappings.All())
      if (HoldsMapping(NewFormat, m))
        v.push_back(m);
      else
        ++plan.Removed;
  });
  if (FitProblem(trial)) {
    plan.Possible = false;
    plan.Message = kFormatTooLarge;
  } else if (plan.Removed > 0) {
    plan.Message = kFormatQuestion;
  }
  return plan;
}

bool TCharacterMappingEditor::ChangeFormat(uint16_t NewFormat) {
  if (!PlanFormatChange(NewFormat).Possible) return false;
  TCmapEncodingSubTable* t = Editable();
  if (t->Format == NewFormat) return true;
  t->Mappings.Modify([&](auto& v) {
    std::erase_if(v, [&](const TCharacterToGlyphIndexMapping& m) { return !HoldsMapping(NewFormat, m); });
  });
  t->Format = NewFormat;
  Invalidate();
  return true;
}

bool TCharacterMappingEditor::CanCopyToUcs4() const {
  const TCmapEncodingSubTable* bmp = FCmap.SubTables.Find(3, 1) ? FCmap.SubTables.Find(3, 1)->SubTable.get() : nullptr;
  const TCmapEncodingSubTable* ucs4 =
      FCmap.SubTables.Find(3, 10) ? FCmap.SubTables.Find(3, 10)->SubTable.get() : nullptr;
  return bmp && ucs4 && !bmp->IsRaw() && !ucs4->IsRaw();
}

void TCharacterMappingEditor::CopyToUcs4() {
  if (!CanCopyToUcs4()) return;
  const TCmapEncodingSubTable& bmp = *FCmap.SubTables.Find(3, 1)->SubTable;
  TCmapEncodingSubTable& ucs4 = *FCmap.SubTables.Find(3, 10)->SubTable;
  ucs4.Mappings.Modify([&](auto& v) {
    std::erase_if(v, [](const TCharacterToGlyphIndexMapping& m) { return m.CharCode < 0x10000; });
    // In the BMP subtable's own order, so that a character mapped twice
    // resolves to the same glyph in both subtables.
    for (const TCharacterToGlyphIndexMapping& m : bmp.Mappings.All())
      if (m.CharCode < 0x10000) v.push_back(m);
  });
  Invalidate();
}

}  // namespace tsy
