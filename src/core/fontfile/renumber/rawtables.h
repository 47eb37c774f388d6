#pragma once
// Renumbering of the glyph-indexed tables that the program keeps as bytes:
// each is read, its glyph numbers are carried through the map of an insert,
// delete, exchange or reordering, and it is written again; nothing else of
// the table changes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

using TRawTableBytes = std::map<std::string, std::vector<uint8_t>>;  // tag -> table body

struct TRenumberFailure {
  std::string Tag;
  std::string Reason;
};

// Whether a table holds a record per glyph (hdmx, LTSH, vmtx with vhea,
// sbix): it grows with glyphs appended after the last one.
bool HasRecordPerGlyph(const std::string& Tag);

// The tags this file renumbers.
bool CanRenumberRawTable(const std::string& Tag);

// Rewrites every table of Tables that this file knows for Map (tables that go
// together, vhea+vmtx, EBLC+EBDT, CBLC+CBDT, are rewritten together). A table
// it cannot read is removed from Tables and reported; the others stay.
std::vector<TRenumberFailure> RenumberRawTables(TRawTableBytes& Tables, const TGlyphMap& Map);

// Old numbers of the glyphs that keep their place under Map but lose their
// colour to it (their COLR layers, sbix images or composite embedded bitmaps
// use a deleted glyph),
// ascending. A table that cannot be read adds nothing: renumbering it fails
// and is reported on its own.
std::vector<uint32_t> GlyphsLosingColour(const TRawTableBytes& Tables, const TGlyphMap& Map);

// A cmap subtable kept as bytes (formats 8, 10, 13 and 14), starting at its
// format field. Throws ERenumberError when unreadable.
std::vector<uint8_t> RenumberCmapSubtable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);

// Which header a lone kern subtable has: the Microsoft one (version, 16-bit
// length, coverage with the format in its high byte) or Apple's (32-bit
// length, coverage with the format in its low byte, tuple index). Detect
// decides by which of the two describes the bytes consistently.
enum class TKernHeader { Detect, Microsoft, Apple };

// A kern subtable kept as bytes (formats 0, 2 and 3), and a whole kern table
// (either header). Throw ERenumberError when unreadable.
std::vector<uint8_t> RenumberKernSubtable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map,
                                          TKernHeader Header = TKernHeader::Detect);
std::vector<uint8_t> RenumberKernTable(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);

}  // namespace tsy
