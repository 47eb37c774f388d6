/*
 * Implements the checked reader and writer. Every reader access goes through Need, which throws
 * ERenumberError naming the table when bytes run past the window. Every writer store goes through
 * Check, which throws instead of truncating a value too wide for its field. Values are big-endian
 * in both directions.
 */
#include "fontfile/renumber/rawbytes.h"

#include <cstring>

namespace tsy {

// Prefixing FWhat makes the message name the table and, for a Sub reader, the chain of parts
// leading to it.
void TRawReader::Fail(const std::string& Reason) const { throw ERenumberError(FWhat + ": " + Reason); }

void TRawReader::Need(uint64_t Offset, uint64_t Count, const char* Field) const {
  if (!Has(Offset, Count))
    Fail(std::string(Field) + " at offset " + std::to_string(Offset) + " runs past the end (" + std::to_string(Size()) +
         " bytes)");
}

uint8_t TRawReader::Byte(uint64_t Offset, uint64_t Width) const {
  Need(Offset, Width, "a field");
  return FWindow.Memory()[Offset];
}

uint16_t TRawReader::U16(uint64_t Offset) const {
  const uint8_t* p = Data(Offset, 2);
  // Byte order is big-endian: 0x01 0x02 reads as 258.
  return uint16_t(p[0] << 8 | p[1]);
}

uint32_t TRawReader::U24(uint64_t Offset) const {
  const uint8_t* p = Data(Offset, 3);
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

uint32_t TRawReader::U32(uint64_t Offset) const {
  const uint8_t* p = Data(Offset, 4);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

const uint8_t* TRawReader::Data(uint64_t Offset, uint64_t Count) const {
  Need(Offset, Count, "a field");
  return FWindow.Memory() + Offset;
}

std::vector<uint8_t> TRawReader::Bytes(uint64_t Offset, uint64_t Count) const {
  const uint8_t* p = Data(Offset, Count);
  return std::vector<uint8_t>(p, p + Count);
}

TRawReader TRawReader::Sub(uint64_t Offset, uint64_t Length, const std::string& What) const {
  Need(Offset, Length, What.c_str());
  // The child keeps the parent's name and adds What, so a failure deep in a subtable still names
  // its table. Its window is bounded by Length, so child reads cannot reach the parent's later
  // bytes.
  return TRawReader(FWindow.Sub(Offset, Length), FWhat + " " + What);
}

void TRawWriter::Check(uint64_t V, uint64_t Max, const char* Field) const {
  if (V > Max)
    throw ERenumberError(FWhat + ": the renumbered " + Field + " (" + std::to_string(V) + ") does not fit its field");
}

void TRawWriter::U8(uint64_t V, const char* Field) {
  Check(V, 0xFF, Field);
  FBytes.push_back(uint8_t(V));
}

void TRawWriter::U16(uint64_t V, const char* Field) {
  Check(V, 0xFFFF, Field);
  FBytes.push_back(uint8_t(V >> 8));
  FBytes.push_back(uint8_t(V));
}

void TRawWriter::U24(uint64_t V, const char* Field) {
  Check(V, 0xFFFFFF, Field);
  FBytes.push_back(uint8_t(V >> 16));
  FBytes.push_back(uint8_t(V >> 8));
  FBytes.push_back(uint8_t(V));
}

void TRawWriter::U32(uint64_t V, const char* Field) {
  Check(V, 0xFFFFFFFFu, Field);
  for (int shift = 24; shift >= 0; shift -= 8) FBytes.push_back(uint8_t(V >> shift));
}

void TRawWriter::Append(const uint8_t* Data, size_t Count) { FBytes.insert(FBytes.end(), Data, Data + Count); }

// Alignment is counted from the writer's own first byte, not from any position in an enclosing
// table.
void TRawWriter::PadTo(size_t Alignment) {
  while (FBytes.size() % Alignment) FBytes.push_back(0);
}

void TRawWriter::PutU16(size_t At, uint64_t V, const char* Field) {
  Check(V, 0xFFFF, Field);
  // at() throws std::out_of_range when At lies past the bytes written so far, so a patch can only
  // overwrite and never extend.
  FBytes.at(At) = uint8_t(V >> 8);
  FBytes.at(At + 1) = uint8_t(V);
}

void TRawWriter::PutU24(size_t At, uint64_t V, const char* Field) {
  Check(V, 0xFFFFFF, Field);
  FBytes.at(At) = uint8_t(V >> 16);
  FBytes.at(At + 1) = uint8_t(V >> 8);
  FBytes.at(At + 2) = uint8_t(V);
}

void TRawWriter::PutU32(size_t At, uint64_t V, const char* Field) {
  Check(V, 0xFFFFFFFFu, Field);
  for (int i = 0; i < 4; ++i) FBytes.at(At + size_t(i)) = uint8_t(V >> (24 - 8 * i));
}

}  // namespace tsy
