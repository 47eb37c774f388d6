/*
 * Turns integer polygons into scanline regions and combines, queries and compares them. A region
 * holds rows in ascending Y, each with sorted, non-overlapping half-open pixel spans [first, end);
 * rows with no span are not stored. FromPolygons records where each edge crosses the centre line
 * of a pixel row, then applies the fill rule to turn the crossings into spans. Combine merges two
 * regions row by row, and the lookups binary-search rows by Y, so every builder must keep that
 * ascending order.
 */
#include "outline/region.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tsy {

namespace {

// Sorts by X alone; the fill rule only needs the crossings of a row in left-to-right order.
struct TCrossing {
  double X;
  int Dir;  // +1 edge going down the device, -1 going up
  bool operator<(const TCrossing& O) const { return X < O.X; }
};

// First pixel whose centre x + 0.5 lies at or after X.
int32_t FirstPixelAtOrAfter(double X) { return int32_t(std::ceil(X - 0.5)); }

}  // namespace

TRegion TRegion::FromPolygon(const std::vector<TIntPoint>& Polygon, TFillRule Rule) {
  return FromPolygons(Polygon, {int(Polygon.size())}, Rule);
}

TRegion TRegion::FromPolygons(const std::vector<TIntPoint>& Points, const std::vector<int>& Counts, TFillRule Rule) {
  std::map<int32_t, std::vector<TCrossing>> rows;
  size_t start = 0;
  for (int count : Counts) {
    // A count below 3 or one that overruns Points is skipped, but start still moves past it (never
    // backwards), so later polygons keep their places.
    if (count < 3 || start + size_t(count) > Points.size()) {
      start += size_t(std::max(count, 0));
      continue;
    }
    for (int i = 0; i < count; ++i) {
      const TIntPoint a = Points[start + size_t(i)];
      const TIntPoint b = Points[start + size_t((i + 1) % count)];
      // A horizontal edge crosses no row centre.
      if (a.Y == b.Y) continue;
      const int dir = b.Y > a.Y ? 1 : -1;
      const double y0 = std::min(a.Y, b.Y), y1 = std::max(a.Y, b.Y);
      // Rows whose centre y + 0.5 lies in [y0, y1).
      const int32_t first = int32_t(std::ceil(y0 - 0.5)), last = int32_t(std::ceil(y1 - 0.5)) - 1;
      // Example: edge (0,0) to (4,2) gives slope 2, rows 0 to 1, crossings at x 1 and 3.
      const double slope = double(b.X - a.X) / double(b.Y - a.Y);
      for (int32_t y = first; y <= last; ++y) rows[y].push_back({a.X + (y + 0.5 - a.Y) * slope, dir});
    }
    start += size_t(count);
  }
  TRegion r;
  for (auto& [y, crossings] : rows) {
    std::sort(crossings.begin(), crossings.end());
    TSpans spans;
    int winding = 0;
    for (size_t i = 0; i < crossings.size(); ++i) {
      // Alternate treats odd-indexed crossings as closing; Winding sums the signed directions and
      // is inside while the sum is non-zero.
      const bool insideBefore = Rule == TFillRule::Alternate ? (i % 2 == 1) : winding != 0;
      winding += crossings[i].Dir;
      const bool insideAfter = Rule == TFillRule::Alternate ? (i % 2 == 0) : winding != 0;
      if (!insideBefore && insideAfter) {
        spans.push_back({FirstPixelAtOrAfter(crossings[i].X), 0});
      } else if (insideBefore && !insideAfter) {
        // A span whose crossings fall before the same pixel centre covers no pixel and is dropped.
        spans.back().second = FirstPixelAtOrAfter(crossings[i].X);
        if (spans.back().second <= spans.back().first) spans.pop_back();
      }
    }
    // Normalise: merge touching spans.
    TSpans merged;
    for (const auto& s : spans) {
      // Spans are half-open, so a span starting at the previous end touches it and joins it.
      if (!merged.empty() && s.first <= merged.back().second)
        merged.back().second = std::max(merged.back().second, s.second);
      else
        merged.push_back(s);
    }
    if (!merged.empty()) r.FRows.push_back({y, std::move(merged)});
  }
  return r;
}

bool TRegion::Contains(int32_t X, int32_t Y) const {
  // Rows are in ascending Y, which the std::map iteration above produces.
  auto row = std::lower_bound(FRows.begin(), FRows.end(), Y, [](const TRow& r, int32_t y) { return r.Y < y; });
  if (row == FRows.end() || row->Y != Y) return false;
  auto span = std::upper_bound(row->Spans.begin(), row->Spans.end(), X,
                               [](int32_t x, const std::pair<int32_t, int32_t>& s) { return x < s.first; });
  // The candidate is the last span starting at or before X; X is inside only if it is before that
  // span's end.
  return span != row->Spans.begin() && X < std::prev(span)->second;
}

bool TRegion::RowExtent(int32_t Y, int32_t& First, int32_t& End) const {
  auto row = std::lower_bound(FRows.begin(), FRows.end(), Y, [](const TRow& r, int32_t y) { return r.Y < y; });
  if (row == FRows.end() || row->Y != Y) return false;
  // Stored rows always have at least one span, so front and back exist.
  First = row->Spans.front().first;
  End = row->Spans.back().second;
  return true;
}

int64_t TRegion::PixelCount() const {
  int64_t n = 0;
  for (const TRow& r : FRows)
    for (const auto& s : r.Spans) n += s.second - s.first;
  return n;
}

TIntRect TRegion::Bounds() const {
  if (FRows.empty()) return {};
  // Right and Bottom are exclusive, matching the half-open spans.
  TIntRect b{INT32_MAX, FRows.front().Y, INT32_MIN, FRows.back().Y + 1};
  for (const TRow& r : FRows) {
    b.Left = std::min(b.Left, r.Spans.front().first);
    b.Right = std::max(b.Right, r.Spans.back().second);
  }
  return b;
}

TRegion::TSpans TRegion::Combine(const TSpans& A, const TSpans& B, TOp Op) {
  // Sweep over all span edges; inside-ness of each operand toggles at its edges.
  std::vector<std::pair<int32_t, int>> edges;  // x, operand bit
  // Bit 1 marks A's edges and bit 2 B's; XOR toggles that operand's inside-ness, so state 3 means
  // inside both.
  for (const auto& s : A) edges.push_back({s.first, 1}), edges.push_back({s.second, 1});
  for (const auto& s : B) edges.push_back({s.first, 2}), edges.push_back({s.second, 2});
  std::sort(edges.begin(), edges.end());
  TSpans out;
  int state = 0;
  auto inside = [Op](int st) {
    switch (Op) {
      case TOp::Union: return st != 0;
      case TOp::Intersection: return st == 3;
      case TOp::Difference: return st == 1;
    }
    return false;
  };
  size_t i = 0;
  while (i < edges.size()) {
    const int32_t x = edges[i].first;
    const bool before = inside(state);
    while (i < edges.size() && edges[i].first == x) state ^= edges[i++].second;
    const bool after = inside(state);
    if (!before && after) {
      // INT32_MIN marks a span still open; it is set when the closing edge comes.
      if (!out.empty() && out.back().second == x)
        out.back().second = INT32_MIN;  // reopen a touching span
      else
        out.push_back({x, INT32_MIN});
    } else if (before && !after) {
      out.back().second = x;
    }
  }
  return out;
}

TRegion TRegion::Combine(const TRegion& Other, TOp Op) const {
  TRegion r;
  static const TSpans none;
  size_t i = 0, j = 0;
  while (i < FRows.size() || j < Other.FRows.size()) {
    int32_t y;
    const TSpans* a = &none;
    const TSpans* b = &none;
    // Rows are merged in Y order; a row found on one side only is combined with an empty span
    // list.
    if (j >= Other.FRows.size() || (i < FRows.size() && FRows[i].Y < Other.FRows[j].Y)) {
      y = FRows[i].Y;
      a = &FRows[i++].Spans;
    } else if (i >= FRows.size() || Other.FRows[j].Y < FRows[i].Y) {
      y = Other.FRows[j].Y;
      b = &Other.FRows[j++].Spans;
    } else {
      y = FRows[i].Y;
      a = &FRows[i++].Spans;
      b = &Other.FRows[j++].Spans;
    }
    TSpans spans = Combine(*a, *b, Op);
    if (!spans.empty()) r.FRows.push_back({y, std::move(spans)});
  }
  return r;
}

TRegion TRegion::Union(const TRegion& Other) const { return Combine(Other, TOp::Union); }
TRegion TRegion::Intersection(const TRegion& Other) const { return Combine(Other, TOp::Intersection); }
TRegion TRegion::Difference(const TRegion& Other) const { return Combine(Other, TOp::Difference); }

bool RegionInside(const TRegion& P, const TRegion& Q) {
  // Returns true when Q lies within P; empty or equal regions never count.
  if (P.IsEmpty() || Q.IsEmpty() || P == Q) return false;
  const TRegion u = P.Union(Q);
  // If adding Q leaves P unchanged, Q is covered by P.
  if (u == P) return true;
  if (u == Q) return false;
  if (Q.Difference(P).IsEmpty()) return true;
  if (P.Difference(Q).IsEmpty() || P.Intersection(Q).IsEmpty()) return false;
  return P.Intersection(Q) == Q;
}

}  // namespace tsy
