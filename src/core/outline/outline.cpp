// The outline kinds apart from their glyph records and snapshots.
#include "outline/outline.h"

#include <algorithm>
#include <cmath>

#include "fontfile/fontexception.h"
#include "fontfile/primitives.h"
#include "fontfile/warnings.h"
#include "outline/outline_internal.h"

namespace tsy {

namespace {

// Glyph index named by AddRecordWarning, or -1 when unknown. It is thread_local, so each thread
// reading records tags only its own warnings.
thread_local int GRecordGlyphIndex = -1;
// Current depth of recursion through composite members on this thread. Only TMemberDepthGuard
// raises and lowers it.
thread_local int GMemberDepth = 0;

}  // namespace

void SetRecordGlyphIndex(int Index) { GRecordGlyphIndex = Index; }

void AddRecordWarning(const std::string& Message) {
  // With index 5 set, the message comes out as "Glyph 5: <message>"; with -1 it is added
  // unchanged.
  if (GRecordGlyphIndex >= 0)
    TWarningCollector::Add(Format("Glyph %d: %s", GRecordGlyphIndex, Message.c_str()));
  else
    TWarningCollector::Add(Message);
}

// The depth is raised even when the guard refuses, and the destructor always lowers it, so every
// exit path keeps it balanced. Levels 1 to 16 are allowed; the 17th nested level gets Allowed
// false.
TMemberDepthGuard::TMemberDepthGuard() : Allowed(++GMemberDepth <= kMaxComponentDepth) {}
TMemberDepthGuard::~TMemberDepthGuard() { --GMemberDepth; }

void TOutlineBase::Assign(const TOutlineBase& Source) {
  if (Source.GetKind() != GetKind())
    throw FontException("Can't duplicate glyph because source and dest glyphs are not the same type.");
  TMemoryStream m;
  Source.WriteGlyphRecord(m);
  // Rewind so ReadGlyphRecord sees the bytes just written, from the start to the end of the
  // stream.
  m.Seek(0);
  if (m.Size() == 0) {
    // A glyph without drawing writes no record; its copy is the bare kind.
    if (auto* s = dynamic_cast<TOutlineSimple*>(this)) {
      s->Contours.clear();
      s->Instructions.clear();
    } else if (auto* c = dynamic_cast<TOutlineComposite*>(this)) {
      c->Members.clear();
      c->Instructions.clear();
    }
    Bounds = {};
    return;
  }
  ReadGlyphRecord(m);
}

// ---- instructions

void TOutlineInstructed::ReadInstructions(TStream& S) {
  uint8_t b[2] = {};
  S.Read(b, 2);
  // The length is two little-endian bytes: 0x34, 0x01 gives 0x0134 = 308 bytes.
  const size_t n = size_t(b[0] | b[1] << 8);
  Instructions.assign(n, 0);
  // With a zero length the body read is skipped and the list stays empty.
  if (n) S.ReadExact(Instructions.data(), n);
}

void TOutlineInstructed::WriteInstructions(TStream& S) const {
  // The size must fit the two-byte prefix. It is checked before anything is written, so the stream
  // gets no partial prefix.
  if (Instructions.size() > 0xFFFF) throw ERangeError("Glyph instructions exceed 65535 bytes");
  const uint8_t b[2] = {uint8_t(Instructions.size()), uint8_t(Instructions.size() >> 8)};
  S.Write(b, 2);
  if (!Instructions.empty()) S.Write(Instructions.data(), Instructions.size());
}

// ---- simple

int64_t TOutlineSimple::GetPointCount() const {
  // Summed in 64 bits so a glyph with very many points cannot overflow int.
  int64_t n = 0;
  for (const TContour& c : Contours) n += int64_t(c.Points.size());
  return n;
}

void TOutlineSimple::AddTransformedContours(TOutlineContours& Target, const TOutlineTransform& T) const {
  const bool identity = T.IsIdentity();
  for (const TContour& c : Contours) {
    // One output contour per source contour, even an empty one, in source order. The identity case
    // keeps the copied coordinates untouched.
    TContour& out = Target.emplace_back();
    out.Points = c.Points;
    if (identity) continue;
    for (TTrueTypePoint& p : out.Points) {
      const TRealPoint q = T.Apply(p.X, p.Y);
      p.X = q.X;
      p.Y = q.Y;
    }
  }
}

namespace {

// Any false means R holds no point yet: the first point sets a zero-size box on itself, and later
// points widen it.
void Widen(TFloatRect& R, bool& Any, double X, double Y) {
  if (!Any) {
    R = {X, Y, X, Y};
    Any = true;
    return;
  }
  R.XMin = std::min(R.XMin, X);
  R.YMin = std::min(R.YMin, Y);
  R.XMax = std::max(R.XMax, X);
  R.YMax = std::max(R.YMax, Y);
}

}  // namespace

// Without any point the default TFloatRect is returned.
TFloatRect PointExtents(const TOutlineContours& Contours) {
  bool any = false;
  TFloatRect r;
  for (const TContour& c : Contours)
    for (const TTrueTypePoint& p : c.Points) {
      if (!any) {
        r = {p.X, p.Y, p.X, p.Y};
        any = true;
        continue;
      }
      r.XMin = std::min(r.XMin, p.X);
      r.YMin = std::min(r.YMin, p.Y);
      r.XMax = std::max(r.XMax, p.X);
      r.YMax = std::max(r.YMax, p.Y);
    }
  return r;
}

void TOutlineSimple::UpdateBounds() { Bounds = PointExtents(Contours); }

// ---- composite

int TOutlineComposite::GetComponentDepth() const {
  // Each walk through members holds a guard, so past depth 16 a branch counts as 0 and a reference
  // cycle still ends.
  TMemberDepthGuard guard;
  if (!guard.Allowed) return 0;
  int deepest = 0;
  for (const TCompositeMember& m : Members)
    if (m.Outline) deepest = std::max(deepest, m.Outline->GetComponentDepth());
  // A composite of simple glyphs gives 1 + 0 = 1; a composite using that one gives 2.
  return 1 + deepest;
}

int64_t TOutlineComposite::GetCompositeContourCount() const {
  TMemberDepthGuard guard;
  if (!guard.Allowed) return 0;
  int64_t n = 0;
  for (const TCompositeMember& m : Members)
    if (m.Outline) n += m.Outline->GetContourCount() + m.Outline->GetCompositeContourCount();
  return n;
}

int64_t TOutlineComposite::GetCompositePointCount() const {
  TMemberDepthGuard guard;
  if (!guard.Allowed) return 0;
  int64_t n = 0;
  for (const TCompositeMember& m : Members)
    if (m.Outline) n += m.Outline->GetPointCount() + m.Outline->GetCompositePointCount();
  return n;
}

TRealPoint TCompositeMember::OffsetScale() const {
  // Any matrix other than identity counts as scaled. With ScaleX 0.6 and Scale10 0.8 the x offset
  // factor is hypot = 1.0; with ScaleX 2 and scaled offsets OffsetX is doubled.
  const bool scaled = ScaleX != 1 || ScaleY != 1 || Scale01 != 0 || Scale10 != 0;
  // Apple's reading of a scaled offset.
  if (scaled && ScaledComponentOffset && !UnscaledComponentOffset)
    return {std::hypot(ScaleX, Scale10), std::hypot(ScaleY, Scale01)};
  return {1, 1};
}

TRealPoint TCompositeMember::TakeBackOffset(double Dx) const {
  const TRealPoint f = OffsetScale();
  // With ScaleX 2, Scale01 0 and unscaled offsets, f is (1, 1) and Dx 10 gives (20, 0). With
  // scaled offsets, f.X is 2, giving (10, 0).
  return {f.X != 0 ? ScaleX * Dx / f.X : 0.0, f.Y != 0 ? Scale01 * Dx / f.Y : 0.0};
}

TOutlineTransform TOutlineComposite::MemberTransform(const TCompositeMember& M) {
  TOutlineTransform t;
  t.ScaleX = M.ScaleX;
  t.ScaleY = M.ScaleY;
  t.YFromX = M.Scale01;
  // Scale01 feeds y from x and Scale10 feeds x from y, as in the member's formula.
  t.XFromY = M.Scale10;
  const TRealPoint f = M.OffsetScale();
  t.OffsetX = M.OffsetX * f.X;
  t.OffsetY = M.OffsetY * f.Y;
  return t;
}

void TOutlineComposite::AddMemberContours(TOutlineContours& Target, size_t MemberIndex,
                                          const TOutlineTransform& Transform) const {
  const TCompositeMember& m = Members.at(MemberIndex);
  // A null member is skipped before the guard is taken, so it does not count toward the depth.
  if (!m.Outline) return;
  TMemberDepthGuard guard;
  if (!guard.Allowed) return;
  m.Outline->AddTransformedContours(Target, Transform.Compose(MemberTransform(m)));
}

void TOutlineComposite::AddTransformedContours(TOutlineContours& Target, const TOutlineTransform& Transform) const {
  for (size_t i = 0; i < Members.size(); ++i) AddMemberContours(Target, i, Transform);
}

bool TOutlineComposite::ReferencesGlyph(int Index) const {
  TMemberDepthGuard guard;
  if (!guard.Allowed) return false;
  for (const TCompositeMember& m : Members)
    if (m.GlyphIndex == Index || (m.Outline && m.Outline->ReferencesGlyph(Index))) return true;
  return false;
}

namespace {

// Widens R (taken as empty while Any is false) by the points
// AddTransformedContours would append, in the same order and with the same
// arithmetic, so the box is the one PointExtents gives for that copy, to the
// last bit, without copying the points: a composite's box is asked for at
// every load and save, and its members may be large.
void AddPointExtents(const TOutlineBase& O, TFloatRect& R, bool& Any, const TOutlineTransform& T) {
  // Same order and arithmetic as TOutlineSimple::AddTransformedContours: identity skips Apply
  // exactly as the copy does.
  if (const auto* simple = dynamic_cast<const TOutlineSimple*>(&O)) {
    const bool identity = T.IsIdentity();
    for (const TContour& c : simple->Contours)
      for (const TTrueTypePoint& p : c.Points) {
        if (identity) {
          Widen(R, Any, p.X, p.Y);
        } else {
          const TRealPoint q = T.Apply(p.X, p.Y);
          Widen(R, Any, q.X, q.Y);
        }
      }
  } else if (const auto* composite = dynamic_cast<const TOutlineComposite*>(&O)) {
    // Mirrors AddMemberContours: null members are skipped and each member takes its own guard, so
    // the box covers the same points a flattening would.
    for (const TCompositeMember& m : composite->Members) {
      if (!m.Outline) continue;
      TMemberDepthGuard guard;
      if (!guard.Allowed) continue;
      AddPointExtents(*m.Outline, R, Any, T.Compose(TOutlineComposite::MemberTransform(m)));
    }
  } else {
    // Other kinds, such as an empty outline, are flattened through their own
    // AddTransformedContours; an empty one adds nothing.
    TOutlineContours flat;
    O.AddTransformedContours(flat, T);
    for (const TContour& c : flat)
      for (const TTrueTypePoint& p : c.Points) Widen(R, Any, p.X, p.Y);
  }
}

}  // namespace

void TOutlineComposite::UpdateBounds() {
  TFloatRect r;
  bool any = false;
  // Starts from the identity transform. A composite without any reachable point keeps the default
  // TFloatRect.
  AddPointExtents(*this, r, any, TOutlineTransform{});
  Bounds = r;
}

// For use after glyph Index is removed: references above it move down by one, and a reference
// equal to Index is left as it is.
void TOutlineComposite::DecrementReferencesAbove(int Index) {
  for (TCompositeMember& m : Members)
    if (m.GlyphIndex > Index) --m.GlyphIndex;
}

// For use after a glyph is inserted at Index: references at or above it move up by one.
void TOutlineComposite::IncrementReferencesFrom(int Index) {
  for (TCompositeMember& m : Members)
    if (m.GlyphIndex >= Index) {
      if (m.GlyphIndex == 0xFFFF) throw ERangeError("A glyph index cannot exceed 65535");
      ++m.GlyphIndex;
    }
}

int TOutlineComposite::GetMetricsMember() const {
  int result = -1;
  for (const TCompositeMember& m : Members)
    if (m.UseMyMetrics) result = m.GlyphIndex;
  return result;
}

}  // namespace tsy
