// Fonts hinted by `tsytool autohint`, as FreeType's bytecode interpreter
// runs them: every glyph loads and renders at 9 to 20 pixels per em with
// the font's own instructions (FreeType's autohinter off) and no error.
// With a third argument the glyph of "a" at 11 ppem is written as a PGM
// picture before and after, for a developer to look at.
//   autohinted_render_check TSYTOOL FONT... [--pictures DIR]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void WritePicture(FT_Face Face, const std::string& File) {
  FT_Set_Pixel_Sizes(Face, 0, 11);
  if (FT_Load_Char(Face, 'a', FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT)) return;
  const FT_Bitmap& b = Face->glyph->bitmap;
  // Each pixel drawn 16 times as wide and high, so the grid fit shows.
  const unsigned scale = 16;
  std::FILE* f = std::fopen(File.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P5 %u %u 255\n", b.width * scale, b.rows * scale);
  for (unsigned y = 0; y < b.rows * scale; ++y)
    for (unsigned x = 0; x < b.width * scale; ++x) std::fputc(255 - b.buffer[(y / scale) * b.pitch + x / scale], f);
  std::fclose(f);
}

int Check(FT_Library Library, const std::string& Tool, const std::string& Font, const std::string& Pictures) {
  const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tsy_autohint_" +
                          std::to_string(getpid()) + ".ttf";
  if (std::system(("'" + Tool + "' autohint '" + Font + "' '" + out + "'").c_str()) != 0) {
    std::fprintf(stderr, "FAIL %s: tsytool autohint failed\n", Font.c_str());
    return 1;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(Library, out.c_str(), 0, &face)) {
    std::fprintf(stderr, "FAIL %s: FreeType cannot open the hinted font\n", Font.c_str());
    return 1;
  }
  int failures = 0;
  long rendered = 0;
  for (FT_UInt ppem = 9; ppem <= 20; ++ppem) {
    FT_Set_Pixel_Sizes(face, 0, ppem);
    for (long g = 0; g < face->num_glyphs; ++g) {
      if (const FT_Error e = FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_RENDER | FT_LOAD_NO_AUTOHINT)) {
        if (failures++ < 10) std::fprintf(stderr, "FAIL %s: glyph %ld at %u ppem: error %d\n", Font.c_str(), g, ppem, e);
      } else {
        ++rendered;
      }
    }
  }
  if (!Pictures.empty()) {
    const std::string base = Pictures + "/" + Font.substr(Font.rfind('/') + 1);
    WritePicture(face, base + "-after.pgm");
    FT_Face before = nullptr;
    if (!FT_New_Face(Library, Font.c_str(), 0, &before)) {
      WritePicture(before, base + "-before.pgm");
      FT_Done_Face(before);
    }
  }
  FT_Done_Face(face);
  std::remove(out.c_str());
  std::printf("%s: %ld glyph renderings at 9-20 ppem, %d errors\n", Font.c_str(), rendered, failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: autohinted_render_check TSYTOOL FONT... [--pictures DIR]\n");
    return 2;
  }
  std::vector<std::string> fonts;
  std::string pictures;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--pictures" && i + 1 < argc) pictures = argv[++i];
    else fonts.push_back(argv[i]);
  }
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;
  int failed = 0;
  for (const std::string& f : fonts) failed += Check(library, argv[1], f, pictures);
  FT_Done_FreeType(library);
  return failed ? 1 : 0;
}
