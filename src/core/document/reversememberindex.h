#pragma once
// For every glyph, the composite glyphs whose members name it directly.
// Asking every outline whether it references a glyph costs a walk over the
// whole font per question (and per level of nesting); with this index a
// question walks only the composites that really use the glyph.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsy {

class TFontOutlines;

class TReverseMemberIndex {
public:
  // One pass over every composite of Outlines.
  void Build(const TFontOutlines& Outlines);
  // G's own members read again after G's outline changed; the rest of the
  // index stays as it is. A list whose glyph count differs is built anew.
  void UpdateGlyph(const TFontOutlines& Outlines, int32_t G);
  void Clear();

  size_t GlyphCount() const { return FUsers.size(); }
  // The composites with a member naming G, ascending; empty outside the font.
  const std::vector<int32_t>& DirectUsers(int32_t G) const;
  // The glyphs that use G directly or through members, ascending, without G.
  std::vector<int32_t> AllUsers(int32_t G) const;
  // Whether C uses G directly or through members (C == G: false).
  bool Uses(int32_t C, int32_t G) const;

private:
  void Unlink(int32_t Composite);
  void Link(const TFontOutlines& Outlines, int32_t Composite);

  std::vector<std::vector<int32_t>> FUsers;  // used glyph -> composites, ascending
  std::vector<std::vector<int32_t>> FUses;   // composite -> distinct glyphs it names
};

}  // namespace tsy
