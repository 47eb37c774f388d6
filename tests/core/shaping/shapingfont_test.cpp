// Shaping over the font object's tables: what an edit rebuilds, and text
// that is not well formed. Equality with hb-shape on whole files is the
// shape_check.sh test's.
#include "shaping/shapingfont.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/kern.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"

namespace tsy {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<TTrueTypeFont> OpenDejaVu() {
  if (!std::filesystem::exists(kDejaVu)) return nullptr;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  return OpenFontFile(kDejaVu, settings);
}

int GlyphOf(const TTrueTypeFont& F, char32_t C) { return int(F.Cmap()->UnicodeGlyph(C)); }

TEST(ShapingFont, KernsFromGposAndFollowsMetricEditsWithoutSerialising) {
  const auto font = OpenDejaVu();
  if (!font) GTEST_SKIP() << kDejaVu;
  TShapingFont s(*font);
  // hb-shape on the file gives [A=0+1270|V=1+1401]: A's advance 1401 less
  // the GPOS pair value.
  EXPECT_EQ(s.FormatLikeHbShape(s.ShapeUtf8("AV", {})), "[A=0+1270|V=1+1401]");
  EXPECT_EQ(s.FormatLikeHbShape(s.ShapeUtf8("AV", {"", "", "-kern"})), "[A=0+1401|V=1+1401]");
  const int before = s.SerialisationCount();
  EXPECT_TRUE(s.HoldsTable("GPOS"));
  EXPECT_TRUE(s.HoldsTable("cmap"));
  EXPECT_FALSE(s.HoldsTable("glyf"));

  // A metric edit is read live: nothing is serialised again.
  font->Hmtx()->SetAdvanceWidth(GlyphOf(*font, U'V'), 1500);
  EXPECT_EQ(s.FormatLikeHbShape(s.ShapeUtf8("AV", {})), "[A=0+1270|V=1+1500]");
  EXPECT_EQ(s.SerialisationCount(), before);

  // A changed table is the only one taken again.
  font->TableEdited("GPOS");
  s.ShapeUtf8("AV", {});
  EXPECT_TRUE(s.HoldsTable("cmap"));
  EXPECT_EQ(s.SerialisationCount(), before + 1);

  // A table removed from the font is gone for HarfBuzz once announced: the
  // kern table's pair applies then, as applications do without GPOS.
  font->RemoveTable("GPOS");
  const TShapeResult noGpos = s.ShapeUtf8("AV", {});
  ASSERT_EQ(noGpos.Glyphs.size(), 2u);
  EXPECT_NE(noGpos.Glyphs[0].XAdvance, 1270);
  EXPECT_LT(noGpos.Glyphs[0].XAdvance, 1401);
}

TEST(ShapingFont, LayoutTagsAndOptions) {
  const auto font = OpenDejaVu();
  if (!font) GTEST_SKIP() << kDejaVu;
  TShapingFont s(*font);
  EXPECT_TRUE(s.HasLayoutTables());
  bool kern = false, liga = false;
  for (const TLayoutTag& t : s.Features()) {
    if (t.Tag == "kern") kern = t.InGpos && !t.InGsub;
    if (t.Tag == "liga") liga = t.InGsub;
  }
  EXPECT_TRUE(kern);
  EXPECT_TRUE(liga);
  bool latn = false;
  for (const TLayoutTag& t : s.Scripts()) latn |= t.Tag == "latn";
  EXPECT_TRUE(latn);

  const TShapeResult r = s.ShapeUtf8("Жж", {"Cyrl", "ru", ""});
  EXPECT_EQ(r.Script, "Cyrl");
  EXPECT_EQ(r.Language, "ru");
  EXPECT_TRUE(s.ShapeUtf8("\xD7\xA9\xD7\x9C", {}).RightToLeft);  // Hebrew, script guessed

  for (const char* bad : {"+", "kern=", "kern[", "ab,,=3"})
    EXPECT_THROW(s.ShapeUtf8("AV", {"", "", bad}), FontException) << bad;
  for (const char* bad : {"Q", "Latin", "Zzzz"}) EXPECT_THROW(s.ShapeUtf8("AV", {bad, "", ""}), FontException) << bad;
  // Blank items of a list are nothing to complain about.
  EXPECT_NO_THROW(s.ShapeUtf8("AV", {"", "", " , kern ,"}));
}

TEST(ShapingFont, TextThatIsNotWellFormed) {
  const auto font = OpenDejaVu();
  if (!font) GTEST_SKIP() << kDejaVu;
  TShapingFont s(*font);
  const uint32_t replacement = uint32_t(GlyphOf(*font, 0xFFFD));
  ASSERT_GT(replacement, 0u);
  struct TCase {
    std::u16string Text;
    std::vector<uint32_t> Clusters;
  } cases[] = {
      {u"A\xD800" u"B", {0, 1, 2}},  // lone high surrogate
      {u"\xDC00", {0}},              // lone low surrogate
      {u"B\xDE00\xD83D", {0, 1, 2}},  // reversed pair
  };
  for (const TCase& k : cases) {
    const TShapeResult r = s.ShapeUtf16(k.Text, {});
    ASSERT_EQ(r.Glyphs.size(), k.Clusters.size());
    for (size_t i = 0; i < r.Glyphs.size(); ++i) {
      EXPECT_EQ(r.Glyphs[i].Cluster, k.Clusters[i]);
      const char16_t c = k.Text[k.Clusters[i]];
      if (c >= 0xD800 && c < 0xE000) EXPECT_EQ(r.Glyphs[i].Glyph, replacement);
    }
  }
  // Invalid UTF-8 bytes each become U+FFFD.
  const TShapeResult bytes = s.ShapeUtf8("a\xFF\xC3z", {});
  ASSERT_EQ(bytes.Glyphs.size(), 4u);
  EXPECT_EQ(bytes.Glyphs[1].Glyph, replacement);
  EXPECT_EQ(bytes.Glyphs[2].Glyph, replacement);

  // Control characters: one glyph each, NUL inside the text too.
  const std::string controls("x\0\t\n\r\x1b\x7f\xC2\x85y", 10);
  const TShapeResult c = s.ShapeUtf8(controls, {});
  EXPECT_EQ(c.Glyphs.size(), 9u);

  // 10,000 characters: every one shaped, advances summed as the font gives.
  std::u16string longText;
  for (int i = 0; i < 10000; ++i) longText += char16_t(u'a' + i % 26);
  const TShapeResult l = s.ShapeUtf16(longText, {"", "", "-kern,-liga"});
  ASSERT_EQ(l.Glyphs.size(), 10000u);
  int64_t sum = 0, want = 0;
  for (int i = 0; i < 10000; ++i) {
    sum += l.Glyphs[size_t(i)].XAdvance;
    want += font->Hmtx()->AdvanceWidth(GlyphOf(*font, char32_t(U'a' + i % 26)));
  }
  EXPECT_EQ(sum, want);
  EXPECT_EQ(l.Glyphs.back().Cluster, 9999u);
  EXPECT_TRUE(s.ShapeUtf8("", {}).Glyphs.empty());
}

TEST(ShapingFont, FollowsARenumbering) {
  const auto font = OpenDejaVu();
  if (!font) GTEST_SKIP() << kDejaVu;
  TShapingFont s(*font);
  const int a = GlyphOf(*font, U'A');
  const std::string before = s.FormatLikeHbShape(s.ShapeUtf8("AVA", {}));
  // A moved to a glyph appended after the load: every table follows, and
  // so must the shaping, by name and position.
  const int added = int(font->GlyphCount());
  font->InsertEmptyGlyph(added);
  font->SwapGlyphs(a, added);
  const TShapeResult r = s.ShapeUtf8("AVA", {});
  ASSERT_EQ(r.Glyphs.size(), 3u);
  EXPECT_EQ(r.Glyphs[0].Glyph, uint32_t(added));
  EXPECT_EQ(s.FormatLikeHbShape(r), before);
}

// The manager's table commands, their undo and redo announce the tables they
// change; only those are taken again.
TEST(ShapingFont, FollowsTableCommandsAndTheirUndo) {
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << kDejaVu;
  struct TEditor : TFontTableEditor {
    bool EditFontTables(const TTrueTypeFontManager&, std::vector<std::string>& Tags, bool&) override {
      Tags = {"GPOS"};
      return true;
    }
    bool EditKerning(const TTrueTypeFontManager& M, TTableKern& Kern) override {
      const TTrueTypeFont& f = M.Font();
      const int k = Kern.FindPair(uint16_t(GlyphOf(f, U'A')), uint16_t(GlyphOf(f, U'V')));
      if (k < 0) return false;
      Kern.Pair(size_t(k)).Value = -500;
      return true;
    }
  } editor;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(kDejaVu);
  TShapingFont s(m.Font());
  auto aAdvance = [&] { return s.ShapeUtf8("AV", {}).Glyphs.at(0).XAdvance; };
  EXPECT_EQ(aAdvance(), 1270);
  ASSERT_TRUE(m.EditFontTables(editor));
  const int kernTable = aAdvance();
  EXPECT_NE(kernTable, 1270);
  const int serialised = s.SerialisationCount();
  ASSERT_TRUE(m.EditKerning(editor));
  // Without GPOS, HarfBuzz splits a kern table pair between both glyphs.
  EXPECT_EQ(aAdvance(), 1401 - 250);
  EXPECT_EQ(s.SerialisationCount(), serialised + 1);  // kern alone
  m.Undo();
  EXPECT_EQ(aAdvance(), kernTable);
  m.Undo();
  EXPECT_EQ(aAdvance(), 1270);
  m.Redo();
  m.Redo();
  EXPECT_EQ(aAdvance(), 1401 - 250);
}

}  // namespace
}  // namespace tsy
