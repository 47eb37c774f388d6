// Generated glyph names: which mapping names a glyph, the 16-bit limit of
// the name list, unique results; typed names; the custom-name count.
#include "document/postscriptnames.h"

#include <gtest/gtest.h>

#include <set>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/post.h"

namespace tsy {
namespace {

// A format 2 table of Glyphs glyphs, each with a name of its own.
void Name(TTablePost& Post, size_t Glyphs) {
  Post.numberOfGlyphs = uint16_t(Glyphs);
  Post.SetHasGlyphNames(true);
  for (size_t g = 0; g < Glyphs; ++g) Post.SetName(g, "old" + std::to_string(g));
}

void Map(TTableCmap& Cmap, uint16_t Platform, uint16_t Encoding, std::initializer_list<std::pair<uint32_t, uint16_t>> M) {
  TCmapEncodingSubTable* t = Cmap.FindSubTable(Platform, Encoding);
  if (!t) t = Cmap.SubTables.Insert(Platform, Encoding);
  for (auto [c, g] : M) t->AddMapping(g, c);
}

TEST(GenerateNames, NamesFromMappingsAndTheList) {
  TAdobeGlyphNames list;
  // 0143 stands in for any listed BMP name whose code a 16-bit cut of
  // U+10143 would reach.
  list.LoadFromText("0041;A\n0143;Nacute\n2206;Delta\n0394;Delta\n00B5;mu\n03BC;mu\n000D;CR\n");
  TTableCmap cmap;
  Map(cmap, 1, 0, {{1, 0}, {0, 1}, {13, 2}, {0x41, 3}});
  Map(cmap, 3, 1,
      {{0x41, 3}, {0xE000, 4}, {0x2206, 6}, {0x0394, 7}, {0x00B5, 8}, {0x03BC, 9}, {0x000D, 10}, {0xD800, 13}});
  Map(cmap, 3, 10, {{0x1F600, 5}, {0x10143, 11}, {0x2206, 12}});
  TTablePost post;
  Name(post, 15);
  GenerateNames(&cmap, post, list);
  const char* const expected[] = {
      ".notdef", ".null", "nonmarkingreturn", "A", "uniE000",
      "u1F600",  "Delta", "uni0394",          "mu", "uni03BC",
      "CR",      "u10143", "uni2206",  // glyph 12: the list's Delta is glyph 6's
      "old13",   "old14",  // a surrogate names nothing; unmapped glyphs keep their names
  };
  for (size_t g = 0; g < 15; ++g) EXPECT_EQ(post.GetName(g), expected[g]) << g;
}

TEST(GenerateNames, NothingForTablesWithoutNamesOrMappings) {
  TAdobeGlyphNames list;
  list.LoadFromText("0041;A\n");
  TTablePost post;
  Name(post, 3);
  GenerateNames(nullptr, post, list);
  EXPECT_EQ(post.GetName(0), ".notdef");
  for (size_t g = 1; g < 3; ++g) EXPECT_EQ(post.GetName(g), "old" + std::to_string(g));
  TTablePost format3;
  TTableCmap cmap;
  Map(cmap, 3, 1, {{0x41, 0}});
  GenerateNames(&cmap, format3, list);
  EXPECT_FALSE(format3.HasGlyphNames());
  // Mappings to glyphs the table has no names for are passed over.
  TTablePost small;
  Name(small, 1);
  Map(cmap, 3, 1, {{0x42, 7}});
  GenerateNames(&cmap, small, list);
  EXPECT_EQ(small.GetName(0), ".notdef");  // a mapping to glyph 0 names nothing
}

// A name is information the font carried: only mapped glyphs are renamed.
TEST(GenerateNames, UnmappedGlyphsKeepTheirNames) {
  TAdobeGlyphNames list;
  list.LoadFromText("0041;A\n0042;B\n");
  TTableCmap cmap;
  Map(cmap, 3, 1, {{0x41, 1}, {0x42, 2}});
  TTablePost post;
  Name(post, 7);
  post.SetName(0, "zero");
  post.SetName(3, "dlLtcaron");
  post.SetName(4, "A");          // an unmapped glyph already called A
  post.SetName(5, "uni0311.case");
  post.SetName(6, "dlLtcaron");  // a repeated name is made unique
  GenerateNames(&cmap, post, list);
  const char* const expected[] = {".notdef", "uni0041", "B", "dlLtcaron", "A", "uni0311.case", "dlLtcaron.1"};
  for (size_t g = 0; g < 7; ++g) EXPECT_EQ(post.GetName(g), expected[g]) << g;
}

TEST(GenerateNames, TakenReplacementGetsASuffix) {
  TAdobeGlyphNames list;
  list.LoadFromText("0041;A\n");
  TTableCmap cmap;
  // The same character in both Windows subtables, to different glyphs.
  Map(cmap, 3, 10, {{0x41, 1}});
  Map(cmap, 3, 1, {{0x41, 2}, {0x42, 3}});
  Map(cmap, 3, 10, {{0x42, 4}});
  TTablePost post;
  Name(post, 5);
  GenerateNames(&cmap, post, list);
  std::set<std::string> names;
  for (size_t g = 1; g < 5; ++g) EXPECT_TRUE(names.insert(post.GetName(g)).second) << post.GetName(g);
  EXPECT_EQ(post.GetName(1), "A");
  EXPECT_EQ(post.GetName(2), "uni0041");
  EXPECT_EQ(post.GetName(3), "uni0042");
  EXPECT_EQ(post.GetName(4), "uni0042.1");
}

TEST(PostScriptNames, TypedNameCharacters) {
  struct {
    const char* Name;
    bool Valid;
  } const cases[] = {
      {"", true},           {"A", true},         {"uni0041.alt_2", true}, {"a b", false}, {"a(b", false},
      {"a)", false},        {"[", false},        {"]", false},            {"{", false},   {"}", false},
      {"<", false},         {">", false},        {"a/b", false},          {"50%", false}, {"caf\xc3\xa9", false},
      {"tab\there", false}, {"~!@#$^&*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidPostScriptName(c.Name), c.Valid) << c.Name;
  EXPECT_TRUE(IsValidPostScriptName(std::string(63, 'x')));
  EXPECT_FALSE(IsValidPostScriptName(std::string(64, 'x')));
}

TEST(PostScriptNames, CustomNameCountLeavesOutStandardAndRepeatedNames) {
  TTablePost post;
  Name(post, 6);
  post.SetName(0, ".notdef");
  post.SetName(1, "A");
  post.SetName(2, "custom");
  post.SetName(3, "custom");
  post.SetName(4, "other");
  post.SetName(5, "");
  EXPECT_EQ(CountCustomGlyphNames(post), 3u);  // custom, other and the empty name
  TTablePost format3;
  EXPECT_EQ(CountCustomGlyphNames(format3), 0u);
}

}  // namespace
}  // namespace tsy
