// A colour font as fontTools compiles one (COLR version 1 with a layer list
// and a colour glyph painting another, sbix with a 'dupe'), and embedded
// bitmaps with composite images: tsytool edit deleting a layer, a copied
// picture or a bitmap component names every glyph that loses its colour or
// bitmap, and what it writes is read by OTS and fontTools.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/besidefile.h"

namespace tsy {
namespace {

namespace fs = std::filesystem;

using tsytest::ReadText;
using tsytest::Shell;

fs::path Beside(const char* Name) { return tsytest::BesideFile(__FILE__, Name); }

TEST(ColourLoss, DeletingALayerOrACopiedPictureNamesWhoLosesColour) {
  if (Shell("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) GTEST_SKIP() << "fontTools is missing";
  char pattern[] = "/tmp/tsy_colourloss_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern, font = dir / "colour.ttf";
  const fs::path maker = Beside("colour_font.py");
  ASSERT_FALSE(maker.empty());
  ASSERT_EQ(Shell("/usr/bin/python3 '" + maker.string() + "' '" + font.string() + "'"), 0);
  struct TCase {
    const char* Deleted;  // glyph numbers: 6 ring, 7 dot, 8 pic, 1 A
    const char* Named;    // "" when nobody loses colour
  };
  const TCase cases[] = {
      {"7", "4 glyphs lost their colour: their colour layers or images used a deleted glyph (A, Z, k and O)"},
      {"6", "(A, Z and O)"},
      {"8", "1 glyph lost its colour: its colour layers or images used a deleted glyph (y)"},
      {"1", "(O)"},  // O paints A as a whole
      {"5", ""},     // y is only a copy: nobody else loses colour
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Deleted);
    const fs::path out = dir / (std::string("del") + c.Deleted + ".ttf"), err = dir / "err";
    ASSERT_EQ(Shell(std::string(TSY_TOOL_PATH) + " edit '" + font.string() + "' '" + out.string() + "' --delete " +
                    c.Deleted + " 2> '" + err.string() + "'"),
              0)
        << ReadText(err);
    const std::string said = ReadText(err);
    if (*c.Named)
      EXPECT_NE(said.find(c.Named), std::string::npos) << said;
    else
      EXPECT_EQ(said.find("colour"), std::string::npos) << said;
    if (Shell("command -v ots-sanitize >/dev/null") == 0) {
      EXPECT_EQ(Shell("ots-sanitize '" + out.string() + "' > '" + err.string() + "' 2>&1"), 0) << ReadText(err);
    }
  }
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(ColourLoss, DeletingABitmapComponentNamesTheCompositesThatLoseTheirImage) {
  if (Shell("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) GTEST_SKIP() << "fontTools is missing";
  char pattern[] = "/tmp/tsy_bitmaploss_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path maker = Beside("composite_bitmap_font.py");
  ASSERT_FALSE(maker.empty());
  struct TCase {
    const char* Deleted;  // glyph numbers: 1 E (bar + dot), 2 F (bar), 3 T (bar), 4 bar, 5 dot, 6 Q (E)
    const char* Named;    // "" when nobody loses an image
    const char* Kept;     // the bitmaps fontTools reads afterwards
  };
  const TCase cases[] = {
      {"5", "2 glyphs lost their colour: their colour layers or images used a deleted glyph (E and Q)", "F T bar"},
      {"4", "4 glyphs lost their colour: their colour layers or images used a deleted glyph (E, F, T and Q)", "dot"},
      {"1", "1 glyph lost its colour: its colour layers or images used a deleted glyph (Q)", "F T bar dot"},
      {"2", "", "E Q T bar dot"},  // a composite nobody uses: the others keep their images
  };
  for (const char* tables : {"EBLC", "CBLC"}) {
    const fs::path font = dir / (std::string(tables) + ".ttf");
    ASSERT_EQ(Shell("/usr/bin/python3 '" + maker.string() + "' '" + font.string() + "' " + tables), 0);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(tables) + " without " + c.Deleted);
      const fs::path out = dir / (std::string(tables) + "-del" + c.Deleted + ".ttf"), err = dir / "err";
      ASSERT_EQ(Shell(std::string(TSY_TOOL_PATH) + " edit '" + font.string() + "' '" + out.string() + "' --delete " +
                      c.Deleted + " 2> '" + err.string() + "'"),
                0)
          << ReadText(err);
      const std::string said = ReadText(err);
      if (*c.Named)
        EXPECT_NE(said.find(c.Named), std::string::npos) << said;
      else
        EXPECT_EQ(said.find("colour"), std::string::npos) << said;
      const std::string data = std::string(tables) == "EBLC" ? "EBDT" : "CBDT";
      const fs::path kept = dir / "kept";
      ASSERT_EQ(Shell("/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
                      "print(' '.join(sorted(f['" + data + "'].strikeData[0])))\" '" + out.string() + "' > '" +
                      kept.string() + "' 2>&1"),
                0)
          << ReadText(kept);
      EXPECT_EQ(ReadText(kept), std::string(c.Kept) + "\n");
    }
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace tsy
