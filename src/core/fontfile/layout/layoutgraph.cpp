#include "fontfile/layout/layoutgraph.h"

#include <algorithm>
#include <bit>
#include <map>
#include <queue>
#include <tuple>

namespace tsy {

namespace {

// The identity of an object for sharing: its bytes and where its links go.
std::string SharingKey(const TLayoutObject& O) {
  std::string key(O.Bytes.begin(), O.Bytes.end());
  key.push_back(char(O.Region));
  for (const TLayoutLink& l : O.Links) {
    const uint32_t f[3] = {l.Pos, l.Width, l.Target};
    key.append(reinterpret_cast<const char*>(f), sizeof f);
  }
  return key;
}

// Rounds of placing and repairing before the packer gives up; each round
// repairs every overflow it found, so real tables need two or three, and a
// subtable split in two each round reaches a thousand parts in ten.
constexpr int kPackRounds = 64;

constexpr uint16_t kGsubExtension = 7, kGposExtension = 9;

// An object's bytes as the splitter reads them: this program wrote them,
// but a field out of place makes the subtable one that is not cut, never a
// crash.
struct ECannotSplit {};

uint16_t Get16(const std::vector<uint8_t>& B, size_t At) {
  if (At + 2 > B.size()) throw ECannotSplit();
  return uint16_t(B[At] << 8 | B[At + 1]);
}

void Put16(std::vector<uint8_t>& B, size_t At, uint64_t V) {
  if (V > 0xFFFF) throw ECannotSplit();
  B[At] = uint8_t(V >> 8);
  B[At + 1] = uint8_t(V);
}

// A coverage object's glyphs with their coverage indices, by glyph.
std::vector<std::pair<uint16_t, uint32_t>> CoverageOf(const TLayoutObject& O) {
  std::vector<std::pair<uint16_t, uint32_t>> out;
  const uint16_t format = Get16(O.Bytes, 0), n = Get16(O.Bytes, 2);
  for (uint32_t i = 0; i < n; ++i) {
    if (format == 1) {
      out.push_back({Get16(O.Bytes, 4 + 2 * size_t(i)), i});
    } else if (format == 2) {
      const size_t r = 4 + 6 * size_t(i);
      const uint16_t start = Get16(O.Bytes, r), end = Get16(O.Bytes, r + 2), index = Get16(O.Bytes, r + 4);
      for (uint32_t g = start; g <= end; ++g) out.push_back({uint16_t(g), index + (g - start)});
    } else {
      throw ECannotSplit();
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A class definition object's classes by glyph (class 0 left out).
std::map<uint16_t, uint16_t> ClassesOf(const TLayoutObject& O) {
  std::map<uint16_t, uint16_t> out;
  const uint16_t format = Get16(O.Bytes, 0);
  if (format == 1) {
    const uint16_t start = Get16(O.Bytes, 2), n = Get16(O.Bytes, 4);
    for (uint32_t i = 0; i < n; ++i)
      if (const uint16_t c = Get16(O.Bytes, 6 + 2 * size_t(i))) out[uint16_t(start + i)] = c;
  } else if (format == 2) {
    const uint16_t n = Get16(O.Bytes, 2);
    for (uint32_t i = 0; i < n; ++i) {
      const size_t r = 4 + 6 * size_t(i);
      const uint16_t start = Get16(O.Bytes, r), end = Get16(O.Bytes, r + 2), c = Get16(O.Bytes, r + 4);
      if (c == 0) continue;
      for (uint32_t g = start; g <= end; ++g) out[uint16_t(g)] = c;
    }
  } else {
    throw ECannotSplit();
  }
  return out;
}

// The target of the link at Pos, kNoObject when the offset is null.
uint32_t LinkAt(const TLayoutObject& O, uint32_t Pos) {
  for (const TLayoutLink& l : O.Links)
    if (l.Pos == Pos) return l.Target;
  return kNoObject;
}

// Copies the bytes [From, From + Size) of Source to the end of Part with
// the links inside them.
void CopySpan(const TLayoutObject& Source, size_t From, size_t Size, TLayoutObject& Part) {
  if (From + Size > Source.Bytes.size()) throw ECannotSplit();
  const uint32_t at = uint32_t(Part.Bytes.size());
  Part.Bytes.insert(Part.Bytes.end(), Source.Bytes.begin() + ptrdiff_t(From),
                    Source.Bytes.begin() + ptrdiff_t(From + Size));
  for (const TLayoutLink& l : Source.Links)
    if (l.Pos >= From && l.Pos < From + Size) Part.Links.push_back({uint32_t(at + l.Pos - From), l.Width, l.Target});
}

// Replaces the link at Pos (or adds it) with one to Target.
void SetLink(TLayoutObject& O, uint32_t Pos, uint32_t Target) {
  std::erase_if(O.Links, [&](const TLayoutLink& l) { return l.Pos == Pos; });
  if (Target != kNoObject) O.Links.push_back({Pos, 2, Target});
  std::sort(O.Links.begin(), O.Links.end(), [](const TLayoutLink& a, const TLayoutLink& b) { return a.Pos < b.Pos; });
}

}  // namespace

TObjectWriter CoverageObject(const std::vector<uint16_t>& Glyphs) {
  size_t ranges = 0;
  for (size_t i = 0; i < Glyphs.size(); ++i) ranges += i == 0 || Glyphs[i] != Glyphs[i - 1] + 1;
  TObjectWriter w;
  if (6 * ranges < 2 * Glyphs.size()) {
    w.U16(2);
    w.U16(ranges);
    for (size_t i = 0; i < Glyphs.size();) {
      size_t j = i + 1;
      while (j < Glyphs.size() && Glyphs[j] == Glyphs[j - 1] + 1) ++j;
      w.U16(Glyphs[i]);
      w.U16(Glyphs[j - 1]);
      w.U16(i);
      i = j;
    }
  } else {
    w.U16(1);
    w.U16(Glyphs.size(), "a coverage count");
    for (uint16_t g : Glyphs) w.U16(g);
  }
  return w;
}

TObjectWriter ClassDefObject(const std::vector<TGlyphClass>& Classes) {
  // Format 1 lists every glyph from the first to the last; format 2 one
  // record per run of consecutive glyphs of one class.
  size_t ranges = 0;
  for (size_t i = 0; i < Classes.size(); ++i)
    ranges += i == 0 || Classes[i].Glyph != Classes[i - 1].Glyph + 1 || Classes[i].Class != Classes[i - 1].Class;
  const size_t span = Classes.empty() ? 0 : size_t(Classes.back().Glyph - Classes.front().Glyph + 1);
  TObjectWriter w;
  if (!Classes.empty() && 6 + 2 * span <= 4 + 6 * ranges) {
    w.U16(1);
    w.U16(Classes.front().Glyph);
    w.U16(span);
    size_t next = 0;
    for (uint32_t g = Classes.front().Glyph; g <= Classes.back().Glyph; ++g) {
      if (Classes[next].Glyph == g) {
        w.U16(Classes[next++].Class);
      } else {
        w.U16(0);
      }
    }
  } else {
    w.U16(2);
    w.U16(ranges);
    for (size_t i = 0; i < Classes.size();) {
      size_t j = i + 1;
      while (j < Classes.size() && Classes[j].Glyph == Classes[j - 1].Glyph + 1 && Classes[j].Class == Classes[i].Class) ++j;
      w.U16(Classes[i].Glyph);
      w.U16(Classes[j - 1].Glyph);
      w.U16(Classes[i].Class);
      i = j;
    }
  }
  return w;
}

struct TLayoutGraph::TPlacement {
  std::vector<uint32_t> Order;     // objects in file order
  std::vector<uint64_t> Position;  // by object; UINT64_MAX when unreachable
  std::vector<uint32_t> Parents;   // links pointing at each object
  std::vector<uint32_t> Holders;   // distinct objects linking to each object
  uint64_t Size = 0;
};

uint32_t TLayoutGraph::Add(TObjectWriter&& Writer, TLayoutRegion Region, bool Share) {
  TLayoutObject o = Writer.Take();
  o.Region = Region;
  if (o.Bytes.size() % 2) o.Bytes.push_back(0);  // keeps every table at an even position
  if (!Share) {
    FObjects.push_back(std::move(o));
    return uint32_t(FObjects.size() - 1);
  }
  auto [it, fresh] = FShared.try_emplace(SharingKey(o), uint32_t(FObjects.size()));
  if (fresh) FObjects.push_back(std::move(o));
  return it->second;
}

uint32_t TLayoutGraph::AddLookup(TLayoutLookup Lookup) {
  FObjects.emplace_back();
  const uint32_t id = uint32_t(FObjects.size() - 1);
  FLookups.emplace(id, std::move(Lookup));
  BuildLookup(id);
  return id;
}

void TLayoutGraph::BuildLookup(uint32_t Id) {
  const TLayoutLookup& l = FLookups.at(Id);
  std::vector<uint32_t> subtables = l.Subtables;
  if (l.Extension)
    for (uint32_t& s : subtables) {
      TObjectWriter e;
      e.U16(1);
      e.U16(l.Type);
      e.Off32(s);
      s = Add(std::move(e), TLayoutRegion::Header);
    }
  TObjectWriter w;
  w.U16(l.Extension ? l.ExtensionType : l.Type);
  w.U16(l.Flag);
  w.U16(subtables.size(), "a lookup's subtable count");
  for (uint32_t s : subtables) w.Off16(s);
  if (l.Flag & 0x0010) w.U16(l.MarkFilteringSet);
  TLayoutObject o = w.Take();
  o.Region = TLayoutRegion::Header;
  FObjects[Id] = std::move(o);
}

TLayoutGraph::TPlacement TLayoutGraph::Place(uint32_t Root) const {
  const size_t n = FObjects.size();
  TPlacement p;
  p.Position.assign(n, UINT64_MAX);
  p.Parents.assign(n, 0);
  // Discovery order of a depth-first walk: an object's children follow it
  // closely, so most offsets stay short. Only the start of a child must lie
  // within reach, so a subtable's children are taken smallest first: the
  // largest, often a coverage or class definition that a renumbering made
  // larger, comes last and pushes nothing out of reach of its subtable.
  // Children of the same size keep the order last to first, which puts a
  // coverage after the records tied to it.
  // Other objects take their children in order (an empty list says so).
  auto childOrder = [&](uint32_t Id) {
    const std::vector<TLayoutLink>& links = FObjects[Id].Links;
    std::vector<uint32_t> order;
    if (FObjects[Id].Region != TLayoutRegion::Subtable) return order;
    order.resize(links.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = uint32_t(order.size() - 1 - i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return FObjects[links[a].Target].Bytes.size() < FObjects[links[b].Target].Bytes.size();
    });
    return order;
  };
  std::vector<uint32_t> seq(n, UINT32_MAX);
  uint32_t next = 0;
  struct TVisit {
    uint32_t Id;
    std::vector<uint32_t> Order;
    size_t Next = 0;
  };
  std::vector<TVisit> stack;
  stack.push_back({Root, childOrder(Root)});
  seq[Root] = next++;
  while (!stack.empty()) {
    TVisit& v = stack.back();
    const std::vector<TLayoutLink>& links = FObjects[v.Id].Links;
    if (v.Next == links.size()) {
      stack.pop_back();
      continue;
    }
    const size_t link = v.Order.empty() ? v.Next : v.Order[v.Next];
    ++v.Next;
    const uint32_t t = links[link].Target;
    ++p.Parents[t];
    if (seq[t] == UINT32_MAX) {
      seq[t] = next++;
      stack.push_back({t, childOrder(t)});
    }
  }
  // Each object after all its parents (offsets count forwards), choosing the
  // nearest region first and then the discovery order.
  std::vector<uint32_t> waiting = p.Parents;
  std::vector<uint8_t> region(n, 0);
  using TReady = std::tuple<uint8_t, uint32_t, uint32_t>;
  std::priority_queue<TReady, std::vector<TReady>, std::greater<TReady>> ready;
  ready.push({uint8_t(FObjects[Root].Region), seq[Root], Root});
  region[Root] = uint8_t(FObjects[Root].Region);
  while (!ready.empty()) {
    const uint32_t id = std::get<2>(ready.top());
    ready.pop();
    p.Position[id] = p.Size;
    p.Size += FObjects[id].Bytes.size();
    p.Order.push_back(id);
    for (const TLayoutLink& l : FObjects[id].Links) {
      const uint8_t r = std::max(region[id], uint8_t(l.Width == 4 ? TLayoutRegion::Far : FObjects[l.Target].Region));
      region[l.Target] = std::max(region[l.Target], r);
      if (--waiting[l.Target] == 0) ready.push({region[l.Target], seq[l.Target], l.Target});
    }
  }
  if (p.Order.size() != next) throw ELayoutWriteError("the layout objects form a cycle");
  p.Holders.assign(n, 0);
  std::vector<uint32_t> lastHolder(n, UINT32_MAX);
  for (uint32_t id : p.Order)
    for (const TLayoutLink& l : FObjects[id].Links)
      if (lastHolder[l.Target] != id) {
        lastHolder[l.Target] = id;
        ++p.Holders[l.Target];
      }
  return p;
}

std::vector<uint8_t> TLayoutGraph::Serialize(const TPlacement& P) const {
  std::vector<uint8_t> out(P.Size);
  for (uint32_t id : P.Order) {
    const TLayoutObject& o = FObjects[id];
    const uint64_t at = P.Position[id];
    std::copy(o.Bytes.begin(), o.Bytes.end(), out.begin() + ptrdiff_t(at));
    for (const TLayoutLink& l : o.Links) {
      const uint64_t d = P.Position[l.Target] - at;
      for (int i = 0; i < l.Width; ++i) out[at + l.Pos + i] = uint8_t(d >> (8 * (l.Width - 1 - i)));
    }
  }
  return out;
}

std::vector<uint32_t> TLayoutGraph::Split(const TLayoutLookup& Lookup, uint32_t Id) {
  // The kinds whose records follow their coverage one per glyph, and the
  // class pairs. A lookup tries its subtables in order until one applies,
  // and the parts cover disjoint glyphs where the whole stood, so the glyph
  // a part does not cover is tried on the next part as it was on whatever
  // followed the whole.
  try {
    const std::vector<uint8_t>& b = FObjects[Id].Bytes;
    const uint16_t format = Get16(b, 0);
    if (Lookup.ExtensionType == kGsubExtension) {
      switch (Lookup.Type) {
        case 1:  // single, format 2: a substitute per glyph
          if (format == 2) return SplitByCoverage(Id, 4, 6, 2);
          break;
        case 2:  // multiple, alternate, ligature, context: a set per glyph
        case 3:
        case 4:
        case 5:
        case 6:
          if (format == 1) return SplitByCoverage(Id, 4, 6, 2);
          break;
      }
    } else if (Lookup.ExtensionType == kGposExtension) {
      switch (Lookup.Type) {
        case 1:  // single, format 2: a value record per glyph
          if (format == 2) return SplitByCoverage(Id, 6, 8, 2 * size_t(std::popcount(unsigned(Get16(b, 4) & 0xFF))));
          break;
        case 2:  // pairs: a pair set per first glyph, or classes
          if (format == 1) return SplitByCoverage(Id, 8, 10, 2);
          if (format == 2) return SplitPairClasses(Id);
          break;
        case 3:  // cursive: entry and exit anchors per glyph
          if (format == 1) return SplitByCoverage(Id, 4, 6, 4);
          break;
        case 7:  // context: a rule set per glyph
        case 8:
          if (format == 1) return SplitByCoverage(Id, 4, 6, 2);
          break;
      }
    }
  } catch (const ECannotSplit&) {
  }
  return {};
}

std::vector<uint32_t> TLayoutGraph::SplitByCoverage(uint32_t Id, size_t CountAt, size_t RecordsAt, size_t RecordSize) {
  const TLayoutObject whole = FObjects[Id];  // a copy: adding parts moves the objects
  const uint32_t coverage = LinkAt(whole, 2);
  if (coverage == kNoObject) return {};
  std::vector<std::pair<uint16_t, uint32_t>> covered = CoverageOf(FObjects[coverage]);
  const uint16_t count = Get16(whole.Bytes, CountAt);
  std::erase_if(covered, [&](const auto& c) { return c.second >= count; });
  if (covered.size() < 2) return {};
  std::vector<uint32_t> parts;
  const size_t half = covered.size() / 2;
  for (const auto& [from, to] : {std::pair<size_t, size_t>{0, half}, std::pair<size_t, size_t>{half, covered.size()}}) {
    TLayoutObject part;
    part.Region = whole.Region;
    CopySpan(whole, 0, RecordsAt, part);
    std::vector<uint16_t> glyphs;
    for (size_t i = from; i < to; ++i) {
      glyphs.push_back(covered[i].first);
      CopySpan(whole, RecordsAt + RecordSize * covered[i].second, RecordSize, part);
    }
    Put16(part.Bytes, CountAt, to - from);
    SetLink(part, 2, Add(CoverageObject(glyphs)));
    FObjects.push_back(std::move(part));
    parts.push_back(uint32_t(FObjects.size() - 1));
  }
  return parts;
}

std::vector<uint32_t> TLayoutGraph::SplitPairClasses(uint32_t Id) {
  // Each part keeps whole rows of the class-pair matrix: the first classes
  // of its glyphs, numbered again from 1, after the row of class 0. The
  // second classes stay as they were, in the one shared definition.
  const TLayoutObject whole = FObjects[Id];
  const uint32_t coverage = LinkAt(whole, 2), firstClasses = LinkAt(whole, 8);
  if (coverage == kNoObject) return {};
  const std::vector<std::pair<uint16_t, uint32_t>> covered = CoverageOf(FObjects[coverage]);
  const std::map<uint16_t, uint16_t> class1 =
      firstClasses == kNoObject ? std::map<uint16_t, uint16_t>{} : ClassesOf(FObjects[firstClasses]);
  const uint16_t format1 = Get16(whole.Bytes, 4), format2 = Get16(whole.Bytes, 6);
  const uint16_t count1 = Get16(whole.Bytes, 12), count2 = Get16(whole.Bytes, 14);
  const size_t row = size_t(count2) * 2 * size_t(std::popcount(unsigned(format1 & 0xFF)) + std::popcount(unsigned(format2 & 0xFF)));
  if (count1 == 0 || 16 + row * count1 > whole.Bytes.size() || covered.size() < 2) return {};
  struct TUnit {
    uint16_t Class;
    std::vector<uint16_t> Glyphs;
  };
  std::map<uint16_t, std::vector<uint16_t>> byClass;
  for (const auto& c : covered) {
    const auto it = class1.find(c.first);
    const uint16_t k = it == class1.end() ? 0 : it->second;
    if (k >= count1) return {};
    byClass[k].push_back(c.first);
  }
  std::vector<TUnit> units;
  for (auto& [k, glyphs] : byClass) units.push_back({k, std::move(glyphs)});
  if (units.size() == 1) {
    // One class for every glyph: the glyphs are shared out, each part with
    // the class's row.
    const std::vector<uint16_t> glyphs = units[0].Glyphs;
    const auto middle = glyphs.begin() + ptrdiff_t(glyphs.size() / 2);
    units = {{units[0].Class, {glyphs.begin(), middle}}, {units[0].Class, {middle, glyphs.end()}}};
  }
  // The cut where the rows and the glyphs' entries weigh about half.
  auto weight = [&](const TUnit& U) { return (U.Class ? row : 0) + 4 * U.Glyphs.size(); };
  size_t total = 0;
  for (const TUnit& u : units) total += weight(u);
  size_t cut = 1, before = weight(units[0]);
  while (cut + 1 < units.size() && before + weight(units[cut]) <= total / 2) before += weight(units[cut++]);
  std::vector<uint32_t> parts;
  for (const auto& [from, to] : {std::pair<size_t, size_t>{0, cut}, std::pair<size_t, size_t>{cut, units.size()}}) {
    TLayoutObject part;
    part.Region = whole.Region;
    CopySpan(whole, 0, 16 + row, part);  // the header and the row of class 0
    std::vector<uint16_t> glyphs;
    std::vector<TGlyphClass> classes;
    uint16_t next = 1;
    for (size_t u = from; u < to; ++u) {
      glyphs.insert(glyphs.end(), units[u].Glyphs.begin(), units[u].Glyphs.end());
      if (units[u].Class == 0) continue;
      CopySpan(whole, 16 + row * units[u].Class, row, part);
      for (uint16_t g : units[u].Glyphs) classes.push_back({g, next});
      ++next;
    }
    std::sort(glyphs.begin(), glyphs.end());
    std::sort(classes.begin(), classes.end(), [](const TGlyphClass& a, const TGlyphClass& b) { return a.Glyph < b.Glyph; });
    Put16(part.Bytes, 12, next);
    SetLink(part, 2, Add(CoverageObject(glyphs)));
    SetLink(part, 8, Add(ClassDefObject(classes)));
    FObjects.push_back(std::move(part));
    parts.push_back(uint32_t(FObjects.size() - 1));
  }
  return parts;
}

std::vector<uint8_t> TLayoutGraph::Pack(uint32_t Root) {
  std::string unsplittable;
  for (int round = 0; round < kPackRounds; ++round) {
    const TPlacement p = Place(Root);
    if (p.Size > UINT32_MAX) throw ELayoutWriteError("the table grows beyond 4 GB");
    // The lookups holding each subtable in the table.
    std::unordered_map<uint32_t, std::vector<uint32_t>> owners;
    for (const auto& [id, lookup] : FLookups)
      if (p.Position[id] != UINT64_MAX)
        for (uint32_t s : lookup.Subtables) owners[s].push_back(id);
    std::vector<uint32_t> tooLarge;
    bool overflow = false, repaired = false;
    for (uint32_t id : p.Order) {
      bool promoted = false;
      // One copy per shared object for this parent, however many of its
      // links reach it: a class-pair matrix names the same device table
      // thousands of times, and a copy per link would bury the parent's
      // other children out of reach.
      std::unordered_map<uint32_t, uint32_t> copies;
      for (size_t i = 0; i < FObjects[id].Links.size(); ++i) {
        const TLayoutLink l = FObjects[id].Links[i];
        if (l.Target >= p.Position.size()) continue;  // already given a copy this round
        const uint64_t d = p.Position[l.Target] - p.Position[id];
        if (l.Width == 4 || d <= 0xFFFF) continue;
        overflow = true;
        auto lookup = FLookups.find(id);
        if (lookup != FLookups.end() && !lookup->second.Extension && lookup->second.ExtensionType != 0) {
          if (!promoted) {
            lookup->second.Extension = true;
            BuildLookup(id);
            promoted = repaired = true;
          }
        } else if (p.Holders[l.Target] > 1) {
          // A shared object far from this parent: the parent gets its own
          // copy, placed among its own children.
          auto [copy, fresh] = copies.try_emplace(l.Target, uint32_t(FObjects.size()));
          if (fresh) {
            TLayoutObject o = FObjects[l.Target];
            FObjects.push_back(std::move(o));
          }
          for (TLayoutLink& same : FObjects[id].Links)
            if (same.Target == l.Target) same.Target = copy->second;
          repaired = true;
        } else if (owners.contains(id) && (tooLarge.empty() || tooLarge.back() != id)) {
          // A subtable whose own children lie beyond its reach, with
          // nothing else between them.
          tooLarge.push_back(id);
        }
        if (promoted) break;
      }
    }
    if (!overflow) return Serialize(p);
    for (uint32_t s : tooLarge) {
      const std::vector<uint32_t>& holders = owners.at(s);
      const TLayoutLookup& first = FLookups.at(holders.front());
      const std::vector<uint32_t> parts = Split(first, s);
      if (parts.empty()) {
        unsplittable = "a subtable of a lookup of type " + std::to_string(first.Type) +
                       " is too large for its 16-bit offsets and cannot be split further";
        continue;
      }
      for (uint32_t holder : holders) {
        std::vector<uint32_t>& subtables = FLookups.at(holder).Subtables;
        for (auto it = std::find(subtables.begin(), subtables.end(), s); it != subtables.end();
             it = std::find(subtables.begin(), subtables.end(), s)) {
          it = subtables.erase(it);
          subtables.insert(it, parts.begin(), parts.end());
        }
        BuildLookup(holder);
      }
      ++FSplits;
      repaired = true;
    }
    if (!repaired) break;
  }
  if (!unsplittable.empty()) throw ELayoutWriteError(unsplittable);
  throw ELayoutWriteError("a 16-bit offset overflows and no Extension lookup, copy or split resolves it");
}

}  // namespace tsy
