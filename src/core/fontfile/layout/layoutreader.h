#pragma once
// The one reader of a layout table's bytes. Every read is checked against the
// table's own span and a read that does not fit raises ERenumberError naming
// the table, so a hostile offset can only make the table unreadable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

class TLayoutReader {
public:
  // An absolute position that stands for a null offset.
  static constexpr size_t kNull = SIZE_MAX;

  TLayoutReader(const uint8_t* Data, size_t Size, std::string Tag) : FData(Data), FSize(Size), FTag(std::move(Tag)) {}

  size_t Size() const { return FSize; }
  const std::string& Tag() const { return FTag; }

  // Count bytes at Pos lie inside the table; written so that it cannot overflow.
  void Need(size_t Pos, size_t Count, const char* What) const {
    if (Pos > FSize || Count > FSize - Pos) Fail(std::string(What) + " at byte " + std::to_string(Pos) + " lies outside the table");
  }
  uint8_t U8(size_t Pos) const {
    Need(Pos, 1, "a byte");
    return FData[Pos];
  }
  uint16_t U16(size_t Pos) const {
    Need(Pos, 2, "a 16-bit field");
    return uint16_t(FData[Pos] << 8 | FData[Pos + 1]);
  }
  uint32_t U32(size_t Pos) const {
    Need(Pos, 4, "a 32-bit field");
    return uint32_t(FData[Pos]) << 24 | uint32_t(FData[Pos + 1]) << 16 | uint32_t(FData[Pos + 2]) << 8 | FData[Pos + 3];
  }
  // Count bytes at Pos, checked; the pointer stays valid while the table does.
  const uint8_t* Bytes(size_t Pos, size_t Count, const char* What) const {
    Need(Pos, Count, What);
    return FData + Pos;
  }
  // The table that the 16- or 32-bit offset at FieldPos points to, counted
  // from Base; kNull for a zero offset. The target must start inside the table.
  size_t Offset16(size_t Base, size_t FieldPos) const { return Target(Base, U16(FieldPos)); }
  size_t Offset32(size_t Base, size_t FieldPos) const { return Target(Base, U32(FieldPos)); }
  // Checks that Count records of Size bytes each start at Pos.
  void NeedArray(size_t Pos, size_t Count, size_t Size, const char* What) const {
    if (Size != 0 && Count > FSize / Size) Fail(std::string(What) + " at byte " + std::to_string(Pos) + " is longer than the table");
    Need(Pos, Count * Size, What);
  }

  [[noreturn]] void Fail(const std::string& Message) const { throw ERenumberError(FTag + ": " + Message); }

private:
  size_t Target(size_t Base, uint32_t Offset) const {
    if (Offset == 0) return kNull;
    if (Base > FSize || Offset >= FSize - Base)
      Fail("an offset of " + std::to_string(Offset) + " from byte " + std::to_string(Base) + " points outside the table");
    return Base + Offset;
  }

  const uint8_t* FData;
  size_t FSize;
  std::string FTag;
};

}  // namespace tsy
