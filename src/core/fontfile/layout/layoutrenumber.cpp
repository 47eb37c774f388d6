/*
 * Picks the rewrite function for a layout table by its tag and runs it over a checked reader,
 * which fills the rewriter's graph and returns the root object; that graph is then packed into the
 * table's bytes.
 */
#include "fontfile/layout/layoutrenumber.h"

#include "fontfile/layout/layouttables.h"

namespace tsy {

namespace {

using TRewrite = uint32_t (*)(TLayoutRewriter&);

TRewrite RewriteFor(const std::string& Tag) {
  if (Tag == "GSUB") return RewriteGSUB;
  if (Tag == "GPOS") return RewriteGPOS;
  if (Tag == "GDEF") return RewriteGDEF;
  if (Tag == "MATH") return RewriteMATH;
  if (Tag == "BASE") return RewriteBASE;
  if (Tag == "JSTF") return RewriteJSTF;
  return nullptr;
}

}  // namespace

bool IsLayoutTable(const std::string& Tag) { return RewriteFor(Tag) != nullptr; }

std::vector<uint8_t> RewriteLayoutTable(const std::string& Tag, const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  const TRewrite rewrite = RewriteFor(Tag);
  if (!rewrite) throw ERenumberError(Tag + ": not a layout table");
  // Every new glyph number is written back as a 16-bit field.
  if (Map.NewCount() > 0xFFFF) throw ERenumberError(Tag + ": a font has at most 65,535 glyphs");
  const TLayoutReader reader(Bytes.data(), Bytes.size(), Tag);
  TLayoutRewriter rewriter(reader, Map);
  try {
    const uint32_t root = rewrite(rewriter);
    return rewriter.Graph.Pack(root);
  } catch (const ELayoutWriteError& e) {
    throw EUnwritableTable(Tag + ": " + e.what());
  }
}

std::vector<uint8_t> RenumberLayoutTable(const std::string& Tag, const std::vector<uint8_t>& Bytes, const TGlyphMap& Map) {
  // A map that renumbers nothing and deletes nothing gets the bytes back without parsing them.
  if (Map.KeepsNumbers() && !Map.DeletesAny()) return Bytes;
  return RewriteLayoutTable(Tag, Bytes, Map);
}

}  // namespace tsy
