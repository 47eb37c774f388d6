#pragma once
// The font the glyph window tests open: the minimal tables, named
// /tmp/Square.ttf, whose glyph 0 is a square with a square hole.
#include <memory>

#include "document/fontmanager.h"
#include "fontfile/stream.h"
#include "outline/outline.h"
#include "support/fontbuilder.h"

namespace tsytest {

// Loads the minimal font into Manager, named /tmp/Square.ttf.
inline void LoadSquareFont(tsy::TTrueTypeFontManager& Manager) {
  const Bytes bytes = BuildSfnt(MinimalFontTables());
  tsy::TReadOnlyStream s(bytes.data(), bytes.size());
  Manager.Font().LoadFromStream(s);
  Manager.SetFileName("/tmp/Square.ttf");
}

// A 400-unit square from (50, 0) with a 200-unit square hole in its middle.
inline std::unique_ptr<tsy::TOutlineSimple> SquareWithHole() {
  auto glyph = std::make_unique<tsy::TOutlineSimple>();
  tsy::TContour outer, hole;
  outer.Points = {{50, 0}, {50, 400}, {450, 400}, {450, 0}};
  hole.Points = {{150, 100}, {350, 100}, {350, 300}, {150, 300}};
  glyph->Contours = {outer, hole};
  glyph->UpdateBounds();
  return glyph;
}

}  // namespace tsytest
