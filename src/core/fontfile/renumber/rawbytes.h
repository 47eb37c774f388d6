#pragma once
// Checked big-endian access to a table kept as bytes, for the renumberers.
//
// A renumbering must not guess: where a font's own loader reads missing bytes
// as zeros, a renumberer that did so would write made-up glyph numbers back.
// So every read here is bounded by the table's own window and an
// out-of-bounds one raises ERenumberError naming the table; the caller then
// drops the table and says so.
#include <cstdint>
#include <string>
#include <vector>

#include "fontfile/renumber/glyphmap.h"
#include "fontfile/stream.h"

namespace tsy {

class TRawReader {
 public:
  TRawReader(const std::vector<uint8_t>& Bytes, std::string What)
      : FWindow(Bytes.data(), Bytes.size()), FWhat(std::move(What)) {}
  TRawReader(TReadOnlyStream Window, std::string What) : FWindow(std::move(Window)), FWhat(std::move(What)) {}

  uint64_t Size() const { return FWindow.Size(); }
  const std::string& What() const { return FWhat; }
  // True when Count bytes at Offset lie inside the window (no overflow).
  bool Has(uint64_t Offset, uint64_t Count) const { return Offset <= Size() && Count <= Size() - Offset; }
  void Need(uint64_t Offset, uint64_t Count, const char* Field) const;

  uint8_t U8(uint64_t Offset) const { return Byte(Offset, 1); }
  uint16_t U16(uint64_t Offset) const;
  uint32_t U24(uint64_t Offset) const;
  uint32_t U32(uint64_t Offset) const;
  // Count bytes at Offset, copied.
  std::vector<uint8_t> Bytes(uint64_t Offset, uint64_t Count) const;
  const uint8_t* Data(uint64_t Offset, uint64_t Count) const;
  // A checked child window, with the offsets of the child starting at zero.
  TRawReader Sub(uint64_t Offset, uint64_t Length, const std::string& What) const;
  TRawReader Sub(uint64_t Offset, const std::string& What) const {
    Need(Offset, 0, What.c_str());
    return Sub(Offset, Size() - Offset, What);
  }

  [[noreturn]] void Fail(const std::string& Reason) const;

 private:
  uint8_t Byte(uint64_t Offset, uint64_t Width) const;
  TReadOnlyStream FWindow;
  std::string FWhat;
};

// Big-endian output with checked narrowing: a count or offset that does not
// fit its field is an ERenumberError, never a silently wrapped number.
class TRawWriter {
 public:
  explicit TRawWriter(std::string What) : FWhat(std::move(What)) {}
  size_t Size() const { return FBytes.size(); }
  void U8(uint64_t V, const char* Field = "value");
  void U16(uint64_t V, const char* Field = "value");
  void U24(uint64_t V, const char* Field = "value");
  void U32(uint64_t V, const char* Field = "value");
  void Append(const uint8_t* Data, size_t Count);
  void Append(const std::vector<uint8_t>& Data) { Append(Data.data(), Data.size()); }
  void Zeros(size_t Count) { FBytes.insert(FBytes.end(), Count, 0); }
  void PadTo(size_t Alignment);
  // Overwrites a field written earlier (an offset known only later).
  void PutU16(size_t At, uint64_t V, const char* Field = "value");
  void PutU24(size_t At, uint64_t V, const char* Field = "value");
  void PutU32(size_t At, uint64_t V, const char* Field = "value");
  std::vector<uint8_t>& Bytes() { return FBytes; }
  std::vector<uint8_t> Take() { return std::move(FBytes); }

 private:
  void Check(uint64_t V, uint64_t Max, const char* Field) const;
  std::vector<uint8_t> FBytes;
  std::string FWhat;
};

// True when Map changes nothing a table must follow: no old glyph moves and
// none goes (glyphs appended at the end at most).
// Tables with a record per glyph still grow when glyphs are appended.
inline bool LeavesTablesAlone(const TGlyphMap& Map) { return Map.KeepsNumbers() && !Map.DeletesAny(); }

// Patches a 16-bit big-endian value inside bytes already copied.
inline void PatchU16(std::vector<uint8_t>& Bytes, size_t At, uint16_t V) {
  Bytes.at(At) = uint8_t(V >> 8);
  Bytes.at(At + 1) = uint8_t(V);
}

}  // namespace tsy
