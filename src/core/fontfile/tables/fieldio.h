#pragma once
// Fixed-layout tables describe their fields once, as a visit over member
// references; reading and writing walk the same list, so the two directions
// cannot drift apart.
#include <array>
#include <cstdint>
#include <string>

#include "fontfile/primitives.h"

namespace tsy {

// Text of a fixed number of bytes: read as it stands, written cut or filled
// with spaces to its length.
// Text is std::string when read and const std::string when written.
template <class TText>
struct TFixedText {
  TText& Text;
  size_t Length;
};
// Spelt out: clang before 17 deduces no template arguments for an
// aggregate by itself.
template <class TText>
TFixedText(TText&, size_t) -> TFixedText<TText>;

// 64-bit fields of font headers are always LONGDATETIME.
struct TFieldReader {
  TStream& S;
  void operator()(uint8_t& V) const { V = ReadUInt8(S); }
  void operator()(int8_t& V) const { V = ReadInt8(S); }
  void operator()(uint16_t& V) const { V = ReadUInt16(S); }
  void operator()(int16_t& V) const { V = ReadInt16(S); }
  void operator()(uint32_t& V) const { V = ReadUInt32(S); }
  void operator()(int32_t& V) const { V = ReadInt32(S); }
  void operator()(int64_t& V) const { V = ReadLongDateTime(S); }
  template <size_t N>
  void operator()(std::array<uint8_t, N>& V) const {
    V = ReadBlock<N>(S);
  }
  void operator()(TFixedText<std::string> V) const {
    V.Text.assign(V.Length, '\0');
    for (char& c : V.Text) c = char(ReadUInt8(S));
  }
};

struct TFieldWriter {
  TStream& S;
  void operator()(uint8_t V) const { WriteUInt8(S, V); }
  void operator()(int8_t V) const { WriteInt8(S, V); }
  void operator()(uint16_t V) const { WriteUInt16(S, V); }
  void operator()(int16_t V) const { WriteInt16(S, V); }
  void operator()(uint32_t V) const { WriteUInt32(S, V); }
  void operator()(int32_t V) const { WriteInt32(S, V); }
  void operator()(int64_t V) const { WriteLongDateTime(S, V); }
  template <size_t N>
  void operator()(const std::array<uint8_t, N>& V) const {
    WriteBlock<N>(S, V);
  }
  void operator()(TFixedText<const std::string> V) const {
    std::string text = V.Text.substr(0, V.Length);
    text.resize(V.Length, ' ');
    S.Write(text.data(), V.Length);
  }
};

}  // namespace tsy
