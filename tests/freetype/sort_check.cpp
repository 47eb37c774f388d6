// Sorts real fonts and asks FreeType and HarfBuzz whether anything but the
// glyph order changed: glyph 0 stays .notdef, every character of the (3, 1)
// subtable keeps its outline and advance, hb-shape gives the same names and
// positions, and the order equals the one computed here, independently,
// from FreeType's view of the font by exchanging glyph records one by one.
//
// Arguments: TSYTOOL FONT... A FONT of the form FILE#N, or an OpenType file,
// is converted to TrueType with tsytool first.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/sortglyphs.h"
#include "fontfile/tables/macglyphs.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "../support/documentedquicksort.h"
#include "sfnttable.h"
#include "tools/glyphsort.h"

namespace {

// The sort keys of one glyph. Glyph keeps the glyph's original index while records are swapped, so
// the final order is read back from it.
struct TRecord {
  int Glyph = 0;      // index in the original font
  long Code = -1;     // sort code, -1 none
  std::string Name;
};

// Keys as FreeType reads them: the first (lowest) character of each glyph
// in a charmap, a character's glyph, the glyph names.
struct TFreeTypeKeys {
  // One record per glyph, in index order until ExpectedOrder rearranges them.
  std::vector<TRecord> Records;
  bool HasUnicode = false;
};

// Returns the first charmap with this platform and encoding, or null.
FT_CharMap FindCharmap(FT_Face Face, int Platform, int Encoding) {
  for (int i = 0; i < Face->num_charmaps; ++i)
    if (Face->charmaps[i]->platform_id == Platform && Face->charmaps[i]->encoding_id == Encoding)
      return Face->charmaps[i];
  return nullptr;
}

// FreeType walks the charmap in ascending character order and emplace ignores later keys, so each
// glyph keeps its lowest character. For example, a glyph reached from U+0041 and U+00C0 gets 0x41.
// The walk ends when FreeType reports glyph 0.
std::map<int, long> FirstCharOfGlyph(FT_Face Face, FT_CharMap Map) {
  std::map<int, long> first;
  // Selecting the map changes the face's active charmap, so every later lookup selects its own map
  // again.
  if (!Map || FT_Set_Charmap(Face, Map) != 0) return first;
  FT_UInt g = 0;
  for (FT_ULong c = FT_Get_First_Char(Face, &g); g != 0; c = FT_Get_Next_Char(Face, c, &g))
    first.emplace(int(g), long(c));  // ascending characters: the first stays
  return first;
}

// The standard-list index a format 2 post table gives the glyph, or -1.
int StandardIndex(const std::vector<uint8_t>& Post, int Glyph) {
  // Only a version 2.0 table qualifies; its 32-bit version is read as the halves 2 and 0.
  // numGlyphs sits at offset 32 and the 16-bit name indices start at 34.
  if (Post.size() < 34 || U16(Post, 0) != 2 || U16(Post, 2) != 0) return -1;
  // Glyphs past the table's own glyph count have no index entry.
  if (unsigned(Glyph) >= U16(Post, 32)) return -1;
  const unsigned index = U16(Post, 34 + 2 * size_t(Glyph));
  // Indices below the standard count name a standard Macintosh glyph. Higher ones refer to the
  // font's own name strings, so -1 is returned.
  return index < unsigned(tsy::kStandardMacGlyphCount) ? int(index) : -1;
}

TFreeTypeKeys KeysOf(FT_Face Face) {
  TFreeTypeKeys k;
  const std::vector<uint8_t> post = SfntTable(Face, "post");
  const int n = int(Face->num_glyphs);
  // Windows Unicode BMP (3, 1), full Unicode (3, 10) and symbol (3, 0).
  FT_CharMap uni = FindCharmap(Face, 3, 1), full = FindCharmap(Face, 3, 10), symbol = FindCharmap(Face, 3, 0);
  k.HasUnicode = uni != nullptr;
  const std::map<int, long> u = FirstCharOfGlyph(Face, uni), f = FirstCharOfGlyph(Face, full),
                            s = FirstCharOfGlyph(Face, symbol);
  for (int g = 0; g < n; ++g) {
    TRecord r;
    r.Glyph = g;
    auto find = [g](const std::map<int, long>& M) { auto it = M.find(g); return it == M.end() ? -1L : it->second; };
    // The code comes from the BMP subtable and falls back to the full one. The symbol subtable is
    // used only when there is no (3, 1) subtable.
    if (uni) {
      r.Code = find(u);
      if (r.Code < 0 && full) r.Code = find(f);
    } else if (symbol) {
      r.Code = find(s);
    }
    if (FT_HAS_GLYPH_NAMES(Face)) {
      char name[256] = {};
      if (FT_Get_Glyph_Name(Face, FT_UInt(g), name, sizeof name) == 0) r.Name = name;
      // The editor sorts by the names as it spells them, and it spells three
      // of the standard Macintosh entries its own way ("null", "CR", ...).
      if (const int standard = StandardIndex(post, g); standard >= 0) r.Name = tsy::StandardMacGlyph(standard).Name;
    }
    k.Records.push_back(r);
  }
  return k;
}

// The sort as the user documentation states it, on whole records.
struct TPlainSort {
  std::vector<TRecord>& R;
  // Three-way comparison returning -1, 0 or 1. Two coded records compare by code, and a coded
  // record goes before an uncoded one. Two uncoded records compare their names bytewise. For
  // example, code 0x41 against no code gives -1, and names "b" against "a" give 1.
  int Compare(int A, int B) const {
    const TRecord &a = R[size_t(A)], &b = R[size_t(B)];
    if (a.Code >= 0 && b.Code >= 0) return a.Code < b.Code ? -1 : a.Code > b.Code;
    if (a.Code >= 0) return -1;
    if (b.Code >= 0) return 1;
    const int c = a.Name.compare(b.Name);
    return c < 0 ? -1 : c > 0;
  }
  // Swapping whole records keeps each Glyph index with its keys. R_ avoids hiding the member R.
  void QuickSort(int L, int R_) {
    DocumentedQuickSort(
        L, R_, [this](int A, int B) { return Compare(A, B); },
        [this](int A, int B) { std::swap(R[size_t(A)], R[size_t(B)]); });
  }
};

// Position 0 is never touched, because i starts at 1. Glyphs reached through Macintosh control
// codes, then through the standard Macintosh list, each take the next free position. The records
// left over are sorted by TPlainSort.
std::vector<int32_t> ExpectedOrder(FT_Face Face) {
  TFreeTypeKeys k = KeysOf(Face);
  std::vector<TRecord>& r = k.Records;
  const int n = int(r.size());
  // A linear search, so each place call costs O(n).
  auto where = [&](int Glyph) {
    for (int p = 0; p < n; ++p)
      if (r[size_t(p)].Glyph == Glyph) return p;
    return -1;
  };
  int i = 1;
  auto place = [&](int Glyph) {
    if (Glyph < 0 || Glyph >= n) return;
    const int at = where(Glyph);
    // A glyph already at a position below i has been placed and is left there, so a glyph found
    // twice keeps its first position. This also leaves glyph 0 at position 0.
    if (at >= i) {
      std::swap(r[size_t(i)], r[size_t(at)]);
      ++i;
    }
  };
  // A Macintosh lookup finds nothing (-1) only where the subtable has no
  // entry: format 0 holds all 256 codes, .notdef for the unused ones.
  // Format 6 holds every code of its range the same way.
  FT_CharMap macMap = FindCharmap(Face, 1, 0);
  // The half-open range of codes the Macintosh subtable covers. 0 to 0 covers nothing.
  unsigned coveredFirst = 0, coveredEnd = 0;
  if (macMap && FT_Get_CMap_Format(macMap) == 0) coveredEnd = 256;
  if (macMap && FT_Get_CMap_Format(macMap) == 6) {
    const std::vector<uint8_t> cmap = SfntTable(Face, "cmap");
    // The cmap header holds its record count at offset 2, followed by 8-byte records: platform,
    // encoding and a 32-bit offset. In a format 6 subtable, firstCode is at +6 and entryCount at
    // +8. If several (1, 0) records exist, the last one read wins.
    for (unsigned i = 0, n = U16(cmap, 2); i < n; ++i) {
      const size_t record = 4 + 8 * size_t(i);
      if (U16(cmap, record) != 1 || U16(cmap, record + 2) != 0) continue;
      const size_t at = size_t(U16(cmap, record + 4)) << 16 | U16(cmap, record + 6);
      coveredFirst = U16(cmap, at + 6);
      coveredEnd = coveredFirst + U16(cmap, at + 8);
    }
  }
  auto mac = [&](unsigned Code) {
    if (!macMap || FT_Set_Charmap(Face, macMap) != 0) return -1;
    const int g = int(FT_Get_Char_Index(Face, Code));
    // Inside the covered range, glyph 0 is a real .notdef entry and is returned. Outside it, 0
    // means no entry and becomes -1.
    return g > 0 || (Code >= coveredFirst && Code < coveredEnd) ? g : -1;
  };
  // Control codes 1 to 31 without 8, 9 and 13 come first, then 0, 8 and 29, then 13. Each place
  // takes the next position, so this order is the expected order.
  for (unsigned c = 1; c <= 31; ++c)
    if (c != 8 && c != 9 && c != 13) place(mac(c));
  for (unsigned c : {0u, 8u, 29u}) place(mac(c));
  place(mac(13));
  FT_CharMap uni = FindCharmap(Face, 3, 1);
  for (int e = 0; e < tsy::kStandardMacGlyphCount; ++e) {
    const auto& entry = tsy::StandardMacGlyph(e);
    // A MacCode of 0 or 0xFFFF means no Macintosh code. Such entries, and codes the Macintosh map
    // does not reach, fall back to the (3, 1) subtable, where glyph 0 means unmapped.
    int g = entry.MacCode > 0 && entry.MacCode != 0xFFFF ? mac(entry.MacCode) : -1;
    if (g < 0 && uni && entry.Unicode >= 0 && FT_Set_Charmap(Face, uni) == 0) {
      const int u = int(FT_Get_Char_Index(Face, FT_ULong(entry.Unicode)));
      g = u > 0 ? u : -1;
    }
    place(g);
  }
  // Sorting runs only when at least two records are still unplaced.
  if (i < n - 1) TPlainSort{r}.QuickSort(i, n - 1);
  std::vector<int32_t> order;
  for (const TRecord& rec : r) order.push_back(rec.Glyph);
  return order;
}

// Writes the advance, the contour end indices and each point with its on-curve bit as one string,
// so two glyphs compare with one string comparison. A load failure gives "load error" on either
// side.
std::string Outline(FT_Face Face, FT_UInt Glyph) {
  if (FT_Load_Glyph(Face, Glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return "load error";
  const FT_Outline& o = Face->glyph->outline;
  std::ostringstream s;
  s << Face->glyph->metrics.horiAdvance << ":";
  for (int c = 0; c < o.n_contours; ++c) s << o.contours[c] << ",";
  for (int p = 0; p < o.n_points; ++p) s << " " << o.points[p].x << "," << o.points[p].y << "," << (o.tags[p] & 1);
  return s.str();
}

// Shapes a fixed text holding ligature and kerning candidates with hb-shape; stderr is captured
// too. If popen fails, the result is an empty string.
std::string Shape(const std::string& File) {
  const std::string command = "hb-shape --text='Tessary: ffi fl AVAWAY Th 1/2 ' '" + File + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The unsorted and the sorted font are both saved through the editor from the same input, so they
// differ only by the sort. Every comparison is between these two files.
int Check(FT_Library Library, const std::string& Tool, std::string File, const std::string& Folder) {
  int failures = 0;
  auto fail = [&](const std::string& What) {
    std::printf("FAIL %s: %s\n", File.c_str(), What.c_str());
    ++failures;
  };
  // Converted fonts are written to the same path in the folder for each argument, overwriting the
  // previous one.
  if (File.find('#') != std::string::npos || File.ends_with(".otf") || File.ends_with(".ttc")) {
    const std::string converted = Folder + "/converted.ttf";
    if (std::system(("'" + Tool + "' convert '" + File + "' '" + converted + "'").c_str()) != 0) {
      fail("tsytool convert failed");
      return failures;
    }
    File = converted;
  }
  // An in-memory settings backend keeps stored user settings out of loading and saving.
  tsy::TRegistrySettings settings(std::make_shared<tsy::TMemorySettingsBackend>());
  const std::string plain = Folder + "/plain.ttf", sorted = Folder + "/sorted.ttf";
  std::vector<int32_t> order;
  {
    tsy::TTrueTypeFontManager m;
    tsy::LoadFontWithSettings(m.Font(), File, settings);
    m.SaveFontFile(plain, settings);
  }
  {
    tsy::TTrueTypeFontManager m;
    tsy::LoadFontWithSettings(m.Font(), File, settings);
    // order[k] is the original index of the glyph that lands at position k, the same form
    // ExpectedOrder returns.
    order = *tsy::ComputeGlyphSortOrder(tsy::GlyphSortKeysOf(m.Font()));
    if (!tsy::ApplyGlyphSortOrder(m, order)) fail("not applied");
    m.SaveFontFile(sorted, settings);
  }
  FT_Face before = nullptr, after = nullptr;
  if (FT_New_Face(Library, plain.c_str(), 0, &before) != 0 || FT_New_Face(Library, sorted.c_str(), 0, &after) != 0) {
    fail("FreeType cannot open the saved fonts");
    return failures;
  }
  // Both orders hold original indices, so the names at the first differing position are read from
  // the unsorted font.
  if (const std::vector<int32_t> expected = ExpectedOrder(before); order != expected) {
    size_t at = 0;
    while (at < order.size() && at < expected.size() && order[at] == expected[at]) ++at;
    char ours[64] = {}, theirs[64] = {};
    if (at < order.size()) FT_Get_Glyph_Name(before, FT_UInt(order[at]), ours, sizeof ours);
    if (at < expected.size()) FT_Get_Glyph_Name(before, FT_UInt(expected[at]), theirs, sizeof theirs);
    fail("the order differs from the independent computation at position " + std::to_string(at) + ": " + ours +
         " here, " + theirs + " there");
  }
  if (order.empty() || order[0] != 0) fail("glyph 0 moved");
  if (Outline(before, 0) != Outline(after, 0)) fail("glyph 0's outline changed");
  if (FT_HAS_GLYPH_NAMES(after)) {
    char name[64] = {};
    FT_Get_Glyph_Name(after, 0, name, sizeof name);
    char old[64] = {};
    FT_Get_Glyph_Name(before, 0, old, sizeof old);
    if (std::string(name) != old) fail(std::string("glyph 0 is named ") + name);
  }
  size_t codes = 0, differ = 0;
  // Every character of the unsorted font's (3, 1) subtable is looked up again in the sorted font.
  // The outline must match whatever index the character now reaches.
  if (FT_CharMap ub = FindCharmap(before, 3, 1), ua = FindCharmap(after, 3, 1);
      ub && ua && FT_Set_Charmap(before, ub) == 0 && FT_Set_Charmap(after, ua) == 0) {
    FT_UInt g = 0;
    for (FT_ULong c = FT_Get_First_Char(before, &g); g != 0; c = FT_Get_Next_Char(before, c, &g)) {
      ++codes;
      const FT_UInt h = FT_Get_Char_Index(after, c);
      // Only the first three differing characters are reported, but all are counted. to_string
      // writes the code in decimal, so 'A' appears as U+65.
      if (Outline(before, g) != Outline(after, h) && differ++ < 3)
        fail("U+" + std::to_string(c) + ": outline or advance differs");
    }
  }
  if (differ) fail(std::to_string(differ) + " of " + std::to_string(codes) + " characters differ");
  // hb-shape prints glyph names, so the outputs can be equal after renumbering only when the font
  // has names.
  if (FT_HAS_GLYPH_NAMES(before) && Shape(plain) != Shape(sorted)) fail("hb-shape output differs");
  std::printf("%s: %zu glyphs, %zu characters, %s\n", File.c_str(), order.size(), codes,
              failures ? "FAILED" : "ok");
  FT_Done_Face(before);
  FT_Done_Face(after);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TSYTOOL FONT...\n", argv[0]);
    return 2;
  }
  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) return 2;
  // mkdtemp replaces the Xs in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/tsy_sort_XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (!folder) return 2;
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    try {
      failures += Check(library, argv[1], argv[i], folder);
    } catch (const std::exception& e) {
      std::printf("FAIL %s: %s\n", argv[i], e.what());
      ++failures;
    }
  }
  std::filesystem::remove_all(folder);
  FT_Done_FreeType(library);
  return failures ? 1 : 0;
}
