// Open and save real fonts, then ask FreeType whether what the font had is
// still there: every kerning pair of every horizontal format 0 subtable with
// FreeType's value, and every glyph name.
//
// Arguments: font files. The pairs are listed from the original kern table's
// bytes by this program's own small reader, independent of the one tested.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fontfile/truetypefont.h"
#include "sfnttable.h"

namespace {

// (Left, Right) of every pair of the horizontal, not cross-stream, format 0
// subtables of a version 0 table.
std::set<std::pair<unsigned, unsigned>> KerningPairs(const std::vector<uint8_t>& Kern) {
  std::set<std::pair<unsigned, unsigned>> pairs;
  if (U16(Kern, 0) != 0) return pairs;
  size_t at = 4;
  for (unsigned i = 0, n = U16(Kern, 2); i < n && at + 14 <= Kern.size(); ++i) {
    const unsigned length = U16(Kern, at + 2), coverage = U16(Kern, at + 4), count = U16(Kern, at + 6);
    if ((coverage >> 8) == 0 && (coverage & 1) && !(coverage & 4))
      for (size_t k = 0; k < count && at + 14 + 6 * k + 6 <= Kern.size(); ++k)
        pairs.emplace(U16(Kern, at + 14 + 6 * k), U16(Kern, at + 16 + 6 * k));
    if (length < 14) break;
    at += length;
  }
  return pairs;
}

// Every failure printed; the number of them returned.
int Check(FT_Library Library, const std::string& File, const std::string& Saved) {
  tsy::TTrueTypeFont font;
  font.LoadFromFile(File);
  font.SaveToFile(Saved);
  FT_Face a = nullptr, b = nullptr;
  if (FT_New_Face(Library, File.c_str(), 0, &a) != 0 || FT_New_Face(Library, Saved.c_str(), 0, &b) != 0) {
    std::printf("FAIL %s: FreeType cannot open the original or the saved font\n", File.c_str());
    return 1;
  }
  int failures = 0;
  const auto pairs = KerningPairs(SfntTable(a, "kern"));
  const auto savedPairs = KerningPairs(SfntTable(b, "kern"));
  size_t differ = 0;
  for (const auto& [l, r] : pairs) {
    FT_Vector va{}, vb{};
    FT_Get_Kerning(a, l, r, FT_KERNING_UNSCALED, &va);
    FT_Get_Kerning(b, l, r, FT_KERNING_UNSCALED, &vb);
    if (va.x != vb.x && differ++ < 5)
      std::printf("FAIL %s: pair %u %u kerns %ld, saved %ld\n", File.c_str(), l, r, long(va.x), long(vb.x));
  }
  if (differ || savedPairs != pairs) {
    std::printf("FAIL %s: %zu of %zu pairs differ, %zu pairs saved\n", File.c_str(), differ, pairs.size(),
                savedPairs.size());
    ++failures;
  }
  size_t names = 0, lost = 0;
  if (FT_HAS_GLYPH_NAMES(a)) {
    char na[256], nb[256];
    for (FT_Long g = 0; g < a->num_glyphs; ++g) {
      if (FT_Get_Glyph_Name(a, FT_UInt(g), na, sizeof na) != 0 || !na[0]) continue;
      ++names;
      if (FT_Get_Glyph_Name(b, FT_UInt(g), nb, sizeof nb) != 0 || std::string(na) != nb) {
        if (lost++ < 5) std::printf("FAIL %s: glyph %ld named \"%s\", saved \"%s\"\n", File.c_str(), long(g), na, nb);
      }
    }
    if (lost) {
      std::printf("FAIL %s: %zu of %zu glyph names lost\n", File.c_str(), lost, names);
      ++failures;
    }
  }
  if (!failures) std::printf("ok %s: %zu kerning pairs, %zu glyph names\n", File.c_str(), pairs.size(), names);
  FT_Done_Face(a);
  FT_Done_Face(b);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  FT_Library library = nullptr;
  if (argc < 2 || FT_Init_FreeType(&library)) {
    std::fprintf(stderr, "usage: tsy_kept_data_check FONT...\n");
    return 2;
  }
  const std::string saved =
      (std::filesystem::temp_directory_path() / ("tsy_kept_data_" + std::to_string(getpid()) + ".ttf")).string();
  int failures = 0, checked = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::exists(argv[i])) {
      std::printf("skip %s (not installed)\n", argv[i]);
      continue;
    }
    try {
      failures += Check(library, argv[i], saved);
      ++checked;
    } catch (const std::exception& e) {
      std::printf("FAIL %s: %s\n", argv[i], e.what());
      ++failures;
    }
  }
  std::filesystem::remove(saved);
  FT_Done_FreeType(library);
  if (checked == 0) std::printf("FAIL no font checked\n");
  return failures == 0 && checked > 0 ? 0 : 1;
}
