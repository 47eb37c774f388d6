/*
 * Reads and edits the pair kerning that GPOS applies through its 'kern' feature. KernLookups walks
 * the script, language system and feature lists to find the pair positioning lookups each language
 * system applies. ReadModel turns those lookups into a TGposKerning of explicit pairs and class
 * matrices, and marks the first kern lookup of every system as the lookup edits write into. The
 * model's queries sum lookup values per system. EditGposKerning turns each edit into per-lookup
 * explicit values, rebuilds the leading format 1 subtables of the edited lookups, and has
 * TLayoutRewriter re-serialize the whole table around them.
 */
#include "kerning/gposkerning.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <functional>
#include <numeric>
#include <set>

#include "common/numeric.h"
#include "fontfile/fontexception.h"
#include "fontfile/layout/layouttables.h"
#include "fontfile/truetypefont.h"

namespace tsy {

namespace {

// Lookup type 2 is pair adjustment and type 9 is the Extension wrapper; 0x0004 is the XAdvance bit
// of a ValueFormat.
constexpr uint16_t kPairPos = 2, kExtension = 9;
constexpr uint16_t kXAdvance = 0x0004;
// Pairs per written subtable: 4 bytes each plus a pair set header per left
// glyph keeps every subtable well inside the reach of its 16-bit offsets.
constexpr size_t kPairsPerSubtable = 8000;

// Every glyph id maps to itself, so the rewriter repacks the table without renumbering glyphs.
TGlyphMap IdentityMap() {
  std::vector<int32_t> ids(65536);
  std::iota(ids.begin(), ids.end(), 0);
  return TGlyphMap(std::move(ids), 65536);
}

// A lookup of the table: where it is and where its subtables are, with
// Extension subtables resolved.
struct TLookupInfo {
  // Byte offset of the lookup table within the GPOS bytes; EditGposKerning keys its plans by it.
  size_t Pos = 0;
  // The type after Extension subtables are resolved; 0 for an Extension lookup with no subtables.
  uint16_t Type = 0;
  // Byte offsets of the real subtables, past any Extension wrapper.
  std::vector<size_t> Subtables;
};

TLookupInfo ReadLookup(const TLayoutReader& R, size_t Pos) {
  TLookupInfo l;
  l.Pos = Pos;
  l.Type = R.U16(Pos);
  // subTableCount sits at offset 4, after lookupType and lookupFlag.
  const uint16_t n = R.U16(Pos + 4);
  R.NeedArray(Pos + 6, n, 2, "a lookup");
  const bool extension = l.Type == kExtension;
  for (uint16_t i = 0; i < n; ++i) {
    size_t sub = R.Offset16(Pos, Pos + 6 + 2 * size_t(i));
    if (sub == TLayoutReader::kNull) R.Fail("a subtable offset is null");
    if (extension) {
      // An Extension subtable holds format 1, the wrapped lookup type, and then a 32-bit offset
      // measured from the Extension subtable itself.
      if (R.U16(sub) != 1) R.Fail("an extension subtable is malformed");
      const uint16_t type = R.U16(sub + 2);
      // The first Extension subtable sets the lookup's type, and every later one must match it.
      if (i == 0 && type != kExtension) l.Type = type;
      if (type != l.Type) R.Fail("the extension subtables of one lookup have different types");
      sub = R.Offset32(sub, sub + 4);
      if (sub == TLayoutReader::kNull) R.Fail("an extension offset is null");
    }
    l.Subtables.push_back(sub);
  }
  // An empty Extension lookup has no real type; setting 0 keeps it from ever counting as pair
  // positioning.
  if (l.Type == kExtension && n == 0) l.Type = 0;
  return l;
}

// The pair positioning lookups of the 'kern' features and which language
// systems apply which of them. A system applies all pair lookups of its
// 'kern' features in index order, and their values add up.
struct TKernLookups {
  std::vector<uint16_t> Indices;             // ascending
  std::vector<TLookupInfo> Infos;            // by position in Indices
  std::vector<std::vector<size_t>> Systems;  // positions in Indices, each set once
};

TKernLookups KernLookups(const TLayoutReader& R) {
  const uint16_t major = R.U16(0);
  // Only major version 1 is accepted; any other version raises through R.Fail.
  if (major != 1) R.Fail("unknown version " + std::to_string(major));
  const size_t scripts = R.Offset16(0, 4), features = R.Offset16(0, 6), lookups = R.Offset16(0, 8);
  TKernLookups out;
  // A table missing any of the three lists yields an empty result, which callers treat as having
  // no GPOS kerning.
  if (scripts == TLayoutReader::kNull || features == TLayoutReader::kNull || lookups == TLayoutReader::kNull)
    return out;
  const uint16_t featureCount = R.U16(features), lookupCount = R.U16(lookups);
  R.NeedArray(features + 2, featureCount, 6, "the feature list");
  R.NeedArray(lookups + 2, lookupCount, 2, "the lookup list");
  auto lookupPos = [&](uint16_t Index) { return R.Offset16(lookups, lookups + 2 + 2 * size_t(Index)); };
  // Caches per lookup index whether the lookup is pair positioning, so a lookup shared by many
  // features is read only once.
  std::map<uint16_t, bool> isPair;  // by lookup index
  auto pairLookup = [&](uint16_t Index) {
    const auto it = isPair.find(Index);
    if (it != isPair.end()) return it->second;
    // An index past the lookup list counts as not pair positioning rather than raising.
    const size_t pos = Index < lookupCount ? lookupPos(Index) : TLayoutReader::kNull;
    return isPair[Index] = pos != TLayoutReader::kNull && ReadLookup(R, pos).Type == kPairPos;
  };
  // The pair lookups of a feature when it is 'kern'.
  auto kernLookups = [&](uint16_t F, std::set<uint16_t>& Into) {
    if (F >= featureCount) return;
    const size_t rec = features + 2 + 6 * size_t(F);
    // The tag is compared as two big-endian 16-bit halves, 'ke' and 'rn'.
    if (R.U16(rec) != ('k' << 8 | 'e') || R.U16(rec + 2) != ('r' << 8 | 'n')) return;
    const size_t f = R.Offset16(features, rec + 4);
    if (f == TLayoutReader::kNull) return;
    // The Feature table has featureParams at 0, lookupIndexCount at 2 and the lookup indices from
    // 4.
    const uint16_t n = R.U16(f + 2);
    R.NeedArray(f + 4, n, 2, "a feature");
    for (uint16_t k = 0; k < n; ++k)
      if (pairLookup(R.U16(f + 4 + 2 * size_t(k)))) Into.insert(R.U16(f + 4 + 2 * size_t(k)));
  };
  std::vector<std::set<uint16_t>> systems;
  std::set<size_t> seen;
  auto langSys = [&](size_t L) {
    // A LangSys table that several scripts point to is processed only once.
    if (L == TLayoutReader::kNull || !seen.insert(L).second) return;
    // requiredFeatureIndex sits at 2, where 0xFFFF means none, and featureIndexCount at 4.
    const uint16_t required = R.U16(L + 2), n = R.U16(L + 4);
    R.NeedArray(L + 6, n, 2, "a language system");
    std::set<uint16_t> used;
    if (required != 0xFFFF) kernLookups(required, used);
    for (uint16_t k = 0; k < n; ++k) kernLookups(R.U16(L + 6 + 2 * size_t(k)), used);
    // Systems that apply an identical set of lookups collapse into one entry, and systems with no
    // kern pair lookup are dropped.
    if (!used.empty() && std::find(systems.begin(), systems.end(), used) == systems.end())
      systems.push_back(std::move(used));
  };
  const uint16_t scriptCount = R.U16(scripts);
  R.NeedArray(scripts + 2, scriptCount, 6, "the script list");
  for (uint16_t i = 0; i < scriptCount; ++i) {
    // Each ScriptRecord is 6 bytes: a tag and then the offset of the Script table.
    const size_t s = R.Offset16(scripts, scripts + 2 + 6 * size_t(i) + 4);
    if (s == TLayoutReader::kNull) continue;
    // The Script table's first field is defaultLangSysOffset, relative to the Script table.
    langSys(R.Offset16(s, s));
    const uint16_t n = R.U16(s + 2);
    R.NeedArray(s + 4, n, 6, "a script");
    // Each LangSysRecord is 6 bytes, a tag and then an offset relative to the Script table.
    for (uint16_t k = 0; k < n; ++k) langSys(R.Offset16(s, s + 4 + 6 * size_t(k) + 4));
  }
  std::set<uint16_t> all;
  for (const std::set<uint16_t>& used : systems) all.insert(used.begin(), used.end());
  out.Indices.assign(all.begin(), all.end());
  // Each kept lookup is read again in full here, with its subtable offsets resolved.
  for (const uint16_t index : out.Indices) out.Infos.push_back(ReadLookup(R, lookupPos(index)));
  // The systems that apply the most lookups first: the value a pair shows
  // is the one of the fullest system that positions it.
  std::stable_sort(systems.begin(), systems.end(),
                   [](const std::set<uint16_t>& A, const std::set<uint16_t>& B) { return A.size() > B.size(); });
  for (const std::set<uint16_t>& used : systems) {
    std::vector<size_t> positions;
    for (const uint16_t index : used)
      positions.push_back(
          size_t(std::lower_bound(out.Indices.begin(), out.Indices.end(), index) - out.Indices.begin()));
    out.Systems.push_back(std::move(positions));
  }
  return out;
}

std::vector<TCovered> ReadCoverage(const TLayoutReader& R, size_t Pos) {
  if (Pos == TLayoutReader::kNull) R.Fail("a coverage offset is null");
  std::vector<TCovered> out;
  const uint16_t format = R.U16(Pos), n = R.U16(Pos + 2);
  if (format == 1) {
    R.NeedArray(Pos + 4, n, 2, "a coverage table");
    // Format 1 is a glyph array, and the coverage index is the position in it.
    for (uint32_t i = 0; i < n; ++i) out.push_back({R.U16(Pos + 4 + 2 * i), i});
  } else if (format == 2) {
    R.NeedArray(Pos + 4, n, 6, "a coverage table");
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = Pos + 4 + 6 * i;
      const uint16_t start = R.U16(r), end = R.U16(r + 2), index = R.U16(r + 4);
      // Format 2 gives ranges with a start index: a range of glyphs 10..12 at index 5 yields 10→5,
      // 11→6 and 12→7. A range whose end lies below its start yields nothing.
      for (uint32_t g = start; g <= end && end >= start; ++g) out.push_back({uint16_t(g), index + (g - start)});
    }
  } else {
    R.Fail("a coverage table has unknown format " + std::to_string(format));
  }
  return out;
}

std::map<uint16_t, uint16_t> ReadClassDef(const TLayoutReader& R, size_t Pos) {
  std::map<uint16_t, uint16_t> out;
  if (Pos == TLayoutReader::kNull) return out;  // every glyph in class 0
  const uint16_t format = R.U16(Pos);
  if (format == 1) {
    const uint16_t start = R.U16(Pos + 2), n = R.U16(Pos + 4);
    R.NeedArray(Pos + 6, n, 2, "a class definition");
    // Format 1 lists consecutive glyphs from startGlyph. Class 0 entries are not stored, because
    // absence already means class 0, and the loop stops before glyph ids past 0xFFFF.
    for (uint32_t i = 0; i < n && start + i <= 0xFFFF; ++i)
      if (const uint16_t c = R.U16(Pos + 6 + 2 * i)) out.emplace(uint16_t(start + i), c);
  } else if (format == 2) {
    const uint16_t n = R.U16(Pos + 2);
    R.NeedArray(Pos + 4, n, 6, "a class definition");
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = Pos + 4 + 6 * i;
      const uint16_t start = R.U16(r), end = R.U16(r + 2), c = R.U16(r + 4);
      if (c == 0) continue;
      // emplace keeps the first class given to a glyph, so overlapping later ranges do not
      // overwrite it.
      for (uint32_t g = start; g <= end && end >= start; ++g) out.emplace(uint16_t(g), c);
    }
  } else {
    R.Fail("a class definition has unknown format " + std::to_string(format));
  }
  return out;
}

TGposPairSubtable ReadPairSubtable(const TLayoutReader& R, size_t Pos) {
  TGposPairSubtable t;
  t.Format = R.U16(Pos);
  // The coverage offset sits at 2, and ValueFormat1 and ValueFormat2 at 4 and 6.
  const uint16_t f1 = R.U16(Pos + 4), f2 = R.U16(Pos + 6);
  t.HasXAdvance = f1 & kXAdvance;
  const size_t s1 = TLayoutRewriter::ValueRecordSize(f1), s2 = TLayoutRewriter::ValueRecordSize(f2);
  // XAdvance follows whichever of XPlacement and YPlacement are present. For example, format
  // 0x0005 (XPlacement and XAdvance) puts XAdvance 2 bytes into the record.
  const size_t xAt = 2 * size_t(std::popcount(unsigned(f1 & 3)));  // XPlacement, YPlacement come first
  const std::vector<TCovered> covered = ReadCoverage(R, R.Offset16(Pos, Pos + 2));
  if (t.Format == 1) {
    const uint16_t sets = R.U16(Pos + 8);
    R.NeedArray(Pos + 10, sets, 2, "a pair positioning");
    for (const TCovered& c : covered) {
      // A coverage index with no matching PairSet offset is skipped.
      if (c.Index >= sets) continue;
      const size_t set = R.Offset16(Pos, Pos + 10 + 2 * size_t(c.Index));
      if (set == TLayoutReader::kNull) continue;
      const uint16_t n = R.U16(set);
      // Each PairValueRecord holds secondGlyph and then both value records.
      R.NeedArray(set + 2, n, 2 + s1 + s2, "a pair set");
      for (size_t k = 0; k < n; ++k) {
        const size_t rec = set + 2 + (2 + s1 + s2) * k;
        // When the first value record has no XAdvance, every listed pair counts as positioned with
        // value 0.
        const int16_t v = t.HasXAdvance ? int16_t(R.U16(rec + 2 + xAt)) : 0;
        t.Pairs.emplace(std::make_pair(c.Glyph, R.U16(rec)), v);
      }
    }
  } else if (t.Format == 2) {
    for (const TCovered& c : covered) t.Coverage.push_back(c.Glyph);
    std::sort(t.Coverage.begin(), t.Coverage.end());
    t.Class1 = ReadClassDef(R, R.Offset16(Pos, Pos + 8));
    t.Class2 = ReadClassDef(R, R.Offset16(Pos, Pos + 10));
    t.Class1Count = R.U16(Pos + 12);
    t.Class2Count = R.U16(Pos + 14);
    // Class1Count rows by Class2Count columns, where each record holds both value records.
    const size_t records = size_t(t.Class1Count) * t.Class2Count;
    R.NeedArray(Pos + 16, records, s1 + s2, "a class pair matrix");
    t.ClassValues.resize(records);
    for (size_t i = 0; i < records; ++i)
      t.ClassValues[i] = t.HasXAdvance ? int16_t(R.U16(Pos + 16 + (s1 + s2) * i + xAt)) : 0;
  } else {
    R.Fail("pair positioning at byte " + std::to_string(Pos) + " has unknown format " + std::to_string(t.Format));
  }
  return t;
}

// The explicit pairs the edits own: PairPos format 1 with the x advance of
// the first glyph alone, at the head of the lookup.
bool IsExceptionSubtable(const TLayoutReader& R, size_t Pos) {
  // Format 1, ValueFormat1 exactly XAdvance, and ValueFormat2 empty: the shape EditGposKerning
  // writes.
  return R.U16(Pos) == 1 && R.U16(Pos + 4) == kXAdvance && R.U16(Pos + 6) == 0;
}

// Turns reader and writer errors into FontException, with a message that says whether reading or
// writing failed; other exceptions pass through unchanged.
template <class F>
auto Guarded(F&& Body) {
  try {
    return Body();
  } catch (const ERenumberError& e) {
    throw FontException(std::string("The GPOS table cannot be read: ") + e.what());
  } catch (const ELayoutWriteError& e) {
    throw FontException(std::string("The GPOS table cannot be written: ") + e.what());
  }
}

}  // namespace

bool TGposPairSubtable::Lookup(uint16_t Left, uint16_t Right, int16_t& Value) const {
  if (Format == 1) {
    const auto it = Pairs.find({Left, Right});
    if (it == Pairs.end()) return false;
    Value = it->second;
    return true;
  }
  // Format 2 positions a pair only if the left glyph is covered; glyphs not listed fall in class 0
  // on either side.
  if (!std::binary_search(Coverage.begin(), Coverage.end(), Left)) return false;
  const auto c1 = Class1.find(Left), c2 = Class2.find(Right);
  const uint16_t k1 = c1 == Class1.end() ? 0 : c1->second, k2 = c2 == Class2.end() ? 0 : c2->second;
  // Class numbers at or past the declared counts give no value rather than indexing past the
  // matrix.
  if (k1 >= Class1Count || k2 >= Class2Count) return false;
  Value = ClassValues[size_t(k1) * Class2Count + k2];
  return true;
}

std::vector<uint16_t> TGposPairSubtable::ClassMembers(bool First, uint16_t Class) const {
  std::vector<uint16_t> out;
  // Class 0 of the first definition is implicit: the covered glyphs with no Class1 entry. Class2
  // as read never stores class 0, so class 0 of the second definition comes back empty.
  if (First && Class == 0) {
    for (uint16_t g : Coverage)
      if (!Class1.count(g)) out.push_back(g);
    return out;
  }
  for (const auto& [g, c] : First ? Class1 : Class2)
    if (c == Class) out.push_back(g);
  return out;
}

bool TGposKernLookup::PairValue(uint16_t Left, uint16_t Right, int& Value, size_t From) const {
  // The first subtable from From on that positions the pair decides, and later subtables are not
  // consulted.
  for (size_t i = From; i < Subtables.size(); ++i) {
    int16_t v = 0;
    if (Subtables[i].Lookup(Left, Right, v)) {
      Value = v;
      return true;
    }
  }
  return false;
}

std::vector<uint16_t> TGposKerning::EditedLookups() const {
  std::vector<uint16_t> out;
  for (const TGposKernLookup& l : Lookups)
    if (l.Edited) out.push_back(l.Index);
  return out;
}

size_t TGposKerning::ExceptionSubtables() const {
  size_t n = 0;
  for (const TGposKernLookup& l : Lookups) n += l.ExceptionSubtables;
  return n;
}

int TGposKerning::SystemValue(const std::vector<size_t>& System, uint16_t Left, uint16_t Right, bool SkipExplicit,
                              bool& Positioned) const {
  int sum = 0;
  Positioned = false;
  for (const size_t i : System) {
    int v = 0;
    // With SkipExplicit, each lookup starts past its edited explicit subtables. The sum is then
    // what remains once those pairs are gone.
    if (Lookups[i].PairValue(Left, Right, v, SkipExplicit ? Lookups[i].ExceptionSubtables : 0)) {
      sum += v;
      Positioned = true;
    }
  }
  return sum;
}

namespace {

// The values of a pair as applications see them, read off the fullest
// system that positions it.
bool FirstSystemValue(const std::vector<std::vector<size_t>>& Systems,
                      const std::function<int(const std::vector<size_t>&, bool&)>& Sum, int16_t& Value) {
  // Systems are sorted fullest first, so the first system that positions the pair decides its
  // value.
  for (const std::vector<size_t>& system : Systems) {
    bool positioned = false;
    const int v = Sum(system, positioned);
    if (positioned) {
      // A sum of several 16-bit values can go beyond 16 bits, so it is clamped to the int16 range.
      Value = int16_t(std::clamp(v, -32768, 32767));
      return true;
    }
  }
  return false;
}

}  // namespace

bool TGposKerning::PairValue(uint16_t Left, uint16_t Right, int16_t& Value) const {
  return FirstSystemValue(
      Systems, [&](const std::vector<size_t>& S, bool& P) { return SystemValue(S, Left, Right, false, P); }, Value);
}

bool TGposKerning::IsException(uint16_t Left, uint16_t Right) const {
  for (const TGposKernLookup& l : Lookups)
    for (size_t i = 0; i < l.ExceptionSubtables && i < l.Subtables.size(); ++i)
      if (l.Subtables[i].Pairs.count({Left, Right})) return true;
  return false;
}

bool TGposKerning::ClassValue(uint16_t Left, uint16_t Right, int16_t& Value) const {
  return FirstSystemValue(
      Systems, [&](const std::vector<size_t>& S, bool& P) { return SystemValue(S, Left, Right, true, P); }, Value);
}

std::map<uint16_t, std::optional<int16_t>> TGposKerning::ExplicitValues(uint16_t Left, uint16_t Right,
                                                                        int Value) const {
  // The explicit value each edited lookup needs, merged across all systems; a conflicting second
  // value raises.
  std::map<size_t, int> wanted;  // by position in Lookups
  std::set<size_t> carriers;
  for (const std::vector<size_t>& system : Systems) {
    // Ends at the position of the system's last edited lookup; system.size() means the system has
    // none.
    size_t carrier = system.size();
    int rest = 0;
    // In lookup order, unedited lookups add their value for the pair to rest, while edited lookups
    // only move the carrier.
    for (size_t k = 0; k < system.size(); ++k) {
      const TGposKernLookup& l = Lookups[system[k]];
      int v = 0;
      if (l.Edited)
        carrier = k;
      else if (l.PairValue(Left, Right, v))
        rest += v;
    }
    if (carrier == system.size()) continue;  // a system's first lookup is always edited
    carriers.insert(system[carrier]);
    for (size_t k = 0; k < system.size(); ++k) {
      const size_t i = system[k];
      if (!Lookups[i].Edited) continue;
      // Example: a system applies edited lookups A and B and an unedited C that gives -20. For
      // Value -80, B carries -80 - (-20) = -60 and A needs 0.
      const int need = k == carrier ? Value - rest : 0;
      const auto [it, fresh] = wanted.emplace(i, need);
      // A lookup shared by several systems must get the same value from each; for example, carrier
      // in one system but 0 in another raises.
      if (!fresh && it->second != need)
        throw FontException(
            Format("The pair %u, %u cannot be kerned by one value in every script: the font's language systems share "
                   "kerning lookup %u in ways that need it to hold two values.",
                   unsigned(Left), unsigned(Right), unsigned(Lookups[i].Index)));
    }
  }
  std::map<uint16_t, std::optional<int16_t>> out;
  for (const auto& [i, need] : wanted) {
    if (need < -32768 || need > 32767)
      throw ERangeError(
          Format("The kerning value %d of the pair %u, %u needs %d in lookup %u, out of range "
                 "(-32768 to 32767).",
                 Value, unsigned(Left), unsigned(Right), need, unsigned(Lookups[i].Index)));
    // An earlier lookup holds 0 only where its own class value would add
    // to the carrier's; elsewhere it needs no explicit pair at all.
    int own = 0;
    // A lookup that carries in any system always gets its value. Otherwise 0 is written only when
    // its own class value is nonzero and would add to the carrier. Where nothing would add, the
    // result is nullopt, which removes any explicit pair it held.
    const bool masks =
        carriers.count(i) || (Lookups[i].PairValue(Left, Right, own, Lookups[i].ExceptionSubtables) && own != 0);
    out.emplace(Lookups[i].Index, masks ? std::optional<int16_t>(int16_t(need)) : std::nullopt);
  }
  return out;
}

namespace {

// The pairs one subtable positions: its explicit pairs, or each member pair
// of a class pair with a value other than 0.
void AddSubtablePairs(const TGposPairSubtable& T, std::vector<std::pair<uint16_t, uint16_t>>& Out) {
  if (T.Format == 1) {
    for (const auto& [pair, value] : T.Pairs) Out.push_back(pair);
    return;
  }
  // Second-class glyphs are grouped by class. Class2 stores no class 0, and the column loop starts
  // at 1, so pairs against class 0 are never listed.
  std::vector<std::vector<uint16_t>> second(T.Class2Count);
  for (const auto& [g, c] : T.Class2)
    if (c < T.Class2Count) second[c].push_back(g);
  for (uint16_t left : T.Coverage) {
    const auto c1 = T.Class1.find(left);
    const uint16_t k1 = c1 == T.Class1.end() ? 0 : c1->second;
    if (k1 >= T.Class1Count) continue;
    for (uint16_t k2 = 1; k2 < T.Class2Count; ++k2)
      if (T.ClassValues[size_t(k1) * T.Class2Count + k2] != 0)
        for (uint16_t right : second[k2]) Out.emplace_back(left, right);
  }
}

}  // namespace

std::vector<std::pair<uint16_t, uint16_t>> TGposKerning::ListPairs() const {
  std::vector<std::pair<uint16_t, uint16_t>> out;
  for (const TGposKernLookup& l : Lookups)
    for (const TGposPairSubtable& t : l.Subtables) AddSubtablePairs(t, out);
  // Sorting and then unique remove pairs that several subtables or lookups share.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

namespace {

TGposKerning ReadModel(const TLayoutReader& R, const TKernLookups& Found) {
  TGposKerning k;
  k.Systems = Found.Systems;
  for (size_t i = 0; i < Found.Indices.size(); ++i) {
    TGposKernLookup l;
    l.Index = Found.Indices[i];
    bool leading = true;
    for (size_t sub : Found.Infos[i].Subtables) {
      // Only an unbroken run from the first subtable counts; the first subtable of another shape
      // ends the run.
      leading = leading && IsExceptionSubtable(R, sub);
      if (leading) ++l.ExceptionSubtables;
      l.Subtables.push_back(ReadPairSubtable(R, sub));
    }
    k.Lookups.push_back(std::move(l));
  }
  // Each system's positions are ascending, so front() is its lowest-indexed kern lookup.
  for (const std::vector<size_t>& system : k.Systems) k.Lookups[system.front()].Edited = true;
  // Only the edited lookups hold pairs this program owns; the leading
  // explicit pairs of any other lookup are the font's own class exceptions.
  for (TGposKernLookup& l : k.Lookups)
    if (!l.Edited) l.ExceptionSubtables = 0;
  return k;
}

}  // namespace

std::optional<TGposKerning> ReadGposKerning(const std::vector<uint8_t>& Gpos) {
  // Empty bytes mean there is no GPOS table, so nothing is parsed.
  if (Gpos.empty()) return std::nullopt;
  return Guarded([&]() -> std::optional<TGposKerning> {
    const TLayoutReader r(Gpos.data(), Gpos.size(), "GPOS");
    const TKernLookups found = KernLookups(r);
    if (found.Indices.empty()) return std::nullopt;
    return ReadModel(r, found);
  });
}

std::vector<uint8_t> GposBytes(const TTrueTypeFont& Font) {
  const TFontTable* gpos = Font.FindTable("GPOS");
  if (!gpos) return {};
  TMemoryStream m;
  // This call is not inside Guarded, so a failure to serialize propagates as thrown.
  gpos->SaveToStream(m);
  return m.Bytes();
}

std::optional<TGposKerning> ReadGposKerning(const TTrueTypeFont& Font) { return ReadGposKerning(GposBytes(Font)); }

std::vector<uint8_t> EditGposKerning(const std::vector<uint8_t>& Gpos, const std::vector<TGposPairEdit>& Edits) {
  // Every value is checked before any parsing, so a bad value leaves nothing built.
  for (const TGposPairEdit& e : Edits)
    if (e.Value && (*e.Value < -32768 || *e.Value > 32767))
      throw ERangeError(Format("The kerning value %lld is out of range (-32768 to 32767).", (long long)*e.Value));
  return Guarded([&] {
    const TLayoutReader r(Gpos.data(), Gpos.size(), "GPOS");
    const TKernLookups found = KernLookups(r);
    if (found.Indices.empty()) throw FontException("The GPOS table has no 'kern' feature with pair kerning to edit.");
    const TGposKerning model = ReadModel(r, found);
    // What each edit writes into each edited lookup; nullopt deletes.
    std::map<uint16_t, std::vector<std::pair<std::pair<uint16_t, uint16_t>, std::optional<int16_t>>>> writes;
    for (const TGposPairEdit& e : Edits) {
      if (e.Value) {
        // Each edit expands into one value per edited lookup; nullopt entries delete the pair from
        // that lookup.
        for (const auto& [index, value] : model.ExplicitValues(e.Left, e.Right, int(*e.Value)))
          writes[index].push_back({{e.Left, e.Right}, value});
      } else {
        // Deleting a pair removes it from every edited lookup, which brings back the value behind
        // it.
        for (const uint16_t index : model.EditedLookups()) writes[index].push_back({{e.Left, e.Right}, std::nullopt});
      }
    }
    const TGlyphMap map = IdentityMap();
    TLayoutRewriter w(r, map);

    // Each edited lookup: how many leading subtables the edits own, and
    // the subtables that replace them.
    struct TPlan {
      size_t Replaced = 0;
      std::vector<uint32_t> Subtables;
    };
    std::map<size_t, TPlan> plans;
    for (size_t li = 0; li < found.Indices.size(); ++li) {
      if (!model.Lookups[li].Edited) continue;
      const TLookupInfo& l = found.Infos[li];
      std::map<std::pair<uint16_t, uint16_t>, int16_t> pairs;
      TPlan plan;
      for (size_t sub : l.Subtables) {
        // Only the leading run is replaced, the same run ReadModel counted as edited.
        if (!IsExceptionSubtable(r, sub)) break;
        ++plan.Replaced;
        for (const auto& p : ReadPairSubtable(r, sub).Pairs) pairs.insert(p);  // the first subtable wins
      }
      // Writes apply in edit order, so a later edit of the same pair overrides an earlier one.
      for (const auto& [pair, value] : writes[found.Indices[li]]) {
        if (value)
          pairs[pair] = *value;
        else
          pairs.erase(pair);
      }
      // Pairs by left glyph, cut into subtables of a bounded size.
      auto it = pairs.begin();
      while (it != pairs.end()) {
        std::vector<uint16_t> lefts;
        std::vector<uint32_t> sets;
        size_t count = 0;
        // A subtable closes once it holds at least kPairsPerSubtable pairs, but only between left
        // glyphs. A left glyph's pair set is never split, so a subtable can pass the limit by one
        // set; count == 0 always admits the first set.
        while (it != pairs.end() && (count == 0 || count < kPairsPerSubtable)) {
          const uint16_t left = it->first.first;
          TObjectWriter set;
          // pairValueCount starts as a placeholder and is patched once the set's size is known.
          set.U16(0);
          uint16_t n = 0;
          for (; it != pairs.end() && it->first.first == left; ++it, ++n) {
            set.U16(it->first.second);
            // Each record holds secondGlyph and then the XAdvance as its two's complement bits.
            set.U16(uint16_t(it->second));
          }
          set.SetU16(0, n);
          count += n;
          lefts.push_back(left);
          sets.push_back(w.Graph.Add(std::move(set)));
        }
        // PairPos format 1 takes format, coverage, ValueFormat1 = XAdvance, ValueFormat2 = 0,
        // pairSetCount and then the set offsets. The map yields left glyphs in ascending order,
        // which matches the coverage order.
        TObjectWriter sub;
        sub.U16(1);
        sub.Off16(w.WriteCoverage(lefts));
        sub.U16(kXAdvance);
        sub.U16(0);
        sub.U16(sets.size());
        for (uint32_t s : sets) sub.Off16(s);
        plan.Subtables.push_back(w.Graph.Add(std::move(sub), TLayoutRegion::Subtable));
      }
      // Keyed by the lookup's byte position, which is what OnLookup receives during the rewrite.
      plans[l.Pos] = std::move(plan);
    }
    // In each planned lookup, the replaced leading subtables give way to the new ones; lookups
    // without a plan pass through unchanged. When no explicit pairs remain, the lookup simply
    // loses its leading explicit subtables.
    w.OnLookup = [&](size_t Pos, TLayoutLookup& L) {
      const auto p = plans.find(Pos);
      if (p == plans.end()) return;
      L.Subtables.erase(L.Subtables.begin(),
                        L.Subtables.begin() + long(std::min(p->second.Replaced, L.Subtables.size())));
      L.Subtables.insert(L.Subtables.begin(), p->second.Subtables.begin(), p->second.Subtables.end());
    };
    // RewriteGPOS re-serializes the table through the rewriter, with the hook applied, and Pack
    // lays the resulting object graph out as bytes.
    const uint32_t root = RewriteGPOS(w);
    return w.Graph.Pack(root);
  });
}

}  // namespace tsy
