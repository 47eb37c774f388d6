#pragma once
// A table of a font as FreeType hands it out, and the big-endian reading the
// checks do on it: what the check compares is read without the editor's code.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of table Tag of Face; empty when the font has none.
inline std::vector<uint8_t> SfntTable(FT_Face Face, const char* Tag) {
  FT_ULong length = 0;
  const FT_ULong tag = FT_MAKE_TAG(Tag[0], Tag[1], Tag[2], Tag[3]);
  if (FT_Load_Sfnt_Table(Face, tag, 0, nullptr, &length) != 0) return {};
  std::vector<uint8_t> bytes(length);
  if (FT_Load_Sfnt_Table(Face, tag, 0, bytes.data(), &length) != 0) return {};
  return bytes;
}

// The unsigned 16-bit value at At; 0 past the end.
inline unsigned U16(const std::vector<uint8_t>& B, size_t At) {
  return At + 2 <= B.size() ? unsigned(B[At] << 8 | B[At + 1]) : 0;
}
