#include "document/postscriptnames.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fontfile/tables/cmap.h"
#include "fontfile/tables/glyphnames.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"

namespace tsy {

namespace {

std::string CodeName(uint32_t Code) {
  char buf[16];
  if (Code > 0xFFFF)
    std::snprintf(buf, sizeof buf, "u%04X", unsigned(Code));
  else
    std::snprintf(buf, sizeof buf, "uni%04X", unsigned(Code));
  return buf;
}

bool IsNameable(uint32_t Code) { return !(Code >= 0xD800 && Code <= 0xDFFF) && Code <= 0x10FFFF; }

const TCmapEncodingSubTable* Find(const TTableCmap* Cmap, uint16_t Platform, uint16_t Encoding) {
  if (!Cmap) return nullptr;
  const TCmapEncodingTableEntry* e = Cmap->SubTables.Find(Platform, Encoding);
  return e ? e->SubTable.get() : nullptr;
}

}  // namespace

void GenerateNames(const TTableCmap* Cmap, TTablePost& Post, const TAdobeGlyphNames& List) {
  const size_t n = Post.NameCount();
  if (n == 0 || Post.numberOfGlyphs == 0 || !Post.HasGlyphNames()) return;
  std::vector<std::string> names(n);
  // The character that gave each glyph its name, for a taken name's
  // replacement.
  std::vector<int64_t> source(n, -1);
  auto set = [&](uint16_t Glyph, std::string Name, int64_t Code) {
    // A mapping to glyph 0 means "no glyph": glyph 0 stays ".notdef".
    if (Glyph >= n || Glyph == 0) return;
    names[Glyph] = std::move(Name);
    source[Glyph] = Code;
  };

  if (const TCmapEncodingSubTable* mac = Find(Cmap, 1, 0)) {
    const auto& all = mac->Mappings.All();
    for (const auto& m : all)
      if ((m.CharCode >= 1 && m.CharCode <= 12) || (m.CharCode >= 14 && m.CharCode <= 31))
        set(m.GlyphIndex, ".notdef", m.CharCode);
    for (const auto& m : all)
      if (m.CharCode == 0 && m.GlyphIndex < n && (names[m.GlyphIndex].empty() || names[m.GlyphIndex] == ".notdef"))
        set(m.GlyphIndex, ".null", 0);
    for (const auto& m : all)
      if (m.CharCode == 13 && m.GlyphIndex < n && (names[m.GlyphIndex].empty() || names[m.GlyphIndex] == ".notdef"))
        set(m.GlyphIndex, "nonmarkingreturn", 13);
  }
  for (const auto& [platform, encoding] : {std::pair<uint16_t, uint16_t>{3, 10}, {3, 1}}) {
    const TCmapEncodingSubTable* t = Find(Cmap, platform, encoding);
    if (!t) continue;
    for (const auto& m : t->Mappings.All()) {
      if (m.GlyphIndex >= n) continue;
      const std::string listed = m.CharCode <= 0xFFFF ? List.NameOfCode(uint16_t(m.CharCode)) : std::string();
      if (!listed.empty())
        set(m.GlyphIndex, listed, m.CharCode);
      else if (names[m.GlyphIndex].empty() && IsNameable(m.CharCode))
        set(m.GlyphIndex, CodeName(m.CharCode), m.CharCode);
    }
  }

  // A glyph no mapping names keeps the name the font gave it: that name is
  // the only record of what the glyph is for (a ligature, a case form).
  // Those names are taken first; a generated name that meets one yields.
  names[0] = ".notdef";
  std::vector<bool> kept(n, false);
  for (size_t g = 1; g < n; ++g)
    if (names[g].empty()) {
      names[g] = Post.GetName(g);
      kept[g] = true;
    }
  std::unordered_set<std::string> taken;
  for (size_t g = 0; g < n; ++g)
    if ((g == 0 || kept[g]) && !names[g].empty()) taken.insert(names[g]);

  // One glyph per name, the lower glyph keeping it.
  std::unordered_set<std::string> seenKept;
  for (size_t g = 0; g < n; ++g) {
    if (names[g].empty()) continue;
    if (g == 0 || kept[g]) {
      // Only a second glyph with the same kept name is renamed.
      if (seenKept.insert(names[g]).second) continue;
    } else if (taken.insert(names[g]).second) {
      continue;
    }
    std::string base = source[g] >= 0 && IsNameable(uint32_t(source[g])) ? CodeName(uint32_t(source[g])) : names[g];
    std::string candidate = base;
    for (int k = 1; taken.count(candidate); ++k) candidate = base + "." + std::to_string(k);
    names[g] = candidate;
    taken.insert(candidate);
  }
  for (size_t g = 0; g < n; ++g) Post.SetName(g, names[g]);
}

bool IsValidPostScriptName(const std::string& Name) {
  if (Name.size() > kMaxPostScriptNameLength) return false;
  for (unsigned char c : Name)
    if (c < 33 || c > 126 || std::strchr("()[]{}<>/%", c)) return false;
  return true;
}

size_t CountCustomGlyphNames(const TTablePost& Post) {
  if (!Post.HasGlyphNames()) return 0;
  std::unordered_set<std::string> custom;
  for (size_t i = 0; i < Post.NameCount(); ++i) {
    const std::string name = Post.GetName(i);
    if (StandardNameIndex(name) < 0) custom.insert(name);
  }
  return custom.size();
}

}  // namespace tsy
