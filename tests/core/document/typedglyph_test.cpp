// What a typed text in a glyph list finds, checked against fontTools' view of
// DejaVu Sans (cmap and post names), not against our own tables.
#include "document/typedglyph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "fontfile/truetypefont.h"

namespace tsy {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Glyph indexes as fontTools reads them.
std::map<std::string, int> FontToolsGlyphs() {
  const std::string cmd = std::string("/usr/bin/python3 -c \"from fontTools.ttLib import TTFont\nf=TTFont('") + kFont +
                          "')\nc=f.getBestCmap()\nfor k,v in [('H','H'),('o','o'),('Hbar','Hbar'),('u4E2D',None)]:"
                          "print(k, f.getGlyphID(v) if v else -1)\nprint('U+0416', f.getGlyphID(c[0x416]))"
                          "\nprint('cyr', f.getGlyphID(c[0x416]))\" 2>/dev/null";
  std::map<std::string, int> out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char name[64];
    int g = 0;
    while (std::fscanf(p, "%63s %d", name, &g) == 2) out[name] = g;
    pclose(p);
  }
  return out;
}

TEST(TypedGlyph, NamesCharactersAndCodePoints) {
  TTrueTypeFont font;
  font.LoadFromFile(kFont);
  const std::map<std::string, int> ref = FontToolsGlyphs();
  ASSERT_EQ(ref.size(), 6u) << "fontTools did not answer";
  struct TCase {
    const char* Typed;
    int Expected;
  } cases[] = {
      {"H", ref.at("H")},
      {"o", ref.at("o")},
      {"Hbar", ref.at("Hbar")},
      {"U+0416", ref.at("U+0416")},
      {"u+416", ref.at("U+0416")},
      {"\xD0\x96", ref.at("cyr")},  // Ж
      {"\xE4\xB8\xAD", -1},
      {"U+", -1},
      {"U+12345678", -1},
      {"", -1},
      {"zzzz", -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(GlyphOfTypedText(font, c.Typed), c.Expected) << c.Typed;
  // A part of a name, in any case, finds the first glyph that has it.
  const int g = GlyphOfTypedText(font, "hba");
  ASSERT_GE(g, 0);
  size_t first = 0;
  ASSERT_TRUE(font.FindGlyphByName("hba", 0, false, false, first));
  EXPECT_EQ(g, int(first));
}

}  // namespace
}  // namespace tsy
