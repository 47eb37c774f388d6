// The reverse member index: a small hand-built outline list with nesting,
// repeated members, a self reference and a member past the end; the
// manager's index kept in step through commands, undo and renumbering
// (checked against asking every outline); and a real font's most used glyph
// checked against fontTools' own component map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/document/glyphcommands_support.h"
#include "document/reversememberindex.h"
#include "outline/fontoutlines.h"

namespace {

using namespace tsy;
using tsytest::Box;
using tsytest::SimpleGlyph;

std::unique_ptr<TOutlineComposite> CompositeOf(std::initializer_list<int> Glyphs) {
  auto c = std::make_unique<TOutlineComposite>();
  for (int g : Glyphs) {
    TCompositeMember m;
    m.GlyphIndex = uint16_t(g);
    c->Members.push_back(m);
  }
  return c;
}

// 0 simple; 1 = {0}; 2 = {1, 0, 0}; 3 = {2}; 4 = {4} (names itself);
// 5 = {99} (past the end); 6 empty.
void BuildList(TFontOutlines& L) {
  std::vector<std::unique_ptr<TOutlineBase>> items;
  items.push_back(SimpleGlyph({Box(0, 0, 10, 10)}));
  items.push_back(CompositeOf({0}));
  items.push_back(CompositeOf({1, 0, 0}));
  items.push_back(CompositeOf({2}));
  items.push_back(CompositeOf({4}));
  items.push_back(CompositeOf({99}));
  items.push_back(std::make_unique<TOutlineEmpty>());
  L.Assign(std::move(items));
}

using TList = std::vector<int32_t>;

// What the manager answered before the index existed: every outline asked.
TList UsersByAsking(const TTrueTypeFont& F, int32_t G) {
  TList users;
  for (size_t i = 0; i < F.GlyphCount(); ++i)
    if (int32_t(i) != G && F.Outlines.Items(i)->ReferencesGlyph(G)) users.push_back(int32_t(i));
  return users;
}

TEST(ReverseMemberIndex, DirectAndTransitiveUsers) {
  TFontOutlines list;
  BuildList(list);
  TReverseMemberIndex index;
  index.Build(list);
  struct Case {
    int32_t Glyph;
    TList Direct, All;
  };
  const Case cases[] = {
      {0, {1, 2}, {1, 2, 3}},  // a glyph named twice by 2 lists 2 once
      {1, {2}, {2, 3}},
      {2, {3}, {3}},
      {3, {}, {}},
      {4, {}, {}},  // its own member makes it no user of itself
      {6, {}, {}},
      {-1, {}, {}},
      {7, {}, {}},  // outside the font
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Glyph);
    EXPECT_EQ(index.DirectUsers(c.Glyph), c.Direct);
    EXPECT_EQ(index.AllUsers(c.Glyph), c.All);
  }
  EXPECT_TRUE(index.Uses(3, 0));
  EXPECT_FALSE(index.Uses(0, 0));
  EXPECT_FALSE(index.Uses(0, 3));

  // 3 now names 0 only and 6 becomes a composite of 3: one glyph's update
  // leaves every list as a fresh build gives it.
  list.SetOutline(3, CompositeOf({0, 0}));
  index.UpdateGlyph(list, 3);
  list.SetOutline(6, CompositeOf({3}));
  index.UpdateGlyph(list, 6);
  TReverseMemberIndex fresh;
  fresh.Build(list);
  for (int32_t g = 0; g < 7; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(index.DirectUsers(g), fresh.DirectUsers(g));
  }
  EXPECT_EQ(index.DirectUsers(0), (TList{1, 2, 3}));
  EXPECT_EQ(index.AllUsers(2), TList{});
  EXPECT_EQ(index.AllUsers(0), (TList{1, 2, 3, 6}));

  // A list of another length is built anew.
  list.SetOutline(7, CompositeOf({6}));
  index.UpdateGlyph(list, 0);
  EXPECT_EQ(index.AllUsers(3), (TList{6, 7}));
}

// The manager's answers follow commands, undo, redo and a glyph inserted at
// the top (every member renumbered) without anyone rebuilding by hand.
TEST(ReverseMemberIndex, ManagerFollowsCommandsUndoAndRenumbering) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m);
  auto expectAsAsking = [&](const char* When) {
    SCOPED_TRACE(When);
    for (int32_t g = 0; g < int32_t(m.Font().GlyphCount()); ++g) {
      SCOPED_TRACE(g);
      EXPECT_EQ(m.GlyphUsers(g), UsersByAsking(m.Font(), g));
    }
  };
  EXPECT_EQ(m.GlyphUsers(1), TList{3});
  m.AddCompositeGlyphMembers(0, {3, 5});  // 0 becomes a composite of 3 and 5
  EXPECT_EQ(m.GlyphUsers(1), (TList{0, 3}));
  expectAsAsking("after adding members");
  m.AddCompositeGlyphMembers(3, {0});  // 0 uses 3: refused, nothing added
  EXPECT_EQ(m.GlyphUsers(0), TList{});
  while (m.History().CanUndo()) m.Undo();
  EXPECT_EQ(m.GlyphUsers(1), TList{3});
  expectAsAsking("after undo");
  while (m.History().CanRedo()) m.Redo();
  expectAsAsking("after redo");
  m.InsertGlyphs(2, TTrueTypeFontManager::ipAtTop);
  EXPECT_EQ(m.GlyphUsers(3), (TList{2, 5}));
  expectAsAsking("after inserting two glyphs at the top");
  m.Undo();
  expectAsAsking("after undoing the insertion");

  // Windows of the composites that use a changed glyph are told, through
  // members too: 0 uses 1 through 3.
  int told = 0;
  m.EditWindows().Subscribe(&told, 3, [&](TGlyphNotification K) { told += K == gnGlyphChanged; });
  m.EditWindows().Subscribe(&told, 0, [&](TGlyphNotification K) { told += K == gnGlyphChanged; });
  m.EditWindows().GlyphChanged(1);
  EXPECT_EQ(told, 2);
  m.EditWindows().Unsubscribe(&told, 3);
  m.EditWindows().Unsubscribe(&told, 0);
}

// Runs a short fontTools program on File and returns its output.
std::string FontToolsOutput(const std::string& Program, const std::string& File) {
  const std::string command = "/usr/bin/python3 -c '" + Program + "' '" + File + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(ReverseMemberIndex, DroidFallbackRadicalUsersMatchFontTools) {
  const char* font = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "font not installed";
  if (std::system("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no fontTools";
  // fontTools' direct component map, by glyph index: the users of 34542.
  const std::string out = FontToolsOutput(
      "import sys\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1]); glyf = f[\"glyf\"]; order = f.getGlyphOrder()\n"
      "target = order[34542]\n"
      "users = [i for i, n in enumerate(order) if glyf[n].isComposite()\n"
      "         and any(c.glyphName == target for c in glyf[n].components)]\n"
      "print(\" \".join(map(str, users)))\n",
      font);
  TList expected;
  std::istringstream in(out);
  for (int32_t g; in >> g;) expected.push_back(g);
  ASSERT_EQ(expected.size(), 533u) << out;

  TTrueTypeFontManager m;
  tsytest::LoadManagerFont(m, font);
  EXPECT_EQ(m.MemberIndex().DirectUsers(34542), expected);
  // No composite of this font nests, so the users through members are the same.
  EXPECT_EQ(m.GlyphUsers(34542), expected);
  EXPECT_EQ(m.GlyphUsers(34542), UsersByAsking(m.Font(), 34542));
}

}  // namespace
