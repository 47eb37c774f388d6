#pragma once
// Whether the font's GPOS table has a 'kern' feature. Text engines that
// find one (HarfBuzz, and so every Linux application) use it and ignore the
// kern table, so the kerning windows tell the user that edits of the kern
// table will not show there.
namespace tsy {

class TTrueTypeFont;

bool HasGposKernFeature(const TTrueTypeFont& Font);

// The notice the kerning windows show for such a font.
extern const char* const kGposKernNotice;

}  // namespace tsy
