// The tracing engine on small pictures drawn in the test: black shapes on
// white, each pixel written out so that the expected contours can be counted
// by hand.
#include "tracing/bitmaptracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace tsy {
namespace {

// Rows of '#' (black) and '.' (white); other characters give their own grey.
TTracePixels Picture(const std::vector<std::string>& Rows) {
  TTracePixels p;
  p.Height = int(Rows.size());
  // Width is taken from the first row only, so every row is expected to have that length; an empty
  // list gives a 0 x 0 picture with no bytes.
  p.Width = Rows.empty() ? 0 : int(Rows[0].size());
  for (const std::string& row : Rows)
    for (char c : row) {
      const uint8_t v = c == '#' ? 0 : c == '.' ? 255 : uint8_t(c);
      // Each character adds three equal bytes, row by row from the top, so pixel (x, y) starts at
      // byte 3 * (y * Width + x).
      p.Rgb.insert(p.Rgb.end(), {v, v, v});
    }
  return p;
}

// A W x H white picture with black rectangles [x0, x1) x [y0, y1).
struct TRect { int X0, Y0, X1, Y1; };
// Black rectangles are drawn first and white ones painted over them, so a White rectangle cuts a
// hole in a Black one; every rectangle must lie inside W x H, as nothing is clipped.
TTracePixels Blocks(int W, int H, const std::vector<TRect>& Black, const std::vector<TRect>& White = {}) {
  std::vector<std::string> rows(size_t(H), std::string(size_t(W), '.'));
  for (const TRect& r : Black)
    for (int y = r.Y0; y < r.Y1; ++y)
      for (int x = r.X0; x < r.X1; ++x) rows[size_t(y)][size_t(x)] = '#';
  for (const TRect& r : White)
    for (int y = r.Y0; y < r.Y1; ++y)
      for (int x = r.X0; x < r.X1; ++x) rows[size_t(y)][size_t(x)] = '.';
  return Picture(rows);
}

// Turns a grid back into '#' and '.' rows, with any nonzero cell shown as '#', so results can be
// compared with pictures written by hand.
std::vector<std::string> Rows(const TPixelGrid& G) {
  std::vector<std::string> out;
  for (int y = 0; y < G.Height(); ++y) {
    std::string row;
    for (int x = 0; x < G.Width(); ++x) row += G.Get(x, y) ? '#' : '.';
    out.push_back(row);
  }
  return out;
}

// Collects the coordinates of every point, off-curve ones included; as a set it ignores the start
// point, direction and repeats, so only the corner positions are compared.
std::set<std::pair<double, double>> OnCurveSet(const TContour& C) {
  std::set<std::pair<double, double>> s;
  for (const TTrueTypePoint& p : C.Points) s.insert({p.X, p.Y});
  return s;
}

// With multiplier 4 each pixel becomes 4 units, and anchoring the contours' own bounds at the left
// bottom puts the traced shape's lower-left corner at the origin.
TTraceOptions Plain() {
  TTraceOptions o;
  o.SmoothFilter = sfNone;
  o.Multiplier = 4;
  o.Anchor = taLeftBottom;
  o.BoundByContours = true;
  return o;
}

TEST(BitmapTracer, SquareTracesToItsFourCorners) {
  const TTracePixels square = Blocks(30, 30, {{5, 5, 25, 25}});
  for (bool pixels : {false, true}) {
    TTraceOptions o = Plain();
    o.PixelsMode = pixels;
    TBitmapTracer t(o);
    const TOutlineContours c = t.Trace(square);
    ASSERT_EQ(c.size(), 1u) << pixels;
    EXPECT_EQ(c[0].Count(), 4u) << pixels;
    // The 20-pixel square times multiplier 4 spans 80 units, moved so that it starts at (0, 0).
    EXPECT_EQ(OnCurveSet(c[0]), (std::set<std::pair<double, double>>{{0, 0}, {80, 0}, {80, 80}, {0, 80}}));
    EXPECT_TRUE(std::all_of(c[0].Points.begin(), c[0].Points.end(), [](auto& p) { return p.OnCurve; }));
    EXPECT_NEAR(c[0].GetDirection(), 360, 1e-6) << "outer contours run clockwise";
  }
  // Before the clean-up the boundary has one point per unit step.
  TBitmapTracer t(Plain());
  // The stages run in this order by hand: EdgeCodes marks the grid that FollowBoundaries then
  // walks, so the walk gives the raw boundary before any clean-up or scaling.
  TPixelGrid grid = t.BlackPixels(square);
  t.EdgeCodes(grid);
  const TOutlineContours raw = t.FollowBoundaries(grid);
  ASSERT_EQ(raw.size(), 1u);
  // 4 sides of 20 unit steps each give 80 points, still in pixel coordinates, as the (5, 5) start
  // shows.
  EXPECT_EQ(raw[0].Count(), 80u);
  EXPECT_EQ(raw[0].Points[0], (TTrueTypePoint{5, 5, true})) << "the walk starts at the first pixel's top-left";
  EXPECT_EQ(raw[0].Points[1], (TTrueTypePoint{6, 5, true})) << "and runs along the top edge first";
}

TEST(BitmapTracer, HoleGivesASecondContourRunningTheOtherWay) {
  TTraceOptions o = Plain();
  o.MinPoints = 6;
  const TOutlineContours c = TBitmapTracer(o).Trace(Blocks(30, 30, {{5, 5, 25, 25}}, {{10, 10, 16, 16}}));
  ASSERT_EQ(c.size(), 2u);
  // Y runs upward: the hole's rows 10..16 inside the square's rows 5..25 become (25 - 16) * 4 = 36
  // to (25 - 10) * 4 = 60, and its columns become (10 - 5) * 4 = 20 to (16 - 5) * 4 = 44.
  EXPECT_EQ(OnCurveSet(c[1]), (std::set<std::pair<double, double>>{{20, 36}, {44, 36}, {44, 60}, {20, 60}}));
  EXPECT_NEAR(c[0].GetDirection(), 360, 1e-6);
  EXPECT_NEAR(c[1].GetDirection(), -360, 1e-6);
}

TEST(BitmapTracer, ShapesTouchingTheBorderAreTraced) {
  struct TCase {
    const char* Name;
    TTracePixels Image;
    std::vector<size_t> Points;  // per contour, after clean-up
  } cases[] = {
      {"tightly cropped bar", Blocks(12, 3, {{0, 0, 12, 3}}), {4}},
      {"black area with a white hole", Blocks(12, 12, {{0, 0, 12, 12}}, {{4, 4, 8, 8}}), {4, 4}},
      {"bar along the left edge", Blocks(10, 10, {{0, 2, 3, 8}}), {4}},
      {"corner pixel block", Blocks(10, 10, {{7, 7, 10, 10}}), {4}},
  };
  for (const TCase& k : cases) {
    TTraceOptions o = Plain();
    o.MinPoints = 1;
    const TOutlineContours c = TBitmapTracer(o).Trace(k.Image);
    std::vector<size_t> counts;
    for (const TContour& x : c) counts.push_back(x.Count());
    EXPECT_EQ(counts, k.Points) << k.Name;
  }
  TTraceOptions o = Plain();
  o.PixelsMode = true;
  const TOutlineContours bar = TBitmapTracer(o).Trace(Blocks(12, 3, {{0, 0, 12, 3}}));
  ASSERT_EQ(bar.size(), 1u);
  // 12 x 3 pixels times 4 give a 48 x 12 box, placed at the origin.
  EXPECT_EQ(GetPointBounds(bar), (TFloatRect{0, 0, 48, 12}));
}

TEST(BitmapTracer, ThresholdNegativeAndSmoothing) {
  TTraceOptions o = Plain();
  // (grey, negative, threshold) -> black?
  struct TCase { uint8_t Grey; bool Negative; int Threshold; bool Black; } cases[] = {
      {128, false, 192, true},  {192, false, 192, true},  {193, false, 192, false},
      {230, false, 192, false}, {230, true, 192, true},   {0, true, 192, false},
      {128, false, 100, false}, {255, false, 255, true},
  };
  // A grey at or below the threshold is black (192 at 192 is black, 193 is not); Negative turns
  // the result round, so 230 is black and 0 is white.
  for (const auto& k : cases) {
    o.Negative = k.Negative;
    o.Threshold = k.Threshold;
    TTracePixels p;
    p.Width = p.Height = 1;
    p.Rgb = {k.Grey, k.Grey, k.Grey};
    EXPECT_EQ(TBitmapTracer(o).BlackPixels(p).Get(0, 0), k.Black ? 1 : 0) << int(k.Grey) << k.Negative;
  }
  // The grey level is the root mean square of the channels.
  TTracePixels red;
  red.Width = red.Height = 1;
  red.Rgb = {255, 0, 0};
  o.Negative = false;
  // sqrt((255^2 + 0 + 0) / 3) = 255 / sqrt(3), about 147.2, kept as 147.
  EXPECT_EQ(TBitmapTracer(o).GreyLevels(red).Get(0, 0), 147);

  // Smoothing drops a lone black pixel and fills a lone white one; outside
  // the picture counts as white, so a black border pixel's neighbourhood is
  // lighter.
  o.Threshold = 192;
  const TTracePixels speck = Picture({".....", ".....", "..#..", ".....", "....."});
  const TTracePixels pit = Picture({"#####", "#####", "##.##", "#####", "#####"});
  // Both filters must clear the speck entirely and fill the pit's centre; only sfSmooth is then
  // checked for rounding the pit's corners.
  for (int filter : {sfSmooth, sfSuper}) {
    o.SmoothFilter = filter;
    EXPECT_EQ(Rows(TBitmapTracer(o).BlackPixels(speck)), Rows(TPixelGrid(5, 5))) << filter;
    EXPECT_EQ(TBitmapTracer(o).BlackPixels(pit).Get(2, 2), 1) << filter;
  }
  o.SmoothFilter = sfSmooth;
  EXPECT_EQ(Rows(TBitmapTracer(o).BlackPixels(pit)),
            (std::vector<std::string>{".###.", "#####", "#####", "#####", ".###."}))
      << "the corners see five white pixels outside";
}

TEST(BitmapTracer, GrowAndShrink) {
  struct TCase {
    const char* Name;
    int Amount;
    std::vector<std::string> Before, After;
  } cases[] = {
      {"grow a single pixel", 1, {".....", ".....", "..#..", ".....", "....."},
       {".....", ".###.", ".###.", ".###.", "....."}},
      {"grow twice", 2, {".....", ".....", "..#..", ".....", "....."},
       {"#####", "#####", "#####", "#####", "#####"}},
      {"grow at the border", 1, {"#....", ".....", "....."}, {"##...", "##...", "....."}},
      {"shrink a one-pixel line", -1, {".....", "#####", "....."}, {".....", ".....", "....."}},
      {"shrink fills a lone white pixel", -1,
       {"#######", "#######", "#######", "###.###", "#######", "#######", "#######"},
       {".......", ".#####.", ".#...#.", ".#...#.", ".#...#.", ".#####.", "......."}},
      {"shrink from the picture's edge", -1, {"####", "####", "####", "####"}, {"....", ".##.", ".##.", "...."}},
  };
  // Growing by 2 reaches two pixels from the centre and fills the whole 5 x 5 picture; shrinking
  // treats the outside as white, so a 4 x 4 block loses its border ring and keeps 2 x 2.
  for (const TCase& k : cases) {
    TTraceOptions o = Plain();
    o.GrowShrink = k.Amount;
    EXPECT_EQ(Rows(TBitmapTracer(o).BlackPixels(Picture(k.Before))), k.After) << k.Name;
  }
}

TEST(BitmapTracer, PlacementUsesTheWholeImageOrTheContours) {
  // A 4 x 4 block at (2, 3) in a 10 x 10 picture, multiplier 10.
  const TTracePixels image = Blocks(10, 10, {{2, 3, 6, 7}});
  // Worked case: columns 2..6 times 10 give x 20..60, and rows 3..7 of a 10-row picture give y (10
  // - 7) * 10 = 30 to 70; right-top on the whole image subtracts the 100-unit box, centre shifts
  // by 500 - 50 = 450, and middle-bottom shifts x by -50 and y by -100.
  struct TCase { bool ByContours; int Anchor, X, Y; TFloatRect Bounds; } cases[] = {
      {false, taLeftBottom, 0, 0, {20, 30, 60, 70}},
      {false, taRightTop, 0, 0, {-80, -70, -40, -30}},  // the image box ends at 100, not 90
      {false, taCentre, 500, 500, {470, 480, 510, 520}},
      {false, taMiddleBottom, 0, -100, {-30, -70, 10, -30}},
      {true, taLeftBottom, 100, 200, {100, 200, 140, 240}},
      {true, taRightTop, 0, 0, {-40, -40, 0, 0}},
      {true, taCentre, 0, 0, {-20, -20, 20, 20}},
  };
  for (const auto& k : cases) {
    TTraceOptions o = Plain();
    o.MinPoints = 1;
    o.Multiplier = 10;
    o.BoundByContours = k.ByContours;
    o.Anchor = k.Anchor;
    o.X = k.X;
    o.Y = k.Y;
    const TOutlineContours c = TBitmapTracer(o).Trace(image);
    EXPECT_EQ(GetPointBounds(c), k.Bounds) << k.ByContours << " anchor " << k.Anchor;
  }
}

TEST(BitmapTracer, DiscFitsCurvesCloseToTheBoundary) {
  const int r = 40, size = 2 * r + 10;
  std::vector<std::string> rows(size_t(size), std::string(size_t(size), '.'));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      if (dx * dx + dy * dy <= r * r) rows[size_t(y)][size_t(x)] = '#';
    }
  TTraceOptions o = Plain();
  o.Multiplier = 1;
  o.BoundByContours = false;
  const TOutlineContours c = TBitmapTracer(o).Trace(Picture(rows));
  ASSERT_EQ(c.size(), 1u);
  const size_t offCurve = size_t(std::count_if(c[0].Points.begin(), c[0].Points.end(), [](auto& p) { return !p.OnCurve; }));
  EXPECT_GE(offCurve, 4u) << "a circle needs curves";
  // A 40-pixel radius gives some 320 unit steps on the raw boundary.
  EXPECT_LE(c[0].Count(), 40u) << "far fewer points than the " << 8 * r << "-odd boundary steps";
  // Every on-curve point lies on the circle within a pixel.
  for (const TTrueTypePoint& p : c[0].Points)
    if (p.OnCurve) {
      const double d = std::hypot(p.X - size / 2.0, p.Y - size / 2.0);
      EXPECT_NEAR(d, r, 1.0) << p.X << "," << p.Y;
    }
  EXPECT_NEAR(c[0].GetDirection(), 360, 1e-6);
}

TEST(BitmapTracer, NearestParameterStaysOnTheCurve) {
  // A point beyond the curve's end is measured against the end point, not
  // against the parabola continued past it.
  const auto cost = TBitmapTracer::CurveCost({0, 0}, {5, 5}, {10, 0}, {{20, 0}});
  EXPECT_DOUBLE_EQ(cost.Largest, 100);
  EXPECT_DOUBLE_EQ(cost.Average, 300.0 / 2) << "the first and last point weigh three times";
  // These points lie on the parabola at t = 0.2, 0.5 and 0.8: x = 10t and y = 10t(1 - t), for
  // example (2, 1.6).
  const auto onCurve = TBitmapTracer::CurveCost({0, 0}, {5, 5}, {10, 0}, {{2, 1.6}, {5, 2.5}, {8, 1.6}});
  EXPECT_LT(onCurve.Largest, 1e-3);
  EXPECT_EQ(onCurve.LargestRun, 0);
}

TEST(BitmapTracer, StopRequestEndsEveryStage) {
  const TTracePixels square = Blocks(60, 60, {{5, 5, 55, 55}}, {{20, 20, 30, 40}});
  // Stopping at each report in turn: the run ends there with no result.
  std::vector<std::pair<std::string, int>> reports;
  TTraceOptions o = Plain();
  o.GrowShrink = 2;
  // A first run with no stop records every report, so the loop below can stop at each of them in
  // turn.
  TBitmapTracer(o, nullptr, [&](const std::string& T, int P) { reports.push_back({T, P}); }).Trace(square);
  ASSERT_GE(reports.size(), 10u);
  EXPECT_EQ(reports.front(), (std::pair<std::string, int>{"Start Generating", 0}));
  EXPECT_EQ(reports.back(), (std::pair<std::string, int>{"Calculate Glyph Coordinates", 100}));
  for (size_t i = 1; i < reports.size(); ++i) {
    EXPECT_NE(reports[i], reports[i - 1]) << "only changes are reported";
    EXPECT_GE(reports[i].second, reports[i - 1].second);
  }
  for (size_t stopAt = 0; stopAt < reports.size(); ++stopAt) {
    std::atomic<bool> stop{false};
    size_t seen = 0;
    TBitmapTracer t(o, &stop, [&](const std::string&, int) {
      // seen counts reports; the stop is raised inside the report numbered stopAt, and the trace
      // must throw before any further report.
      if (seen++ == stopAt) stop = true;
    });
    EXPECT_THROW(t.Trace(square), ETraceStopped) << reports[stopAt].first << " " << reports[stopAt].second;
    EXPECT_EQ(seen, stopAt + 1) << "no report after the stop";
  }
  // A stop set before a stage is read inside it.
  std::atomic<bool> stop{true};
  TBitmapTracer t(o, &stop);
  TPixelGrid g(5, 5, 1);
  EXPECT_THROW(t.GrowShrink(g), ETraceStopped);
  EXPECT_THROW(t.GreyLevels(square), ETraceStopped);
}

TEST(BitmapTracer, GlyphLimitsAndEmptyPictures) {
  // A checkerboard of single black pixels: one contour each, too many for a glyph.
  std::vector<std::string> rows(260, std::string(260, '.'));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = (y % 2); x < rows[y].size(); x += 2) rows[y][x] = '#';
  TTraceOptions o = Plain();
  o.PixelsMode = true;
  try {
    TBitmapTracer(o).Trace(Picture(rows));
    ADD_FAILURE() << "no refusal";
  } catch (const ETraceTooComplex& e) {
    EXPECT_STREQ(e.what(), "Image is too complex. The operation is cancelled.");
  }
  EXPECT_TRUE(TBitmapTracer(o).Trace(TTracePixels{}).empty());
  EXPECT_TRUE(TBitmapTracer(o).Trace(Blocks(8, 8, {})).empty());
  // 10 x 10 pixels need 300 bytes at three per pixel, but only 30 are given.
  TTracePixels shortBuffer{10, 10, std::vector<uint8_t>(30, 0)};
  EXPECT_TRUE(TBitmapTracer(o).Trace(shortBuffer).empty()) << "a buffer smaller than its size is refused";
}

TEST(BitmapTracer, ScaleDownKeepsTheAspectAndAverages) {
  const TTracePixels big = Blocks(100, 40, {{0, 0, 50, 40}});
  // A factor of 2 would leave 50 x 20 = 1000 pixels, over 500; factor 3 gives ceil(100 / 3) = 34
  // by ceil(40 / 3) = 14, 476 pixels.
  const TTracePixels small = ScaleDownPixels(big, 500);
  EXPECT_LE(int64_t(small.Width) * small.Height, 500);
  EXPECT_EQ(small.Width, 34);
  EXPECT_EQ(small.Height, 14);
  EXPECT_EQ(small.Red(0, 0), 0);
  // Cell 16 covers columns 48..50: two black and one white, (0 + 0 + 255) / 3 = 85.
  EXPECT_EQ(small.Red(16, 0), 85) << "a 3 x 3 cell with one white column";
  EXPECT_EQ(small.Red(33, 13), 255);
  // 100 x 40 = 4000 pixels already fit the limit, so the picture is kept at full size.
  EXPECT_EQ(ScaleDownPixels(big, 4000).Width, 100) << "small enough already";
}

}  // namespace
}  // namespace tsy
