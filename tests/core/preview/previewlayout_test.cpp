// The Preview window's line: decoding of the typed text and the glyph
// positions, checked on DejaVu Sans against positions worked out
// independently (fontTools, 96 pixels per inch) and on a small built font.
#include "preview/previewlayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/document/glyphcommands_support.h"
#include "document/openfont.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/kern.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy {
namespace {

TEST(PreviewText, EscapesAndSurrogates) {
  struct TCase { std::u16string In; std::u32string Out; } cases[] = {
      {u"A\\0042C", U"ABC"},
      {u"\\\\0041", U"\\0041"},           // an escaped backslash, then plain digits
      {u"x\\00A9", U"x\u00A9"},
      {u"\\00a9", U"\u00A9"},             // lower-case digits
      {u"\\12G4", U"\\12G4"},             // not four hexadecimal digits
      {u"end\\004", U"end\\004"},         // too short at the end
      {u"\\", U"\\"},
      {u"\U0001F600", U"\U0001F600"},     // typed: a surrogate pair from the keyboard
      {u"\\D83D\\DE00", U"\U0001F600"},   // escaped pair
      {u"\\D83Dx", U"\xD83Dx"},           // a lone high surrogate stays
      {u"", U""},
  };
  for (const auto& k : cases) EXPECT_EQ(DecodePreviewText(k.In), k.Out) << std::string(k.In.begin(), k.In.end());
}

TEST(PreviewLayout, AvatarInDejaVuSansWithKerning) {
  const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  const std::unique_ptr<TTrueTypeFont> font = OpenFontFile(file, settings);
  const TPreviewLine line = LayoutPreview(*font, U"AVATAR", 72, true, 100000);
  std::vector<int64_t> starts;
  for (const TPreviewGlyph& g : line.Glyphs) starts.push_back(g.OriginX);
  EXPECT_EQ(starts, (std::vector<int64_t>{4, 64, 124, 183, 235, 301}));
  EXPECT_EQ(line.PenEnd, 368);
  // Without kerning the glyphs sit on their advances alone.
  const TPreviewLine plain = LayoutPreview(*font, U"AVATAR", 72, false, 100000);
  EXPECT_GT(plain.PenEnd, line.PenEnd);
  // The walk stops at the window's edge.
  const TPreviewLine cut = LayoutPreview(*font, U"AVATAR", 72, true, 124);
  EXPECT_EQ(cut.Glyphs.size(), 2u);
}

TEST(PreviewLayout, KernPairsUnmappedCharactersAndNoUnitsPerEm) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);  // glyph 9 is 'A'; unitsPerEm 1000 set below
  TTrueTypeFont& f = m.Font();
  if (!f.Head()) f.AddTable(std::make_unique<TTableHead>());
  f.Head()->unitsPerEm = 1000;
  f.Kern()->AddPair({9, 0, -80});
  // 'A' then an unmapped character (glyph 0) at 72 points: 0.096 pixels per unit.
  const TPreviewLine line = LayoutPreview(f, U"A\u4E00", 72, true, 100000);
  ASSERT_EQ(line.Glyphs.size(), 2u);
  EXPECT_EQ(line.Glyphs[1].Glyph, 0);
  const int64_t advanceA = int64_t(std::nearbyint(609 * 0.096));  // glyph 9's advance is 600 + 9
  EXPECT_EQ(line.Glyphs[1].OriginX, 4 + advanceA - 8) << "Round(-80 x 0.096) = -8";
  EXPECT_EQ(LayoutPreview(f, U"A\u4E00", 72, false, 100000).Glyphs[1].OriginX, 4 + advanceA);
  f.Head()->unitsPerEm = 0;
  EXPECT_TRUE(LayoutPreview(f, U"AAAA", 72, true, 100000).Glyphs.empty());
  // A kern table present: nothing to say about GPOS.
  EXPECT_FALSE(PreviewMissesGposKerning(f));
}

TEST(PreviewText, OfSelectedGlyphs) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);  // glyph 9 'A', 3 U+00C4, 1 '1'; 5 has no character
  TCmapEncodingSubTable* unicode = m.Font().Cmap()->FindSubTable(3, 1);
  unicode->AddMapping(6, 0x5C);  // a backslash
  EXPECT_EQ(PreviewTextOfGlyphs(m.Font(), {9, 5, 3, 1, 6}), u"A\\00C41\\\\");
  // And back: the same characters.
  EXPECT_EQ(DecodePreviewText(PreviewTextOfGlyphs(m.Font(), {9, 5, 3, 1, 6})), U"A\u00C41\\");
  TCmapEncodingSubTable* full = m.Font().Cmap()->CreateSubTable(3, 10);
  full->AddMapping(7, 0x1F600);
  EXPECT_EQ(PreviewTextOfGlyphs(m.Font(), {7}), u"\\D83D\\DE00");
  EXPECT_EQ(DecodePreviewText(PreviewTextOfGlyphs(m.Font(), {7})), U"\U0001F600");
}

}  // namespace
}  // namespace tsy
