#pragma once
// Small layout tables written out byte by byte in the tests, and the raw
// tables of installed fonts.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tsy::layouttest {

// Big-endian bytes appended field by field; offsets are written as numbers
// the test computes, so each fixture shows its own layout.
struct TBytes {
  std::vector<uint8_t> V;
  TBytes& U16(uint32_t X) {
    V.push_back(uint8_t(X >> 8));
    V.push_back(uint8_t(X));
    return *this;
  }
  TBytes& U32(uint32_t X) { return U16(X >> 16).U16(X & 0xFFFF); }
  TBytes& Tag(const char* T) {
    V.insert(V.end(), T, T + 4);
    return *this;
  }
  TBytes& Add(const TBytes& B) {
    V.insert(V.end(), B.V.begin(), B.V.end());
    return *this;
  }
  size_t Size() const { return V.size(); }
};

// A GSUB or GPOS with empty script and feature lists and one lookup per
// entry of Lookups: {type, subtable bytes}. Layout: header (10), script list
// (2), feature list (2), lookup list, lookups (8 bytes each, one subtable),
// then the subtables in order.
inline std::vector<uint8_t> CommonTable(const std::vector<std::pair<uint16_t, TBytes>>& Lookups) {
  TBytes t;
  const size_t n = Lookups.size();
  t.U16(1).U16(0).U16(10).U16(12).U16(14);  // version 1.0, script, feature, lookup list
  t.U16(0);                                   // 10: script count
  t.U16(0);                                   // 12: feature count
  t.U16(uint32_t(n));                         // 14: lookup list
  for (size_t i = 0; i < n; ++i) t.U16(uint32_t(2 + 2 * n + 8 * i));
  size_t subtable = 14 + 2 + 2 * n + 8 * n;
  for (size_t i = 0; i < n; ++i) {
    const size_t lookup = 14 + 2 + 2 * n + 8 * i;
    t.U16(Lookups[i].first).U16(0).U16(1).U16(uint32_t(subtable - lookup));
    subtable += Lookups[i].second.Size();
  }
  for (const auto& l : Lookups) t.Add(l.second);
  return t.V;
}

inline std::vector<uint8_t> ReadFile(const std::string& Name) {
  std::ifstream f(Name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The tables of an installed font (member 0 of a collection) by tag, and its
// glyph count; empty when the file cannot be read.
struct TFontTables {
  std::map<std::string, std::vector<uint8_t>> Tables;
  size_t GlyphCount = 0;
};

inline TFontTables ReadFontTables(const std::string& FileName) {
  TFontTables out;
  const std::vector<uint8_t> f = ReadFile(FileName);
  auto u16 = [&](size_t p) -> uint32_t { return p + 2 <= f.size() ? uint32_t(f[p] << 8 | f[p + 1]) : 0; };
  auto u32 = [&](size_t p) -> uint32_t { return u16(p) << 16 | u16(p + 2); };
  size_t dir = 0;
  if (f.size() >= 16 && std::string(f.begin(), f.begin() + 4) == "ttcf") dir = u32(12);
  const uint32_t n = u16(dir + 4);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t rec = dir + 12 + 16 * i;
    if (rec + 16 > f.size()) return {};
    const uint32_t offset = u32(rec + 8), length = u32(rec + 12);
    if (offset > f.size() || length > f.size() - offset) return {};
    out.Tables[std::string(f.begin() + rec, f.begin() + rec + 4)] =
        std::vector<uint8_t>(f.begin() + offset, f.begin() + offset + length);
  }
  const auto maxp = out.Tables.find("maxp");
  if (maxp != out.Tables.end() && maxp->second.size() >= 6) out.GlyphCount = maxp->second[4] << 8 | maxp->second[5];
  return out;
}

}  // namespace tsy::layouttest
