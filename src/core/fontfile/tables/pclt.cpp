#include "fontfile/tables/pclt.h"

#include <cstdio>
#include <vector>

#include "fontfile/tables/fieldio.h"
#include "fontfile/tables/tablewindow.h"
#include "fontfile/warnings.h"

namespace tsy {

namespace {

std::string Fit(const std::string& Text, size_t N) {
  std::string s = Text.substr(0, N);
  s.resize(N, ' ');
  return s;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

template <class T, class F>
void TTablePCLT::Fields(T& Self, F&& Field) {
  Field(Self.fontNumber), Field(Self.pitch), Field(Self.xHeight), Field(Self.style), Field(Self.typeFamily);
  Field(Self.capHeight), Field(Self.symbolSet), Field(TFixedText{Self.typeface, 16});
  Field(Self.characterComplement), Field(TFixedText{Self.fileName, 6});
  Field(Self.strokeWeight), Field(Self.widthType), Field(Self.serifStyle), Field(Self.reserved);
}

void TTablePCLT::SetTypeface(const std::string& Text) { typeface = Fit(Text, 16); }
void TTablePCLT::SetFileName(const std::string& Text) { fileName = Fit(Text, 6); }

std::string TTablePCLT::CharacterComplementText() const {
  std::string s;
  char buf[3];
  for (uint8_t b : characterComplement) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    s += buf;
  }
  return s;
}

void TTablePCLT::SetCharacterComplementText(const std::string& Text) {
  std::string t = Text.size() >= 16 ? Text.substr(0, 16) : std::string(16 - Text.size(), '0') + Text;
  for (size_t i = 0; i < 8; ++i) {
    const int hi = HexDigit(t[2 * i]), lo = HexDigit(t[2 * i + 1]);
    characterComplement[i] = hi < 0 || lo < 0 ? 0 : uint8_t(hi * 16 + lo);
  }
}

void TTablePCLT::LoadFromStream(TStream& S) {
  std::vector<uint8_t> holder;
  TReadOnlyStream t = TableWindow(S, holder);
  if (t.Size() < 54)
    TWarningCollector::AddFmt("[PCLT] Table has %llu bytes instead of 54; the missing fields read as 0.",
                              (unsigned long long)t.Size());
  version = ReadFixed(t);
  if (version != 0x00010000) {
    TWarningCollector::AddFmt("Unknown PCLT Table version number %d.%d (expecting 1.0).",
                              int(int16_t(uint32_t(version) >> 16)), int(uint32_t(version) & 0xFFFF));
    version = 0x00010000;
  }
  Fields(*this, TFieldReader{t});
}

void TTablePCLT::SaveToStream(TStream& S) const {
  WriteFixed(S, 0x00010000);
  Fields(*this, TFieldWriter{S});
}

}  // namespace tsy
