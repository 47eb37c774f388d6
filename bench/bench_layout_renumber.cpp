// Renumbering the large GSUB and GPOS tables of installed fonts: FreeSerif
// (10,538 glyphs) and member 0 of Noto Sans CJK (65,535 glyphs, so no room to
// insert), for one glyph deleted, one inserted near the front, the second and
// the second-last exchanged, and 46,000 glyphs deleted at once.
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>

#include "fontfile/layout/layoutrenumber.h"
#include "fontfile/stream.h"

namespace {

struct TTableCase {
  const char* File;
  const char* Tag;
};

const TTableCase kTables[] = {
    {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", "GSUB"},
    {"/usr/share/fonts/truetype/freefont/FreeSerif.ttf", "GPOS"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "GSUB"},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "GPOS"},
};

// The bytes of one table of a font file (member 0 of a collection) and the
// glyph count; empty when the font lacks it.
std::vector<uint8_t> ReadTable(const std::string& File, const std::string& Tag, size_t& GlyphCount) {
  const auto f = tsy::ReadWholeFile(File);
  auto u16 = [&](size_t p) -> uint32_t { return p + 2 <= f->size() ? uint32_t((*f)[p] << 8 | (*f)[p + 1]) : 0; };
  auto u32 = [&](size_t p) -> uint32_t { return u16(p) << 16 | u16(p + 2); };
  const size_t dir = u32(0) == 0x74746366 ? u32(12) : 0;  // 'ttcf'
  std::vector<uint8_t> table;
  for (uint32_t i = 0, n = u16(dir + 4); i < n; ++i) {
    const size_t rec = dir + 12 + 16 * i;
    const std::string tag(f->begin() + ptrdiff_t(rec), f->begin() + ptrdiff_t(rec + 4));
    const size_t offset = u32(rec + 8), length = u32(rec + 12);
    if (offset + length > f->size()) continue;
    if (tag == "maxp") GlyphCount = u16(offset + 4);
    if (tag == Tag) table.assign(f->begin() + ptrdiff_t(offset), f->begin() + ptrdiff_t(offset + length));
  }
  return table;
}

void BM_RenumberLayout(benchmark::State& State) {
  const TTableCase& c = kTables[State.range(0)];
  size_t count = 0;
  const std::vector<uint8_t> table = ReadTable(c.File, c.Tag, count);
  if (table.empty()) return State.SkipWithError("font or table not installed");
  tsy::TGlyphMap map;
  switch (State.range(1)) {
    case 0: map = tsy::TGlyphMap::Deletion(count, {int32_t(count / 2)}); break;
    case 1: map = tsy::TGlyphMap::Insertion(count, {1}); break;
    case 2: map = tsy::TGlyphMap::Exchange(count, 1, int32_t(count) - 2); break;
    default: {
      std::vector<int32_t> many(std::min<size_t>(46000, count - 1));
      std::iota(many.begin(), many.end(), int32_t(count - many.size()));
      map = tsy::TGlyphMap::Deletion(count, many);
    }
  }
  if (map.NewCount() > 0xFFFF) return State.SkipWithError("no room for another glyph");
  for (auto _ : State) benchmark::DoNotOptimize(tsy::RenumberLayoutTable(c.Tag, table, map).size());
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(table.size()));
  static const char* const kMaps[] = {"delete one", "insert one", "exchange two", "delete 46000"};
  State.SetLabel(std::string(c.File).substr(std::string(c.File).rfind('/') + 1) + " " + c.Tag + ", " +
                 kMaps[State.range(1)]);
}
BENCHMARK(BM_RenumberLayout)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

}  // namespace
