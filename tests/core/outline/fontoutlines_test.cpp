// The outline list: reference resolution with its guards, renumbering,
// decomposition, point anchors, metrics source and instruction lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "fontfile/warnings.h"
#include "outline/fontoutlines.h"

using namespace tsy;

namespace {

// Builds one closed contour of four on-curve corners running (X0,0), (X0+Size,0), (X0+Size,Size),
// (X0,Size), and fills its bounds so composites can read them; for example, Square(50, 4) gives
// (50,0), (54,0), (54,4), (50,4).
std::unique_ptr<TOutlineSimple> Square(double X0, double Size) {
  auto s = std::make_unique<TOutlineSimple>();
  s->Contours.push_back(
      TContour{{{X0, 0, true}, {X0 + Size, 0, true}, {X0 + Size, Size, true}, {X0, Size, true}}});
  s->UpdateBounds();
  return s;
}

// Adds one member per index in the given order, each with the default transform; repeats are kept,
// which is how the bomb below uses one glyph 64 times.
std::unique_ptr<TOutlineComposite> Composite(std::vector<uint16_t> Refs) {
  auto c = std::make_unique<TOutlineComposite>();
  for (uint16_t r : Refs) {
    TCompositeMember m;
    m.GlyphIndex = r;
    c->Members.push_back(m);
  }
  return c;
}

// The dynamic_cast yields nullptr for a slot that does not hold a composite, so callers use it
// only on composite slots.
TOutlineComposite* CompositeAt(TFontOutlines& L, int I) { return dynamic_cast<TOutlineComposite*>(L.Items(I)); }

}  // namespace

TEST(FontOutlines, CyclesAreCutWithAWarning) {
  TWarningCollector::Clear();
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  // The self-reference is removed when the glyph is set; the member naming glyph 0 survives.
  list.SetOutline(1, Composite({1, 0}));  // refers to itself
  list.SetOutline(2, Composite({3, 0}));  // 2 -> 3 -> 2
  list.SetOutline(3, Composite({2}));  // closes the cycle; cut as it is made
  EXPECT_EQ(CompositeAt(list, 1)->Members.size(), 1u);
  EXPECT_EQ(CompositeAt(list, 1)->Members[0].GlyphIndex, 0);
  // Exactly one edge of the A-B-A cycle goes.
  EXPECT_EQ(CompositeAt(list, 2)->Members.size() + CompositeAt(list, 3)->Members.size(), 2u);
  // One warning for the self-reference and one for the two-glyph cycle.
  EXPECT_EQ(TWarningCollector::Warnings().size(), 2u);
  EXPECT_LE(list.Items(2)->GetComponentDepth(), 2);
  // After the cut, glyphs 2 and 3 cannot both still reach themselves.
  EXPECT_FALSE(list.Items(3)->ReferencesGlyph(3) && list.Items(2)->ReferencesGlyph(2));
}

TEST(FontOutlines, DeepChainsAndComponentBombsAreBounded) {
  TWarningCollector::Clear();
  TFontOutlines list;
  list.SetOutline(0, Square(0, 1));
  // A chain 1 -> 2 -> ... -> 40 -> 0, far deeper than any real font.
  for (int i = 1; i <= 40; ++i) list.SetOutline(i, Composite({uint16_t(i == 40 ? 0 : i + 1)}));
  // A bomb: each level uses the one below 64 times.
  const int bombBase = 41;
  list.SetOutline(bombBase, Square(0, 1));
  for (int level = 1; level <= 6; ++level)
    list.SetOutline(bombBase + level, Composite(std::vector<uint16_t>(64, uint16_t(bombBase + level - 1))));
  // Some guard must have fired; which one is not checked.
  EXPECT_FALSE(TWarningCollector::Warnings().empty());
  for (size_t i = 0; i < list.Count(); ++i) {
    EXPECT_LE(list.Items(i)->GetComponentDepth(), kMaxComponentDepth);
    EXPECT_LE(list.Items(i)->GetCompositePointCount(), TFontOutlines::kMaxFlattenedPoints);
  }
  TOutlineContours flat;
  // Each square adds one contour, so the contour count equals the number of flattened members.
  list.Items(bombBase + 6)->AddTransformedContours(flat, TOutlineTransform{});
  EXPECT_LE(int64_t(flat.size()), TFontOutlines::kMaxFlattenedMembers);
  // The shallow levels are untouched: 64 * 64 squares.
  EXPECT_EQ(list.Items(bombBase + 2)->GetCompositeContourCount(), 64 * 64);
}

TEST(FontOutlines, MissingGlyphIsKeptButDrawsNothing) {
  TFontOutlines list;
  list.SetOutline(0, Composite({5}));
  TWarningCollector::Clear();
  // Warnings are cleared after SetOutline, so only what resolving reports is counted.
  list.ResolveReferences(true);
  EXPECT_EQ(CompositeAt(list, 0)->Members[0].GlyphIndex, 5);
  EXPECT_EQ(CompositeAt(list, 0)->Members[0].Outline, nullptr);
  EXPECT_EQ(TWarningCollector::Warnings().size(), 1u);
  list.Items(0)->UpdateBounds();
  // A member without an outline adds no points, so the box stays the default rectangle.
  EXPECT_EQ(list.Items(0)->Bounds, TFloatRect{});
}

TEST(FontOutlines, DeleteInsertAndExchangeRenumberMembers) {
  TFontOutlines list;
  for (int i = 0; i < 10; ++i) list.SetOutline(i, Square(i, 1));
  list.SetOutline(10, Composite({9, 5, 2}));
  // Later glyphs move down one: the composite goes from 10 to 9 and its reference 9 becomes 8.
  // Reference 5 keeps its number but now names the old glyph 6, and reference 2 is untouched.
  list.DeleteOutline(5);
  EXPECT_EQ(CompositeAt(list, 9)->Members[0].GlyphIndex, 8);
  EXPECT_EQ(CompositeAt(list, 9)->Members[1].GlyphIndex, 5);  // now names the next glyph
  EXPECT_EQ(CompositeAt(list, 9)->Members[2].GlyphIndex, 2);
  EXPECT_EQ(CompositeAt(list, 9)->Members[1].Outline, list.Items(5));

  // Indices 2 and above move up one: the composite is back at 10, reference 2 becomes 3, and 8
  // becomes 9.
  list.InsertEmptyOutline(2);
  EXPECT_EQ(list.Items(2)->GetKind(), okEmpty);
  EXPECT_EQ(CompositeAt(list, 10)->Members[2].GlyphIndex, 3);
  EXPECT_EQ(CompositeAt(list, 10)->Members[0].GlyphIndex, 9);

  const TOutlineBase* nine = list.Items(9);
  // Swapping slots also swaps references both ways: member 0 goes from 9 to 3, member 2 from 3 to
  // 9, and the pointer follows the outline.
  list.ExchangeOutlines(3, 9);
  EXPECT_EQ(list.Items(3), nine);
  EXPECT_EQ(CompositeAt(list, 10)->Members[0].GlyphIndex, 3);
  EXPECT_EQ(CompositeAt(list, 10)->Members[2].GlyphIndex, 9);
  EXPECT_EQ(CompositeAt(list, 10)->Members[0].Outline, nine);
  // The members now name 3, 6 and 9, so glyph 4 has no user.
  EXPECT_TRUE(list.IsReferenced(9));
  EXPECT_FALSE(list.IsReferenced(4));
}

TEST(FontOutlines, DecomposeFlattensWithTheFullTransform) {
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  list.SetOutline(1, std::make_unique<TOutlineEmpty>());
  auto c = Composite({0, 0});
  c->Members[1].OffsetX = 100;
  // Scale10 carries y into x: the corner (10,10) becomes x = 10 + 0.5*10 + 100 = 115, with y kept
  // at 10.
  c->Members[1].Scale10 = 0.5;  // shear
  c->Bounds = {0, 0, 115, 10};
  c->Instructions = {1, 2};
  list.SetOutline(2, std::move(c));
  list.SetOutline(3, Composite({1, 1}));
  // The composite's instructions are not carried over to the flattened simple glyph.
  list.Decompose(2);
  auto* s = dynamic_cast<TOutlineSimple*>(list.Items(2));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Contours.size(), 2u);
  EXPECT_EQ(s->Contours[1].Points[2], (TTrueTypePoint{115, 10, true}));
  EXPECT_EQ(s->Bounds, (TFloatRect{0, 0, 115, 10}));
  EXPECT_TRUE(s->Instructions.empty());
  // Two empty members flatten to an empty outline, not a simple one without contours.
  list.Decompose(3);
  EXPECT_EQ(list.Items(3)->GetKind(), okEmpty);
}

// A composite's box comes from its members' points placed by every
// transform on the way down, without flattening the glyph: it must be the box
// of the flattened points, to the bit, through nesting, scale, shear, scaled
// offsets, an empty member and a missing one.
TEST(FontOutlines, CompositeBoxIsTheBoxOfItsFlattenedPoints) {
  TFontOutlines list;
  auto odd = std::make_unique<TOutlineSimple>();
  odd->Contours.push_back(TContour{{{-3.25, 7, true}, {41, -12.5, false}, {17, 30, true}}});
  list.SetOutline(0, std::move(odd));
  list.SetOutline(1, Square(5, 10));
  list.SetOutline(2, std::make_unique<TOutlineEmpty>());
  auto inner = Composite({0, 1, 2});
  inner->Members[0].ScaleX = -0.7;
  inner->Members[0].Scale01 = 0.3;
  inner->Members[0].OffsetX = 13;
  inner->Members[1].Scale10 = 1.5;
  inner->Members[1].ScaleY = 2;
  inner->Members[1].OffsetY = -40;
  // The flag makes the member's matrix act on its offset as well.
  inner->Members[1].ScaledComponentOffset = true;
  list.SetOutline(3, std::move(inner));
  // Glyph 3 is placed twice under different transforms.
  auto outer = Composite({3, 1, 3, 9});  // 9 does not exist
  outer->Members[0].ScaleX = outer->Members[0].ScaleY = 0.61;
  outer->Members[0].OffsetX = 0.5;
  outer->Members[2].Scale10 = -0.2;
  outer->Members[2].OffsetX = -1000;
  list.SetOutline(4, std::move(outer));
  list.SetOutline(5, Composite({2}));
  for (int g : {3, 4, 5}) {
    TOutlineBase* o = list.Items(g);
    TOutlineContours flat;
    // An identity transform gives the points exactly as the composite places them.
    o->AddTransformedContours(flat, TOutlineTransform{});
    TFloatRect want;
    bool any = false;
    for (const TContour& c : flat)
      for (const TTrueTypePoint& p : c.Points) {
        // The first point seeds the rectangle; `any` keeps a flattening with no points at the
        // default rectangle.
        want = any ? TFloatRect{std::min(want.XMin, p.X), std::min(want.YMin, p.Y), std::max(want.XMax, p.X),
                                std::max(want.YMax, p.Y)}
                   : TFloatRect{p.X, p.Y, p.X, p.Y};
        any = true;
      }
    // Garbage bounds make sure UpdateBounds recomputes rather than keeps the old box.
    o->Bounds = {1, 2, 3, 4};
    o->UpdateBounds();
    EXPECT_EQ(o->Bounds, want) << "glyph " << g;
  }
  EXPECT_EQ(list.Items(5)->Bounds, TFloatRect{});  // nothing but an empty member
}

TEST(FontOutlines, PointAnchorsBecomeOffsets) {
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  list.SetOutline(1, Square(50, 4));
  auto c = Composite({0, 1});
  // With this flag false, the offsets come from matching points rather than from OffsetX and
  // OffsetY.
  c->Members[1].ArgsAreXYValues = false;
  c->Members[1].AnchorParent = 2;  // (10, 10) of the square
  c->Members[1].AnchorChild = 0;   // (50, 0) of the small square
  list.SetOutline(2, std::move(c));
  // The offset is the parent point minus the child point: (10,10) - (50,0) = (-40, 10). The flag
  // turns true and the anchor numbers stay.
  list.ResolvePointAnchors();
  const TCompositeMember& m = CompositeAt(list, 2)->Members[1];
  EXPECT_TRUE(m.ArgsAreXYValues);
  EXPECT_EQ(m.OffsetX, 10 - 50);
  EXPECT_EQ(m.OffsetY, 10 - 0);
  EXPECT_EQ(m.AnchorParent, 2);
}

// Parent points count through the members in order, a member without
// points taking no numbers; a member moved by its own anchor is seen at its
// new place by the next; a parent point past the end counts as (0, 0).
TEST(FontOutlines, ChainedPointAnchorsSeeEarlierMembersMoved) {
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  list.SetOutline(1, Square(50, 4));
  list.SetOutline(2, std::make_unique<TOutlineEmpty>());
  // Parent points are numbered 0-3 for member 0, none for the empty member, 4-7 for member 2 and
  // 8-11 for member 3.
  list.SetOutline(3, Composite({0, 2, 1, 1, 1}));
  const struct {
    size_t Member;
    uint16_t Parent, Child;
    double X, Y;
  } cases[] = {
      {2, 2, 0, 10 - 50, 10 - 0},    // the square's (10, 10) on (50, 0)
      {3, 6, 1, 14 - 54, 14 - 0},    // member 2's (54, 4), moved to (14, 14), on (54, 0)
      {4, 100, 3, 0 - 50, 0 - 4},    // no point 100: (0, 0) on (50, 4)
  };
  // All anchors are set first and then resolved in one pass, so later members see earlier ones
  // already moved.
  for (const auto& c : cases) {
    TCompositeMember& m = CompositeAt(list, 3)->Members[c.Member];
    m.ArgsAreXYValues = false;
    m.AnchorParent = c.Parent;
    m.AnchorChild = c.Child;
  }
  list.ResolvePointAnchors();
  for (const auto& c : cases) {
    const TCompositeMember& m = CompositeAt(list, 3)->Members[c.Member];
    EXPECT_TRUE(m.ArgsAreXYValues) << c.Member;
    EXPECT_EQ(m.OffsetX, c.X) << c.Member;
    EXPECT_EQ(m.OffsetY, c.Y) << c.Member;
  }
}

TEST(FontOutlines, MetricsSourceCountsAndInstructions) {
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  auto inner = Composite({0});
  // UseMyMetrics chains from glyph 2 through 1 to 0, and the search follows it down to the simple
  // glyph.
  inner->Members[0].UseMyMetrics = true;
  // 40000 bytes on each of two levels would sum to 80000, past 16 bits.
  inner->Instructions.assign(40000, 0xB0);
  list.SetOutline(1, std::move(inner));
  auto outer = Composite({1, 0});
  outer->Members[0].UseMyMetrics = true;
  outer->Instructions.assign(40000, 0xB0);
  list.SetOutline(2, std::move(outer));
  EXPECT_EQ(list.FindMetricsSource(2), 0);
  // A glyph with no metrics member gives -1.
  EXPECT_EQ(list.FindMetricsSource(0), -1);
  // Only the glyph's own instructions count, so no sum passes 65535.
  EXPECT_EQ(list.Items(2)->GetInstructionSize(), 40000);
  EXPECT_EQ(list.Items(2)->GetComponentDepth(), 2);
  // One square comes through glyph 1 and one directly: 4 + 4 points.
  EXPECT_EQ(list.Items(2)->GetCompositePointCount(), 8);
  EXPECT_EQ(list.Items(2)->GetCompositeContourCount(), 2);

  TMemoryStream m;
  // Only glyphs 1 and 2 have instructions; the stream opens with the two bytes 2, 0.
  list.WriteAllInstructions(m);
  EXPECT_EQ(m.Bytes()[0], 2);  // little-endian count
  EXPECT_EQ(m.Bytes()[1], 0);
  list.ClearAllInstructions();
  EXPECT_FALSE(list.Items(1)->HasInstructions());
  // Rewinding makes reading start again at the count.
  m.Seek(0);
  list.ReadAllInstructions(m);
  EXPECT_EQ(list.Items(1)->GetInstructionSize(), 40000);
}

TEST(FontOutlines, SnapshotsAndScaling) {
  TFontOutlines list;
  list.SetOutline(0, Square(0, 10));
  auto c = Composite({0});
  c->Members[0].OffsetX = 5;
  c->Bounds = {5, 0, 15, 10};
  list.SetOutline(1, std::move(c));
  TMemoryStream m;
  // The flattened copy, with x moved by 5, is written first and the full composite after it in the
  // same stream.
  list.WriteSimpleSnapshot(1, m);
  list.WriteSnapshot(1, m);
  m.Seek(0);
  list.MakeEmpty(0);
  // Glyph 0 becomes the flattened square, so its first point is at x 5.
  list.ReadSnapshot(0, m);
  auto* s = dynamic_cast<TOutlineSimple*>(list.Items(0));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Contours[0].Points[0].X, 5);
  list.ReadSnapshot(1, m);
  // The restored member resolves to glyph 0's new outline.
  EXPECT_EQ(CompositeAt(list, 1)->Members[0].Outline, list.Items(0));

  // Scaling edits the outline in place, so `s` stays valid: x 15 becomes 7.5, and the box 5..15 by
  // 0..10 becomes 2.5..7.5 by 0..5, which is then rounded.
  list.ScaleOutline(0, 0.5);
  EXPECT_EQ(s->Contours[0].Points[1].X, 7.5);
  EXPECT_EQ(s->Bounds, (TFloatRect{3, 0, 8, 5}));  // 2.5 and 7.5 round up
}
