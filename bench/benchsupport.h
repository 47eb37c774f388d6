#pragma once
// What several benchmarks need: one application for the whole run
// (offscreen unless told otherwise), a font grown to a given number of
// glyphs by repeating its own outlines, the size of the largest fonts, and an
// installed font loaded whole, or a collection's first member.
#include <QApplication>
#include <cstddef>

namespace benchmark {
class State;
}

namespace tsy {
class TTrueTypeFont;
class TTrueTypeFontManager;
}

namespace tsybench {

QApplication& Application();

// Glyphs copies of the font's outlines, in order and again from the start,
// set in one go so that composite members are linked once.
void RepeatOutlines(tsy::TTrueTypeFont& Font, size_t Glyphs);

// Loads File (its first member with Member0) into M; false, with the
// benchmark skipped, when the font is not installed.
bool LoadInstalledFont(benchmark::State& State, tsy::TTrueTypeFontManager& M, const char* File, bool Member0);

}  // namespace tsybench
