#pragma once
// Fixtures and checks shared by the tests of the tables kept as bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fontfile/renumber/glyphmap.h"
#include "fontfile/renumber/rawtables.h"

namespace tsy::test {

// Annotated hex: pairs of hex digits, blanks and line breaks ignored, '#'
// comments to the end of the line ("0003  # numGlyphs").
std::vector<uint8_t> Hex(const std::string& Text);

// The three maps every table is checked with, on a font of Count glyphs:
// an empty glyph inserted at 1, glyph 1 deleted, glyphs 0 and 2 exchanged.
struct TNamedMap {
  const char* Name;
  TGlyphMap Map;
};
std::vector<TNamedMap> StandardMaps(size_t Count);

// True when /usr/bin/python3 can import fontTools.
bool HaveFontTools();
// Decompiles Old and New with fontTools under glyph names that follow the
// glyphs through Map and compares what each glyph has; "" when they agree,
// otherwise fontTools' output.
std::string CompareWithFontTools(const TRawTableBytes& Old, const TRawTableBytes& New, const TGlyphMap& Map);

}  // namespace tsy::test

namespace tsy::test {

// Renumbers Old with each of StandardMaps(GlyphCount) and expects the tables
// of Expected (one set per map, in order), no failure, fontTools' agreement
// glyph by glyph, the inverse map of the insertion and of the exchange
// giving back Old exactly (when RoundTrips), and an append changing nothing.
void CheckStandardMaps(const TRawTableBytes& Old, size_t GlyphCount, const std::vector<TRawTableBytes>& Expected,
                       bool RoundTrips = true);

// Every prefix of each table of Tables, renumbered with Map: a clean
// ERenumberError (the table reported and removed) or a result, never a crash.
void CheckTruncations(const TRawTableBytes& Tables, const TGlyphMap& Map);

std::string HexOf(const std::vector<uint8_t>& Bytes);

}  // namespace tsy::test
