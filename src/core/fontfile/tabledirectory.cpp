/*
 * Writes the 12-byte offset table and the 16-byte-per-table directory of one font.
 * WriteTableDirectoryHead comes first and reserves zeroed records. Each table body is then written
 * after them, and FinishTableRecord pads that body, checksums it and fills its record, using the
 * Origin the head was written at.
 */
#include "fontfile/tabledirectory.h"

#include "fontfile/primitives.h"

namespace tsy {

uint64_t WriteTableDirectoryHead(TStream& S, uint32_t Version, uint16_t Count) {
  const uint64_t origin = S.Position();
  const TSearchParams sp = CalcSearchParams(Count, 16);
  WriteUInt32(S, Version);
  WriteUInt16(S, Count);
  WriteUInt16(S, sp.SearchRange);
  WriteUInt16(S, sp.EntrySelector);
  WriteUInt16(S, sp.RangeShift);
  // The offset table is 12 bytes (4 + 4 × 2), so the directory records start here; with Count 3
  // they fill 48 bytes.
  S.Seek(origin + 12);
  for (uint16_t i = 0; i < Count; ++i) {
    static const uint8_t zeros[16] = {};
    S.Write(zeros, 16);
  }
  return origin + 12 + 16 * uint64_t(Count);
}

uint32_t FinishTableRecord(TStream& S, uint64_t Origin, size_t Index, const std::string& Tag, uint64_t Start,
                           uint64_t Length) {
  // Padding comes before the checksum, so the checksum covers the zero pad bytes too.
  PadStream(S, 4, Origin);
  const uint64_t end = S.Position();
  const uint32_t checksum = TableChecksum(S, Start, end - Start);
  S.Seek(Origin + 12 + 16 * uint64_t(Index));
  WriteTag(S, Tag);
  WriteUInt32(S, checksum);
  // Offsets are relative to Origin, so a collection member's directory points inside its own font.
  WriteUInt32(S, uint32_t(Start - Origin));
  WriteUInt32(S, uint32_t(Length));
  S.Seek(end);
  return checksum;
}

}  // namespace tsy
