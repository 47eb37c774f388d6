// EBLC/EBDT and CBLC/CBDT: embedded bitmaps, located per strike by index
// subtables over glyph ranges. Every glyph's image moves, so each strike's
// index subtables are rebuilt from the per-glyph images and the data table
// is written again in the new order. Image formats 8 and 9 (composite
// bitmaps) name their component glyphs, which are renumbered too.
#include <algorithm>
#include <array>

#include "fontfile/renumber/rawbytes.h"
#include "fontfile/renumber/rawtableparts.h"

namespace tsy {
namespace {

constexpr uint64_t kStrikeSize = 48;
// Each glyph of each strike is one entry; the budget is far above any real
// font and keeps hostile ranges from multiplying the work.
constexpr uint64_t kEntryBudget = uint64_t(1) << 22;

struct TEntry {
  int32_t Glyph;        // new number
  uint32_t At, Length;  // image bytes in the old data table
  bool Composite = false;
};

struct TSubtable {
  uint16_t IndexFormat, ImageFormat;
  std::array<uint8_t, 12> Metrics{};  // imageSize and big metrics of formats 2 and 5
  std::vector<TEntry> Entries;        // by new glyph
};

class TBitmapRenumberer {
 public:
  TBitmapRenumberer(const TRawReader& Location, const TRawReader& Data, const TGlyphMap& Map)
      : FLoc(Location), FData(Data), FMap(Map), FSeen(Map.OldCount(), 0), FInsertedBefore(Map.NewCount() + 1, 0) {
    for (size_t n = 0; n < Map.NewCount(); ++n)
      FInsertedBefore[n + 1] = FInsertedBefore[n] + (Map.Old(int64_t(n)) == TGlyphMap::kDeleted);
  }

  // Old numbers of the kept glyphs whose image in some strike goes because
  // it is a composite of a glyph that goes.
  std::vector<uint32_t> LosingImages() {
    const uint32_t strikes = FLoc.U32(4);
    FLoc.Need(8, uint64_t(strikes) * kStrikeSize, "the strike records");
    std::vector<uint8_t> loses(FMap.OldCount(), 0);
    for (uint32_t i = 0; i < strikes; ++i) {
      ReadStrike(8 + uint64_t(i) * kStrikeSize);
      for (uint32_t g : FLost) loses[g] = 1;
    }
    std::vector<uint32_t> out;
    for (uint32_t g = 0; g < loses.size(); ++g)
      if (loses[g]) out.push_back(g);
    return out;
  }

  void Run(TBytes& Location, TBytes& DataOut) {
    const uint32_t strikes = FLoc.U32(4);
    FLoc.Need(8, uint64_t(strikes) * kStrikeSize, "the strike records");
    std::vector<std::vector<TSubtable>> rebuilt;
    std::vector<uint32_t> kept;
    for (uint32_t i = 0; i < strikes; ++i) {
      std::vector<TSubtable> subtables = ReadStrike(8 + uint64_t(i) * kStrikeSize);
      // A strike left without glyphs goes; EBSC names strikes by size, not
      // by position, so nothing else points at it.
      if (subtables.empty()) continue;
      rebuilt.push_back(std::move(subtables));
      kept.push_back(i);
    }
    TRawWriter loc(FLoc.What()), data(FData.What());
    loc.Append(FLoc.Data(0, 4), 4);
    loc.U32(kept.size());
    loc.Zeros(kept.size() * kStrikeSize);
    data.Append(FData.Data(0, 4), 4);
    for (size_t s = 0; s < kept.size(); ++s) {
      const size_t record = 8 + s * kStrikeSize;
      std::copy_n(FLoc.Data(8 + uint64_t(kept[s]) * kStrikeSize, kStrikeSize), kStrikeSize,
                  loc.Bytes().begin() + std::ptrdiff_t(record));
      WriteStrike(rebuilt[s], record, loc, data);
    }
    Location = loc.Take();
    DataOut = data.Take();
  }

 private:
  std::vector<TSubtable> ReadStrike(uint64_t Record) {
    const uint32_t arrayAt = FLoc.U32(Record), count = FLoc.U32(Record + 8);
    FLoc.Need(arrayAt, uint64_t(count) * 8, "an index subtable array");
    ++FStrike;
    FLost.clear();
    std::vector<TSubtable> old;
    for (uint32_t i = 0; i < count; ++i) {
      const uint64_t p = uint64_t(arrayAt) + uint64_t(i) * 8;
      const uint32_t first = FLoc.U16(p), last = FLoc.U16(p + 2);
      if (last < first) FLoc.Fail("an index subtable ends before it starts");
      old.push_back(ReadSubtable(uint64_t(arrayAt) + FLoc.U32(p + 4), first, last));
    }
    DropBrokenComposites(old);
    return Split(old);
  }

  // The components of the composite image of E, old numbers.
  std::vector<uint16_t> Components(const TSubtable& S, const TEntry& E) const {
    const uint64_t countAt = E.At + (S.ImageFormat == 8 ? 6 : 8);
    const uint32_t components = FData.U16(countAt);
    std::vector<uint16_t> out;
    for (uint32_t c = 0; c < components; ++c) out.push_back(FData.U16(countAt + 2 + uint64_t(c) * 4));
    return out;
  }

  // A composite whose component lost its image in this strike draws nothing
  // of it either: it goes too, however deep the chain.
  void DropBrokenComposites(std::vector<TSubtable>& Subtables) {
    if (FLost.empty()) return;
    std::vector<uint8_t> lost(FMap.OldCount(), 0);
    for (uint32_t g : FLost) lost[g] = 1;
    for (bool changed = true; changed;) {
      changed = false;
      for (TSubtable& s : Subtables)
        std::erase_if(s.Entries, [&](const TEntry& e) {
          if (!e.Composite) return false;
          for (uint16_t c : Components(s, e))
            if (c < lost.size() && lost[c]) {
              const uint32_t old = uint32_t(FMap.Old(e.Glyph));
              lost[old] = 1;
              FLost.push_back(old);
              changed = true;
              return true;
            }
          return false;
        });
    }
  }

  // One old glyph's image: kept under its new number unless the glyph, or a
  // component of its composite image, is deleted.
  void Add(TSubtable& S, uint32_t Glyph, uint64_t At, uint64_t Length) {
    if (Glyph >= FMap.OldCount()) return;  // past the old count: points nowhere
    if (FSeen[Glyph] == FStrike) FLoc.Fail("glyph " + std::to_string(Glyph) + " has two images in one strike");
    FSeen[Glyph] = FStrike;
    if (FBudget-- == 0) FLoc.Fail("more bitmap entries than any font has");
    FData.Need(At, Length, "a glyph's image");
    const int32_t n = FMap.New(Glyph);
    if (n == TGlyphMap::kDeleted) return;
    const bool composite = Length > 0 && (S.ImageFormat == 8 || S.ImageFormat == 9);
    if (composite) {
      const uint64_t countAt = At + (S.ImageFormat == 8 ? 6 : 8);
      const uint32_t components = FData.U16(countAt);
      if (countAt + 2 + uint64_t(components) * 4 > At + Length) FData.Fail("a composite image runs past its length");
      for (uint32_t c = 0; c < components; ++c)
        if (FMap.New(FData.U16(countAt + 2 + uint64_t(c) * 4)) == TGlyphMap::kDeleted) {
          FLost.push_back(Glyph);
          return;
        }
    }
    S.Entries.push_back({n, uint32_t(At), uint32_t(Length), composite});
  }

  TSubtable ReadSubtable(uint64_t At, uint32_t First, uint32_t Last) {
    TSubtable s;
    s.IndexFormat = FLoc.U16(At);
    s.ImageFormat = FLoc.U16(At + 2);
    const uint64_t imagesAt = FLoc.U32(At + 4);
    const uint64_t glyphs = uint64_t(Last) - First + 1;
    const uint64_t fields = At + 8;
    // Glyphs past the old count take no work, whatever range a record claims.
    const uint64_t walk = std::min<uint64_t>(glyphs, First < FMap.OldCount() ? FMap.OldCount() - First : 0);
    switch (s.IndexFormat) {
      case 1:
      case 3: {
        const uint64_t width = s.IndexFormat == 1 ? 4 : 2;
        FLoc.Need(fields, (glyphs + 1) * width, "the image offsets");
        auto offset = [&](uint64_t i) { return width == 4 ? FLoc.U32(fields + i * 4) : FLoc.U16(fields + i * 2); };
        for (uint64_t i = 0; i < walk; ++i) {
          const uint64_t from = offset(i), to = offset(i + 1);
          if (to < from) FLoc.Fail("image offsets go backwards");
          Add(s, uint32_t(First + i), imagesAt + from, to - from);
        }
        break;
      }
      case 2: {
        std::copy_n(FLoc.Data(fields, 12), 12, s.Metrics.begin());
        const uint32_t size = FLoc.U32(fields);
        for (uint64_t i = 0; i < walk; ++i) Add(s, uint32_t(First + i), imagesAt + i * size, size);
        break;
      }
      case 4: {
        const uint32_t count = FLoc.U32(fields);
        FLoc.Need(fields + 4, (uint64_t(count) + 1) * 4, "the glyph array");
        for (uint32_t i = 0; i < count; ++i) {
          const uint64_t p = fields + 4 + uint64_t(i) * 4;
          const uint32_t from = FLoc.U16(p + 2), to = FLoc.U16(p + 6);
          if (to < from) FLoc.Fail("image offsets go backwards");
          Add(s, FLoc.U16(p), imagesAt + from, to - from);
        }
        break;
      }
      case 5: {
        std::copy_n(FLoc.Data(fields, 12), 12, s.Metrics.begin());
        const uint32_t size = FLoc.U32(fields), count = FLoc.U32(fields + 12);
        FLoc.Need(fields + 16, uint64_t(count) * 2, "the glyph list");
        for (uint32_t i = 0; i < count; ++i)
          Add(s, FLoc.U16(fields + 16 + uint64_t(i) * 2), imagesAt + uint64_t(i) * size, size);
        break;
      }
      default:
        FLoc.Fail("index subtable format " + std::to_string(s.IndexFormat));
    }
    return s;
  }

  // Formats 1 and 3 cover a run of consecutive glyphs, empty ones included,
  // so a run may close over inserted glyphs but not over a glyph kept
  // elsewhere; format 2 has an image for every glyph of its run; formats 4
  // and 5 list their glyphs and never break.
  bool Joins(const TSubtable& S, int32_t Previous, int32_t Next) const {
    switch (S.IndexFormat) {
      case 4:
      case 5:
        return true;
      case 2:
        return Next == Previous + 1;
      default:
        return FInsertedBefore[size_t(Next)] - FInsertedBefore[size_t(Previous) + 1] == Next - Previous - 1;
    }
  }

  // Pieces of two old subtables of formats 1 to 3 with the same image
  // format (and size and metrics) may form one run: what an exchange split,
  // its inverse joins again.
  static bool SameKind(const TSubtable& A, const TSubtable& B) {
    return A.IndexFormat == B.IndexFormat && A.IndexFormat <= 3 && A.ImageFormat == B.ImageFormat &&
           A.Metrics == B.Metrics;
  }

  // The pieces, in glyph order: a piece is a run of glyphs of one old
  // subtable (or of old subtables of the same kind) that no glyph of another
  // subtable interrupts, so the new subtables never overlap, whatever the map
  // did to the order.
  std::vector<TSubtable> Split(const std::vector<TSubtable>& Old) const {
    struct TRef {
      int32_t Glyph;
      uint32_t Subtable, Entry;
    };
    std::vector<TRef> refs;
    for (uint32_t s = 0; s < Old.size(); ++s)
      for (uint32_t e = 0; e < Old[s].Entries.size(); ++e) refs.push_back({Old[s].Entries[e].Glyph, s, e});
    std::sort(refs.begin(), refs.end(), [](const TRef& a, const TRef& b) { return a.Glyph < b.Glyph; });
    std::vector<TSubtable> out;
    uint32_t current = 0;
    for (const TRef& r : refs) {
      const TSubtable& from = Old[r.Subtable];
      const bool sameKind = current == r.Subtable || (!out.empty() && SameKind(Old[current], from));
      if (out.empty() || !sameKind || !Joins(from, out.back().Entries.back().Glyph, r.Glyph)) {
        out.push_back(TSubtable{from.IndexFormat, from.ImageFormat, from.Metrics, {}});
        current = r.Subtable;
      }
      out.back().Entries.push_back(from.Entries[r.Entry]);
    }
    return out;
  }

  void WriteImage(const TSubtable& S, const TEntry& E, TRawWriter& Data) const {
    const size_t at = Data.Size();
    Data.Append(FData.Data(E.At, E.Length), E.Length);
    if (E.Length == 0 || (S.ImageFormat != 8 && S.ImageFormat != 9)) return;
    const size_t countAt = at + (S.ImageFormat == 8 ? 6 : 8);
    const uint32_t components = uint32_t(Data.Bytes()[countAt]) << 8 | Data.Bytes()[countAt + 1];
    for (uint32_t c = 0; c < components; ++c) {
      const size_t p = countAt + 2 + size_t(c) * 4;
      const uint32_t old = uint32_t(Data.Bytes()[p]) << 8 | Data.Bytes()[p + 1];
      Data.PutU16(p, uint32_t(FMap.New(old)), "component glyph");
    }
  }

  void WriteStrike(const std::vector<TSubtable>& Subtables, size_t Record, TRawWriter& Loc, TRawWriter& Data) const {
    const size_t arrayAt = Loc.Size();
    Loc.Zeros(Subtables.size() * 8);
    for (size_t i = 0; i < Subtables.size(); ++i) {
      const TSubtable& s = Subtables[i];
      const int32_t first = s.Entries.front().Glyph, last = s.Entries.back().Glyph;
      Loc.PutU16(arrayAt + i * 8, uint32_t(first), "first glyph");
      Loc.PutU16(arrayAt + i * 8 + 2, uint32_t(last), "last glyph");
      Loc.PutU32(arrayAt + i * 8 + 4, Loc.Size() - arrayAt);
      WriteSubtable(s, Loc, Data);
    }
    Loc.PutU32(Record, arrayAt, "index subtable array offset");
    Loc.PutU32(Record + 4, Loc.Size() - arrayAt);
    Loc.PutU32(Record + 8, Subtables.size());
    Loc.PutU16(Record + 40, uint32_t(Subtables.front().Entries.front().Glyph), "start glyph");
    Loc.PutU16(Record + 42, uint32_t(Subtables.back().Entries.back().Glyph), "end glyph");
  }

  void WriteSubtable(const TSubtable& S, TRawWriter& Loc, TRawWriter& Data) const {
    const size_t imagesAt = Data.Size();
    // Images first, in glyph order; a run's gaps are inserted glyphs, empty.
    std::vector<uint64_t> offsets;
    for (const TEntry& e : S.Entries) {
      offsets.push_back(Data.Size() - imagesAt);
      WriteImage(S, e, Data);
    }
    // A run never holds more image bytes than the subtable it came from, so
    // format 3's 16-bit offsets still fit.
    const uint64_t total = Data.Size() - imagesAt;
    const uint16_t format = S.IndexFormat;
    Loc.U16(format);
    Loc.U16(S.ImageFormat);
    Loc.U32(imagesAt, "image data offset");
    if (format == 1 || format == 3) {
      size_t e = 0;
      for (int32_t g = S.Entries.front().Glyph; g <= S.Entries.back().Glyph; ++g) {
        const uint64_t off = S.Entries[e].Glyph == g ? offsets[e++] : (e < offsets.size() ? offsets[e] : total);
        format == 1 ? Loc.U32(off) : Loc.U16(off, "image offset");
      }
      format == 1 ? Loc.U32(total) : Loc.U16(total, "image offset");
    } else if (format == 2) {
      Loc.Append(S.Metrics.data(), 12);
    } else if (format == 4) {
      Loc.U32(S.Entries.size());
      for (size_t e = 0; e < S.Entries.size(); ++e) {
        Loc.U16(uint32_t(S.Entries[e].Glyph), "glyph");
        Loc.U16(offsets[e], "image offset");
      }
      Loc.U16(0);
      Loc.U16(total, "image offset");
    } else {
      Loc.Append(S.Metrics.data(), 12);
      Loc.U32(S.Entries.size());
      for (const TEntry& e : S.Entries) Loc.U16(uint32_t(e.Glyph), "glyph");
    }
    Loc.PadTo(4);
  }

  const TRawReader& FLoc;
  const TRawReader& FData;
  const TGlyphMap& FMap;
  std::vector<uint32_t> FSeen;  // the strike that last had each glyph
  uint32_t FStrike = 0;
  std::vector<int32_t> FInsertedBefore;
  uint64_t FBudget = kEntryBudget;
  std::vector<uint32_t> FLost;  // old glyphs of the current strike whose composite image goes
};

}  // namespace

std::vector<uint32_t> BitmapGlyphsLosingImage(const TBytes& Location, const TBytes& Data, const TGlyphMap& Map,
                                              const char* LocationTag, const char* DataTag) {
  if (!Map.DeletesAny()) return {};
  const TRawReader loc(Location, LocationTag), data(Data, DataTag);
  return TBitmapRenumberer(loc, data, Map).LosingImages();
}

void RenumberBitmaps(TBytes& Location, TBytes& Data, const TGlyphMap& Map, const char* LocationTag,
                     const char* DataTag) {
  if (LeavesTablesAlone(Map)) return;
  const TRawReader loc(Location, LocationTag), data(Data, DataTag);
  data.Need(0, 4, "the header");
  TBytes newLocation, newData;
  TBitmapRenumberer(loc, data, Map).Run(newLocation, newData);
  Location = std::move(newLocation);
  Data = std::move(newData);
}

}  // namespace tsy
