#pragma once
// The tables a font keeps as bytes, rewritten for a new glyph order: each
// table is handed to the renumberer that knows its format, and a table that
// names glyphs but that no renumberer can rewrite is reported, so the
// command can ask before it goes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "fontfile/renumber/glyphmap.h"

namespace tsy {

using TTableBytesByTag = std::map<std::string, std::vector<uint8_t>>;

struct TDroppedTable {
  std::string Tag;
  std::string Reason;
};

struct TRenumberedTables {
  // New bodies of the tables that change; a table not named here stays as
  // it was.
  TTableBytesByTag Bytes;
  // Tables that name glyphs and cannot follow the map: they must go.
  std::vector<TDroppedTable> Dropped;
  // Old numbers of glyphs that stay but lose their colour (their colour
  // layers or images use a deleted glyph), ascending.
  std::vector<uint32_t> LoseColour;
};

// Whether a table names glyphs by number or holds per-glyph records in glyph
// order, so that a change of the glyph order concerns it.
bool NamesGlyphsByNumber(const std::string& Tag);
// Whether a table's size follows the glyph count (per-glyph arrays such as
// hdmx or LTSH): appended glyphs change it too.
bool FollowsGlyphCount(const std::string& Tag);

// Rewrites the tables of Raw that Map concerns. Tables that do not name
// glyphs are never looked at. Nothing in Raw changes. A table that cannot
// be read is dropped (and listed); one that was read but cannot be written
// again raises EUnwritableTable.
TRenumberedTables RenumberTableBytes(const TTableBytesByTag& Raw, const TGlyphMap& Map);

// The same for one cmap or kern subtable kept as bytes; throws
// ERenumberError when it cannot be rewritten.
std::vector<uint8_t> RenumberCmapSubtableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);
std::vector<uint8_t> RenumberKernSubtableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);
// A whole kern table kept as bytes (an Apple one, say).
std::vector<uint8_t> RenumberKernTableBytes(const std::vector<uint8_t>& Bytes, const TGlyphMap& Map);

// "A, B and C" for messages.
std::string JoinTags(const std::vector<std::string>& Tags);

}  // namespace tsy
