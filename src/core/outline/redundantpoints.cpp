// Redundant points: points that lie on the straight run their neighbours
// span, or coincide with a neighbour, and can go without changing the
// drawn outline (or, with the diagonal switches, changing it by at most the
// given distance).
#include "outline/redundantpoints.h"

#include <algorithm>
#include <cmath>

namespace tsy {

namespace {

// The longest straight run one pass takes away at once. The passes repeat
// until nothing is found, so a longer run still goes, a chunk at a time;
// without the cap a run of n points costs n cubed (a hostile CFF curve
// splits into a hundred thousand collinear pieces).
constexpr size_t kMaxSpan = 32;

struct TWorkPoint {
  double X, Y;
  bool OnCurve;
};

bool SamePosition(const TWorkPoint& A, const TWorkPoint& B) { return A.X == B.X && A.Y == B.Y; }

struct TRedundancyParams {
  bool DiagonalOnCurve;
  double MaxOffCurve;
  double MaxOnCurve;
  bool DiagonalOffCurve;
};

class TContourSearch {
public:
  explicit TContourSearch(const TRedundancyParams& P) : FParams(P) {}

  // Runs the passes on Contour until one finds nothing more; returns the
  // contour positions found, in the order found. One search serves every
  // contour of a glyph, reusing its buffers.
  const std::vector<int>& Run(const TContour& Contour) {
    FSelected.assign(Contour.Count(), false);
    FFound.clear();
    // Every pass works on the rounded coordinates; round them once.
    FRounded.clear();
    for (const TTrueTypePoint& p : Contour.Points)
      FRounded.push_back({double(RoundHalfUp(p.X)), double(RoundHalfUp(p.Y)), p.OnCurve});
    for (;;) {
      bool any = false;
      Collect();
      if (FPos.size() > 3) any |= DistancePass();
      Collect();
      any |= ExactPass();
      if (!any) break;
    }
    return FFound;
  }

private:
  // The working copy: the points not yet selected, rounded.
  void Collect() {
    FPos.clear();
    FWork.clear();
    for (size_t i = 0; i < FRounded.size(); ++i)
      if (!FSelected[i]) {
        FPos.push_back(int(i));
        FWork.push_back(FRounded[i]);
      }
  }

  void Select(size_t CopyPosition) {
    const int p = FPos[CopyPosition];
    if (FSelected[size_t(p)]) return;
    FSelected[size_t(p)] = true;
    FFound.push_back(p);
  }

  // The line from S to E, measured once for all the points between them.
  struct TLine {
    const TWorkPoint& S;
    const TWorkPoint& E;
    double Dx, Dy;
    mutable double Length = -1;  // measured when a point first needs it
    TLine(const TWorkPoint& From, const TWorkPoint& To) : S(From), E(To), Dx(To.X - From.X), Dy(To.Y - From.Y) {}
    // Perpendicular distance from M to the infinite line (the distance to S
    // when S and E coincide). The coordinates are whole or quarter units, so
    // the squares are exact and sqrt rounds once.
    double Distance(const TWorkPoint& M) const {
      if (Length < 0) Length = std::sqrt(Dx * Dx + Dy * Dy);
      if (Length == 0) return std::sqrt((M.X - S.X) * (M.X - S.X) + (M.Y - S.Y) * (M.Y - S.Y));
      return std::fabs(Dx * (S.Y - M.Y) - (S.X - M.X) * Dy) / Length;
    }
  };

  bool OnSegment(const TLine& L, const TWorkPoint& M) const {
    if (L.S.X == M.X && M.X == L.E.X) return true;
    if (L.S.Y == M.Y && M.Y == L.E.Y) return true;
    if (M.OnCurve) return FParams.DiagonalOnCurve && L.Distance(M) <= FParams.MaxOnCurve;
    return FParams.DiagonalOffCurve && L.Distance(M) <= FParams.MaxOffCurve;
  }

  // Straight runs between on-curve points, off-curve points standing in by
  // the middle of their curve.
  bool DistancePass() {
    const size_t n = FWork.size();
    std::vector<TWorkPoint>& w = FMid;
    w.resize(n);
    for (size_t k = 0; k < n; ++k) {
      const TWorkPoint& q = FWork[k];
      if (q.OnCurve) {
        w[k] = q;
        continue;
      }
      const TWorkPoint& prev = FWork[(k + n - 1) % n];
      const TWorkPoint& next = FWork[(k + 1) % n];
      const TWorkPoint a = prev.OnCurve ? prev : TWorkPoint{(prev.X + q.X) / 2, (prev.Y + q.Y) / 2, true};
      const TWorkPoint b = next.OnCurve ? next : TWorkPoint{(next.X + q.X) / 2, (next.Y + q.Y) / 2, true};
      w[k] = {0.25 * a.X + 0.5 * q.X + 0.25 * b.X, 0.25 * a.Y + 0.5 * q.Y + 0.25 * b.Y, false};
    }
    // Span lengths (points between start and end) found from each start,
    // shortest first: those of start i are FSpans[FSpanStart[i] ..
    // FSpanStart[i + 1]).
    FSpans.clear();
    FSpanStart.assign(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
      FSpanStart[i] = FSpans.size();
      if (!w[i].OnCurve) continue;
      size_t limit = std::min<size_t>(5, n - 2);
      for (size_t j = 0; j <= limit && j < kMaxSpan && j < n; ++j) {
        const size_t e = (i + j + 2) % n;
        if (e == i || !w[e].OnCurve) continue;
        const TLine line(w[i], w[e]);
        bool all = true;
        for (size_t t = 1; t <= j + 1 && all; ++t) all = OnSegment(line, w[(i + t) % n]);
        if (all) {
          FSpans.push_back(j + 1);
          limit = std::min(j + 6, n - 2);
        }
      }
    }
    FSpanStart[n] = FSpans.size();
    size_t b = n;
    size_t longest = 0;
    for (size_t i = 0; i < n; ++i)
      if (FSpanStart[i + 1] > FSpanStart[i] && FSpans[FSpanStart[i + 1] - 1] > longest) {
        longest = FSpans[FSpanStart[i + 1] - 1];
        b = i;
      }
    if (b == n) return false;
    // Walk once around from b. Every position the walk stops at stays, and a
    // span is used only when it ends at or before b again, so the end of each
    // run is a point that is kept.
    // The spans of a start grow in length, so the usable ones are a prefix.
    struct TUsable {
      const size_t* First;
      size_t Count;
      bool empty() const { return Count == 0; }
      size_t back() const { return First[Count - 1]; }
      size_t size() const { return Count; }
      size_t operator[](size_t k) const { return First[k]; }
    };
    auto usable = [&](size_t d) {
      const size_t from = FSpanStart[d % n], to = FSpanStart[d % n + 1];
      size_t count = 0;
      while (from + count < to && d + FSpans[from + count] + 1 <= b + n) ++count;
      return TUsable{FSpans.data() + from, count};
    };
    bool any = false;
    size_t d = b;
    while (d - b < n) {
      const TUsable u = usable(d);
      if (u.empty()) {
        ++d;
        continue;
      }
      size_t cover = u.back(), best = u.back(), keep = SIZE_MAX;
      // A shorter run to a point that starts a long run of its own may take
      // away more points than the longest run alone.
      for (size_t k = 0; k + 1 < u.size(); ++k) {
        const size_t s = u[k], p = d + s + 1;
        const TUsable up = usable(p);
        if (!up.empty() && s + up.back() > best + 1) {
          best = s + up.back();
          cover = s + 1 + up.back();
          keep = p;
        }
      }
      for (size_t q = d + 1; q <= d + cover; ++q)
        if (q != keep) {
          Select(q % n);
          any = true;
        }
      d += cover + 1;
    }
    return any;
  }

  // Points on exact horizontal or vertical runs and coinciding points.
  bool ExactPass() {
    const size_t n = FWork.size();
    if (n < 2) return false;
    std::vector<size_t>& prev = FPrev;
    std::vector<size_t>& next = FNext;
    prev.resize(n);
    next.resize(n);
    for (size_t k = 0; k < n; ++k) {
      prev[k] = (k + n - 1) % n;
      next[k] = (k + 1) % n;
    }
    std::vector<bool>& dead = FDead;
    dead.assign(n, false);
    size_t alive = n;
    bool any = false;
    auto kill = [&](size_t k) {
      dead[k] = true;
      next[prev[k]] = next[k];
      prev[next[k]] = prev[k];
      --alive;
      Select(k);
      any = true;
    };
    // Five-point window: a run of three points on one vertical (horizontal)
    // line whose middle one is an off-curve point that the curve does not need.
    if (n > 4) {
      for (size_t step = 0; step < n && alive > 4; ++step) {
        const size_t k = (n - 2 + step) % n;
        if (dead[k]) continue;
        const size_t p2 = prev[k], p1 = prev[p2], p4 = next[k], p5 = next[p4];
        if (FiveRedundant(FWork[p1], FWork[p2], FWork[k], FWork[p4], FWork[p5])) kill(k);
      }
    }
    // Three-point window.
    if (alive > 2) {
      for (size_t k = 0; k < n && alive > 2; ++k) {
        if (dead[k]) continue;
        if (ThreeRedundant(FWork[prev[k]], FWork[k], FWork[next[k]])) kill(k);
      }
    }
    if (alive == 2) {
      size_t first = 0;
      while (dead[first]) ++first;
      if (SamePosition(FWork[first], FWork[next[first]])) kill(first);
    }
    return any;
  }

  static bool FiveRedundant(const TWorkPoint& P1, const TWorkPoint& P2, const TWorkPoint& P3, const TWorkPoint& P4,
                            const TWorkPoint& P5) {
    auto check = [&](double a1, double a2, double a3, double a4, double a5) {
      if (!(a2 == a3 && a3 == a4)) return false;
      const bool s1 = a1 == a3, s5 = a5 == a3;
      if (s1 && s5 && !P2.OnCurve && !P3.OnCurve && !P4.OnCurve) return true;
      if (s1 && !s5 && !P2.OnCurve && !P3.OnCurve && P4.OnCurve) return true;
      if (s5 && !s1 && P2.OnCurve && !P3.OnCurve && !P4.OnCurve) return true;
      return false;
    };
    return check(P1.X, P2.X, P3.X, P4.X, P5.X) || check(P1.Y, P2.Y, P3.Y, P4.Y, P5.Y);
  }

  static bool ThreeRedundant(const TWorkPoint& A, const TWorkPoint& B, const TWorkPoint& C) {
    if (A.OnCurve && C.OnCurve) {
      if (A.X == B.X && B.X == C.X) return true;
      if (A.Y == B.Y && B.Y == C.Y) return true;
      if (SamePosition(A, C) || SamePosition(B, A) || SamePosition(B, C)) return true;
    }
    if (A.OnCurve && B.OnCurve && SamePosition(A, B)) return true;
    return SamePosition(A, B) && SamePosition(B, C);
  }

  TRedundancyParams FParams;
  std::vector<TWorkPoint> FRounded;
  std::vector<TWorkPoint> FMid;  // DistancePass: off-curve points as curve middles
  std::vector<size_t> FSpans, FSpanStart;
  std::vector<size_t> FPrev, FNext;  // ExactPass: the ring of points still alive
  std::vector<bool> FDead;
  std::vector<bool> FSelected;
  std::vector<int> FFound;
  std::vector<int> FPos;
  std::vector<TWorkPoint> FWork;
};

}  // namespace

bool FindRedundantPoints(const TOutlineContours& Contours, TPointSelection& Selection, bool DiagonalOnCurve,
                         double MaxOffCurveDistance, double MaxOnCurveDistance, bool DiagonalOffCurve) {
  const TRedundancyParams params{DiagonalOnCurve, MaxOffCurveDistance, MaxOnCurveDistance, DiagonalOffCurve};
  bool found = false;
  TContourSearch search(params);
  for (size_t c = 0; c < Contours.size(); ++c) {
    for (int p : search.Run(Contours[c])) {
      Selection.Add(int32_t(c), p);
      found = true;
    }
  }
  Selection.Sort();
  return found;
}

bool DeleteSelectedPoints(TOutlineContours& Contours, TPointSelection Selection) {
  // One compaction per contour: erasing point by point is quadratic in the
  // points removed, and a converted straight curve can leave many thousands.
  // Deleting every point of a contour keeps its first one, as deleting from
  // the highest index down and stopping at the last point always did.
  Selection.Sort();
  bool any = false;
  std::vector<bool> doomed;
  int k = 0;
  while (k < Selection.Count()) {
    const int32_t contour = Selection.Items(k).Contour;
    int end = k;
    while (end < Selection.Count() && Selection.Items(end).Contour == contour) ++end;
    if (contour >= 0 && size_t(contour) < Contours.size()) {
      TContour& c = Contours[size_t(contour)];
      doomed.assign(c.Count(), false);
      size_t count = 0;
      for (int i = k; i < end; ++i) {
        const int32_t p = Selection.Items(i).Point;
        if (p >= 0 && size_t(p) < c.Count() && !doomed[size_t(p)]) {
          doomed[size_t(p)] = true;
          ++count;
        }
      }
      if (count > 0 && count == c.Count()) {
        doomed[0] = false;
        --count;
      }
      if (count > 0) {
        size_t w = 0;
        for (size_t r = 0; r < c.Points.size(); ++r)
          if (!doomed[r]) c.Points[w++] = c.Points[r];
        c.Points.resize(w);
        any = true;
      }
    }
    k = end;
  }
  return any;
}

}  // namespace tsy
