// Renders one character of a font with FreeType into a black-on-white 24-bit
// BMP (grey levels cut at half), with a white margin: the source picture of
// the tracing comparison, readable by both tracers.
//   tsy_render_glyph_bitmap FONT CODEPOINT PPEM OUT.bmp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: tsy_render_glyph_bitmap FONT CODEPOINT PPEM OUT.bmp\n");
    return 2;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) return 1;
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::atoi(argv[3])));
  const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(std::strtoul(argv[2], nullptr, 0)));
  if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_HINTING)) return 1;
  const FT_Bitmap& b = face->glyph->bitmap;
  const int margin = 10, w = int(b.width) + 2 * margin, h = int(b.rows) + 2 * margin;
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> out(54 + size_t(stride) * h, 0);
  auto put32 = [&](size_t At, uint32_t V) {
    for (int i = 0; i < 4; ++i) out[At + i] = uint8_t(V >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(out.size())), put32(10, 54), put32(14, 40), put32(18, uint32_t(w)), put32(22, uint32_t(h));
  out[26] = 1, out[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int gx = x - margin, gy = y - margin;
      const bool ink = gx >= 0 && gy >= 0 && gx < int(b.width) && gy < int(b.rows) && b.buffer[gy * b.pitch + gx] >= 128;
      uint8_t* p = &out[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];  // bottom-up rows
      p[0] = p[1] = p[2] = ink ? 0 : 255;
    }
  FILE* f = std::fopen(argv[4], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) return 1;
  std::fclose(f);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
