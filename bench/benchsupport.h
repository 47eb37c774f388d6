#pragma once
// What several window benchmarks need: one application for the whole run
// (offscreen unless told otherwise), and a font grown to a given number of
// glyphs by repeating its own outlines, the size of the largest fonts.
#include <QApplication>
#include <cstddef>

namespace tsy {
class TTrueTypeFont;
}

namespace tsybench {

QApplication& Application();

// Glyphs copies of the font's outlines, in order and again from the start,
// set in one go so that composite members are linked once.
void RepeatOutlines(tsy::TTrueTypeFont& Font, size_t Glyphs);

}  // namespace tsybench
