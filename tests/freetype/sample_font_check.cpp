// The generated sample font as FreeType reads it: every glyph loads and
// draws ink at a small size, has a name of its own, a left side bearing equal
// to its left edge and an advance past its right edge, and the samples map
// from the private use area in glyph order.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <set>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tsy_sample_font_check SAMPLES.ttf\n");
    return 2;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) {
    std::fprintf(stderr, "%s: FreeType cannot open it\n", argv[1]);
    return 1;
  }
  int failures = 0;
  auto fail = [&](long Glyph, const char* What) {
    std::fprintf(stderr, "glyph %ld: %s\n", Glyph, What);
    ++failures;
  };
  if (face->num_glyphs < 20 || face->num_glyphs > 40) fail(-1, "not 20 to 40 glyphs");
  if (face->units_per_EM != 1000) fail(-1, "units per em is not 1000");
  if (!FT_HAS_GLYPH_NAMES(face)) fail(-1, "no glyph names");
  std::set<std::string> names;
  for (long g = 0; g < face->num_glyphs; ++g) {
    char name[64] = {};
    if (FT_Get_Glyph_Name(face, FT_UInt(g), name, sizeof name) || !name[0]) fail(g, "no name");
    else if (!names.insert(name).second) fail(g, "a name used twice");
    if (g > 0 && FT_Get_Char_Index(face, FT_ULong(0xE000 + g)) != FT_UInt(g)) fail(g, "not mapped from U+E000 + index");
    if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
      fail(g, "does not load");
      continue;
    }
    const FT_Glyph_Metrics m = face->glyph->metrics;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    if (face->glyph->outline.n_contours < 1) fail(g, "no contours");
    if (m.horiBearingX != box.xMin) fail(g, "left side bearing is not the left edge");
    if (m.horiAdvance <= box.xMax) fail(g, "advance does not pass the right edge");
    if (box.yMin < -250 || box.yMax > 800) fail(g, "outside the ascender and descender");
    FT_Set_Pixel_Sizes(face, 0, 48);
    if (FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_RENDER)) {
      fail(g, "does not render");
      continue;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    long ink = 0;
    for (unsigned y = 0; y < b.rows; ++y)
      for (unsigned x = 0; x < b.width; ++x) ink += b.buffer[y * b.pitch + x] > 127;
    if (ink < 4) fail(g, "renders without ink");
    std::printf("%3ld %-18s %4ld..%-4ld %4ld..%-4ld advance %4ld  ink %ld\n", g, name, box.xMin, box.xMax, box.yMin,
                box.yMax, m.horiAdvance, ink);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (failures == 0) std::printf("the sample font passes (%zu glyphs)\n", names.size());
  return failures == 0 ? 0 : 1;
}
