#include "fontfile/layout/layoutgraph.h"

#include <algorithm>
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
// repairs every overflow it found, so real tables need two or three.
constexpr int kPackRounds = 32;

}  // namespace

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
  // closely, so most offsets stay short. A subtable's children are taken
  // last to first, which puts its coverage (its first offset) after the
  // records tied to it: a coverage that a renumbering made larger then
  // pushes no record out of reach of its subtable.
  std::vector<uint32_t> seq(n, UINT32_MAX);
  uint32_t next = 0;
  std::vector<std::pair<uint32_t, size_t>> stack{{Root, 0}};
  seq[Root] = next++;
  while (!stack.empty()) {
    auto& [id, link] = stack.back();
    const std::vector<TLayoutLink>& links = FObjects[id].Links;
    if (link == links.size()) {
      stack.pop_back();
      continue;
    }
    const bool backwards = FObjects[id].Region == TLayoutRegion::Subtable;
    const uint32_t t = links[backwards ? links.size() - 1 - link : link].Target;
    ++link;
    ++p.Parents[t];
    if (seq[t] == UINT32_MAX) {
      seq[t] = next++;
      stack.push_back({t, 0});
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

std::vector<uint8_t> TLayoutGraph::Pack(uint32_t Root) {
  for (int round = 0; round < kPackRounds; ++round) {
    const TPlacement p = Place(Root);
    if (p.Size > UINT32_MAX) throw ELayoutWriteError("the table grows beyond 4 GB");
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
        }
        if (promoted) break;
      }
    }
    if (!overflow) return Serialize(p);
    if (!repaired) break;
  }
  throw ELayoutWriteError("a 16-bit offset overflows and no Extension lookup or copy resolves it");
}

}  // namespace tsy
