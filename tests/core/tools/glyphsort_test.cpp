// Glyph sorting: the order computed on an index array must equal the order
// that exchanging glyphs in the font one by one produces, glyph 0 stays, and
// the document is reordered once with the history cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include "core/document/glyphcommands_support.h"
#include "document/bookmarks.h"
#include "document/sortglyphs.h"
#include "fontfile/renumber/glyphmap.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"
#include "support/documentedquicksort.h"
#include "tools/glyphsort.h"

using namespace tsy;
using namespace tsytest;

namespace {

constexpr int kGlyphs = 48;

// The Part's algorithm as literally as it reads: glyphs exchanged in the
// font itself, every lookup made on the font as it is at that moment.
struct TLiteralSort {
  TTrueTypeFontManager& M;
  int F = 0;

  TCmapEncodingSubTable* Sub(uint16_t P, uint16_t E) {
    TTableCmap* c = M.Font().Cmap();
    return c ? c->FindSubTable(P, E) : nullptr;
  }
  int64_t Code(int X) {
    if (TCmapEncodingSubTable* uni = Sub(3, 1)) {
      int64_t c = uni->CharOf(uint16_t(X));
      if (c < 0 && Sub(3, 10)) c = Sub(3, 10)->CharOf(uint16_t(X));
      return c;
    }
    return Sub(3, 0) ? Sub(3, 0)->CharOf(uint16_t(X)) : -1;
  }
  int Compare(int A, int B) {
    const int64_t a = Code(A), b = Code(B);
    if (a >= 0 && b >= 0) return a < b ? -1 : a > b;
    if (a >= 0) return -1;
    if (b >= 0) return 1;
    const int c = M.Font().Post()->GetName(size_t(A)).compare(M.Font().Post()->GetName(size_t(B)));
    return c < 0 ? -1 : c > 0;
  }
  void Swap(int A, int B) { M.ExchangeGlyphs(A, B); }
  void Place(int& I, int G) {
    if (G >= I) {
      if (G > I) Swap(I, G);
      ++I;
    }
  }
  void QuickSort(int L, int R) {
    DocumentedQuickSort(L, R, [this](int A, int B) { return Compare(A, B); }, [this](int A, int B) { Swap(A, B); });
  }
  void Run() {
    F = int(M.Font().GlyphCount());
    int i = 1;  // glyph 0 stays
    auto mac = [&](uint32_t code) { return Sub(1, 0) ? Sub(1, 0)->GlyphOf(code) : -1; };
    for (uint32_t c : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                       29, 30, 31})
      Place(i, mac(c));
    for (uint32_t c : {0, 8, 29}) Place(i, mac(c));
    Place(i, mac(13));
    for (int n = 0; n < kStandardMacGlyphCount; ++n) {
      const TheTheMacintoshCharacterSets& e = StandardMacGlyph(n);
      int g = Sub(1, 0) && e.MacCode > 0 && e.MacCode != 0xFFFF ? mac(e.MacCode) : -1;
      if (g < 0 && Sub(3, 1) && e.Unicode >= 0) g = Sub(3, 1)->GlyphOf(uint32_t(e.Unicode));
      Place(i, g);
    }
    if (i < F - 1) QuickSort(i, F - 1);
  }
};

enum TCmapKind { ckMacAndUnicode, ckNone, ckSymbol, ckUnicodeAndFull };

// Glyph identity is the advance width (600 + original index). Names repeat
// and mix cases; several glyphs share codes' neighbourhoods so the quick
// sort meets ties and pivots that move.
void BuildSortFont(TTrueTypeFontManager& M, TCmapKind Kind, uint32_t Seed) {
  BuildCommandFont(M, kGlyphs);
  TTrueTypeFont& f = M.Font();
  uint32_t r = Seed;
  auto next = [&r](uint32_t n) {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % n;
  };
  const char* names[] = {"a", "B", "b", "A", "zeta", ".null", "Zeta", "a.alt", "\xE9", ""};
  TTablePost* post = f.Post();
  post->Names[0] = ".notdef";
  for (int g = 1; g < kGlyphs; ++g) post->Names[size_t(g)] = names[next(10)];
  TTableCmap* cmap = f.Cmap();
  cmap->DeleteSubTable(3, 1);
  if (Kind == ckNone) return;
  if (Kind == ckSymbol) {
    TCmapEncodingSubTable* s = cmap->CreateSubTable(3, 0);
    for (int g = 1; g < kGlyphs; g += 2) s->AddMapping(uint16_t(g), 0xF020 + next(40));
    return;
  }
  TCmapEncodingSubTable* uni = cmap->CreateSubTable(3, 1);
  for (int g = 1; g < kGlyphs; ++g)
    if (next(3) != 0) uni->AddMapping(uint16_t(g), 0x20 + next(120));
  // A glyph with two codes sorts by the first it was given.
  uni->AddMapping(15, 0x41);
  uni->AddMapping(15, 0x61);
  if (Kind == ckUnicodeAndFull) {
    TCmapEncodingSubTable* full = cmap->CreateSubTable(3, 10);
    for (int g = 1; g < kGlyphs; g += 3) full->AddMapping(uint16_t(g), 0x1D400 + next(30));
    return;
  }
  TCmapEncodingSubTable* mac = cmap->CreateSubTable(1, 0);
  for (uint32_t c = 1; c <= 31; ++c)
    if (c != 8 && c != 9 && c != 13) mac->AddMapping(5, c);
  mac->AddMapping(7, 0);
  mac->AddMapping(7, 8);
  mac->AddMapping(9, 13);
  mac->AddMapping(30, 0x41);  // A
  mac->AddMapping(12, 0x61);  // a
  mac->AddMapping(20, 0x20);  // space
  mac->AddMapping(0, 0x2E);   // a period on .notdef must not move it
}

std::vector<int> Identities(const TTrueTypeFont& F) {
  std::vector<int> ids;
  for (size_t g = 0; g < F.GlyphCount(); ++g) ids.push_back(F.Hmtx()->AdvanceWidth(int(g)) - 600);
  return ids;
}

}  // namespace

TEST(GlyphSort, OrderEqualsExchangingGlyphsOneByOne) {
  const struct {
    const char* Name;
    TCmapKind Kind;
  } cases[] = {{"mac and unicode", ckMacAndUnicode},
               {"no subtable: names only", ckNone},
               {"symbol subtable only", ckSymbol},
               {"unicode with full repertoire", ckUnicodeAndFull}};
  for (const auto& c : cases)
    for (uint32_t seed : {1u, 7u, 1234u}) {
      SCOPED_TRACE(std::string(c.Name) + " seed " + std::to_string(seed));
      TTrueTypeFontManager literal, ours;
      BuildSortFont(literal, c.Kind, seed);
      BuildSortFont(ours, c.Kind, seed);
      TLiteralSort{literal}.Run();
      ASSERT_TRUE(SortGlyphs(ours));
      const std::vector<int> ids = Identities(ours.Font());
      EXPECT_EQ(ids, Identities(literal.Font()));
      EXPECT_EQ(ids[0], 0);
      if (c.Kind == ckMacAndUnicode) {
        // The control glyph, then the one of codes 0 and 8, then code 13.
        EXPECT_EQ((std::vector<int>{ids[1], ids[2], ids[3]}), (std::vector<int>{5, 7, 9}));
        EXPECT_EQ(ids[4], 20);  // space is the first standard glyph with a code
      }
      if (c.Kind == ckNone) {
        // Names by byte value: upper case before lower case, "\xE9" last.
        std::vector<std::string> names;
        for (size_t g = 1; g < ours.Font().GlyphCount(); ++g) names.push_back(ours.Font().Post()->GetName(g));
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
        EXPECT_EQ(names.back(), "\xE9");
      }
    }
}

TEST(GlyphSort, GlyphZeroStaysWithoutAMacintoshSubtable) {
  // .notdef without a code would otherwise sort among the unmapped glyphs by
  // its name.
  TTrueTypeFontManager m;
  BuildSortFont(m, ckUnicodeAndFull, 3);
  m.Font().Post()->Names[0] = "zzz";
  ASSERT_TRUE(SortGlyphs(m));
  EXPECT_EQ(m.Font().Post()->GetName(0), "zzz");
  EXPECT_EQ(m.Font().Hmtx()->AdvanceWidth(0), 600);
}

TEST(GlyphSort, TheDocumentIsReorderedOnceWithoutHistoryAndWindowsFollow) {
  TTrueTypeFontManager m;
  BuildSortFont(m, ckMacAndUnicode, 7);
  m.ExchangeGlyphs(1, 2);  // a level the sort must clear
  const int watched = 9;   // goes to position 3
  int window = 0;
  int renumbered = 0;
  m.EditWindows().Subscribe(&window, watched, [&](TGlyphNotification n) { renumbered += n == gnRenumbered; });
  m.EditWindows().SelectPoint(&window, watched, 0, 1);
  m.SelectedGlyphs().SetSelected(4, true);
  ASSERT_TRUE(SortGlyphs(m));
  EXPECT_EQ(m.EditWindows().GlyphOfWindow(&window), 3);
  EXPECT_TRUE(m.EditWindows().IsPointSelected(3, 0, 1));
  EXPECT_GE(renumbered, 1);
  EXPECT_TRUE(m.History().UndoList().empty());
  EXPECT_TRUE(m.IsModified());
  EXPECT_EQ(m.SelectedGlyphs().Count(), 0);
}

TEST(GlyphSort, AStopEndsTheComputationWithoutAnOrder) {
  TTrueTypeFontManager m;
  BuildSortFont(m, ckMacAndUnicode, 1);
  const TGlyphSortKeys keys = GlyphSortKeysOf(m.Font());
  std::atomic<bool> stop{false};
  std::vector<int> reports;
  const auto order = ComputeGlyphSortOrder(
      keys,
      [&](int p) {
        reports.push_back(p);
        stop = true;
      },
      &stop);
  EXPECT_FALSE(order.has_value());
  EXPECT_EQ(reports.size(), 1u);
  // Without a stop every report differs from the one before.
  reports.clear();
  ASSERT_TRUE(ComputeGlyphSortOrder(keys, [&](int p) { reports.push_back(p); }).has_value());
  EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end()), reports.end());
  EXPECT_TRUE(ComputeGlyphSortOrder(TGlyphSortKeys{})->empty());
}

TEST(GlyphSort, PercentRoundsHalvesToEven) {
  const struct {
    uint64_t Done, Total;
    int Percent;
  } cases[] = {{1, 8, 12}, {3, 8, 38}, {1, 200, 0}, {3, 200, 2}, {65535, 65535, 100}, {2, 3, 67}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(SortPercent(c.Done, c.Total), c.Percent) << c.Done << "/" << c.Total;
}

TEST(Bookmarks, AnIndexBookmarkFollowsAReorderAndACharacterBookmarkStays) {
  TBookmarks b;
  b.Items(0) = {-1, 4};
  b.Items(1) = {0x41, 4};
  b.Items(2) = {-1, 70000};  // past the font: left alone
  b.FollowGlyphMap(TGlyphMap::Permutation({0, 4, 1, 2, 3}));
  EXPECT_EQ(b.Items(0), (TBookmark{-1, 1}));
  EXPECT_EQ(b.Items(1), (TBookmark{0x41, 4}));
  EXPECT_EQ(b.Items(2), (TBookmark{-1, 70000}));
}
