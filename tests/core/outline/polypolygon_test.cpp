#include "outline/polypolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "outline/hittest.h"

using namespace tsy;

namespace {

TContour Ring(std::initializer_list<TTrueTypePoint> Points) {
  TContour c;
  c.Points = Points;
  return c;
}

TContour Rect(double L, double B, double R, double T, bool Clockwise = true) {
  TContour c = Ring({{L, B}, {L, T}, {R, T}, {R, B}});
  if (!Clockwise) c.Reverse();
  return c;
}

}  // namespace

TEST(DeviceMapping, MapsFontUnitsToPixels) {
  TDeviceMapping m;
  m.OriginY = 100;
  EXPECT_EQ(m.Map(10, 20, false), (TRealPoint{10, 80}));
  m.Zoom = 2;
  m.OffsetX = 5;
  EXPECT_EQ(m.Map(10.4, 20, false), (TRealPoint{30, 60}));
  EXPECT_EQ(m.Map(10.4, 20, true), (TRealPoint{30.8, 60}));
}

TEST(Flattening, VertexCountsFollowTheRules) {
  TPolyPolyGon p;
  p.AddContour(Ring({{5, 5}}));
  EXPECT_EQ(p.PolygonCount(), 0);

  // Control point on the chord: only the segment's start is added.
  p.Reset();
  p.AddContour(Ring({{0, 0}, {50, 0, false}, {100, 0}, {100, 100}}));
  EXPECT_EQ(p.PointCount(), 3);  // (0,0) for the curve, (100,0) and (100,100) for the lines

  // A short curve adds only its start.
  p.Reset();
  p.AddContour(Ring({{0, 0}, {1, 1, false}, {2, 0}, {1, -5}}));
  EXPECT_EQ(p.PointCount(), 3);

  // A real curve adds interior vertices in increasing t, none 2 px apart or more.
  p.Reset();
  p.AddContour(Ring({{0, 0}, {0, 100, false}, {100, 100}}));
  ASSERT_EQ(p.PolygonCount(), 1);
  EXPECT_GT(p.PointCount(), 5);
  EXPECT_EQ(p.Points.front(), (TIntPoint{0, 0}));

  // A spike: ends close together, control point far away. It must not be flat.
  p.Reset();
  p.AddContour(Ring({{0, 0}, {1, 200, false}, {2, 0}, {1, -10}}));
  int minY = 0;
  for (const TIntPoint& v : p.Points) minY = std::min(minY, v.Y);
  EXPECT_LT(minY, -90);  // device y is flipped: the spike reaches up to about 100 units
}

TEST(Flattening, AllOffCurveContourStartsAtAMidpoint) {
  TPolyPolyGon p;
  p.AddContour(Ring({{0, 100, false}, {100, 0, false}, {0, -100, false}, {-100, 0, false}}));
  ASSERT_EQ(p.PolygonCount(), 1);
  EXPECT_EQ(p.Points.front(), (TIntPoint{-50, -50}));  // midpoint of last and first, y flipped
}

TEST(CurveBounds, ExtentsOfTheDrawnCurve) {
  TPolyPolyGon p;
  const TFloatRect b = p.GetCurveBounds(Ring({{0, 0}, {50, 100, false}, {100, 0}}));
  EXPECT_NEAR(b.YMax, 50, 0.6);  // the curve peaks at half the control point's height
  EXPECT_EQ(b.XMin, 0);
  EXPECT_EQ(b.XMax, 100);
  EXPECT_EQ(p.GetCurveBounds(TContour()), TFloatRect{});
  EXPECT_EQ(p.GetCurveBounds(Ring({{3, 4}})), (TFloatRect{3, 4, 3, 4}));
}

// Every point the bounds subdivision of one quadratic segment produces: its
// ends and, while a step is longer than one unit, the middle of the step.
void SegmentPoints(TRealPoint S, TRealPoint C, TRealPoint E, std::vector<TRealPoint>& Out) {
  auto at = [&](double T) {
    const double u = 1 - T;
    return TRealPoint{u * u * S.X + 2 * T * u * C.X + T * T * E.X, u * u * S.Y + 2 * T * u * C.Y + T * T * E.Y};
  };
  auto dist = [](TRealPoint A, TRealPoint B) { return std::hypot(B.X - A.X, B.Y - A.Y); };
  std::function<void(double, double, TRealPoint, TRealPoint, int)> split = [&](double T0, double T1, TRealPoint A,
                                                                             TRealPoint B, int Depth) {
    const double t = (T0 + T1) / 2;
    const TRealPoint m = at(t);
    if (Depth > 24) return;
    if (dist(A, m) > 1) split(T0, t, A, m, Depth + 1);
    Out.push_back(m);
    if (dist(m, B) > 1) split(t, T1, m, B, Depth + 1);
  };
  Out.push_back(S);
  Out.push_back(E);
  const double chord = dist(S, E);
  const double off = chord == 0 ? dist(S, C)
                                : std::fabs((E.X - S.X) * (S.Y - C.Y) - (S.X - C.X) * (E.Y - S.Y)) / chord;
  if (chord > 1 || off > 1) split(0, 1, S, E, 0);
}

// The curve extents skip the parts of a curve that cannot widen them; they
// must still be exactly the extremes of all the points the subdivision
// produces, on curves of every shape, size and fraction.
TEST(CurveBounds, SameAsEveryPointOfTheSubdivision) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const double range = round % 3 == 0 ? 40 : round % 3 == 1 ? 2000 : 8000;
    std::uniform_real_distribution<double> coord(-range, range);
    TContour c;
    const int n = 2 + int(random() % 10);
    for (int k = 0; k < n; ++k) {
      double x = coord(random), y = coord(random);
      if (round % 2) x = std::round(x), y = std::round(y);  // whole units, as a font stores them
      c.Points.push_back({x, y, random() % 3 == 0});
    }
    // The segments as TrueType implies them: a middle point between two
    // curve points in a row.
    std::vector<TRealPoint> points;
    const size_t first = size_t(std::find_if(c.Points.begin(), c.Points.end(), [](auto& p) { return p.OnCurve; }) -
                                c.Points.begin());
    auto mid = [](const TTrueTypePoint& A, const TTrueTypePoint& B) {
      return TRealPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    };
    TRealPoint pen = first < c.Points.size() ? TRealPoint{c.Points[first].X, c.Points[first].Y}
                                             : mid(c.Points[size_t(n) - 1], c.Points[0]);
    const size_t start = first < c.Points.size() ? first + 1 : 0;
    for (size_t k = 0; k < size_t(n); ++k) {
      const TTrueTypePoint& p = c.Points[(start + k) % size_t(n)];
      if (first < c.Points.size() && (start + k) % size_t(n) == first && k + 1 == size_t(n)) {
        points.push_back(pen);
        points.push_back({p.X, p.Y});
        break;
      }
      if (p.OnCurve) {
        points.push_back(pen);
        pen = {p.X, p.Y};
        points.push_back(pen);
        continue;
      }
      const TTrueTypePoint& next = c.Points[(start + k + 1) % size_t(n)];
      const TRealPoint end = next.OnCurve ? TRealPoint{next.X, next.Y} : mid(p, next);
      SegmentPoints(pen, {p.X, p.Y}, end, points);
      pen = end;
      if (next.OnCurve) ++k;
    }
    TFloatRect want{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TRealPoint& q : points)
      want = {std::min(want.XMin, q.X), std::min(want.YMin, q.Y), std::max(want.XMax, q.X), std::max(want.YMax, q.Y)};
    TPolyPolyGon p;
    const TFloatRect got = p.GetCurveBounds(c);
    ASSERT_EQ(got.XMin, want.XMin) << "round " << round;
    ASSERT_EQ(got.YMin, want.YMin) << "round " << round;
    ASSERT_EQ(got.XMax, want.XMax) << "round " << round;
    ASSERT_EQ(got.YMax, want.YMax) << "round " << round;
  }
}

TEST(HitTests, InnermostContourFirstAndAreaSelections) {
  auto outline = std::make_unique<TOutlineSimple>();
  // The hole comes first in the outline; the hit test still lists it first.
  outline->Contours = {Rect(30, 30, 70, 70, false), Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)};
  TContourSelection sel;
  EXPECT_TRUE(HitTestContours(*outline, {0, 100}, 1, {50, 50}, sel));
  ASSERT_EQ(sel.Count(), 2);
  EXPECT_EQ(sel.Items(0), 0);
  EXPECT_EQ(sel.Items(1), 1);
  TContourSelection miss;
  EXPECT_FALSE(HitTestContours(*outline, {0, 100}, 1, {150, 50}, miss));

  TContourSelection inside;
  EXPECT_TRUE(SelectContoursInside(*outline, Rect(-10, -10, 110, 110), inside));
  EXPECT_EQ(inside.Count(), 2);
  EXPECT_FALSE(AllContoursInside(*outline, Rect(-10, -10, 110, 110)));

  TContourSelection inRect;
  EXPECT_TRUE(SelectContoursInRect(*outline, {190, 0, 300, 100}, inRect));
  EXPECT_EQ(inRect.Count(), 1);

  TPointSelection pts;
  EXPECT_TRUE(SelectPointsInRect(*outline, {0, 0, 50, 50}, pts));
  EXPECT_TRUE(pts.Contains(0, 3));  // (30,30) of the hole, last of its reversed ring
  EXPECT_TRUE(pts.Contains(1, 0));  // (0,0)
  EXPECT_EQ(pts.Count(), 2);

  TPointSelection lasso;
  EXPECT_TRUE(SelectPointsInContourArea(*outline, Rect(190, -10, 310, 110), lasso));
  EXPECT_EQ(lasso.Count(), 4);
  EXPECT_TRUE(lasso.Contains(2, 3));
}

TEST(DrawingPolygons, CompositesAreFlattenedAndContoursSingledOut) {
  auto base = std::make_unique<TOutlineSimple>();
  base->Contours = {Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)};
  TOutlineComposite composite;
  TCompositeMember m;
  m.Outline = base.get();
  m.OffsetX = 1000;
  composite.Members.push_back(m);

  TDeviceMapping map;
  map.OriginY = 500;
  TPolyPolyGon p;
  BuildOutlinePolygons(composite, map, p);
  ASSERT_EQ(p.PolygonCount(), 2);
  EXPECT_EQ(p.Points.front(), (TIntPoint{1000, 500}));  // placed by the member's offset

  BuildMemberPolygons(composite, 0, map, p);
  EXPECT_EQ(p.PolygonCount(), 2);
  BuildContourPolygon(*base, 1, map, p);
  ASSERT_EQ(p.PolygonCount(), 1);
  EXPECT_EQ(p.Points.front(), (TIntPoint{200, 500}));

  const auto line = ContourOutlinePolyline(base->Contours[0], map);
  EXPECT_EQ(line.size(), 4u);  // no closing vertex
  EXPECT_TRUE(ContourOutlinePolyline(Ring({{1, 1}}), map).empty());
}
