// Changes of the glyph order through the document manager: every table
// follows, tables that cannot are asked about and named, and undo gives the
// font back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/document/glyphcommands_support.h"
#include "core/fontfile/layout/layout_fixture.h"
#include "fontfile/fontexception.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/post.h"

using namespace tsy;
using namespace tsytest;

namespace {

void AddRaw(TTrueTypeFont& F, const char* Tag, std::vector<uint8_t> Bytes) {
  auto t = std::make_unique<TTableUnknown>(Tag);
  t->Data.Bytes() = std::move(Bytes);
  F.AddTable(std::move(t));
}

struct TRenumberFixture {
  TTrueTypeFontManager M;
  std::vector<std::string> Questions, Reports;
  bool Answer = true;
  TRenumberFixture() {
    BuildCommandFont(M);
    // gvar names glyphs and has no renumberer; FFTM says nothing of glyphs.
    AddRaw(M.Font(), "gvar", {0, 1, 0, 0, 0, 0, 0, 0});
    AddRaw(M.Font(), "FFTM", {0, 0, 0, 1, 2, 3});
    M.OnConfirmTableLoss = [this](TTrueTypeFontManager&, const std::string& Q) {
      Questions.push_back(Q);
      return Answer;
    };
    M.OnTablesRemoved = [this](TTrueTypeFontManager&, const std::string& R) { Reports.push_back(R); };
  }
  void Select(std::initializer_list<int> Glyphs) {
    M.SelectedGlyphs().Clear();
    for (int g : Glyphs) M.SelectedGlyphs().SetSelected(g, true);
  }
  // Old glyph Old's identity after the command: its post name.
  int Find(int Old) {
    const TTablePost* post = M.Font().Post();
    for (size_t g = 0; g < post->NameCount(); ++g)
      if (post->GetName(g) == "g" + std::to_string(Old)) return int(g);
    return -1;
  }
};

TEST(Renumbering, EveryTableFollowsAndUndoRestoresEveryByte) {
  struct Case {
    const char* Name;
    std::function<void(TRenumberFixture&)> Run;
    size_t Count;
    std::vector<std::pair<int, int>> Moves;  // old glyph -> new index (-1: gone)
  };
  const Case cases[] = {
      {"insert at top", [](TRenumberFixture& f) { f.M.InsertGlyphs(3, TTrueTypeFontManager::ipAtTop); }, 15,
       {{0, 3}, {9, 12}}},
      {"insert before each selected",
       [](TRenumberFixture& f) {
         f.Select({2, 9});
         f.M.InsertGlyphs(2, TTrueTypeFontManager::ipBeforeEachSelected);
       },
       16, {{1, 1}, {2, 4}, {3, 5}, {9, 13}, {11, 15}}},
      {"delete", [](TRenumberFixture& f) {
         f.Select({1, 2, 7});
         f.M.DeleteGlyphs();
       }, 9, {{1, -1}, {3, 1}, {9, 6}, {5, 3}}},
      {"exchange", [](TRenumberFixture& f) { f.M.ExchangeGlyphs(3, 9); }, 12, {{3, 9}, {9, 3}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRenumberFixture f;
    const TCommandState before = CommandStateOf(f.M.Font());
    c.Run(f);
    ASSERT_EQ(f.M.Font().GlyphCount(), c.Count);
    EXPECT_EQ(f.M.Font().Maxp()->numGlyphs, c.Count);
    for (auto [old, now] : c.Moves) EXPECT_EQ(f.Find(old), now) << "glyph " << old;
    // The mapping of U+0041 and the kerning pair 9-1 follow glyphs 9 and 1.
    const int nine = f.Find(9), one = f.Find(1);
    EXPECT_EQ(f.M.Font().Cmap()->UnicodeGlyph(0x41), nine);
    const TTableKern* kern = f.M.Font().Kern();
    EXPECT_EQ(kern->FindPair(uint16_t(nine), uint16_t(one)) >= 0, one >= 0);
    EXPECT_EQ(f.M.Font().Hmtx()->AdvanceWidth(nine), 609);
    // Composite 3 names glyphs 1 and 2 by their new numbers (or was flattened).
    if (const int three = f.Find(3); three >= 0)
      if (const auto* c3 = dynamic_cast<const TOutlineComposite*>(f.M.Font().Outlines.Items(size_t(three))))
        EXPECT_EQ(c3->Members[0].GlyphIndex, one);
    EXPECT_EQ(f.Questions.size(), 1u);
    EXPECT_EQ(f.Reports.size(), 1u);
    EXPECT_FALSE(f.M.Font().FindTable("gvar"));
    EXPECT_TRUE(f.M.Font().FindTable("FFTM"));
    const TCommandState after = CommandStateOf(f.M.Font());
    f.M.Undo();
    EXPECT_EQ(CommandStateOf(f.M.Font()), before);
    f.M.Redo();
    EXPECT_EQ(CommandStateOf(f.M.Font()), after);
    f.M.Undo();
    EXPECT_EQ(CommandStateOf(f.M.Font()), before);
  }
}

TEST(Renumbering, DecliningTheQuestionChangesNothing) {
  TRenumberFixture f;
  f.Answer = false;
  const TCommandState before = CommandStateOf(f.M.Font());
  f.Select({4});
  f.M.DeleteGlyphs();
  f.M.InsertGlyphs(1, TTrueTypeFontManager::ipAfterEachSelected);
  f.M.ExchangeGlyphs(1, 2);
  bool copied = false;
  f.M.CutGlyphs([&](TTrueTypeFontManager&, const TSelectedGlyphList&) { copied = true; });
  EXPECT_FALSE(copied);
  EXPECT_EQ(CommandStateOf(f.M.Font()), before);
  EXPECT_FALSE(f.M.History().CanUndo());
  ASSERT_EQ(f.Questions.size(), 4u);
  EXPECT_EQ(f.Questions[0], "Deleting glyphs will remove the tables gvar, which this program cannot renumber. Continue?");
  EXPECT_TRUE(f.Reports.empty());
}

// A GPOS that was read but cannot be written for the new order: a kerning
// subtable of one glyph whose class-pair matrix, 33,000 second classes, puts
// its coverage beyond reach (the coverage offset points into the matrix,
// whose first values read as a coverage of glyph 1). Dropping the table
// would lose the kerning, so the command is refused and nothing changes.
TEST(Renumbering, ALayoutTableThatCannotBeWrittenRefusesTheChange) {
  TRenumberFixture f;
  layouttest::TBytes wide;
  wide.U16(2).U16(16).U16(0x0004).U16(0).U16(0).U16(0).U16(1).U16(33000);
  for (int i = 0; i < 33000; ++i) wide.U16(i < 3 ? 1 : 0xFFF0);
  AddRaw(f.M.Font(), "GPOS", layouttest::CommonTable({{2, wide}}));
  const TCommandState before = CommandStateOf(f.M.Font());
  const TTableBytesByTag raw = f.M.Font().RawTableBytes();
  f.Select({4});
  try {
    f.M.DeleteGlyphs();
    ADD_FAILURE() << "the deletion went through";
  } catch (const FontException& e) {
    const std::string said = e.what();
    EXPECT_NE(said.find("GPOS: a subtable of a lookup of type 2"), std::string::npos) << said;
    EXPECT_NE(said.find("cannot be split"), std::string::npos) << said;
    EXPECT_NE(said.find("Nothing was changed"), std::string::npos) << said;
  }
  EXPECT_TRUE(f.Questions.empty());
  EXPECT_EQ(CommandStateOf(f.M.Font()), before);
  EXPECT_EQ(f.M.Font().RawTableBytes(), raw);
  EXPECT_FALSE(f.M.History().CanUndo());
}

TEST(Renumbering, AppendingKeepsEveryTableByteForByte) {
  TRenumberFixture f;
  AddRaw(f.M.Font(), "GSUB", {0, 1, 0, 0, 0, 10, 0, 10, 0, 10, 0, 0});
  TTableBytesByTag raw = f.M.Font().RawTableBytes();
  f.M.InsertGlyphs(5, TTrueTypeFontManager::ipAfterLast);
  EXPECT_EQ(f.M.Font().GlyphCount(), 17u);
  // gvar holds one record per glyph: even appended glyphs change it.
  raw.erase("gvar");
  EXPECT_EQ(f.M.Font().RawTableBytes(), raw);
  ASSERT_EQ(f.Questions.size(), 1u);
  EXPECT_EQ(f.Questions[0], "Inserting glyphs will remove the tables gvar, which this program cannot renumber. Continue?");
  EXPECT_EQ(f.M.Font().Hmtx()->AdvanceWidth(16), 512);  // OS/2 average width
}

// Undo deletes the appended glyphs, which writes every layout table anew:
// the font's own bytes must come back all the same (DejaVu's GSUB, GPOS and
// GDEF came back repacked).
TEST(Renumbering, AppendingThenUndoGivesBackTheFontsBytes) {
  const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << file;
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(file);
  const std::vector<uint8_t> before = m.Font().SaveToBytes(TFontFileFormat::TrueType);
  m.InsertGlyphs(3, TTrueTypeFontManager::ipAfterLast);
  ASSERT_TRUE(m.History().CanUndo());
  m.Undo();
  EXPECT_EQ(m.Font().SaveToBytes(TFontFileFormat::TrueType), before);
}

TEST(Renumbering, EditWindowsFollowInOneNotification) {
  TSelectedGlyphEditWindowList list;
  int deleted = 0, renumbered = 0;
  static int a, b, c;
  list.Subscribe(&a, 2, [&](TGlyphNotification n) { deleted += n == gnDeleted; renumbered += n == gnRenumbered; });
  list.Subscribe(&b, 5, [&](TGlyphNotification n) { renumbered += n == gnRenumbered; });
  list.Subscribe(&c, 9, [&](TGlyphNotification n) { renumbered += n == gnRenumbered; });
  list.GlyphsRenumbered(TGlyphMap::Deletion(12, {0, 2, 3}));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(renumbered, 2);  // the two live windows, once each
  EXPECT_TRUE(list.HasEntry(2));  // was 5
  EXPECT_TRUE(list.HasEntry(6));  // was 9
  EXPECT_FALSE(list.HasEntry(5));
}

}  // namespace

namespace {

std::vector<uint8_t> Saved(TTrueTypeFont& F) {
  TMemoryStream m;
  F.SaveToStream(m);
  return m.Bytes();
}

// A real font with every kind of table: each change and its undo give the
// file back byte for byte.
TEST(Renumbering, UndoGivesARealFontBackByteForByte) {
  const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TTrueTypeFontManager m;
  m.Font().LoadFromFile(file);
  const std::vector<uint8_t> original = Saved(m.Font());
  const int n = int(m.Font().GlyphCount());
  const std::function<void()> commands[] = {
      [&] { m.InsertGlyphs(4, TTrueTypeFontManager::ipAtTop); },
      [&] {
        m.SelectedGlyphs().Clear();
        for (int g = 3; g < n; g += 97) m.SelectedGlyphs().SetSelected(g, true);
        m.DeleteGlyphs();
      },
      [&] { m.ExchangeGlyphs(36, n - 5); },
  };
  for (const auto& command : commands) {
    command();
    const std::vector<uint8_t> changed = Saved(m.Font());
    EXPECT_NE(changed, original);
    m.Undo();
    EXPECT_EQ(Saved(m.Font()), original);
    m.Redo();
    EXPECT_EQ(Saved(m.Font()), changed);
    m.Undo();
  }
}

}  // namespace

namespace {

// Colour glyphs g5 (layers g7 and g8) and g6 (layer g8) in COLR, an sbix
// strike where g10 is a 'dupe' of g9's picture, and an embedded bitmap
// strike where g11's image is a composite of g3's.
void AddColour(TTrueTypeFont& F) {
  AddRaw(F, "COLR", {0, 0, 0, 2, 0, 0, 0, 14, 0, 0, 0, 26, 0, 3,  // two bases at 14, three layers at 26
                     0, 5, 0, 0, 0, 2, 0, 6, 0, 2, 0, 1,          // g5: layers 0..1, g6: layer 2
                     0, 7, 0, 0, 0, 8, 0, 1, 0, 8, 0, 2});        // layers g7, g8, g8
  std::vector<uint8_t> sbix = {0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 12, 0, 20, 0, 72};  // one strike at 12
  const uint8_t png[] = {0, 0, 0, 0, 'p', 'n', 'g', ' ', 0xAA, 0xBB};
  const uint8_t dupe[] = {0, 0, 0, 0, 'd', 'u', 'p', 'e', 0, 9};
  const size_t glyphs = F.GlyphCount(), dataAt = 4 + 4 * (glyphs + 1);
  for (size_t g = 0; g <= glyphs; ++g) {
    const uint32_t at = uint32_t(dataAt + (g > 9 ? 10 : 0) + (g > 10 ? 10 : 0));
    for (int i = 3; i >= 0; --i) sbix.push_back(uint8_t(at >> (8 * i)));
  }
  sbix.insert(sbix.end(), std::begin(png), std::end(png));
  sbix.insert(sbix.end(), std::begin(dupe), std::end(dupe));
  AddRaw(F, "sbix", sbix);
  const std::vector<uint8_t> line = {7, 0xFF, 8, 1, 0, 0, 0, 0, 7, 0xFF, 0, 0};  // sbit line metrics
  std::vector<uint8_t> eblc = {0, 2, 0, 0, 0, 0, 0, 1,                            // one strike
                               0, 0, 0, 0x38, 0, 0, 0, 0x30, 0, 0, 0, 2, 0, 0, 0, 0};  // two subtables at 56
  eblc.insert(eblc.end(), line.begin(), line.end());
  eblc.insert(eblc.end(), line.begin(), line.end());
  const std::vector<uint8_t> rest = {
      0, 3, 0, 11, 8, 8, 1, 1,                                     // glyphs 3..11, 8 ppem, 1 bit
      0, 3, 0, 3, 0, 0, 0, 0x10, 0, 11, 0, 11, 0, 0, 0, 0x20,      // 56: g3, g11
      0, 1, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 6,              // 72: g3, format 1 image at 4
      0, 1, 0, 8, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 12};           // 88: g11, format 8 image at 10
  eblc.insert(eblc.end(), rest.begin(), rest.end());
  AddRaw(F, "EBLC", eblc);
  AddRaw(F, "EBDT", {0, 2, 0, 0,                           // version 2
                     1, 1, 0, 1, 1, 0x80,                  // g3: 1 x 1, set
                     1, 1, 0, 1, 1, 0, 0, 1, 0, 3, 1, 1});  // g11: one component, g3 at (1, 1)
}

// Deleting glyphs that other glyphs' colour is made of: the question names
// those glyphs, No changes nothing, Yes deletes and says who lost colour.
TEST(Renumbering, DeletingWhatColourIsMadeOfAsksFirst) {
  struct Case {
    std::initializer_list<int> Deleted;
    const char* Named;  // in the question; nullptr: no question
  };
  const Case cases[] = {
      {{8}, "take the colour from g5 and g6"},
      {{7, 9}, "take the colour from g5 and g10"},
      {{3}, "take the colour from g11"},
      {{5, 10}, nullptr},  // colour glyphs themselves: nobody else loses colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named ? c.Named : "no question");
    TTrueTypeFontManager m;
    BuildCommandFont(m);
    AddColour(m.Font());
    std::vector<std::string> questions, reports;
    bool answer = false;
    m.OnConfirmTableLoss = [&](TTrueTypeFontManager&, const std::string& Q) {
      questions.push_back(Q);
      return answer;
    };
    m.OnTablesRemoved = [&](TTrueTypeFontManager&, const std::string& R) { reports.push_back(R); };
    const TCommandState before = CommandStateOf(m.Font());
    const auto tables = m.Font().RawTableBytes();
    auto select = [&] {
      m.SelectedGlyphs().Clear();
      for (int g : c.Deleted) m.SelectedGlyphs().SetSelected(g, true);
    };
    select();
    m.DeleteGlyphs();
    if (!c.Named) {
      EXPECT_TRUE(questions.empty());
      EXPECT_TRUE(reports.empty());
      EXPECT_EQ(m.Font().GlyphCount(), 12 - c.Deleted.size());
      continue;
    }
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(c.Named), std::string::npos) << questions[0];
    EXPECT_EQ(questions[0].find("remove the tables"), std::string::npos) << questions[0];
    EXPECT_EQ(CommandStateOf(m.Font()), before);  // No
    EXPECT_EQ(m.Font().RawTableBytes(), tables);
    EXPECT_FALSE(m.History().CanUndo());

    answer = true;
    select();
    m.DeleteGlyphs();
    EXPECT_EQ(m.Font().GlyphCount(), 12 - c.Deleted.size());
    ASSERT_EQ(reports.size(), 1u);
    const std::string named = std::string(c.Named).substr(std::string("take the colour from ").size());
    EXPECT_NE(reports[0].find("colour: "), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("(" + named + ")"), std::string::npos) << reports[0];
    m.Undo();
    EXPECT_EQ(CommandStateOf(m.Font()), before);
  }
}

}  // namespace
