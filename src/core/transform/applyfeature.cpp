/*
 * Applies transform features to single glyphs and runs whole transform programs over a glyph
 * range. ApplyFeature works on a TGlyphCopy of one glyph's outline and horizontal metrics, moves
 * the points back so the left extent sits at the bearing, checks the copy against the glyph format
 * limits and only then writes it into the font. Features that move a glyph sideways record the
 * move in FShifts, and CompensateComposites then changes the offsets of composite members that use
 * that glyph. RunTransformProgram checks the program and range, clears instructions and three
 * tables, then runs each feature over the range, members before their composites when glyphs
 * shift.
 */
#include "transform/applyfeature.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "fontfile/fontexception.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "outline/polypolygon.h"

namespace tsy {

namespace {

// The glyph format's contour and point count limits; a copy past either is refused instead of
// written.
constexpr int64_t kMaxContours = 32767, kMaxPoints = 65535;

std::string FeatureText(int G, const TBaseTransformFeature& F) {
  return Format("Glyph %d, %s: ", G, F.GetDescription().c_str());
}

bool FitsInt16(double V) { return std::isfinite(V) && RoundHalfUp(V) >= -32768 && RoundHalfUp(V) <= 32767; }

// The glyph as a feature sees it: a working copy of the outline and metrics.
struct TGlyphCopy {
  TOutlineSimple Simple;          // a simple glyph's contours and Bounds
  TOutlineComposite Composite;    // a composite's members and Bounds
  int Kind = okEmpty;
  TFloatRect EmptyBounds;
  // Bearing and advance are held in 64 bits so that a value past the 16-bit limits can be seen and
  // refused at the end; used only when HasMetrics.
  int64_t Lsb = 0, Aw = 0;
  bool HasMetrics = false;

  TFloatRect& Bounds() { return Kind == okSimple ? Simple.Bounds : Kind == okComposite ? Composite.Bounds : EmptyBounds; }
  void UpdateBounds() {
    if (Kind == okSimple)
      Simple.UpdateBounds();
    else if (Kind == okComposite)
      Composite.UpdateBounds();
    else
      EmptyBounds = {};
  }
  TOutlineContours& Contours() { return Simple.Contours; }
};

// Curve extents, with the stored point box refreshed on the way.
TFloatRect CurveBounds(TGlyphCopy& C) {
  C.UpdateBounds();
  return GetCurveBounds(C.Contours());
}

// Keeps the right side bearing across a feature that changes the outline's width, taking the
// origin as box XMin minus Lsb. With box XMin 100, Lsb 100, Aw 600 and curve right edge 550 the
// bearing is 50; a rotation to XMin 80 and right edge 600 gives origin -20 and Aw 670, and after
// the points move back 20 the bearing is again 670 - 620 = 50.
struct TRightSideFrame {
  double Rsb = 0;
  void Before(TGlyphCopy& C) {
    const TFloatRect r = CurveBounds(C);
    const double x0 = C.Bounds().XMin - double(C.Lsb);
    Rsb = x0 + double(C.Aw) - r.XMax;
  }
  void After(TGlyphCopy& C) const {
    const TFloatRect r = CurveBounds(C);
    const double x0 = C.Bounds().XMin - double(C.Lsb);
    C.Aw = std::max<int64_t>(0, RoundHalfUp(Rsb + r.XMax - x0));
  }
};

// Scales every point about P; a negative factor mirrors across P, so -1 and 1 flips left and
// right, while -1 and -1 turns the outline half round and keeps its direction.
void ScaleAbout(TOutlineContours& Contours, TRealPoint P, double Sx, double Sy) {
  for (TContour& c : Contours) {
    for (TTrueTypePoint& p : c.Points) {
      p.X = P.X + Sx * (p.X - P.X);
      p.Y = P.Y + Sy * (p.Y - P.Y);
    }
    // A mirror turns the contour's direction; reversing keeps outer and
    // inner contours what they were.
    if (Sx * Sy < 0) c.Reverse();
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Offsets

void OffsetContourLimited(TContour& Contour, int AmountX, int AmountY) {
  const size_t n = Contour.Points.size();
  if (n == 0) return;
  // The furthest any point may move: a sharp corner's mitre point can lie far from the corner, so
  // a longer move is cut to this length along the same line.
  const double limit = kMitreLimit * std::max(std::abs(AmountX), std::abs(AmountY));
  // The offsets read the unmoved points, so moving one point never changes the edges used for the
  // next.
  const std::vector<TTrueTypePoint> old = Contour.Points;
  const double rad = std::numbers::pi / 180.0;
  auto pt = [](const TTrueTypePoint& p) { return TRealPoint{p.X, p.Y}; };
  // Step i moves the middle point q of p, q, r, wrapping at the end, so each point moves once and
  // the last step moves point 0.
  for (size_t i = 0; i < n; ++i) {
    const TRealPoint p = pt(old[i]), q = pt(old[(i + 1) % n]), r = pt(old[(i + 2) % n]);
    const double t1 = TContour::GetBearing(p, q), t2 = TContour::GetBearing(q, r);
    const TRealPoint s1{-AmountX * std::cos(t1 * rad), AmountY * std::sin(t1 * rad)};
    TRealPoint moved{q.X + s1.X, q.Y + s1.Y};
    // Where the two edges' bearings differ by more than a hundredth of a degree, q goes to the
    // crossing of the two offset edges; on a straight run, or with no crossing, it keeps the first
    // edge's offset.
    if (std::fabs(t1 - t2) > 0.01) {
      const TRealPoint s2{-AmountX * std::cos(t2 * rad), AmountY * std::sin(t2 * rad)};
      if (const auto x =
              LineIntersection({p.X + s1.X, p.Y + s1.Y}, moved, {q.X + s2.X, q.Y + s2.Y}, {r.X + s2.X, r.Y + s2.Y}))
        moved = *x;
    }
    double dx = moved.X - q.X, dy = moved.Y - q.Y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) continue;
    const double length = std::hypot(dx, dy);
    if (length > limit && length > 0) {
      dx *= limit / length;
      dy *= limit / length;
    }
    TTrueTypePoint& target = Contour.Points[(i + 1) % n];
    target.X = q.X + dx;
    target.Y = q.Y + dy;
  }
}

// Turns each contour into a band: it is first made to run in the non-negative direction, a copy is
// offset by half the amount as Bold does and the original by half as Thin does, and one of the two
// is reversed by the copy's direction. Integer halves drop odd units: an amount of 5 moves each
// side by 2.
void HollowContours(TOutlineContours& Contours, int AmountX, int AmountY) {
  // Only the contours present on entry are hollowed; the copies appended below are not visited
  // again.
  const size_t sources = Contours.size();
  for (size_t i = 0; i < sources; ++i) {
    TContour& c = Contours[i];
    if (c.GetDirection() < 0) c.Reverse();
    TContour copy = c;
    OffsetContourLimited(copy, AmountX / 2, AmountY / 2);
    OffsetContourLimited(c, -AmountX / 2, -AmountY / 2);
    if (copy.GetDirection() >= 0)
      c.Reverse();
    else
      copy.Reverse();
    Contours.push_back(std::move(copy));  // c is not used after this
  }
}

// ---------------------------------------------------------------------------
// One glyph

TGlyphTransformer::TGlyphTransformer(TTrueTypeFont& Font, uint32_t Seed) : FFont(Font), FRandom(Seed ? Seed : 1) {}

bool TGlyphTransformer::ShiftsGlyphs(int32_t FeatureType) {
  return FeatureType == tfMetricsLeftSideBearing || FeatureType == tfMetricsWidth ||
         FeatureType == tfMetricsCenterGlyph;
}

void TGlyphTransformer::ApplyFeature(int G, const TBaseTransformFeature& Feature) {
  if (G < 0 || size_t(G) >= FFont.GlyphCount()) throw ETransformGlyphError(FeatureText(G, Feature) + "no such glyph");
  TOutlineBase* outline = FFont.Outlines.Items(size_t(G));
  TTableHmtx* hmtx = FFont.Hmtx();
  const int type = Feature.FeatureType;
  const int kind = outline->GetKind();

  // Decompose replaces the outline: checked on the flattened contours first.
  if (type == tfOutlineDecompose) {
    // Only a composite has anything to decompose; its flattened contours are checked against the
    // point range and the glyph limits before the font's outline is replaced.
    if (kind != okComposite) return;
    TOutlineContours flat;
    outline->AddTransformedContours(flat, TOutlineTransform{});
    int64_t points = 0;
    for (const TContour& c : flat) {
      points += int64_t(c.Count());
      for (const TTrueTypePoint& p : c.Points)
        if (!FitsInt16(p.X) || !FitsInt16(p.Y))
          throw ETransformGlyphError(FeatureText(G, Feature) + "a point would lie outside -32768..32767");
    }
    if (int64_t(flat.size()) > kMaxContours || points > kMaxPoints)
      throw ETransformGlyphError(FeatureText(G, Feature) + "too many contours or points for one glyph");
    FFont.Outlines.Decompose(G);
    return;
  }

  // Only the bearing, width and bearings features also work on composites and empty glyphs; every
  // other feature returns for them without a change.
  const bool simpleOnly = type != tfMetricsLeftSideBearing && type != tfMetricsWidth && type != tfMetricsBearings;
  if (simpleOnly && kind != okSimple) return;

  TGlyphCopy c;
  c.Kind = kind;
  if (auto* s = dynamic_cast<TOutlineSimple*>(outline)) {
    c.Simple.Contours = s->Contours;
    c.Simple.Bounds = s->Bounds;
  } else if (auto* m = dynamic_cast<TOutlineComposite*>(outline)) {
    c.Composite.Members = m->Members;
    c.Composite.Bounds = m->Bounds;
  }
  // Without an hmtx entry for the glyph, Lsb and Aw stay 0 and are neither moved back to nor
  // written.
  c.HasMetrics = hmtx && size_t(G) < hmtx->Metrics.size();
  if (c.HasMetrics) {
    c.Lsb = hmtx->LeftSideBearing(G);
    c.Aw = hmtx->AdvanceWidth(G);
  }
  double shift = 0;  // sideways move of the whole glyph, for its users
  // Moves the whole copy sideways and adds Dx to shift; an empty glyph has nothing to move, so its
  // bearing changes instead, by Dx rounded half up with the sign turned.
  auto shiftCopy = [&](double Dx) {
    if (c.Kind == okSimple) {
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& p : k.Points) p.X += Dx;
      shift += Dx;
    } else if (c.Kind == okComposite) {
      for (TCompositeMember& m : c.Composite.Members) m.OffsetX += Dx;
      shift += Dx;
    } else {
      c.Lsb -= RoundHalfUp(Dx);
    }
  };
  const TTableOS_2* os2 = FFont.OS2();
  // The curve extents cost a walk over every curve: taken only when the
  // pivot is a point of the outline's box.
  auto pivot = [&](const TTransformFeatureAround& A, const auto& CurveExtents) -> TRealPoint {
    switch (A.AroundType) {
      case 1: return AnchorPoint(CurveExtents(), A.AroundCorner);
      case 2: return {double(A.AroundXPos), double(A.AroundYPos)};
      default: {
        const double x0 = c.Bounds().XMin - double(c.Lsb);
        // Half the sum of the two values as the file stores them (the
        // descent is held negated here): saved programs rely on this height,
        // which is not the middle between the two lines.
        return {x0 + double(c.Aw) / 2, os2 ? (double(os2->usWinAscent) - double(os2->usWinDescent)) / 2 : 0.0};
      }
    }
  };

  switch (type) {
    case tfOutlineMove: {
      const auto& f = static_cast<const TTransformFeatureOutlineMove&>(Feature);
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& p : k.Points) {
          p.X += f.Horizontal;
          p.Y += f.Vertical;
        }
      // The origin stays where it was: otherwise the save, which puts the
      // left extent at the bearing, would take the move back.
      c.Lsb += f.Horizontal;
      c.UpdateBounds();
      break;
    }
    case tfOutlineRotate: {
      const auto& f = static_cast<const TTransformFeatureOutlineRotate&>(Feature);
      TRightSideFrame frame;
      frame.Before(c);
      const TRealPoint p = pivot(f, [&] { return GetCurveBounds(c.Contours()); });
      // The angle is in degrees; a positive angle turns clockwise with y up, as at 90 degrees (1,
      // 0) from the pivot goes to (0, -1).
      const double a = f.Angle * 2 * std::numbers::pi / 360, ca = std::cos(a), sa = std::sin(a);
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& q : k.Points) {
          const double x = q.X - p.X, y = q.Y - p.Y;
          q.X = p.X + ca * x + sa * y;
          q.Y = p.Y + ca * y - sa * x;
        }
      frame.After(c);
      break;
    }
    case tfOutlineScale: {
      const auto& f = static_cast<const TTransformFeatureOutlineScale&>(Feature);
      TRightSideFrame frame;
      frame.Before(c);
      // Horizontal and Vertical are percentages: 100 keeps the size, 50 halves it, and a negative
      // one also mirrors.
      ScaleAbout(c.Contours(), pivot(f, [&] { return GetCurveBounds(c.Contours()); }), f.Horizontal / 100.0, f.Vertical / 100.0);
      frame.After(c);
      break;
    }
    case tfOutlineMirror: {
      const auto& f = static_cast<const TTransformFeatureOutlineMirror&>(Feature);
      const TRealPoint p = AnchorPoint(CurveBounds(c), 4);
      if (f.Horizontal)
        ScaleAbout(c.Contours(), p, -1, f.Vertical ? -1 : 1);
      else if (f.Vertical)
        ScaleAbout(c.Contours(), p, 1, -1);
      c.UpdateBounds();
      break;
    }
    case tfOutlineSkew: {
      const auto& f = static_cast<const TTransformFeatureOutlineSkew&>(Feature);
      const TRealPoint p = AnchorPoint(CurveBounds(c), 4);
      // Each point's x moves by h times its height above the pivot, and its y down by v times its
      // distance right of the pivot.
      const double h = f.Horizontal / 100, v = f.Vertical / 100;
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& q : k.Points) {
          const double x = q.X, y = q.Y;
          q.X = x + h * (y - p.Y);
          q.Y = y - v * (x - p.X);
        }
      c.UpdateBounds();
      break;
    }
    case tfOutlineOnOffCurve: {
      const bool on = static_cast<const TTransformFeatureOutlineOnOffCurve&>(Feature).OnCurve;
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& q : k.Points) q.OnCurve = on;
      break;
    }
    case tfMetricsLeftSideBearing: {
      // Moves the outline so its box's left edge meets the stored bearing: with XMin 120 and Lsb
      // 100 the points move by -20, and -20 is recorded.
      c.UpdateBounds();
      const double d = c.Bounds().XMin - double(c.Lsb);
      if (d != 0) shiftCopy(-d);
      c.UpdateBounds();
      break;
    }
    case tfMetricsWidth: {
      const auto& f = static_cast<const TTransformFeatureMetricsWidth&>(Feature);
      // Adjust 0 spreads the change of advance over both sides, as 500 to 600 adds 50 to the
      // bearing; Adjust 1 puts all of it on the left; any other value changes only the right side.
      if (f.Adjust == 0)
        c.Lsb += RoundHalfUp((double(f.Width) - double(c.Aw)) / 2);
      else if (f.Adjust == 1)
        c.Lsb += int64_t(f.Width) - c.Aw;
      c.Aw = f.Width;
      // Refreshed first: an earlier feature may have moved points without
      // updating the box this shift is measured from.
      c.UpdateBounds();
      const double d = c.Bounds().XMin - double(c.Lsb);
      if (d != 0) shiftCopy(-d);
      c.UpdateBounds();
      break;
    }
    case tfMetricsBearings: {
      const auto& f = static_cast<const TTransformFeatureMetricsBearings&>(Feature);
      c.UpdateBounds();
      // The left side moves the origin: the advance grows with it, so the
      // right side bearing stays. The right side changes the advance only.
      int64_t lsb = c.Lsb;
      if (f.LeftSideType == bcSetTo)
        lsb = f.LeftSideValue;
      else if (f.LeftSideType == bcIncreaseBy)
        lsb += f.LeftSideValue;
      else if (f.LeftSideType == bcDecreaseBy)
        lsb -= f.LeftSideValue;
      c.Aw += lsb - c.Lsb;
      c.Lsb = lsb;
      const double extent = c.Kind == okEmpty ? 0.0 : c.Bounds().XMax - c.Bounds().XMin;
      if (f.RightSideType == bcSetTo)
        c.Aw = RoundHalfUp(double(c.Lsb) + extent + f.RightSideValue);
      else if (f.RightSideType == bcIncreaseBy)
        c.Aw += f.RightSideValue;
      else if (f.RightSideType == bcDecreaseBy)
        c.Aw -= f.RightSideValue;
      c.Aw = std::max<int64_t>(0, c.Aw);
      break;
    }
    case tfMetricsCenterGlyph: {
      // Centres the curve extents in the advance; s is how far the curve's left edge lies right of
      // the centred place. With Lsb and box XMin 100, curve 100..300 and Aw 600, s is 100 - 200 =
      // -100, so Lsb becomes 200 and the outline moves right by 100 to 200..400.
      const TFloatRect r = CurveBounds(c);
      const int64_t left = RoundHalfUp(c.Bounds().XMin);
      const int64_t x0 = left - c.Lsb;
      const double w = r.XMax - r.XMin;
      const int64_t s = RoundHalfUp((r.XMin - double(x0)) - (double(c.Aw) - w) / 2);
      c.Lsb -= s;
      shiftCopy(double(c.Lsb - left));
      c.UpdateBounds();
      break;
    }
    case tfEffectsBold:
    case tfEffectsThin:
    case tfEffectsHollow: {
      const auto& f = static_cast<const TTransformFeatureEffectsThickness&>(Feature);
      TRightSideFrame frame;
      frame.Before(c);
      if (type == tfEffectsHollow)
        HollowContours(c.Contours(), f.Horizontal, f.Vertical);
      else
        for (TContour& k : c.Contours())
          OffsetContourLimited(k, type == tfEffectsBold ? f.Horizontal : -f.Horizontal,
                               type == tfEffectsBold ? f.Vertical : -f.Vertical);
      frame.After(c);
      break;
    }
    case tfEffectsRandomMovePoints:
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& q : k.Points) {
          // Each coordinate moves by a whole number from -50 to 49, drawn from FRandom.
          const int r1 = int(FRandom() % 100), r2 = int(FRandom() % 100);
          q.X += r1 - 50;
          q.Y += r2 - 50;
        }
      c.UpdateBounds();
      break;
    case tfEffectsRandomOnOffCurve:
      for (TContour& k : c.Contours())
        for (TTrueTypePoint& q : k.Points) q.OnCurve = FRandom() % 100 >= 50;
      break;
    default: return;
  }
  // The glyph keeps its bearing: where a feature moved its left edge, the
  // points go back to the bearing, as the origin is x = 0 of the points.
  const int64_t pointCount = c.Kind == okSimple      ? c.Simple.GetPointCount()
                            : c.Kind == okComposite ? c.Composite.GetCompositePointCount()
                                                    : 0;
  // Runs only for a glyph with metrics and at least one point; any other keeps its outline where
  // the feature left it.
  if (c.HasMetrics && pointCount > 0) {
    c.UpdateBounds();
    const double d = double(c.Lsb) - c.Bounds().XMin;
    if (d != 0) shiftCopy(d);
    c.UpdateBounds();
  }

  // The copy must still fit the glyph format before it replaces the glyph.
  const std::string where = FeatureText(G, Feature);
  // All checks come before any write: when one throws, the font's outline and metrics stay as they
  // were before this feature.
  if (c.HasMetrics && (c.Aw < 0 || c.Aw > 65535))
    throw ETransformGlyphError(where + Format("the advance width %lld would leave 0..65535", (long long)c.Aw));
  if (c.HasMetrics && (c.Lsb < -32768 || c.Lsb > 32767))
    throw ETransformGlyphError(where + Format("the left side bearing %lld would leave -32768..32767", (long long)c.Lsb));
  if (c.Kind == okSimple) {
    int64_t points = 0;
    for (const TContour& k : c.Contours()) {
      points += int64_t(k.Count());
      for (const TTrueTypePoint& p : k.Points)
        if (!FitsInt16(p.X) || !FitsInt16(p.Y))
          throw ETransformGlyphError(where + Format("a point would move to (%g, %g), outside -32768..32767", p.X, p.Y));
    }
    if (int64_t(c.Contours().size()) > kMaxContours || points > kMaxPoints)
      throw ETransformGlyphError(where + "too many contours or points for one glyph");
  } else if (c.Kind == okComposite) {
    for (const TCompositeMember& m : c.Composite.Members)
      if (!FitsInt16(m.OffsetX) || !FitsInt16(m.OffsetY))
        throw ETransformGlyphError(where + "a member offset would leave -32768..32767");
  }

  if (auto* s = dynamic_cast<TOutlineSimple*>(outline)) {
    s->Contours = std::move(c.Simple.Contours);
    s->Bounds = c.Simple.Bounds;
  } else if (auto* m = dynamic_cast<TOutlineComposite*>(outline)) {
    m->Members = std::move(c.Composite.Members);
    m->Bounds = c.Composite.Bounds;
  }
  if (c.HasMetrics) {
    hmtx->SetLeftSideBearing(G, c.Lsb);
    hmtx->SetAdvanceWidth(G, c.Aw);
  }
  if (shift != 0) Shift(G, shift);
}

void TGlyphTransformer::Shift(int G, double Dx) { FShifts[G] += Dx; }

// Walks every composite in the font, not only the run's range, and changes the offset of each
// member whose glyph was shifted. Each new offset is computed and checked first and only then
// written, so an offset leaving the 16-bit range throws with no offset changed and FShifts kept.
void TGlyphTransformer::CompensateComposites() {
  if (FShifts.empty()) return;
  struct TChange {
    TCompositeMember* Member;
    double X, Y;
  };
  std::vector<TChange> changes;
  for (size_t i = 0; i < FFont.GlyphCount(); ++i) {
    auto* user = dynamic_cast<TOutlineComposite*>(FFont.Outlines.Items(i));
    if (!user) continue;
    for (TCompositeMember& m : user->Members) {
      const auto it = FShifts.find(m.GlyphIndex);
      if (it == FShifts.end()) continue;
      // The member's points moved by dx before its transform.
      const double dx = it->second;
      const TRealPoint back = m.TakeBackOffset(dx);
      const double x = m.OffsetX - back.X;
      const double y = m.OffsetY - back.Y;
      if (!FitsInt16(x) || !FitsInt16(y))
        throw ETransformGlyphError(
            Format("Glyph %zu: its member glyph %d moved by %g, and the member's offset would leave -32768..32767", i,
                   int(m.GlyphIndex), dx));
      changes.push_back({&m, x, y});
    }
  }
  for (const TChange& c : changes) {
    c.Member->OffsetX = c.X;
    c.Member->OffsetY = c.Y;
  }
  FShifts.clear();
}

// ---------------------------------------------------------------------------
// A run

bool RunTransformProgram(TTrueTypeFont& Font, const TTransformProgram& Program, const std::vector<int32_t>& Range,
                         const TTransformRunEvents& Events, uint32_t Seed) {
  // The program and every glyph index are checked before the font is touched, so a bad index fails
  // with no change.
  if (const std::string problem = Program.CheckSettings(); !problem.empty()) throw ETransformProgramError(problem);
  for (int32_t g : Range)
    if (g < 0 || size_t(g) >= Font.GlyphCount()) throw ETransformGlyphError(Format("Glyph %d: no such glyph", g));
  auto stopped = [&] { return Events.Stop && Events.Stop->load(std::memory_order_relaxed); };

  // Removed for the whole font before any glyph changes; a stop after this returns false with
  // these tables gone and some instructions already cleared.
  for (const char* tag : {"LTSH", "VDMX", "hdmx"}) Font.RemoveTable(tag);
  for (int32_t g : Range) {
    if (stopped()) return false;
    Font.Outlines.ClearInstructions(g);
  }

  // Members before the composites that use them, for the kinds that move
  // glyphs sideways: a composite then sees its members compensated already.
  std::vector<int> depthOf(Font.GlyphCount(), 0);
  // Only glyphs in the range get a depth; the rest stay 0, and stable_sort keeps the range's order
  // within one depth.
  for (int32_t g : Range) depthOf[size_t(g)] = Font.Outlines.Items(size_t(g))->GetComponentDepth();
  std::vector<int32_t> byDepth = Range;
  std::stable_sort(byDepth.begin(), byDepth.end(),
                   [&](int32_t a, int32_t b) { return depthOf[size_t(a)] < depthOf[size_t(b)]; });

  TGlyphTransformer transformer(Font, Seed);
  // total is zero only when no loop below runs, so the division never sees it.
  const uint64_t n = Range.size(), total = n * Program.Count();
  int last = -1;
  for (size_t f = 0; f < Program.Count(); ++f) {
    const TBaseTransformFeature& feature = Program.Items(f);
    const bool shifts = TGlyphTransformer::ShiftsGlyphs(feature.FeatureType);
    const std::vector<int32_t>& order = shifts ? byDepth : Range;
    int depth = -1;
    for (size_t i = 0; i < order.size(); ++i) {
      if (stopped()) {
        transformer.CompensateComposites();
        return false;
      }
      // With 8 steps, done 1 gives 12.5, rounded to the even 12, and done 3 gives 37.5, rounded to
      // 38; a value is reported only when it changes.
      const uint64_t done = i + n * f;
      // Halves to even, in 64 bits: a run over 65,535 glyphs and many
      // features would overflow 32.
      const uint64_t scaled = 100 * done, q = scaled / total, twice = 2 * (scaled % total);
      const int percent = int(q + (twice > total || (twice == total && (q & 1)) ? 1 : 0));
      if (percent != last) {
        last = percent;
        if (Events.Progress) Events.Progress(percent);
      }
      const int32_t g = order[i];
      if (shifts) {
        // At each change of depth the shifts so far are compensated, so a composite is transformed
        // with its members' offsets already adjusted.
        if (depthOf[size_t(g)] != depth) transformer.CompensateComposites();
        depth = depthOf[size_t(g)];
      }
      try {
        transformer.ApplyFeature(g, feature);
      } catch (...) {
        // The glyphs moved so far keep their composites in place.
        try {
          transformer.CompensateComposites();
        } catch (...) {
        }
        throw;
      }
    }
    transformer.CompensateComposites();
  }
  return true;
}

}  // namespace tsy
