#pragma once
// The PCL 5 dialog's fields: the PCLT table with its packed fields split into
// their parts, the limits of each part, the checks made before the dialog
// closes, and the store that writes back only what the user changed (a
// typeface with bytes the text field cannot show stays as it was).
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

class TTablePCLT;

struct TPCLTFields {
  int64_t Format = 0;        // fontNumber bit 31
  int64_t VendorCode = 0;    // fontNumber bits 24-30
  int64_t UniqueNumber = 0;  // fontNumber bits 0-23
  int64_t Pitch = 0, XHeight = 0, CapHeight = 0;
  int64_t Structure = 0, Width = 0, Posture = 0;  // style bits 5-9, 2-4, 0-1
  int64_t TypeVendor = 0, FamilyCode = 0;         // typeFamily bits 12-15, 0-11
  int64_t SymbolNumber = 0, SymbolID = 0;         // symbolSet bits 5-15, 0-4
  std::string Typeface, CharacterComplement, FileName;
  int64_t StrokeWeight = 0, WidthType = 0, SerifStyle = 0;
  bool operator==(const TPCLTFields&) const = default;
};

// The range of each numeric part, for the fields' limits and the checks.
struct TPCLTRange {
  const char* Name;
  int64_t Min, Max;
};
extern const TPCLTRange kPCLTFormat, kPCLTVendorCode, kPCLTUniqueNumber, kPCLTWord, kPCLTStructure, kPCLTWidth,
    kPCLTPosture, kPCLTTypeVendor, kPCLTFamilyCode, kPCLTSymbolNumber, kPCLTSymbolID, kPCLTSignedByte,
    kPCLTUnsignedByte;

TPCLTFields SplitPCLT(const TTablePCLT& Table);
// The first problem as a message for the user, empty when all fields fit.
// With Original, a text equal to the original is not checked: it goes back
// as the table held it, whatever bytes that is.
std::string CheckPCLTFields(const TPCLTFields& Fields, const TPCLTFields* Original = nullptr);
// Writes into Table each field that differs from Original (the split of the
// table as the dialog opened); raises ERangeError when a field does not fit.
void StorePCLTFields(const TPCLTFields& Fields, const TPCLTFields& Original, TTablePCLT& Table);

// The label beside the font number's vendor code; empty for other codes.
std::string PCLTVendorLabel(int64_t VendorCode);
const std::vector<std::string>& PCLTStructureItems();
const std::vector<std::string>& PCLTWidthItems();
const std::vector<std::string>& PCLTPostureItems();
const std::vector<std::string>& PCLTTypeVendorItems();

}  // namespace tsy
