/*
 * Reads a GSUB- or GPOS-shaped table and its glyph-free companions through the checked reader R,
 * sends every glyph number through Map, and rebuilds each piece as an object in Graph, always
 * adding children before the parent that links to them. Memo caches each piece by kind, source
 * position and a small parameter, so a piece shared in the source is read once and stays one
 * object; Graph.Add also merges identical results. Glyph-free pieces are copied as bytes, while
 * coverage, class definitions and rules are rebuilt without deleted glyphs. Work counts what is
 * read and stops tables that expand far beyond their size.
 */
#include "fontfile/layout/layoutrewriter.h"

#include <algorithm>
#include <bit>

namespace tsy {

namespace {

// Work allowed per byte of the table, above a floor for small tables. A real
// table reads each record about once; only hostile sharing comes near this.
constexpr size_t kWorkPerByte = 64;
// A 1,048,576-byte table may spend 64 × 1,048,576 + 4,194,304 = 71,303,168 units before Work
// fails.
constexpr size_t kWorkFloor = size_t(1) << 22;

}  // namespace

TLayoutRewriter::TLayoutRewriter(const TLayoutReader& Reader, const TGlyphMap& Map)
    : R(Reader), Map(Map), FWorkLimit(Reader.Size() * kWorkPerByte + kWorkFloor) {}

// Charged on each memo miss, per counted record and per glyph a range expands to; crossing the
// limit fails through R, so the error names the table.
void TLayoutRewriter::Work(size_t Units) {
  FWork += Units;
  if (FWork > FWorkLimit) R.Fail("its offsets make it expand beyond any real table (hostile data)");
}

uint32_t TLayoutRewriter::Memo(TMemoKind Kind, size_t Pos, uint32_t Param, const std::function<uint32_t()>& Build) {
  // Kind fills bits 56 and up, the low 24 bits of Param bits 32–55, the low 32 bits of Pos the
  // rest; e.g. Param 2 at Pos 0x1234 gives 0x0000000200001234 under the kind's bits.
  const uint64_t key = uint64_t(Kind) << 56 ^ uint64_t(Param & 0xFFFFFF) << 32 ^ uint64_t(Pos & 0xFFFFFFFF);
  if (auto it = FMemo.find(key); it != FMemo.end()) return it->second;
  // Only a miss costs work; every result is stored, kNoObject included, so a dropped rule is not
  // read again.
  Work(1);
  const uint32_t id = Build();
  FMemo.emplace(key, id);
  return id;
}

// Reads the 16-bit count, checks that n records of Size bytes follow at Pos + 2 and charges n
// units.
uint16_t TLayoutRewriter::CountedArray(size_t Pos, size_t Size, const char* What) {
  const uint16_t n = R.U16(Pos);
  R.NeedArray(Pos + 2, n, Size, What);
  Work(n);
  return n;
}

uint32_t TLayoutRewriter::CopiedArray(size_t Pos, size_t Size, const char* What) {
  // The count and its records are copied verbatim; Size 4 and a count of 3 give 2 + 12 = 14 bytes.
  const size_t length = 2 + Size * CountedArray(Pos, Size, What);
  TObjectWriter w;
  w.Raw(R.Bytes(Pos, length, What), length);
  return Graph.Add(std::move(w));
}

void TLayoutRewriter::OffsetArray(TObjectWriter& Out, size_t Holder, size_t CountPos, const char* What,
                                  const std::function<uint32_t(size_t Pos)>& Child) {
  // Offsets are counted from Holder; Child gets kNull for a zero offset, and an id of kNoObject is
  // written as a null offset.
  const uint16_t n = CountedArray(CountPos, 2, What);
  Out.U16(n);
  for (uint32_t i = 0; i < n; ++i) Out.Off16(Child(R.Offset16(Holder, CountPos + 2 + 2 * i)));
}

void TLayoutRewriter::TaggedOffsetArray(TObjectWriter& Out, size_t Holder, size_t CountPos, size_t Offsets,
                                        const char* What, const char* TagWhat,
                                        const std::function<uint32_t(size_t Pos)>& Child) {
  // Each record is a 4-byte tag and Offsets 16-bit offsets, so Offsets 1 gives 6-byte records.
  const size_t size = 4 + 2 * Offsets;
  const uint16_t n = CountedArray(CountPos, size, What);
  Out.U16(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t r = CountPos + 2 + size * i;
    Out.Raw(R.Bytes(r, 4, TagWhat), 4);
    for (size_t k = 0; k < Offsets; ++k) Out.Off16(Child(R.Offset16(Holder, r + 4 + 2 * k)));
  }
}

void TLayoutRewriter::CopyValueWithDevice(TObjectWriter& Out, size_t Pos, const char* What) {
  Out.Raw(R.Bytes(Pos, 4, What), 4);
  // The device offset is counted from Pos, the start of this value itself.
  Out.Off16(Device(R.Offset16(Pos, Pos + 4)));
}

// ---- glyph sets

std::vector<TCovered> TLayoutRewriter::ReadCoverage(size_t Pos) {
  // Each entry pairs a glyph with its coverage index: in format 1 its place in the array, in
  // format 2 the range's start index plus its distance from the range start.
  std::vector<TCovered> out;
  const uint16_t format = R.U16(Pos);
  if (format == 1) {
    const uint16_t n = CountedArray(Pos + 2, 2, "a coverage table");
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.push_back({R.U16(Pos + 4 + 2 * i), i});
  } else if (format == 2) {
    const uint16_t n = CountedArray(Pos + 2, 6, "a coverage table");
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = Pos + 4 + 6 * i;
      const uint16_t start = R.U16(r), end = R.U16(r + 2), index = R.U16(r + 4);
      if (end < start) continue;  // an empty range covers nothing
      // Glyphs past the font's last one map nowhere, so they are not expanded.
      const uint32_t last = std::min<uint32_t>(end, uint32_t(std::max<size_t>(Map.OldCount(), 1) - 1));
      // E.g. with OldCount 15, a range 10–20 starting at index 5 yields glyphs 10–14 with indices
      // 5–9; a font with no glyphs still allows glyph 0.
      if (start > last) continue;
      Work(last - start + 1);
      for (uint32_t g = start; g <= last; ++g) out.push_back({uint16_t(g), index + (g - start)});
    }
  } else {
    R.Fail("coverage table at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  }
  return out;
}

std::vector<TCovered> TLayoutRewriter::MapCoverage(size_t Pos) {
  // Survivors carry their new numbers but keep their old coverage index, which callers use to find
  // the records that belonged to them.
  std::vector<TCovered> in = ReadCoverage(Pos), out;
  out.reserve(in.size());
  for (const TCovered& c : in)
    if (const int32_t g = New(c.Glyph); g != TGlyphMap::kDeleted) out.push_back({uint16_t(g), c.Index});
  // The stable sort keeps reading order among glyphs mapped to one new number, so unique keeps the
  // first one read.
  std::stable_sort(out.begin(), out.end(), [](const TCovered& a, const TCovered& b) { return a.Glyph < b.Glyph; });
  out.erase(std::unique(out.begin(), out.end(), [](const TCovered& a, const TCovered& b) { return a.Glyph == b.Glyph; }),
            out.end());
  return out;
}

uint32_t TLayoutRewriter::WriteCoverage(const std::vector<uint16_t>& Glyphs) {
  return Graph.Add(CoverageObject(Glyphs));
}

uint32_t TLayoutRewriter::WriteCoverage(const std::vector<TCovered>& Covered) {
  std::vector<uint16_t> glyphs;
  glyphs.reserve(Covered.size());
  for (const TCovered& c : Covered) glyphs.push_back(c.Glyph);
  return WriteCoverage(glyphs);
}

uint32_t TLayoutRewriter::Coverage(size_t Pos) {
  // Unlike optional pieces, a null coverage fails. Only the glyph list survives here, so format 1
  // contextual subtables, which pick records by coverage index, call MapCoverage instead.
  if (Pos == TLayoutReader::kNull) R.Fail("a required coverage offset is null");
  return Memo(TMemoKind::Coverage, Pos, 0, [&] { return WriteCoverage(MapCoverage(Pos)); });
}

std::vector<TGlyphClass> TLayoutRewriter::MapClassDef(size_t Pos) {
  std::vector<TGlyphClass> out;
  // Every unlisted glyph is class 0 anyway, and deleted glyphs have no new number to list.
  auto add = [&](uint32_t old, uint16_t cls) {
    if (cls == 0) return;
    if (const int32_t g = New(old); g != TGlyphMap::kDeleted) out.push_back({uint16_t(g), cls});
  };
  const uint16_t format = R.U16(Pos);
  if (format == 1) {
    const uint16_t start = R.U16(Pos + 2);
    const uint16_t n = CountedArray(Pos + 4, 2, "a class definition");
    for (uint32_t i = 0; i < n; ++i) add(start + i, R.U16(Pos + 6 + 2 * i));
  } else if (format == 2) {
    const uint16_t n = CountedArray(Pos + 2, 6, "a class definition");
    // As in ReadCoverage, ranges are clipped to the last old glyph before expansion and charged
    // per glyph.
    const uint32_t lastGlyph = uint32_t(std::max<size_t>(Map.OldCount(), 1) - 1);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = Pos + 4 + 6 * i;
      const uint16_t start = R.U16(r), end = R.U16(r + 2), cls = R.U16(r + 4);
      const uint32_t last = std::min<uint32_t>(end, lastGlyph);
      if (start > last || cls == 0) continue;
      Work(last - start + 1);
      for (uint32_t g = start; g <= last; ++g) add(g, cls);
    }
  } else {
    R.Fail("class definition at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  }
  // In glyph order, each glyph with the first class given to it.
  if (out.size() <= 64) {
    std::stable_sort(out.begin(), out.end(), [](const TGlyphClass& a, const TGlyphClass& b) { return a.Glyph < b.Glyph; });
    out.erase(std::unique(out.begin(), out.end(), [](auto& a, auto& b) { return a.Glyph == b.Glyph; }), out.end());
    return out;
  }
  // A large definition (tens of thousands of glyphs) is put in order through
  // a table by glyph number, in linear time; sorting it took most of the
  // time of renumbering such a table. Class 0 is never listed, so it marks
  // a free place.
  uint16_t lo = UINT16_MAX, hi = 0;
  for (const TGlyphClass& e : out) lo = std::min(lo, e.Glyph), hi = std::max(hi, e.Glyph);
  // Slot g − lo holds glyph g's class; with (100,3) read before (100,7), glyph 100 keeps class 3,
  // as the small path's stable sort and unique would give.
  std::vector<uint16_t> classOf(size_t(hi - lo) + 1, 0);
  for (const TGlyphClass& e : out)
    if (classOf[e.Glyph - lo] == 0) classOf[e.Glyph - lo] = e.Class;
  out.clear();
  for (uint32_t g = lo; g <= hi; ++g)
    if (const uint16_t cls = classOf[g - lo]) out.push_back({uint16_t(g), cls});
  return out;
}

uint32_t TLayoutRewriter::WriteClassDef(const std::vector<TGlyphClass>& Classes) {
  return Graph.Add(ClassDefObject(Classes));
}

uint32_t TLayoutRewriter::ClassDef(size_t Pos) {
  // A null class definition puts every glyph in class 0; it stays null.
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return Memo(TMemoKind::ClassDef, Pos, 0, [&] { return WriteClassDef(MapClassDef(Pos)); });
}

// ---- pieces without glyphs

uint32_t TLayoutRewriter::Device(size_t Pos) {
  // Device tables hold no glyphs, so once their length is known they are copied as bytes.
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return Memo(TMemoKind::Device, Pos, 0, [&]() -> uint32_t {
    const uint16_t start = R.U16(Pos), end = R.U16(Pos + 2), format = R.U16(Pos + 4);
    size_t size = 6;
    if (format >= 1 && format <= 3) {
      // Deltas of 2, 4 or 8 bits packed into 16-bit words.
      const size_t count = end >= start ? size_t(end - start + 1) : 0;
      // E.g. format 2 (4-bit deltas) for sizes 10–14: 5 × 4 = 20 bits, rounded up to 2 words, so 6
      // + 4 = 10 bytes; an end below start leaves only the 6-byte header, which is also all that
      // format 0x8000 has.
      size += 2 * (((count << format) + 15) / 16);
    } else if (format != 0x8000) {
      R.Fail("device table at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
    }
    TObjectWriter w;
    w.Raw(R.Bytes(Pos, size, "a device table"), size);
    return Graph.Add(std::move(w));
  });
}

uint32_t TLayoutRewriter::Anchor(size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return Memo(TMemoKind::Anchor, Pos, 0, [&]() -> uint32_t {
    // Formats 1 and 2 are copied whole (6 and 8 bytes); format 3 copies 6 bytes and rebuilds its
    // two device offsets, counted from the anchor.
    const uint16_t format = R.U16(Pos);
    TObjectWriter w;
    if (format == 1 || format == 2) {
      const size_t size = format == 1 ? 6 : 8;
      w.Raw(R.Bytes(Pos, size, "an anchor"), size);
    } else if (format == 3) {
      w.Raw(R.Bytes(Pos, 6, "an anchor"), 6);
      w.Off16(Device(R.Offset16(Pos, Pos + 6)));
      w.Off16(Device(R.Offset16(Pos, Pos + 8)));
    } else {
      R.Fail("anchor at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
    }
    return Graph.Add(std::move(w));
  });
}

// One 2-byte field per set bit: format 0x0005 gives 4 bytes.
size_t TLayoutRewriter::ValueRecordSize(uint16_t Format) { return 2 * size_t(std::popcount(unsigned(Format))); }

void TLayoutRewriter::CheckValueFormat(uint16_t Format) const {
  // Reserved bits would change the record size in ways no reader agrees on.
  if (Format & 0xFF00) R.Fail("a value format has reserved bits set (" + std::to_string(Format) + ")");
}

void TLayoutRewriter::CopyValueRecord(TObjectWriter& W, size_t Holder, size_t Pos, uint16_t Format) {
  size_t at = Pos;
  // Fields follow bit order: bits 0–3 are values copied as read, bits 4–7 device offsets counted
  // from Holder rather than Pos; e.g. format 0x0011 reads a value at Pos and an offset at Pos + 2.
  for (int bit = 0; bit < 8; ++bit) {
    if (!(Format & (1 << bit))) continue;
    if (bit < 4) {
      W.U16(R.U16(at));
    } else {
      W.Off16(Device(R.Offset16(Holder, at)));
    }
    at += 2;
  }
}

uint32_t TLayoutRewriter::ItemVariationStore(size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return Memo(TMemoKind::VariationStore, Pos, 0, [&]() -> uint32_t {
    // Glyph-free deltas: every piece is copied as it stands.
    if (R.U16(Pos) != 1) R.Fail("item variation store has unknown format " + std::to_string(R.U16(Pos)));
    const size_t regions = R.Offset32(Pos, Pos + 2);
    uint32_t regionList = kNoObject;
    if (regions != TLayoutReader::kNull) {
      // Axis count times region count coordinates of 6 bytes after a 4-byte header; 2 axes and 3
      // regions give 4 + 36 = 40 bytes.
      const size_t size = 4 + size_t(R.U16(regions)) * R.U16(regions + 2) * 6;
      TObjectWriter w;
      w.Raw(R.Bytes(regions, size, "a variation region list"), size);
      regionList = Graph.Add(std::move(w));
    }
    const uint16_t n = CountedArray(Pos + 6, 4, "an item variation store");
    TObjectWriter w;
    w.U16(1);
    w.Off32(regionList);
    w.U16(n);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t d = R.Offset32(Pos, Pos + 8 + 4 * i);
      if (d == TLayoutReader::kNull) {
        w.Off32(kNoObject);
        continue;
      }
      const uint16_t items = R.U16(d), wordDeltas = R.U16(d + 2), regionIndices = R.U16(d + 4);
      const bool longWords = wordDeltas & 0x8000;
      const size_t words = wordDeltas & 0x7FFF;
      // This keeps regionIndices − words from wrapping below zero in the row size.
      if (words > regionIndices) R.Fail("item variation data at byte " + std::to_string(d) + " has more word deltas than regions");
      // E.g. 5 regions, 2 word deltas, no 0x8000 flag: rows of 2·2 + 3 = 7 bytes, so 10 items give
      // 6 + 10 + 70 = 86 bytes.
      const size_t row = longWords ? 4 * words + 2 * (regionIndices - words) : 2 * words + (regionIndices - words);
      const size_t size = 6 + 2 * size_t(regionIndices) + row * items;
      Work(size / 2);
      TObjectWriter data;
      data.Raw(R.Bytes(d, size, "item variation data"), size);
      w.Off32(Graph.Add(std::move(data)));
    }
    return Graph.Add(std::move(w));
  });
}

// ---- GSUB and GPOS structure

uint32_t TLayoutRewriter::CommonHeader(uint16_t ExtensionType, const TSubtableRewrite& Subtable) {
  const uint16_t major = R.U16(0), minor = R.U16(2);
  // Versions 1.0 and 1.1 are accepted; only 1.1 has the 32-bit feature variations offset at byte
  // 10.
  if (major != 1 || minor > 1) R.Fail("unknown version " + std::to_string(major) + "." + std::to_string(minor));
  TObjectWriter w;
  w.U16(major);
  w.U16(minor);
  w.Off16(ScriptList(R.Offset16(0, 4)));
  w.Off16(FeatureList(R.Offset16(0, 6)));
  w.Off16(LookupList(R.Offset16(0, 8), ExtensionType, Subtable));
  if (minor == 1) w.Off32(FeatureVariations(R.Offset32(0, 10)));
  // Added unshared, so the root is always an object of its own.
  return Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

uint32_t TLayoutRewriter::ScriptList(size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  auto langSys = [&](size_t L) -> uint32_t {
    if (L == TLayoutReader::kNull) return kNoObject;
    return Memo(TMemoKind::LangSys, L, 0, [&] {
      const uint16_t n = CountedArray(L + 4, 2, "a language system");
      TObjectWriter w;
      w.U16(0);  // lookupOrderOffset: reserved
      // requiredFeatureIndex, the count and the n feature indices: 4 + 2n bytes from L + 2, none
      // of them glyphs.
      w.Raw(R.Bytes(L + 2, 4 + 2 * size_t(n), "a language system"), 4 + 2 * size_t(n));
      return Graph.Add(std::move(w));
    });
  };
  const uint16_t n = CountedArray(Pos, 6, "the script list");
  TObjectWriter w;
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t rec = Pos + 2 + 6 * i;
    const size_t script = R.Offset16(Pos, rec + 4);
    w.Raw(R.Bytes(rec, 4, "a script tag"), 4);
    if (script == TLayoutReader::kNull) {
      w.Off16(kNoObject);
      continue;
    }
    w.Off16(Memo(TMemoKind::Script, script, 0, [&] {
      // The default language system offset sits at the script's start; each 6-byte record's offset
      // is counted from the script.
      const uint16_t langs = CountedArray(script + 2, 6, "a script table");
      TObjectWriter s;
      s.Off16(langSys(R.Offset16(script, script)));
      s.U16(langs);
      for (uint32_t j = 0; j < langs; ++j) {
        const size_t lr = script + 4 + 6 * j;
        s.Raw(R.Bytes(lr, 4, "a language tag"), 4);
        s.Off16(langSys(R.Offset16(script, lr + 4)));
      }
      return Graph.Add(std::move(s));
    }));
  }
  return Graph.Add(std::move(w));
}

uint32_t TLayoutRewriter::Feature(size_t Pos, const uint8_t* Tag) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // The feature parameters defined so far, told apart by the feature's tag;
  // each kind is glyph-free. One feature table may serve several tags.
  const std::string tag(reinterpret_cast<const char*>(Tag), 4);
  // E.g. "size" gives 1, "ss01" 2, "cv05" 3, any other tag 0, whose parameters offset is written
  // as null; the kind is part of the memo key, so one feature table under two kinds becomes two
  // objects.
  const uint32_t params = tag == "size" ? 1 : tag.starts_with("ss") ? 2 : tag.starts_with("cv") ? 3 : 0;
  return Memo(TMemoKind::Feature, Pos, params, [&] {
    const uint16_t n = CountedArray(Pos + 2, 2, "a feature table");
    TObjectWriter w;
    uint32_t paramsId = kNoObject;
    if (const size_t p = R.Offset16(Pos, Pos); p != TLayoutReader::kNull) {
      size_t size = 0;
      if (params == 1) {
        size = 10;
      } else if (params == 2) {
        size = 4;
      } else if (params == 3) {
        // 14 fixed bytes, then a 3-byte character for each of the count stored at byte 12.
        size = 14 + 3 * size_t(R.U16(p + 12));
      }
      if (size != 0) {
        TObjectWriter pw;
        pw.Raw(R.Bytes(p, size, "feature parameters"), size);
        paramsId = Graph.Add(std::move(pw));
      }
    }
    w.Off16(paramsId);
    w.Raw(R.Bytes(Pos + 2, 2 + 2 * size_t(n), "a feature table"), 2 + 2 * size_t(n));
    return Graph.Add(std::move(w));
  });
}

uint32_t TLayoutRewriter::FeatureList(size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = CountedArray(Pos, 6, "the feature list");
  TObjectWriter w;
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t rec = Pos + 2 + 6 * i;
    w.Raw(R.Bytes(rec, 4, "a feature tag"), 4);
    w.Off16(Feature(R.Offset16(Pos, rec + 4), R.Bytes(rec, 4, "a feature tag")));
  }
  return Graph.Add(std::move(w));
}

uint32_t TLayoutRewriter::FeatureVariations(size_t Pos) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  // A 32-bit version and a 32-bit count, then records of two 32-bit offsets: a condition set and a
  // feature table substitution.
  const uint32_t n = R.U32(Pos + 4);
  R.NeedArray(Pos + 8, n, 8, "the feature variations");
  Work(n);
  TObjectWriter w;
  w.Raw(R.Bytes(Pos, 8, "the feature variations"), 8);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t rec = Pos + 8 + 8 * i;
    const size_t set = R.Offset32(Pos, rec), subst = R.Offset32(Pos, rec + 4);
    uint32_t setId = kNoObject, substId = kNoObject;
    if (set != TLayoutReader::kNull) {
      const uint16_t conditions = CountedArray(set, 4, "a condition set");
      TObjectWriter s;
      s.U16(conditions);
      for (uint32_t c = 0; c < conditions; ++c) {
        const size_t cond = R.Offset32(set, set + 2 + 4 * c);
        uint32_t condId = kNoObject;
        if (cond != TLayoutReader::kNull) {
          if (R.U16(cond) != 1) R.Fail("condition at byte " + std::to_string(cond) + " has an unknown format");
          TObjectWriter cw;
          cw.Raw(R.Bytes(cond, 8, "a condition"), 8);
          condId = Graph.Add(std::move(cw));
        }
        s.Off32(condId);
      }
      setId = Graph.Add(std::move(s));
    }
    if (subst != TLayoutReader::kNull) {
      const uint16_t records = CountedArray(subst + 4, 6, "a feature table substitution");
      TObjectWriter s;
      // The 32-bit version and 16-bit count are copied; each record is a feature index and a
      // 32-bit offset to a replacement feature.
      s.Raw(R.Bytes(subst, 6, "a feature table substitution"), 6);
      for (uint32_t r = 0; r < records; ++r) {
        const size_t sr = subst + 6 + 6 * r;
        s.U16(R.U16(sr));
        static const uint8_t kNoTag[4] = {0, 0, 0, 0};
        s.Off32(Feature(R.Offset32(subst, sr + 2), kNoTag));
      }
      substId = Graph.Add(std::move(s));
    }
    w.Off32(setId);
    w.Off32(substId);
  }
  return Graph.Add(std::move(w));
}

uint32_t TLayoutRewriter::LookupList(size_t Pos, uint16_t ExtensionType, const TSubtableRewrite& Subtable) {
  if (Pos == TLayoutReader::kNull) return kNoObject;
  const uint16_t n = CountedArray(Pos, 2, "the lookup list");
  TObjectWriter w;
  w.U16(n);
  for (uint32_t i = 0; i < n; ++i) {
    try {
      w.Off16(Lookup(R.Offset16(Pos, Pos + 2 + 2 * i), ExtensionType, Subtable));
    } catch (const ERenumberError& e) {
      throw ERenumberError(std::string(e.what()) + " (in lookup " + std::to_string(i) + ")");
    }
  }
  return Graph.Add(std::move(w), TLayoutRegion::Header, false);
}

uint32_t TLayoutRewriter::Lookup(size_t Pos, uint16_t ExtensionType, const TSubtableRewrite& Subtable) {
  if (Pos == TLayoutReader::kNull) R.Fail("a lookup offset is null");
  // Memoized by position, so a lookup listed twice becomes one object and OnLookup sees it once.
  return Memo(TMemoKind::Lookup, Pos, 0, [&] {
    TLayoutLookup l;
    l.Type = R.U16(Pos);
    l.Flag = R.U16(Pos + 2);
    l.ExtensionType = ExtensionType;
    const uint16_t n = CountedArray(Pos + 4, 2, "a lookup");
    // The mark filtering set follows the n subtable offsets, at Pos + 6 + 2n.
    if (l.Flag & 0x0010) l.MarkFilteringSet = R.U16(Pos + 6 + 2 * size_t(n));
    l.Extension = ExtensionType != 0 && l.Type == ExtensionType;
    for (uint32_t i = 0; i < n; ++i) {
      size_t sub = R.Offset16(Pos, Pos + 6 + 2 * i);
      if (sub == TLayoutReader::kNull) R.Fail("a subtable offset is null");
      uint16_t type = l.Type;
      // The first Extension subtable sets l.Type to the real type and later ones must match it;
      // only the real subtables are stored, and Extension records that they were wrapped.
      if (l.Extension) {
        const uint16_t format = R.U16(sub);
        type = R.U16(sub + 2);
        if (format != 1 || type == ExtensionType) R.Fail("extension subtable at byte " + std::to_string(sub) + " is malformed");
        if (i > 0 && type != l.Type) R.Fail("the extension subtables of one lookup have different types");
        l.Type = type;
        sub = R.Offset32(sub, sub + 4);
        if (sub == TLayoutReader::kNull) R.Fail("an extension offset is null");
      }
      // Keyed by position and type, so a subtable shared by two lookups is read once, while the
      // same bytes read as two types stay apart.
      l.Subtables.push_back(Memo(TMemoKind::Subtable, sub, type, [&] { return Subtable(*this, type, sub); }));
    }
    if (l.Extension && n == 0) l.Extension = false;  // nothing says which type it would extend
    if (OnLookup) OnLookup(Pos, l);
    return Graph.AddLookup(std::move(l));
  });
}

// ---- contextual rules

// Rule layouts. Plain: glyphCount, seqLookupCount, input[glyphCount - 1],
// records. Chained: backtrack count and glyphs, input count and glyphs
// (without the first), lookahead count and glyphs, record count and records.
uint32_t TLayoutRewriter::Rule(size_t Pos, bool Chained, bool Classes) {
  // The parameter packs Chained and Classes (2 for a chained glyph rule), keeping one rule read
  // two ways apart. In a glyph rule one deleted glyph drops the whole rule as kNoObject; zeros
  // fill the discarded writer after it. Class rules copy their values.
  return Memo(TMemoKind::Rule, Pos, uint32_t(Chained) << 1 | uint32_t(Classes), [&]() -> uint32_t {
    TObjectWriter w;
    bool keep = true;
    auto sequence = [&](size_t At, size_t Count) {
      R.NeedArray(At, Count, 2, "a contextual rule");
      Work(Count);
      for (size_t i = 0; i < Count; ++i) {
        const uint16_t v = R.U16(At + 2 * i);
        if (Classes) {
          w.U16(v);
          continue;
        }
        const int32_t g = New(v);
        if (g == TGlyphMap::kDeleted) keep = false;
        w.U16(keep ? uint16_t(g) : 0);
      }
    };
    auto records = [&](size_t At, size_t Count) { w.Raw(R.Bytes(At, 4 * Count, "sequence lookup records"), 4 * Count); };
    if (!Chained) {
      const uint16_t glyphs = R.U16(Pos), lookups = R.U16(Pos + 2);
      if (glyphs == 0) R.Fail("contextual rule at byte " + std::to_string(Pos) + " has no input");
      w.U16(glyphs);
      w.U16(lookups);
      // glyphCount includes the first glyph, given by the coverage, so only glyphCount − 1 are
      // listed.
      sequence(Pos + 4, glyphs - 1);
      // Sequence lookup records hold a position and a lookup index, 4 bytes each with no glyphs,
      // so they are copied.
      records(Pos + 4 + 2 * size_t(glyphs - 1), lookups);
    } else {
      // E.g. backtrack 2, input 3, lookahead 1 and 1 lookup: counts at Pos, Pos + 6, Pos + 12 and
      // Pos + 16, the record at Pos + 18, 22 bytes in all.
      size_t at = Pos;
      const uint16_t backtrack = R.U16(at);
      w.U16(backtrack);
      sequence(at + 2, backtrack);
      at += 2 + 2 * size_t(backtrack);
      const uint16_t input = R.U16(at);
      if (input == 0) R.Fail("chained rule at byte " + std::to_string(Pos) + " has no input");
      w.U16(input);
      sequence(at + 2, input - 1);
      at += 2 + 2 * size_t(input - 1);
      const uint16_t lookahead = R.U16(at);
      w.U16(lookahead);
      sequence(at + 2, lookahead);
      at += 2 + 2 * size_t(lookahead);
      const uint16_t lookups = R.U16(at);
      w.U16(lookups);
      records(at + 2, lookups);
    }
    return keep ? Graph.Add(std::move(w)) : kNoObject;
  });
}

uint32_t TLayoutRewriter::RuleSet(size_t Pos, bool Chained, bool Classes) {
  // Null rule offsets and dropped rules are left out; a set left with no rules is itself dropped
  // as kNoObject.
  if (Pos == TLayoutReader::kNull) return kNoObject;
  return Memo(TMemoKind::RuleSet, Pos, uint32_t(Chained) << 1 | uint32_t(Classes), [&]() -> uint32_t {
    const uint16_t n = CountedArray(Pos, 2, "a rule set");
    std::vector<uint32_t> rules;
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = R.Offset16(Pos, Pos + 2 + 2 * i);
      if (r == TLayoutReader::kNull) continue;
      if (const uint32_t id = Rule(r, Chained, Classes); id != kNoObject) rules.push_back(id);
    }
    if (rules.empty()) return kNoObject;
    TObjectWriter w;
    w.U16(rules.size());
    for (uint32_t id : rules) w.Off16(id);
    return Graph.Add(std::move(w));
  });
}

uint32_t TLayoutRewriter::ContextSubtable(size_t Pos, bool Chained) {
  const uint16_t format = R.U16(Pos);
  TObjectWriter w;
  w.U16(format);
  if (format == 1) {
    // Rule sets tied to the coverage; a glyph whose rules all went leaves it.
    const std::vector<TCovered> covered = MapCoverage(R.Offset16(Pos, Pos + 2));
    const uint16_t n = CountedArray(Pos + 4, 2, "a contextual subtable");
    std::vector<TCovered> kept;
    std::vector<uint32_t> sets;
    for (const TCovered& c : covered) {
      if (c.Index >= n) continue;
      const uint32_t set = RuleSet(R.Offset16(Pos, Pos + 6 + 2 * c.Index), Chained, false);
      if (set == kNoObject) continue;
      kept.push_back(c);
      sets.push_back(set);
    }
    // kept is in new glyph order and sets runs parallel to it, so rebuilt coverage index i leads
    // to sets[i].
    w.Off16(WriteCoverage(kept));
    w.U16(sets.size());
    for (uint32_t s : sets) w.Off16(s);
  } else if (format == 2) {
    // Class-based: the coverage and class definitions change, the rules not.
    w.Off16(Coverage(R.Offset16(Pos, Pos + 2)));
    // Chained subtables hold three class definitions at Pos + 4, + 6, + 8 and the set count at Pos
    // + 10; plain ones one definition and the count at Pos + 6.
    const int defs = Chained ? 3 : 1;
    for (int i = 0; i < defs; ++i) w.Off16(ClassDef(R.Offset16(Pos, Pos + 4 + 2 * i)));
    const size_t countAt = Pos + 4 + 2 * defs;
    const uint16_t n = CountedArray(countAt, 2, "a class-based contextual subtable");
    w.U16(n);
    for (uint32_t i = 0; i < n; ++i) {
      // A class's set, even emptied, stays where the original had one.
      const size_t set = R.Offset16(Pos, countAt + 2 + 2 * i);
      uint32_t id = RuleSet(set, Chained, true);
      // A null original stays null; only a set emptied by dropped rules gets the shared 2-byte
      // empty object.
      if (id == kNoObject && set != TLayoutReader::kNull) {
        TObjectWriter empty;
        empty.U16(0);
        id = Graph.Add(std::move(empty));
      }
      w.Off16(id);
    }
  } else if (format == 3) {
    // One coverage per position; an emptied coverage makes the rule inert,
    // which is what dropping it would do.
    auto coverages = [&](size_t At) {
      // Returns where the next field starts; the chained form reads backtrack, input and lookahead
      // arrays in turn, all offsets counted from Pos.
      const uint16_t n = CountedArray(At, 2, "a coverage-based contextual subtable");
      w.U16(n);
      for (uint32_t i = 0; i < n; ++i) w.Off16(Coverage(R.Offset16(Pos, At + 2 + 2 * i)));
      return At + 2 + 2 * size_t(n);
    };
    if (!Chained) {
      const uint16_t glyphs = R.U16(Pos + 2), lookups = R.U16(Pos + 4);
      R.NeedArray(Pos + 6, glyphs, 2, "a coverage-based contextual subtable");
      w.U16(glyphs);
      w.U16(lookups);
      for (uint32_t i = 0; i < glyphs; ++i) w.Off16(Coverage(R.Offset16(Pos, Pos + 6 + 2 * i)));
      const size_t rec = Pos + 6 + 2 * size_t(glyphs);
      w.Raw(R.Bytes(rec, 4 * size_t(lookups), "sequence lookup records"), 4 * size_t(lookups));
    } else {
      size_t at = coverages(Pos + 2);
      at = coverages(at);
      at = coverages(at);
      const uint16_t lookups = R.U16(at);
      w.U16(lookups);
      w.Raw(R.Bytes(at + 2, 4 * size_t(lookups), "sequence lookup records"), 4 * size_t(lookups));
    }
  } else {
    R.Fail("contextual subtable at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(format));
  }
  // Every format lands in the Subtable region.
  return Graph.Add(std::move(w), TLayoutRegion::Subtable);
}

}  // namespace tsy
