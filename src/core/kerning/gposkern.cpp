/*
 * Reports whether the GPOS table lists a 'kern' feature. It serializes the table, then walks the
 * header and feature list with bounds-checked big-endian reads. A failed serialization, or any
 * read that would run past the end, yields false.
 */
#include "kerning/gposkern.h"

#include <cstdint>
#include <vector>

#include "fontfile/stream.h"
#include "fontfile/truetypefont.h"

namespace tsy {

const char* const kGposKernNotice =
    "This font also kerns through its GPOS table ('kern' feature). Most applications use that and ignore the kern "
    "table edited here.";

namespace {

bool Read16(const std::vector<uint8_t>& B, size_t At, uint16_t& V) {
  // Written as two comparisons so that At + 2 cannot overflow when At is near the size limit.
  if (At > B.size() || B.size() - At < 2) return false;
  V = uint16_t(B[At] << 8 | B[At + 1]);
  return true;
}

}  // namespace

bool HasGposKernFeature(const TTrueTypeFont& Font) {
  const TFontTable* gpos = Font.FindTable("GPOS");
  if (!gpos) return false;
  TMemoryStream m;
  try {
    gpos->SaveToStream(m);
  } catch (const std::exception&) {
    return false;
  }
  const std::vector<uint8_t>& b = m.Bytes();
  // Header: majorVersion, minorVersion, scriptListOffset, featureListOffset.
  uint16_t featureList = 0, count = 0;
  // Offset 6 holds featureListOffset; a null offset means there is no feature list to search.
  if (!Read16(b, 6, featureList) || featureList == 0 || !Read16(b, featureList, count)) return false;
  for (size_t i = 0; i < count; ++i) {
    // After the 2-byte count, each FeatureRecord takes 6 bytes: a 4-byte tag and then a 16-bit
    // offset.
    const size_t record = size_t(featureList) + 2 + i * 6;  // tag, offset
    if (record > b.size() || b.size() - record < 6) return false;
    if (b[record] == 'k' && b[record + 1] == 'e' && b[record + 2] == 'r' && b[record + 3] == 'n') return true;
  }
  return false;
}

}  // namespace tsy
