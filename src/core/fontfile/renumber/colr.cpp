// COLR: color glyphs as layers of other glyphs (version 0) and as paint
// graphs (version 1).
//
// Version 0 is rewritten whole. In version 1 the paint graph is left where
// it is and only its glyph numbers are patched, so that the offsets that tie
// it together stay valid; the lists around it (base glyphs, v0 records) only
// ever shrink under a renumbering and are rewritten in place, and the clip
// list, which can grow, moves to the end when it no longer fits.
#include <algorithm>
#include <unordered_map>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {
namespace {

struct TBaseRecord {
  int32_t Glyph;
  uint32_t A, B;  // v0: first layer and count; v1: paint offset (B unused)
};

struct TLayersV0 {
  std::vector<TBaseRecord> Bases;
  std::vector<std::pair<uint16_t, uint16_t>> Layers;  // glyph, palette index
};

// A deleted layer glyph takes its layer out of every color glyph that uses
// it; a color glyph left without layers, or itself deleted, goes.
TLayersV0 RenumberLayersV0(const TRawReader& R, const TGlyphMap& Map) {
  const uint32_t baseCount = R.U16(2), baseAt = R.U32(4), layerAt = R.U32(8), layerCount = R.U16(12);
  R.Need(baseAt, uint64_t(baseCount) * 6, "the base glyph records");
  R.Need(layerAt, uint64_t(layerCount) * 4, "the layer records");
  TLayersV0 out;
  std::vector<uint32_t> keptBefore(size_t(layerCount) + 1, 0);
  for (uint32_t i = 0; i < layerCount; ++i) {
    const int32_t n = Map.New(R.U16(layerAt + uint64_t(i) * 4));
    keptBefore[i + 1] = keptBefore[i] + (n != TGlyphMap::kDeleted);
    if (n != TGlyphMap::kDeleted) {
      if (n > 0xFFFF) R.Fail("a layer glyph beyond 65535");
      out.Layers.push_back({uint16_t(n), R.U16(layerAt + uint64_t(i) * 4 + 2)});
    }
  }
  for (uint32_t i = 0; i < baseCount; ++i) {
    const uint64_t p = baseAt + uint64_t(i) * 6;
    const uint32_t first = R.U16(p + 2), count = R.U16(p + 4);
    if (first + count > layerCount) R.Fail("base glyph record " + std::to_string(i) + " names layers past the end");
    const int32_t n = Map.New(R.U16(p));
    const uint32_t kept = keptBefore[first + count] - keptBefore[first];
    if (n != TGlyphMap::kDeleted && kept > 0) out.Bases.push_back({n, keptBefore[first], kept});
  }
  if (!Map.KeepsOrder())
    std::sort(out.Bases.begin(), out.Bases.end(),
              [](const TBaseRecord& a, const TBaseRecord& b) { return a.Glyph < b.Glyph; });
  return out;
}

void WriteBases(TRawWriter& W, const std::vector<TBaseRecord>& Bases) {
  for (const TBaseRecord& b : Bases) {
    W.U16(uint32_t(b.Glyph), "base glyph");
    W.U16(b.A);
    W.U16(b.B);
  }
}

void WriteLayers(TRawWriter& W, const TLayersV0& V0) {
  for (const auto& [glyph, palette] : V0.Layers) {
    W.U16(glyph);
    W.U16(palette);
  }
}

TBytes RenumberVersion0(const TRawReader& R, const TGlyphMap& Map) {
  const TLayersV0 v0 = RenumberLayersV0(R, Map);
  TRawWriter w("COLR");
  w.U16(0);
  w.U16(v0.Bases.size());
  w.U32(14);
  w.U32(14 + v0.Bases.size() * 6);
  w.U16(v0.Layers.size());
  WriteBases(w, v0.Bases);
  WriteLayers(w, v0);
  return w.Take();
}

// Overwrites Count bytes at At of Out with Replacement followed by zeros;
// Replacement is never longer, since these lists only shrink.
void ReplaceInPlace(TBytes& Out, uint64_t At, uint64_t Count, const std::vector<uint8_t>& Replacement) {
  std::copy(Replacement.begin(), Replacement.end(), Out.begin() + std::ptrdiff_t(At));
  std::fill(Out.begin() + std::ptrdiff_t(At + Replacement.size()), Out.begin() + std::ptrdiff_t(At + Count), 0);
}

// The paint graph of a version 1 table: every node is visited once, its
// glyph numbers patched, and whether it draws a deleted glyph remembered.
class TPaintGraph {
 public:
  TPaintGraph(const TRawReader& R, TBytes& Out, const TGlyphMap& Map) : FR(R), FOut(Out), FMap(Map) {
    FLayerListAt = R.U32(18);
    if (FLayerListAt) {
      FLayerCount = R.U32(FLayerListAt);
      R.Need(uint64_t(FLayerListAt) + 4, uint64_t(FLayerCount) * 4, "the layer list");
    }
  }
  void AddBase(uint16_t Glyph, uint64_t PaintAt) { FBasePaint.emplace(Glyph, PaintAt); }

  // True when the paint at At, or a paint it uses, draws a deleted glyph.
  bool DrawsDeleted(uint64_t At, int Depth = 0) {
    if (Depth > kMaxDepth) FR.Fail("paints nest deeper than " + std::to_string(kMaxDepth) + " levels");
    auto [it, added] = FState.emplace(At, kVisiting);
    if (!added) {
      if (it->second == kVisiting) FR.Fail("the paint graph has a cycle");
      return it->second == kDrawsDeleted;
    }
    const bool deleted = Visit(At, Depth);
    FState[At] = deleted ? kDrawsDeleted : kClean;
    return deleted;
  }

  void VisitLayerList() {
    for (uint32_t i = 0; i < FLayerCount; ++i) DrawsDeleted(LayerPaint(i));
  }

 private:
  enum TState { kVisiting, kClean, kDrawsDeleted };
  static constexpr int kMaxDepth = 256;

  uint64_t LayerPaint(uint32_t Index) const {
    if (Index >= FLayerCount) FR.Fail("a paint names layer " + std::to_string(Index) + " past the layer list");
    return uint64_t(FLayerListAt) + FR.U32(uint64_t(FLayerListAt) + 4 + uint64_t(Index) * 4);
  }

  // A deleted glyph becomes 0 in the bytes: only paints no remaining color
  // glyph reaches still name it, and those must not name a stranger.
  bool PatchGlyph(uint64_t At) {
    const int32_t n = FMap.New(FR.U16(At));
    if (n > 0xFFFF) FR.Fail("a painted glyph beyond 65535");
    PatchU16(FOut, size_t(At), n == TGlyphMap::kDeleted ? 0 : uint16_t(n));
    return n == TGlyphMap::kDeleted;
  }

  bool Visit(uint64_t At, int Depth) {
    const uint8_t format = FR.U8(At);
    if (format >= 2 && format <= 9) return false;  // solid colors and gradients
    if (format == 1) {
      const uint32_t count = FR.U8(At + 1), first = FR.U32(At + 2);
      bool deleted = false;
      for (uint32_t i = 0; i < count; ++i)
        deleted |= DrawsDeleted(LayerPaint(uint32_t(uint64_t(first) + i)), Depth + 1);
      return deleted;
    }
    if (format == 11) {
      const uint16_t old = FR.U16(At + 1);
      if (PatchGlyph(At + 1)) return true;
      auto base = FBasePaint.find(old);
      return base != FBasePaint.end() && DrawsDeleted(base->second, Depth + 1);
    }
    if (format > 32) FR.Fail("unknown paint format " + std::to_string(format));
    bool deleted = DrawsDeleted(At + FR.U24(At + 1), Depth + 1);
    if (format == 10) deleted |= PatchGlyph(At + 4);
    if (format == 32) deleted |= DrawsDeleted(At + FR.U24(At + 5), Depth + 1);
    return deleted;
  }

  const TRawReader& FR;
  TBytes& FOut;
  const TGlyphMap& FMap;
  uint32_t FLayerListAt = 0, FLayerCount = 0;
  std::unordered_map<uint16_t, uint64_t> FBasePaint;  // old glyph -> paint
  std::unordered_map<uint64_t, TState> FState;
};

// The clip list rebuilt: one box per glyph expanded from the ranges,
// renumbered, and joined again into ranges of one box.
void RenumberClipList(const TRawReader& R, TBytes& Out, const TGlyphMap& Map) {
  const uint32_t at = R.U32(22);
  if (at == 0) return;
  const TRawReader list = R.Sub(at, "clip list");
  const uint32_t count = list.U32(1);
  list.Need(5, uint64_t(count) * 7, "the clips");
  std::vector<std::pair<int32_t, uint32_t>> glyphs;  // new glyph, old box offset
  std::vector<uint8_t> seen(Map.OldCount(), 0);
  uint64_t extent = 5 + uint64_t(count) * 7;
  std::unordered_map<uint32_t, uint32_t> boxSize;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = 5 + uint64_t(i) * 7;
    const uint32_t first = list.U16(p), last = list.U16(p + 2), box = list.U24(p + 4);
    const uint32_t size = list.U8(box) == 2 ? 13 : 9;
    list.Need(box, size, "a clip box");
    boxSize[box] = size;
    extent = std::max<uint64_t>(extent, uint64_t(box) + size);
    for (uint32_t g = first; g <= last && g < Map.OldCount(); ++g) {
      if (seen[g]++) list.Fail("glyph " + std::to_string(g) + " has two clip boxes");
      const int32_t n = Map.New(g);
      if (n != TGlyphMap::kDeleted) glyphs.push_back({n, box});
    }
  }
  std::sort(glyphs.begin(), glyphs.end());
  struct TClip {
    int32_t First, Last;
    uint32_t Box;
  };
  std::vector<TClip> clips;
  for (const auto& [n, box] : glyphs)
    if (!clips.empty() && clips.back().Last + 1 == n && clips.back().Box == box)
      clips.back().Last = n;
    else
      clips.push_back({n, n, box});
  std::vector<uint32_t> boxes;  // old offsets still used, in their old order
  for (const TClip& c : clips) boxes.push_back(c.Box);
  std::sort(boxes.begin(), boxes.end());
  boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
  TRawWriter w("COLR clip list");
  w.U8(list.U8(0));
  w.U32(clips.size());
  std::unordered_map<uint32_t, uint32_t> newBox;
  uint64_t next = 5 + uint64_t(clips.size()) * 7;
  for (uint32_t box : boxes) {
    newBox[box] = uint32_t(next);
    next += boxSize[box];
  }
  for (const TClip& c : clips) {
    w.U16(uint32_t(c.First), "clip glyph");
    w.U16(uint32_t(c.Last), "clip glyph");
    w.U24(newBox[c.Box], "clip box offset");
  }
  for (uint32_t box : boxes) w.Append(list.Data(box, boxSize[box]), boxSize[box]);
  if (w.Size() <= extent) {
    ReplaceInPlace(Out, at, extent, w.Bytes());
  } else {
    TRawWriter header("COLR");
    header.Bytes() = std::move(Out);
    header.PutU32(22, header.Size(), "clip list offset");
    header.Append(w.Bytes());
    Out = header.Take();
  }
}

// One record of the version 1 base glyph list: the old glyph and its paint's
// offset from the list.
struct TBaseGlyphPaint {
  uint16_t Glyph;
  uint32_t Paint;
};

// Reads the base glyph list at ListAt and gives every colour glyph to Graph,
// so that its questions see all of them before any is asked about.
std::vector<TBaseGlyphPaint> ReadBaseGlyphList(const TRawReader& R, uint32_t ListAt, TPaintGraph& Graph) {
  const uint32_t count = R.U32(ListAt);
  R.Need(uint64_t(ListAt) + 4, uint64_t(count) * 6, "the base glyph list");
  std::vector<TBaseGlyphPaint> records;
  records.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t p = uint64_t(ListAt) + 4 + uint64_t(i) * 6;
    records.push_back({R.U16(p), R.U32(p + 2)});
    Graph.AddBase(records.back().Glyph, uint64_t(ListAt) + records.back().Paint);
  }
  return records;
}

TBytes RenumberVersion1(const TRawReader& R, const TGlyphMap& Map) {
  TBytes out = R.Bytes(0, R.Size());
  // Version 0 records, which a version 1 table may carry for old readers.
  const TLayersV0 v0 = RenumberLayersV0(R, Map);
  {
    TRawWriter bases("COLR"), layers("COLR");
    WriteBases(bases, v0.Bases);
    WriteLayers(layers, v0);
    ReplaceInPlace(out, R.U32(4), uint64_t(R.U16(2)) * 6, bases.Bytes());
    ReplaceInPlace(out, R.U32(8), uint64_t(R.U16(12)) * 4, layers.Bytes());
    PatchU16(out, 2, uint16_t(v0.Bases.size()));
    PatchU16(out, 12, uint16_t(v0.Layers.size()));
  }
  TPaintGraph graph(R, out, Map);
  const uint32_t listAt = R.U32(14);
  std::vector<TBaseRecord> bases;
  if (listAt) {
    const std::vector<TBaseGlyphPaint> records = ReadBaseGlyphList(R, listAt, graph);
    // A color glyph whose paint draws a deleted glyph goes as a whole (the
    // glyph then shows its plain outline): taking one node out of a paint
    // graph would change what the rest of it means.
    for (const TBaseGlyphPaint& record : records) {
      const int32_t n = Map.New(record.Glyph);
      if (graph.DrawsDeleted(uint64_t(listAt) + record.Paint) || n == TGlyphMap::kDeleted) continue;
      bases.push_back({n, record.Paint, 0});
    }
    if (!Map.KeepsOrder())
      std::sort(bases.begin(), bases.end(),
                [](const TBaseRecord& a, const TBaseRecord& b) { return a.Glyph < b.Glyph; });
    TRawWriter list("COLR base glyph list");
    list.U32(bases.size());
    for (const TBaseRecord& b : bases) {
      list.U16(uint32_t(b.Glyph), "base glyph");
      list.U32(b.A);
    }
    ReplaceInPlace(out, listAt, 4 + uint64_t(records.size()) * 6, list.Bytes());
  }
  graph.VisitLayerList();
  RenumberClipList(R, out, Map);
  return out;
}

// Old numbers of the kept colour glyphs of a version 0 layer list that lose
// a layer.
void LosingLayersV0(const TRawReader& R, const TGlyphMap& Map, std::vector<uint32_t>& Out) {
  const uint32_t baseCount = R.U16(2), baseAt = R.U32(4), layerAt = R.U32(8), layerCount = R.U16(12);
  R.Need(baseAt, uint64_t(baseCount) * 6, "the base glyph records");
  R.Need(layerAt, uint64_t(layerCount) * 4, "the layer records");
  for (uint32_t i = 0; i < baseCount; ++i) {
    const uint64_t p = baseAt + uint64_t(i) * 6;
    const uint32_t base = R.U16(p), first = R.U16(p + 2), count = R.U16(p + 4);
    if (first + count > layerCount) R.Fail("base glyph record " + std::to_string(i) + " names layers past the end");
    if (Map.New(base) == TGlyphMap::kDeleted) continue;
    for (uint32_t l = first; l < first + count; ++l)
      if (Map.New(R.U16(layerAt + uint64_t(l) * 4)) == TGlyphMap::kDeleted) {
        Out.push_back(base);
        break;
      }
  }
}

}  // namespace

std::vector<uint32_t> COLRGlyphsLosingColour(const TBytes& Bytes, const TGlyphMap& Map) {
  std::vector<uint32_t> out;
  if (!Map.DeletesAny()) return out;
  const TRawReader r(Bytes, "COLR");
  const uint16_t version = r.U16(0);
  if (version > 1) r.Fail("unknown version " + std::to_string(version));
  LosingLayersV0(r, Map, out);
  if (version == 1) {
    r.Need(0, 34, "the version 1 header");
    TBytes scratch = Bytes;  // the graph patches glyph numbers as it walks
    TPaintGraph graph(r, scratch, Map);
    if (const uint32_t listAt = r.U32(14)) {
      for (const TBaseGlyphPaint& record : ReadBaseGlyphList(r, listAt, graph))
        if (Map.New(record.Glyph) != TGlyphMap::kDeleted && graph.DrawsDeleted(uint64_t(listAt) + record.Paint))
          out.push_back(record.Glyph);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TBytes RenumberCOLR(const TBytes& Bytes, const TGlyphMap& Map) {
  if (LeavesTablesAlone(Map)) return Bytes;
  const TRawReader r(Bytes, "COLR");
  const uint16_t version = r.U16(0);
  if (version == 0) return RenumberVersion0(r, Map);
  if (version == 1) {
    r.Need(0, 34, "the version 1 header");
    return RenumberVersion1(r, Map);
  }
  r.Fail("unknown version " + std::to_string(version));
}

}  // namespace tsy
