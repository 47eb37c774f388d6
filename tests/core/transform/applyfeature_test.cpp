// What each feature does to one glyph, the checks that keep a glyph the
// format cannot hold out of the font, composites kept in place when their
// members move sideways, and the run over a range.
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/glyphcommands_support.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/os2.h"
#include "transform/applyfeature.h"

using namespace tsy;
using namespace tsytest;

namespace {

TOutlineSimple& Simple(TTrueTypeFontManager& M, int G) {
  return *dynamic_cast<TOutlineSimple*>(M.Font().Outlines.Items(size_t(G)));
}

// Every placed point of glyph G, rounded.
std::vector<std::pair<int, int>> Flat(TTrueTypeFontManager& M, int G) {
  TOutlineContours flat;
  M.Font().Outlines.Items(size_t(G))->AddTransformedContours(flat, TOutlineTransform{});
  std::vector<std::pair<int, int>> points;
  for (const TContour& c : flat)
    for (const TTrueTypePoint& p : c.Points) points.push_back({RoundHalfUp(p.X), RoundHalfUp(p.Y)});
  return points;
}

std::vector<uint8_t> Snapshot(TTrueTypeFontManager& M, int G) {
  TMemoryStream s;
  M.Font().Outlines.WriteSnapshot(G, s);
  WriteInt32(s, M.Font().Hmtx()->LeftSideBearing(G));
  WriteInt32(s, M.Font().Hmtx()->AdvanceWidth(G));
  return s.Bytes();
}

template <class T>
T Feature(std::function<void(T&)> Set = {}) {
  T f;
  if (Set) Set(f);
  return f;
}

}  // namespace

TEST(ApplyFeature, GeometryOfTheOutlineKinds) {
  TTrueTypeFontManager m;
  BuildCommandFont(m);
  TGlyphTransformer t(m.Font());

  // Rotate 90 about (0, 0): clockwise, so (100, 0) goes to (0, -100).
  Simple(m, 5).Contours = {TContour{{{100, 0, true}, {0, 0, true}, {0, 50, true}}}};
  m.Font().Hmtx()->SetLeftSideBearing(5, 0);  // the bearing of these points
  t.ApplyFeature(5, Feature<TTransformFeatureOutlineRotate>([](auto& f) {
                   f.Angle = 90;
                   f.AroundType = 2;
                 }));
  EXPECT_NEAR(Simple(m, 5).Contours[0].Points[0].X, 0, 1e-9);
  EXPECT_NEAR(Simple(m, 5).Contours[0].Points[0].Y, -100, 1e-9);

  // A mirror by scaling reverses the contours, so an outer contour stays
  // clockwise; a half turn (-100, -100) reverses nothing.
  for (int sy : {100, -100}) {
    SCOPED_TRACE(sy);
    const TContour before = Simple(m, 1).Contours[0];
    t.ApplyFeature(1, Feature<TTransformFeatureOutlineScale>([&](auto& f) {
                     f.Horizontal = -100;
                     f.Vertical = sy;
                   }));
    EXPECT_GT(Simple(m, 1).Contours[0].GetDirection(), 0);
    EXPECT_GT(before.GetDirection(), 0);
  }

  // Rotate about corner 1 turns about the middle of the top edge.
  Simple(m, 6).Contours = {Box(0, 0, 200, 100)};
  m.Font().Hmtx()->SetLeftSideBearing(6, 0);
  t.ApplyFeature(6, Feature<TTransformFeatureOutlineRotate>([](auto& f) {
                   f.Angle = 180;
                   f.AroundType = 1;
                   f.AroundCorner = 1;
                 }));
  const TFloatRect r = GetPointBounds(Simple(m, 6).Contours);
  EXPECT_NEAR(r.YMin, 100, 1e-9);
  EXPECT_NEAR(r.YMax, 200, 1e-9);
  EXPECT_NEAR(r.XMin, 0, 1e-9);

  // The centre pivot: half the advance across, and half the sum of
  // usWinAscent and usWinDescent (file values 1800 and 400) up.
  m.Font().OS2()->usWinAscent = 1800;
  m.Font().OS2()->usWinDescent = -400;
  Simple(m, 7).Contours = {Box(100, 1000, 300, 1200)};
  m.Font().Hmtx()->SetLeftSideBearing(7, 100);
  m.Font().Hmtx()->SetAdvanceWidth(7, 400);
  m.Font().Outlines.Items(7)->UpdateBounds();
  t.ApplyFeature(7, Feature<TTransformFeatureOutlineRotate>([](auto& f) {
                   f.Angle = 180;
                   f.AroundType = 0;
                 }));
  // A half turn about (200, 1100) leaves the box where it was.
  const TFloatRect turned = GetPointBounds(Simple(m, 7).Contours);
  EXPECT_NEAR(turned.XMin, 100, 1e-9);
  EXPECT_NEAR(turned.YMin, 1000, 1e-9);
  EXPECT_NEAR(turned.YMax, 1200, 1e-9);

  // Mirror with neither flag changes nothing; On Off Curve sets every flag.
  const std::vector<uint8_t> before = Snapshot(m, 2);
  t.ApplyFeature(2, Feature<TTransformFeatureOutlineMirror>([](auto& f) { f.Horizontal = false; }));
  EXPECT_EQ(Snapshot(m, 2), before);
  t.ApplyFeature(2, TTransformFeatureOutlineOnOffCurve());
  for (const TContour& c : Simple(m, 2).Contours)
    for (const TTrueTypePoint& p : c.Points) EXPECT_FALSE(p.OnCurve);
}

TEST(ApplyFeature, EachKindActsOnlyOnItsOutlineKinds) {
  TTrueTypeFontManager m;
  BuildCommandFont(m);
  TGlyphTransformer t(m.Font());
  const int empty = 0, composite = 3, simple = 1;
  for (int32_t type = kFirstFeatureType; type <= kLastFeatureType; ++type) {
    const bool any = type == tfMetricsLeftSideBearing || type == tfMetricsWidth || type == tfMetricsBearings;
    if (any) continue;
    SCOPED_TRACE(type);
    const auto f = CreateTransformFeature(type);
    const std::vector<int> untouched =
        type == tfOutlineDecompose ? std::vector<int>{empty, simple} : std::vector<int>{empty, composite};
    for (int g : untouched) {
      const std::vector<uint8_t> before = Snapshot(m, g);
      t.ApplyFeature(g, *f);
      EXPECT_EQ(Snapshot(m, g), before) << g;
    }
  }
  t.ApplyFeature(composite, TTransformFeatureNoSettings("Decompose", tfOutlineDecompose, "OutlineDecompose"));
  EXPECT_EQ(m.Font().Outlines.Items(composite)->GetKind(), okSimple);
}

TEST(ApplyFeature, MetricsFeatures) {
  TTrueTypeFontManager m;
  BuildCommandFont(m);
  TTableHmtx& h = *m.Font().Hmtx();
  TGlyphTransformer t(m.Font());
  // Width 600, both sides: half the difference goes to the left side, and
  // the outline moves so that its left extent sits at the new bearing.
  for (const auto& [aw, lsbGain] : std::vector<std::pair<int, int>>{{500, 50}, {505, 48}}) {
    SCOPED_TRACE(aw);
    h.SetAdvanceWidth(1, aw);
    h.SetLeftSideBearing(1, 50);  // glyph 1's box starts at x = 50
    t.ApplyFeature(1, Feature<TTransformFeatureMetricsWidth>([](auto& f) { f.Width = 600; }));
    EXPECT_EQ(h.AdvanceWidth(1), 600);
    EXPECT_EQ(h.LeftSideBearing(1), 50 + lsbGain);
    EXPECT_EQ(Simple(m, 1).Bounds.XMin, 50 + lsbGain);
    Simple(m, 1).Contours = {Box(50, 0, 450, 600)};
    Simple(m, 1).UpdateBounds();
  }
  // An empty glyph: the shift puts its bearing at 0.
  h.SetLeftSideBearing(0, 30);
  t.ApplyFeature(0, Feature<TTransformFeatureMetricsWidth>([](auto& f) { f.Width = 700; }));
  EXPECT_EQ(h.LeftSideBearing(0), 0);
  EXPECT_EQ(h.AdvanceWidth(0), 700);

  // Move keeps the origin: the bearing grows with the outline, so the save,
  // which puts the left extent at the bearing, keeps the move.
  const int lsb5 = h.LeftSideBearing(5);
  t.ApplyFeature(5, Feature<TTransformFeatureOutlineMove>([](auto& f) {
                   f.Horizontal = 100;
                   f.Vertical = -10;
                 }));
  EXPECT_EQ(h.LeftSideBearing(5), lsb5 + 100);
  m.SetLeftSideBearingAtX0();
  EXPECT_EQ(Simple(m, 5).Bounds.XMin, 120);
  EXPECT_EQ(Simple(m, 5).Bounds.YMin, -10);

  // Bearings: the left side moves the origin and the advance with it (the
  // right side bearing stays); the right side changes the advance only.
  const struct {
    int LeftType, LeftValue, RightType, RightValue, Lsb, Aw;
  } bearings[] = {
      {bcSetTo, 80, bcDoNothing, 0, 80, 630},          // box 50..450, aw 600: rsb 150
      {bcIncreaseBy, 10, bcDoNothing, 0, 60, 610},
      {bcDecreaseBy, 10, bcIncreaseBy, 5, 40, 595},
      {bcDoNothing, 0, bcSetTo, 20, 50, 470},
      {bcDoNothing, 0, bcDecreaseBy, 700, 50, 0},      // the advance stops at 0
  };
  Simple(m, 1).Contours = {Box(50, 0, 450, 600)};
  Simple(m, 1).UpdateBounds();
  for (const auto& b : bearings) {
    h.SetLeftSideBearing(1, 50);
    h.SetAdvanceWidth(1, 600);
    t.ApplyFeature(1, Feature<TTransformFeatureMetricsBearings>([&](auto& f) {
                     f.LeftSideType = b.LeftType;
                     f.LeftSideValue = b.LeftValue;
                     f.RightSideType = b.RightType;
                     f.RightSideValue = b.RightValue;
                   }));
    EXPECT_EQ(h.LeftSideBearing(1), b.Lsb) << b.LeftType << " " << b.RightType;
    EXPECT_EQ(h.AdvanceWidth(1), b.Aw) << b.LeftType << " " << b.RightType;
    // The origin is x = 0 of the points: the glyph moves to its new bearing.
    EXPECT_EQ(Simple(m, 1).Bounds.XMin, b.Lsb);
  }
}

TEST(ApplyFeature, CenterGlyphAndWidthKeepTheCompositesThatUseAGlyphInPlace) {
  TTrueTypeFontManager m;
  BuildCommandFont(m);
  // Composite 3 places glyph 1 and glyph 2 (300 to the right).
  const auto before = Flat(m, 3);
  TTransformProgram center;
  center.Add(CreateTransformFeature(tfMetricsCenterGlyph));
  ASSERT_TRUE(RunTransformProgram(m.Font(), center, {1, 2}));
  EXPECT_NE(Simple(m, 1).Bounds.XMin, 50);  // glyph 1 did move
  EXPECT_EQ(Flat(m, 3), before);

  // Width over everything, the composite included: the composite moves as
  // a whole, its parts keep their places against each other.
  TTransformProgram width;
  auto w = std::make_unique<TTransformFeatureMetricsWidth>();
  w->Width = 1000;
  width.Add(std::move(w));
  width.Add(CreateTransformFeature(tfMetricsLeftSideBearing));
  std::vector<int32_t> all;
  for (int g = 0; g < int(m.Font().GlyphCount()); ++g) all.push_back(g);
  ASSERT_TRUE(RunTransformProgram(m.Font(), width, all));
  const auto after = Flat(m, 3);
  ASSERT_EQ(after.size(), before.size());
  const int dx = after[0].first - before[0].first;
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].first - before[i].first, dx) << i;
    EXPECT_EQ(after[i].second, before[i].second) << i;
  }
  EXPECT_EQ(m.Font().Hmtx()->AdvanceWidth(3), 1000);
  m.Font().Outlines.Items(3)->UpdateBounds();
  EXPECT_EQ(RoundHalfUp(m.Font().Outlines.Items(3)->Bounds.XMin), m.Font().Hmtx()->LeftSideBearing(3));
}

TEST(ApplyFeature, AGlyphTheFormatCannotHoldIsRefusedAndLeftUnchanged) {
  TTrueTypeFontManager m;
  BuildCommandFont(m);
  TTableHmtx& h = *m.Font().Hmtx();
  const struct {
    const char* Name;
    int Glyph;
    int Advance;  // of glyph 1 before the case
    std::function<std::unique_ptr<TBaseTransformFeature>()> Make;
    const char* Message;
  } cases[] = {
      {"coordinates past 16 bits", 2, 600,
       [] {
         auto f = std::make_unique<TTransformFeatureOutlineScale>();
         f->Vertical = 1000;
         f->AroundType = 2;
         return f;
       },
       "outside -32768..32767"},
      {"a bearing past 16 bits", 1, 600,
       [] {
         auto f = std::make_unique<TTransformFeatureMetricsBearings>();
         f->LeftSideType = bcIncreaseBy;
         f->LeftSideValue = 32767;
         return f;
       },
       "left side bearing"},
      {"an advance past 16 bits", 1, 40000,
       [] {
         auto f = std::make_unique<TTransformFeatureMetricsBearings>();
         f->LeftSideType = bcDoNothing;
         f->RightSideType = bcIncreaseBy;
         f->RightSideValue = 32767;
         return f;
       },
       "advance width"},
  };
  Simple(m, 2).Contours[0].Points[0].Y = 4000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    h.SetAdvanceWidth(1, c.Advance);
    const std::vector<uint8_t> before = Snapshot(m, c.Glyph);
    TGlyphTransformer t(m.Font());
    try {
      t.ApplyFeature(c.Glyph, *c.Make());
      ADD_FAILURE() << "applied";
    } catch (const ETransformGlyphError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("Glyph " + std::to_string(c.Glyph) + ", ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Snapshot(m, c.Glyph), before);
  }
}

TEST(ApplyFeature, ThickeningLimitsEveryCornerShift) {
  // A sharp spike: the mitre of its tip lies far beyond the edges' shift.
  TContour spike{{{0, 0, true}, {500, 2000, true}, {1000, 0, true}}};
  if (spike.GetDirection() < 0) spike.Reverse();
  const struct {
    int X, Y;
  } amounts[] = {{25, 20}, {-10, -10}};
  for (const auto& a : amounts) {
    SCOPED_TRACE(a.X);
    TContour unlimited = spike, limited = spike;
    unlimited.Offset(a.X, a.Y);
    OffsetContourLimited(limited, a.X, a.Y);
    const double limit = kMitreLimit * std::max(std::abs(a.X), std::abs(a.Y)) + 1e-9;
    double farthest = 0, farthestUnlimited = 0;
    for (size_t i = 0; i < spike.Count(); ++i) {
      farthest = std::max(farthest, std::hypot(limited.Points[i].X - spike.Points[i].X,
                                               limited.Points[i].Y - spike.Points[i].Y));
      farthestUnlimited = std::max(farthestUnlimited, std::hypot(unlimited.Points[i].X - spike.Points[i].X,
                                                                 unlimited.Points[i].Y - spike.Points[i].Y));
    }
    EXPECT_LE(farthest, limit);
    EXPECT_GT(farthestUnlimited, limit);  // the fault the limit is for
  }
  // Hollow (25, 25): the copy moves out by 12, the source in by 12.
  TOutlineContours ring{Box(0, 0, 1000, 1000)};
  HollowContours(ring, 25, 25);
  ASSERT_EQ(ring.size(), 2u);
  const TFloatRect inner = GetPointBounds({ring[0]}), outer = GetPointBounds({ring[1]});
  EXPECT_EQ(inner, (TFloatRect{12, 12, 988, 988}));
  EXPECT_EQ(outer, (TFloatRect{-12, -12, 1012, 1012}));
  EXPECT_LT(ring[0].GetDirection() * ring[1].GetDirection(), 0);  // opposite directions
}

TEST(TransformRun, ProgressTablesInstructionsAndStop) {
  TTrueTypeFontManager m;
  BuildCommandFont(m, 10);
  for (const char* tag : {"LTSH", "VDMX", "hdmx"}) {
    auto raw = std::make_unique<TTableUnknown>(tag);
    raw->Data.Bytes() = {0, 0, 0, 0};
    m.Font().AddTable(std::move(raw));
  }
  std::vector<int32_t> all;
  for (int g = 0; g < 10; ++g) all.push_back(g);
  // An empty program still removes the tables and the range's hinting.
  ASSERT_TRUE(RunTransformProgram(m.Font(), TTransformProgram(), {4}));
  for (const char* tag : {"LTSH", "VDMX", "hdmx"}) EXPECT_FALSE(m.Font().FindTable(tag)) << tag;
  EXPECT_FALSE(m.Font().Outlines.Items(4)->HasInstructions());

  TTransformProgram three;
  for (int k = 0; k < 3; ++k) three.Add(CreateTransformFeature(tfOutlineMove));
  std::vector<int> reports;
  ASSERT_TRUE(RunTransformProgram(m.Font(), three, all, {[&](int p) { reports.push_back(p); }, nullptr}));
  const std::vector<int> expected = {0,  3,  7,  10, 13, 17, 20, 23, 27, 30, 33, 37, 40, 43, 47,
                                     50, 53, 57, 60, 63, 67, 70, 73, 77, 80, 83, 87, 90, 93, 97};
  EXPECT_EQ(reports, expected);

  // A program that cannot run is refused before anything changes.
  TTransformProgram bad;
  auto zero = std::make_unique<TTransformFeatureOutlineScale>();
  zero->Horizontal = 0;
  bad.Add(std::move(zero));
  const std::vector<uint8_t> before = Snapshot(m, 5);
  EXPECT_THROW(RunTransformProgram(m.Font(), bad, all), ETransformProgramError);
  EXPECT_EQ(Snapshot(m, 5), before);

  // A stop ends the run; the glyphs done so far stay done.
  std::atomic<bool> stop{false};
  TTransformProgram move;
  auto f = std::make_unique<TTransformFeatureOutlineMove>();
  f->Vertical = 10;
  move.Add(std::move(f));
  const double y7 = Simple(m, 7).Contours[0].Points[0].Y;
  EXPECT_FALSE(RunTransformProgram(m.Font(), move, all, {[&](int p) { stop = p >= 50; }, &stop}));
  EXPECT_EQ(Simple(m, 1).Contours[0].Points[0].Y, 10);
  EXPECT_EQ(Simple(m, 7).Contours[0].Points[0].Y, y7);
}
