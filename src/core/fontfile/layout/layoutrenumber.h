#pragma once
// Renumbering the OpenType layout tables: each is read into its glyph-level
// structure, every glyph number goes through the glyph map (deleted glyphs
// leave their records, as a subsetter removes them), and the table is written
// again with sorted coverage, rebuilt class definitions and fresh offsets.
#include <cstdint>
#include <string>
#include <vector>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

// GSUB, GPOS, GDEF, BASE, JSTF and MATH.
bool IsLayoutTable(const std::string& Tag);

// The table rewritten for Map. Throws ERenumberError (message names the table
// and what failed) when the bytes cannot be read, and EUnwritableTable when
// the result cannot be written (a 16-bit offset that no Extension lookup,
// copy of a shared piece or split of a subtable brings within reach).
// A map that changes no number and deletes nothing returns Bytes unchanged.
std::vector<uint8_t> RenumberLayoutTable(const std::string& Tag, const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);

// The same without that shortcut: the table is always read and written
// again, so two tables that say the same give the same bytes.
std::vector<uint8_t> RewriteLayoutTable(const std::string& Tag, const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);

}  // namespace tsy
