#include "tracing/bitmaptracer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "outline/redundantpoints.h"

namespace tsy {

namespace {

// Corner numbers of a pixel walk: 0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left; each has its bit in the edge code, bit 1 marks black.
constexpr uint8_t kBlack = 1;
constexpr std::array<uint8_t, 4> kCornerBit = {2, 8, 32, 128};
constexpr uint8_t kAnyCorner = 2 | 8 | 32 | 128;

// Grey level of every possible r^2 + g^2 + b^2: a table keeps the square root
// out of the per-pixel loop of large scans.
const std::vector<uint8_t>& GreyTable() {
  static const std::vector<uint8_t> table = [] {
    std::vector<uint8_t> t(3 * 255 * 255 + 1);
    for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(std::clamp(RoundHalfUp(std::sqrt(double(i) / 3.0)), 0, 255));
    return t;
  }();
  return table;
}

double Distance2(TRealPoint A, TRealPoint B) {
  const double dx = A.X - B.X, dy = A.Y - B.Y;
  return dx * dx + dy * dy;
}

double Length(TRealPoint A, TRealPoint B) { return std::sqrt(Distance2(A, B)); }

// Distance of X from the infinite line through P and Q (from P when they meet).
double LineDistance(TRealPoint P, TRealPoint Q, TRealPoint X) {
  const double len = Length(P, Q);
  if (len == 0) return Length(P, X);
  return std::fabs((Q.X - P.X) * (X.Y - P.Y) - (Q.Y - P.Y) * (X.X - P.X)) / len;
}

TRealPoint CurvePoint(TRealPoint P, TRealPoint C, TRealPoint Q, double T) {
  const double u = 1 - T;
  return {u * u * P.X + 2 * u * T * C.X + T * T * Q.X, u * u * P.Y + 2 * u * T * C.Y + T * T * Q.Y};
}

size_t TotalPoints(const TOutlineContours& Contours) {
  size_t n = 0;
  for (const TContour& c : Contours) n += c.Points.size();
  return n;
}

void CheckLimits(const TOutlineContours& Contours) {
  if (Contours.size() > kMaxGlyphContours || TotalPoints(Contours) > kMaxGlyphPoints) throw ETraceTooComplex();
}

}  // namespace

TPixelGrid::TPixelGrid(int Width, int Height, uint8_t Fill)
    : FWidth(std::max(Width, 0)), FHeight(std::max(Height, 0)),
      FCells(size_t(FWidth) * size_t(FHeight), Fill) {}

TBitmapTracer::TBitmapTracer(const TTraceOptions& Options, const std::atomic<bool>* Stop, TTraceProgress Progress)
    : FOptions(Options), FStop(Stop), FProgress(std::move(Progress)) {}

void TBitmapTracer::CheckStop() const {
  if (FStop && FStop->load(std::memory_order_relaxed)) throw ETraceStopped();
}

void TBitmapTracer::Report(const std::string& Text, int Percent) {
  CheckStop();
  if (Text == FLastText && Percent == FLastPercent) return;
  FLastText = Text;
  FLastPercent = Percent;
  if (FProgress) FProgress(Text, Percent);
}

TPixelGrid TBitmapTracer::GreyLevels(const TTracePixels& Source) const {
  TPixelGrid grey(Source.Width, Source.Height);
  const std::vector<uint8_t>& table = GreyTable();
  const uint8_t* p = Source.Rgb.data();
  for (int y = 0; y < Source.Height; ++y) {
    CheckStop();
    for (int x = 0; x < Source.Width; ++x, p += 3) {
      const uint8_t g = table[unsigned(p[0]) * p[0] + unsigned(p[1]) * p[1] + unsigned(p[2]) * p[2]];
      grey.At(x, y) = FOptions.Negative ? uint8_t(255 - g) : g;
    }
  }
  return grey;
}

TPixelGrid TBitmapTracer::Threshold(const TPixelGrid& Grey) const {
  const int w = Grey.Width(), h = Grey.Height();
  TPixelGrid level(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) level.At(x, y) = Grey.Get(x, y) > FOptions.Threshold ? 255 : 0;
  TPixelGrid black(w, h);
  if (FOptions.SmoothFilter != sfSmooth && FOptions.SmoothFilter != sfSuper) {
    for (int y = 0; y < h; ++y) {
      CheckStop();
      for (int x = 0; x < w; ++x) black.At(x, y) = level.At(x, y) == 0 ? 1 : 0;
    }
    return black;
  }
  static constexpr int kSmooth[3][3] = {{1, 2, 1}, {2, 5, 2}, {1, 2, 1}};
  static constexpr int kSuper[5][5] = {
      {1, 2, 4, 2, 1}, {2, 4, 6, 4, 2}, {4, 6, 8, 6, 4}, {2, 4, 6, 4, 2}, {1, 2, 4, 2, 1}};
  const bool super = FOptions.SmoothFilter == sfSuper;
  const int radius = super ? 2 : 1;
  const int divisor = super ? 84 : 17;
  for (int y = 0; y < h; ++y) {
    CheckStop();
    for (int x = 0; x < w; ++x) {
      int sum = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int weight = super ? kSuper[dy + 2][dx + 2] : kSmooth[dy + 1][dx + 1];
          sum += weight * level.Get(x + dx, y + dy, 255);  // outside counts as white
        }
      black.At(x, y) = sum / divisor > 94 ? 0 : 1;
    }
  }
  return black;
}

void TBitmapTracer::GrowShrink(TPixelGrid& Black) const {
  const int w = Black.Width(), h = Black.Height();
  if (w == 0 || h == 0) return;
  const bool grow = FOptions.GrowShrink > 0;
  const int passes = std::abs(FOptions.GrowShrink);
  // Growing marks the neighbours of black pixels; shrinking marks those of
  // white pixels (outside is white) and turns the marked ones white. Both are
  // a 3 x 3 maximum, done as a row pass and a column pass.
  const uint8_t marker = grow ? 1 : 0;
  const uint8_t outside = grow ? 0 : 1;  // how a row outside the grid counts
  TPixelGrid rows(w, h);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < h; ++y) {
      CheckStop();
      for (int x = 0; x < w; ++x) {
        bool m = false;
        for (int dx = -1; dx <= 1 && !m; ++dx) m = Black.Get(x + dx, y, 0) == marker;
        rows.At(x, y) = m ? 1 : 0;
      }
    }
    for (int y = 0; y < h; ++y) {
      CheckStop();
      for (int x = 0; x < w; ++x) {
        const bool marked = rows.Get(x, y - 1, outside) || rows.At(x, y) || rows.Get(x, y + 1, outside);
        Black.At(x, y) = grow == marked ? 1 : 0;
      }
    }
  }
}

TPixelGrid TBitmapTracer::BlackPixels(const TTracePixels& Source) const {
  TPixelGrid black = Threshold(GreyLevels(Source));
  GrowShrink(black);
  return black;
}

void TBitmapTracer::EdgeCodes(TPixelGrid& Black) const {
  const int w = Black.Width(), h = Black.Height();
  // Black pixels stay non-zero while they get their codes, so the neighbour
  // tests below read the black/white picture throughout.
  auto white = [&](int X, int Y) { return Black.Get(X, Y, 0) == 0; };
  for (int y = 0; y < h; ++y) {
    CheckStop();
    for (int x = 0; x < w; ++x) {
      if (Black.At(x, y) == 0) continue;
      uint8_t code = kBlack;
      if (white(x - 1, y) || white(x - 1, y - 1) || white(x, y - 1)) code |= kCornerBit[0];
      if (white(x, y - 1) || white(x + 1, y - 1) || white(x + 1, y)) code |= kCornerBit[1];
      if (white(x + 1, y) || white(x + 1, y + 1) || white(x, y + 1)) code |= kCornerBit[2];
      if (white(x, y + 1) || white(x - 1, y + 1) || white(x - 1, y)) code |= kCornerBit[3];
      Black.At(x, y) = code;
    }
  }
}

TOutlineContours TBitmapTracer::FollowBoundaries(TPixelGrid& Codes) const {
  const int w = Codes.Width(), h = Codes.Height();
  TOutlineContours contours;
  size_t total = 0;
  // Every corner is visited at most once per walk; the bound only protects
  // against a grid that was not made by EdgeCodes.
  const size_t stepLimit = size_t(w) * size_t(h) * 4 + 8;
  static constexpr int kStartOrder[4] = {0, 1, 3, 2};
  // Every pixel is scanned, the border rows and columns too: a shape that
  // touches the edge of the picture is walked like any other.
  for (int sy = 0; sy < h; ++sy) {
    CheckStop();
    for (int sx = 0; sx < w; ++sx) {
      if ((Codes.At(sx, sy) & kAnyCorner) == 0) continue;
      int startCorner = 0;
      for (int c : kStartOrder)
        if (Codes.At(sx, sy) & kCornerBit[size_t(c)]) {
          startCorner = c;
          break;
        }
      TContour contour;
      int x = sx, y = sy, corner = startCorner;
      for (size_t step = 0; step < stepLimit; ++step) {
        const TTrueTypePoint p{double(x + (corner == 1 || corner == 2)), double(y + (corner >= 2)), true};
        const bool known = !contour.Points.empty() && (p == contour.Points.back() || p == contour.Points.front());
        if (!known) contour.Points.push_back(p);
        if (x == sx && y == sy && corner == startCorner && contour.Points.size() > 1) break;
        Codes.At(x, y) &= uint8_t(~kCornerBit[size_t(corner)]);
        // Keep the black area on the right: follow a black neighbour round
        // the corner, otherwise turn along this pixel's next edge.
        switch (corner) {
          case 0:
            if (Codes.Get(x, y - 1)) --y, corner = 3; else corner = 1;
            break;
          case 1:
            if (Codes.Get(x + 1, y)) ++x, corner = 0; else corner = 2;
            break;
          case 2:
            if (Codes.Get(x, y + 1)) ++y, corner = 1; else corner = 3;
            break;
          default:
            if (Codes.Get(x - 1, y)) --x, corner = 2; else corner = 0;
            break;
        }
        if ((Codes.At(x, y) & kAnyCorner) == 0) break;
      }
      total += contour.Points.size();
      // A guard for memory, far above anything a glyph could hold.
      if (total > kMaxGlyphPoints * 256) throw ETraceTooComplex();
      contours.push_back(std::move(contour));
    }
  }
  return contours;
}

std::vector<std::vector<bool>> TBitmapTracer::KeyPoints(TOutlineContours& Contours) const {
  std::erase_if(Contours, [&](const TContour& c) {
    return c.Points.size() < size_t(std::max(FOptions.MinPoints, 0)) || c.Points.size() > size_t(FOptions.MaxPoints);
  });
  if (Contours.size() > kMaxGlyphContours) throw ETraceTooComplex();
  std::vector<std::vector<bool>> keys;
  keys.reserve(Contours.size());
  for (const TContour& contour : Contours) {
    CheckStop();
    const auto& pts = contour.Points;
    const long n = long(pts.size());
    std::vector<bool> key(size_t(n), false);
    for (int axis = 0; axis < 2; ++axis) {
      auto coord = [&](long i) {
        const TTrueTypePoint& p = pts[size_t(((i % n) + n) % n)];
        return axis == 0 ? p.X : p.Y;
      };
      // The first run starts where the coordinate changes; a contour that
      // never changes it has no runs.
      long first = -1;
      for (long i = 0; i < n; ++i)
        if (coord(i) != coord(i - 1)) {
          first = i;
          break;
        }
      if (first < 0) continue;
      long a = first;
      while (a < first + n) {
        long e = a + 1;
        while (e < a + n && coord(e) == coord(a)) ++e;
        const double g = coord(a - 1), f = coord(e);
        const long h = e - 1 - a;
        if (h > 3 || g == f) {
          long r = 0;
          while (r < n && coord(a - 1 - r) == g) ++r;
          long c = 0;
          while (c < n && coord(e + c) == f) ++c;
          const long wr = (3 * r - 3) / 2, vc = (3 * c - 3) / 2;
          if (g == f || double(r) / double(h) < 0.2 || double(c) / double(h) < 0.2) {
            auto mark = [&](long i) { key[size_t(((i % n) + n) % n)] = true; };
            if (h < wr + vc) {
              mark(a + (3 * h * r / 2) / (wr + vc));
            } else {
              mark(a + wr);
              mark(e - 1 - vc);
            }
          }
        }
        a = e;
      }
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

TBitmapTracer::TCurveCost TBitmapTracer::CurveCost(TRealPoint P, TRealPoint C, TRealPoint Q,
                                                   const std::vector<TRealPoint>& Between) {
  TCurveCost cost;
  const size_t m = Between.size();
  if (m == 0) return cost;
  const int samples = std::min(1000, 5 * RoundHalfUp(Length(P, C) + Length(C, Q)) + 101);
  const double dt = 1.0 / samples;
  double t = 0, sum = 0, run = 0;
  for (size_t i = 0; i < m; ++i) {
    double d = Distance2(CurvePoint(P, C, Q, t), Between[i]);
    // Forward only, and never past the curve's end.
    while (t < 1) {
      const double next = std::min(1.0, t + dt);
      const double dn = Distance2(CurvePoint(P, C, Q, next), Between[i]);
      if (dn > d) break;
      t = next;
      d = dn;
    }
    const int weight = (i == 0 || i + 1 == m) ? 3 : (i == 1 || i + 2 == m) ? 2 : 1;
    sum += weight * d;
    cost.Largest = std::max(cost.Largest, d);
    run = d >= 0.1 ? run + d : 0;
    cost.LargestRun = std::max(cost.LargestRun, run);
  }
  cost.Average = sum / double(m + 1);
  return cost;
}

TBitmapTracer::TSegmentFit TBitmapTracer::Fit(const std::vector<TRealPoint>& Points, size_t S, size_t T) const {
  const size_t n = Points.size();
  auto at = [&](size_t i) { return Points[i % n]; };
  const TRealPoint p = at(S), q = at(T);
  std::vector<TRealPoint> between;
  for (size_t i = S + 1; i < T; ++i) between.push_back(at(i));
  TSegmentFit fit;
  fit.Accepted = true;
  if (between.empty()) return fit;
  double farthest = 0;
  TRealPoint far = between.front();
  for (const TRealPoint& b : between) {
    const double d = LineDistance(p, q, b);
    if (d > farthest) farthest = d, far = b;
  }
  // Points exactly on the chord: a straight segment. The coordinates are
  // whole pixels, so the test is exact.
  if (farthest == 0 && p != q) return fit;

  const double xLo = std::min(RoundHalfUp(p.X), RoundHalfUp(q.X)), xHi = std::max(RoundHalfUp(p.X), RoundHalfUp(q.X));
  const double yLo = std::min(RoundHalfUp(p.Y), RoundHalfUp(q.Y)), yHi = std::max(RoundHalfUp(p.Y), RoundHalfUp(q.Y));
  auto clampIn = [&](TRealPoint c) { return TRealPoint{std::clamp(c.X, xLo, xHi), std::clamp(c.Y, yLo, yHi)}; };
  TRealPoint c = clampIn({double(RoundHalfUp(far.X)), double(RoundHalfUp(far.Y))});
  TCurveCost best = CurveCost(p, c, q, between);
  static constexpr int kMoves[8][2] = {{1, 1}, {0, 1}, {1, 0}, {-1, 1}, {1, -1}, {-1, 0}, {0, -1}, {-1, -1}};
  for (double step = double(T - S + 1) / 2; step >= 0.2; step /= 2) {
    CheckStop();
    for (int round = 0; round < 64; ++round) {
      TRealPoint bestMove = c;
      TCurveCost bestMoveCost = best;
      for (const auto& mv : kMoves) {
        const TRealPoint trial = clampIn({c.X + mv[0] * step, c.Y + mv[1] * step});
        if (trial == c) continue;
        const TCurveCost cost = CurveCost(p, trial, q, between);
        if (cost.Average < bestMoveCost.Average) bestMove = trial, bestMoveCost = cost;
      }
      if (bestMove == c) break;
      c = bestMove;
      best = bestMoveCost;
    }
  }
  auto acceptable = [&](const TCurveCost& cost) {
    // No point further than about a pixel from the curve: with a looser
    // bound the traced letter's edges wobble visibly at text sizes (thin
    // strokes of an "@" lose three percent of their pixels).
    return cost.Average <= 0.45 && cost.Largest <= FOptions.SmoothFilter / 4.0 + 0.9 && cost.LargestRun <= 500;
  };
  const bool degenerate = (c.X == p.X && c.X == q.X) || (c.Y == p.Y && c.Y == q.Y) ||
                          LineDistance(p, q, c) / 2 < 0.6 || Length(p, q) < 3.5;
  if (!degenerate) {
    fit.Accepted = acceptable(best);
    fit.Curve = true;
    fit.Control = c;
    return fit;
  }
  // A curve that hardly bends is drawn as a line: it is accepted as one when
  // the chord itself follows the points closely enough (a staircase of
  // pixels along a slanted stem).
  fit.Accepted = p != q && acceptable(CurveCost(p, {(p.X + q.X) / 2, (p.Y + q.Y) / 2}, q, between));
  return fit;
}

TOutlineContours TBitmapTracer::FitCurves(const TOutlineContours& Contours,
                                          const std::vector<std::vector<bool>>& Keys) {
  const size_t all = std::max<size_t>(TotalPoints(Contours), 1);
  size_t done = 0, outputPoints = 0;
  TOutlineContours result;
  for (size_t ci = 0; ci < Contours.size(); ++ci) {
    const auto& src = Contours[ci].Points;
    const size_t n = src.size();
    std::vector<TRealPoint> pts(n);
    for (size_t i = 0; i < n; ++i) pts[i] = {src[i].X, src[i].Y};
    std::vector<size_t> keys;
    for (size_t i = 0; i < n && ci < Keys.size(); ++i)
      if (Keys[ci][i]) keys.push_back(i);
    TContour out;
    if (n < 2) {
      for (const TTrueTypePoint& p : src) out.AddPoint(p);
      result.push_back(std::move(out));
      continue;
    }
    const size_t start = keys.empty() ? 0 : keys.front();
    const size_t end = start + n;
    // The first key point after Cur, going round the contour once.
    auto nextKey = [&](size_t cur) {
      const size_t lap = cur >= n ? n : 0;
      auto it = std::upper_bound(keys.begin(), keys.end(), cur - lap);
      size_t next = it != keys.end() ? *it + lap : keys.empty() ? end : keys.front() + lap + n;
      return std::min(next, end);
    };
    size_t cur = start;
    while (cur < end) {
      CheckStop();
      size_t t = nextKey(cur);
      TSegmentFit fit = Fit(pts, cur, t);
      if (!fit.Accepted) {
        // Halve toward the farthest end that still fits; one step always fits.
        size_t lo = cur + 1, hi = t;
        TSegmentFit loFit = Fit(pts, cur, lo);
        while (hi - lo > 1) {
          const size_t mid = lo + (hi - lo) / 2;
          TSegmentFit midFit = Fit(pts, cur, mid);
          if (midFit.Accepted) lo = mid, loFit = midFit; else hi = mid;
        }
        t = lo;
        fit = loFit;
      }
      out.AddPoint({pts[cur % n].X, pts[cur % n].Y, true});
      if (fit.Curve) out.AddPoint({fit.Control.X, fit.Control.Y, false});
      outputPoints += fit.Curve ? 2 : 1;
      done += t - cur;
      cur = t;
      Report("Retrieving Contours", 11 + RoundHalfUp(88.0 * double(std::min(done, all)) / double(all)));
    }
    // Clean-up may still merge straight runs, but a result this far above
    // the limit will not come back under it.
    if (outputPoints > kMaxGlyphPoints * 4) throw ETraceTooComplex();
    result.push_back(std::move(out));
  }
  return result;
}

void TBitmapTracer::CleanUp(TOutlineContours& Contours) const {
  CheckStop();
  TPointSelection redundant;
  if (FindRedundantPoints(Contours, redundant, true, 0, 0, true)) DeleteSelectedPoints(Contours, redundant);
  std::erase_if(Contours, [](const TContour& c) { return c.Points.size() <= 2; });
}

void TBitmapTracer::Place(TOutlineContours& Contours, int ImageWidth, int ImageHeight) const {
  const double m = FOptions.Multiplier;
  const double top = double(ImageHeight) * m;
  for (TContour& c : Contours)
    for (TTrueTypePoint& p : c.Points) {
      p.X *= m;
      p.Y = top - p.Y * m;
    }
  TFloatRect box = FOptions.BoundByContours ? GetPointBounds(Contours)
                                            : TFloatRect{0, 0, double(ImageWidth) * m, top};
  const int anchor = std::clamp(FOptions.Anchor, 0, 8);
  const int column = anchor % 3, row = anchor / 3;
  const double ax = column == 0 ? box.XMin : column == 1 ? (box.XMin + box.XMax) / 2 : box.XMax;
  const double ay = row == 0 ? box.YMax : row == 1 ? (box.YMin + box.YMax) / 2 : box.YMin;
  const double dx = FOptions.X - ax, dy = FOptions.Y - ay;
  for (TContour& c : Contours)
    for (TTrueTypePoint& p : c.Points) {
      p.X += dx;
      p.Y += dy;
    }
}

TOutlineContours TBitmapTracer::Trace(const TTracePixels& Source) {
  Report("Start Generating", 0);
  if (Source.Width <= 0 || Source.Height <= 0 ||
      Source.Rgb.size() < size_t(Source.Width) * size_t(Source.Height) * 3)
    return {};
  Report("Analyze Image", 1);
  return TraceGrey(GreyLevels(Source));
}

TOutlineContours TBitmapTracer::Trace(TTracePixels&& Source) {
  Report("Start Generating", 0);
  if (Source.Width <= 0 || Source.Height <= 0 ||
      Source.Rgb.size() < size_t(Source.Width) * size_t(Source.Height) * 3)
    return {};
  Report("Analyze Image", 1);
  TPixelGrid grey = GreyLevels(Source);
  std::vector<uint8_t>().swap(Source.Rgb);
  return TraceGrey(std::move(grey));
}

TOutlineContours TBitmapTracer::TraceGrey(TPixelGrid&& Grey) {
  const int width = Grey.Width(), height = Grey.Height();
  TPixelGrid grid = std::move(Grey);
  Report("Smooth Image", 3);
  grid = Threshold(grid);
  Report("Erode or Dilate", 5);
  GrowShrink(grid);
  Report("Retrieving Contours", 7);
  EdgeCodes(grid);
  Report("Retrieving Contours", 8);
  TOutlineContours contours = FollowBoundaries(grid);
  grid = TPixelGrid();
  if (!FOptions.PixelsMode) {
    Report("Retrieving Contours", 9);
    const auto keys = KeyPoints(contours);
    Report("Retrieving Contours", 10);
    contours = FitCurves(contours, keys);
  }
  Report("Clean up contours", 99);
  CleanUp(contours);
  CheckLimits(contours);
  Report("Calculate Glyph Coordinates", 100);
  Place(contours, width, height);
  // A stop asked for during the last report still means no result.
  CheckStop();
  return contours;
}

TTracePixels ScaleDownPixels(const TTracePixels& Source, int64_t MaxPixels) {
  const int64_t pixels = int64_t(Source.Width) * Source.Height;
  if (MaxPixels <= 0 || pixels <= MaxPixels) return Source;
  int factor = int(std::ceil(std::sqrt(double(pixels) / double(MaxPixels))));
  while (int64_t((Source.Width + factor - 1) / factor) * ((Source.Height + factor - 1) / factor) > MaxPixels) ++factor;
  TTracePixels out;
  out.Width = (Source.Width + factor - 1) / factor;
  out.Height = (Source.Height + factor - 1) / factor;
  out.Rgb.resize(size_t(out.Width) * size_t(out.Height) * 3);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      unsigned sum[3] = {0, 0, 0}, count = 0;
      for (int sy = y * factor; sy < std::min(Source.Height, (y + 1) * factor); ++sy)
        for (int sx = x * factor; sx < std::min(Source.Width, (x + 1) * factor); ++sx) {
          const size_t i = (size_t(sy) * size_t(Source.Width) + size_t(sx)) * 3;
          for (int k = 0; k < 3; ++k) sum[k] += Source.Rgb[i + size_t(k)];
          ++count;
        }
      for (int k = 0; k < 3; ++k)
        out.Rgb[(size_t(y) * size_t(out.Width) + size_t(x)) * 3 + size_t(k)] = uint8_t((sum[k] + count / 2) / count);
    }
  return out;
}

}  // namespace tsy
