#include "document/pcltfields.h"

#include "fontfile/fontexception.h"
#include "fontfile/tables/pclt.h"

namespace tsy {

const TPCLTRange kPCLTFormat{"Font Format", 0, 1}, kPCLTVendorCode{"Vendor code", 0, 127},
    kPCLTUniqueNumber{"Unique Number", 0, 16777215}, kPCLTWord{"", 0, 65535}, kPCLTStructure{"Structure", 0, 31},
    kPCLTWidth{"Width", 0, 7}, kPCLTPosture{"Posture", 0, 3}, kPCLTTypeVendor{"TypeFamily vendor code", 0, 15},
    kPCLTFamilyCode{"Typeface family code", 0, 4095}, kPCLTSymbolNumber{"Number Field", 0, 2047},
    kPCLTSymbolID{"ID Field", 0, 31}, kPCLTSignedByte{"", -128, 127}, kPCLTUnsignedByte{"", 0, 255};

TPCLTFields SplitPCLT(const TTablePCLT& T) {
  TPCLTFields f;
  f.Format = T.fontNumber >> 31;
  f.VendorCode = (T.fontNumber >> 24) & 0x7F;
  f.UniqueNumber = T.fontNumber & 0xFFFFFF;
  f.Pitch = T.pitch, f.XHeight = T.xHeight, f.CapHeight = T.capHeight;
  f.Structure = (T.style >> 5) & 31, f.Width = (T.style >> 2) & 7, f.Posture = T.style & 3;
  f.TypeVendor = T.typeFamily >> 12, f.FamilyCode = T.typeFamily & 0xFFF;
  f.SymbolNumber = T.symbolSet >> 5, f.SymbolID = T.symbolSet & 31;
  f.Typeface = T.Typeface();
  f.CharacterComplement = T.CharacterComplementText();
  f.FileName = T.FileName();
  f.StrokeWeight = T.strokeWeight, f.WidthType = T.widthType, f.SerifStyle = T.serifStyle;
  return f;
}

namespace {

bool IsPrintableAscii(const std::string& S) {
  for (unsigned char c : S)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

bool IsHexDigits(const std::string& S) {
  for (char c : S)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string CheckRange(const char* Name, int64_t Value, int64_t Min, int64_t Max) {
  if (Value >= Min && Value <= Max) return {};
  return Format("%s: %lld is not a value from %lld to %lld.", Name, (long long)Value, (long long)Min, (long long)Max);
}

}  // namespace

std::string CheckPCLTFields(const TPCLTFields& f, const TPCLTFields* o) {
  struct TItem {
    const char* Name;
    int64_t Value;
    const TPCLTRange& Range;
  };
  const TItem items[] = {
      {"Font Format", f.Format, kPCLTFormat},
      {"Vendor code", f.VendorCode, kPCLTVendorCode},
      {"Unique Number", f.UniqueNumber, kPCLTUniqueNumber},
      {"Pitch", f.Pitch, kPCLTWord},
      {"XHeight", f.XHeight, kPCLTWord},
      {"CapHeight", f.CapHeight, kPCLTWord},
      {"Structure", f.Structure, kPCLTStructure},
      {"Width", f.Width, kPCLTWidth},
      {"Posture", f.Posture, kPCLTPosture},
      {"TypeFamily vendor code", f.TypeVendor, kPCLTTypeVendor},
      {"Typeface family code", f.FamilyCode, kPCLTFamilyCode},
      {"Number Field", f.SymbolNumber, kPCLTSymbolNumber},
      {"ID Field", f.SymbolID, kPCLTSymbolID},
      {"StrokeWeight", f.StrokeWeight, kPCLTSignedByte},
      {"WidthType", f.WidthType, kPCLTSignedByte},
      {"SerifStyle", f.SerifStyle, kPCLTUnsignedByte},
  };
  for (const TItem& i : items)
    if (std::string e = CheckRange(i.Name, i.Value, i.Range.Min, i.Range.Max); !e.empty()) return e;
  if ((!o || f.Typeface != o->Typeface) && (f.Typeface.size() > 16 || !IsPrintableAscii(f.Typeface)))
    return "TypeFace: at most 16 printable ASCII characters.";
  if ((!o || f.CharacterComplement != o->CharacterComplement) &&
      (f.CharacterComplement.size() != 16 || !IsHexDigits(f.CharacterComplement)))
    return "CharacterComplement: exactly 16 hexadecimal digits.";
  if ((!o || f.FileName != o->FileName) && (f.FileName.size() > 6 || !IsPrintableAscii(f.FileName)))
    return "FileName: at most 6 printable ASCII characters.";
  return {};
}

void StorePCLTFields(const TPCLTFields& f, const TPCLTFields& o, TTablePCLT& T) {
  if (std::string e = CheckPCLTFields(f, &o); !e.empty()) throw ERangeError(e);
  if (f.Format != o.Format || f.VendorCode != o.VendorCode || f.UniqueNumber != o.UniqueNumber)
    T.fontNumber = uint32_t(f.Format) << 31 | uint32_t(f.VendorCode) << 24 | uint32_t(f.UniqueNumber);
  if (f.Pitch != o.Pitch) T.pitch = uint16_t(f.Pitch);
  if (f.XHeight != o.XHeight) T.xHeight = uint16_t(f.XHeight);
  if (f.CapHeight != o.CapHeight) T.capHeight = uint16_t(f.CapHeight);
  // A packed field is rebuilt only from parts the user changed, so reserved
  // bits above them survive an untouched field.
  if (f.Structure != o.Structure || f.Width != o.Width || f.Posture != o.Posture)
    T.style = uint16_t((T.style & ~0x3FFu) | uint32_t(f.Structure) << 5 | uint32_t(f.Width) << 2 | uint32_t(f.Posture));
  if (f.TypeVendor != o.TypeVendor || f.FamilyCode != o.FamilyCode)
    T.typeFamily = uint16_t(uint32_t(f.TypeVendor) << 12 | uint32_t(f.FamilyCode));
  if (f.SymbolNumber != o.SymbolNumber || f.SymbolID != o.SymbolID)
    T.symbolSet = uint16_t(uint32_t(f.SymbolNumber) << 5 | uint32_t(f.SymbolID));
  if (f.Typeface != o.Typeface) T.SetTypeface(f.Typeface);
  if (f.CharacterComplement != o.CharacterComplement) T.SetCharacterComplementText(f.CharacterComplement);
  if (f.FileName != o.FileName) T.SetFileName(f.FileName);
  if (f.StrokeWeight != o.StrokeWeight) T.strokeWeight = int8_t(f.StrokeWeight);
  if (f.WidthType != o.WidthType) T.widthType = int8_t(f.WidthType);
  if (f.SerifStyle != o.SerifStyle) T.serifStyle = uint8_t(f.SerifStyle);
}

std::string PCLTVendorLabel(int64_t VendorCode) {
  switch (VendorCode) {
    case 65:
      return "A; Adobe Systems";
    case 66:
      return "B; Bitstream Inc.";
    case 67:
      return "C; Agfa Corporation";
    case 72:
      return "H; Bigelow & Holmes";
    case 76:
      return "L; Linotype Company";
    case 77:
      return "M; Monotype Typography Ltd.";
    default:
      return {};
  }
}

const std::vector<std::string>& PCLTStructureItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v = {"Solid (normal, black)",
                                  "Outline (hollow)",
                                  "Inline (incised, engraved)",
                                  "Contour, edged (antique, distressed)",
                                  "Solid with shadow",
                                  "Outline with shadow",
                                  "Inline with shadow",
                                  "Contour, or edged with shadow",
                                  "Pattern filled",
                                  "Pattern filled #1 (when more than one pattern)",
                                  "Pattern filled #2 (when more than two patterns)",
                                  "Pattern filled #3 (when more than three patterns)",
                                  "Pattern filled with shadow",
                                  "Pattern filled with shadow #1 (when more than one pattern or shadow)",
                                  "Pattern filled with shadow #2 (when more than two patterns or shadows)",
                                  "Pattern filled with shadow #3 (when more than three patterns or shadows)",
                                  "Inverse",
                                  "Inverse with border"};
    while (v.size() < 32) v.push_back("reserved");
    return v;
  }();
  return items;
}

const std::vector<std::string>& PCLTWidthItems() {
  static const std::vector<std::string> items = {
      "normal",           "condensed", "compressed, extra condensed", "extra compressed",
      "ultra compressed", "reserved",  "expanded, extended",          "extra expanded, extra extended"};
  return items;
}

const std::vector<std::string>& PCLTPostureItems() {
  static const std::vector<std::string> items = {"upright", "oblique, italic",
                                                 "alternate italic (backslanted, cursive, swash)", "reserved"};
  return items;
}

const std::vector<std::string>& PCLTTypeVendorItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v = {"reserved",         "Agfa Corporation",           "Bitstream Inc.",
                                  "Linotype Company", "Monotype Typography Ltd.",   "Adobe Systems",
                                  "font repackagers", "vendors of unique typefaces"};
    while (v.size() < 16) v.push_back("reserved");
    return v;
  }();
  return items;
}

}  // namespace tsy
