#include "preview/metricsline.h"

#include <algorithm>
#include <cmath>

#include "fontfile/tables/hmtx.h"
#include "fontfile/truetypefont.h"
#include "preview/previewlayout.h"

namespace tsy {

namespace {

// The ink as the points lie now: the stored box of a glyph record is
// brought up to date only on save, and the window shows every edit at once.
bool InkBox(const TOutlineBase& Outline, TFloatRect& Box) {
  if (Outline.GetKind() == okEmpty) return false;
  TOutlineContours contours;
  Outline.AddTransformedContours(contours, TOutlineTransform{});
  bool any = false;
  for (const TContour& c : contours) any |= c.Count() > 0;
  if (!any) return false;
  Box = GetPointBounds(contours);
  return true;
}

}  // namespace

namespace {

bool NameCharacter(char16_t C) { return C > u' ' && C < 0x7F && C != u'/' && C != u'\\'; }

// A name typed after "/" can be typed back only if it is made of name
// characters and leads back to its glyph.
bool Typeable(const std::string& Name, int Glyph, const std::function<int(const std::string&)>& GlyphOfName) {
  if (Name.empty()) return false;
  for (char c : Name)
    if (!NameCharacter(char16_t(uint8_t(c)))) return false;
  return GlyphOfName(Name) == Glyph;
}

}  // namespace

TMetricsText ParseMetricsText(const std::u16string& Text, const std::function<int(const std::string&)>& GlyphOfName) {
  TMetricsText out;
  std::u16string run;  // the characters since the last glyph, still escaped
  auto flush = [&] {
    if (run.empty()) return;
    out.Items.push_back({DecodePreviewText(run), -1});
    run.clear();
  };
  for (size_t i = 0; i < Text.size();) {
    const char16_t c = Text[i];
    if (c == u'\\') {
      // An escape stays whole, so that "\\/" keeps its slash a slash.
      const size_t n = i + 1 < Text.size() && Text[i + 1] == u'\\' ? 2 : 1;
      run.append(Text, i, n);
      i += n;
      continue;
    }
    if (c != u'/') {
      run += c;
      ++i;
      continue;
    }
    if (i + 1 < Text.size() && Text[i + 1] == u'/') {
      run += u'/';
      i += 2;
      continue;
    }
    size_t end = i + 1;
    while (end < Text.size() && NameCharacter(Text[end])) ++end;
    if (end == i + 1) {  // no name follows: a slash
      run += u'/';
      ++i;
      continue;
    }
    const std::string name(Text.begin() + std::ptrdiff_t(i + 1), Text.begin() + std::ptrdiff_t(end));
    i = end < Text.size() && Text[end] == u' ' ? end + 1 : end;
    const int glyph = GlyphOfName(name);
    if (glyph < 0) {
      // The run goes on across the unknown name, so the characters either
      // side still shape (and kern) together.
      out.UnknownNames.push_back(name);
      continue;
    }
    flush();
    out.Items.push_back({{}, glyph});
  }
  flush();
  return out;
}

std::u16string MetricsTextOfGlyphs(const TTrueTypeFont& Font, const std::vector<int32_t>& Glyphs,
                                   const std::function<std::string(int)>& NameOf,
                                   const std::function<int(const std::string&)>& GlyphOfName) {
  std::u16string out;
  for (int32_t g : Glyphs) {
    const std::u16string character = PreviewTextOfGlyphs(Font, {g});
    if (!character.empty()) {
      for (char16_t c : character) {
        out += c;
        if (c == u'/') out += u'/';
      }
      continue;
    }
    if (g < 0 || size_t(g) >= Font.GlyphCount()) continue;
    std::string name = NameOf(g);
    if (!Typeable(name, g, GlyphOfName)) name = "gid" + std::to_string(g);
    if (!Typeable(name, g, GlyphOfName)) continue;
    out += u'/';
    out.append(name.begin(), name.end());
    out += u' ';
  }
  return out;
}

TMetricsPair LogicalPair(const TMetricsLine& Line, size_t Gap) {
  return Line.RightToLeft ? TMetricsPair{Gap + 1, Gap} : TMetricsPair{Gap, Gap + 1};
}

TMetricsLine LayoutMetricsLine(TShapingFont& Shaper, const TTrueTypeFont& Font,
                               const std::vector<TMetricsTextItem>& Items, const TShapeOptions& Options,
                               const TPairValue& PairValue) {
  TMetricsLine line;
  if (Font.Outlines.Count() == 0) return line;
  const TTableHmtx* hmtx = Font.Hmtx();
  // One script and direction for every run: what the text shaped at once
  // would get.
  TShapeOptions options = Options;
  std::u32string all;
  for (const TMetricsTextItem& item : Items) all += item.Characters;
  bool rightToLeft = false;
  if (!all.empty()) {
    const std::string guessed = TShapingFont::GuessScript(all, &rightToLeft);
    if (options.Script.empty()) options.Script = guessed;
  }
  // Each item's glyphs in visual order, the items in the order of the text.
  std::vector<std::vector<TShapedGlyph>> segments;
  std::vector<bool> placed;
  for (const TMetricsTextItem& item : Items) {
    if (item.Glyph >= 0) {
      if (size_t(item.Glyph) >= Font.Outlines.Count()) continue;
      TShapedGlyph g;
      g.Glyph = uint32_t(item.Glyph);
      g.XAdvance = hmtx ? hmtx->AdvanceWidth(item.Glyph) : 0;
      segments.push_back({g});
      placed.push_back(true);
      continue;
    }
    TShapeResult r = Shaper.ShapeUtf32(item.Characters, options);
    rightToLeft = r.RightToLeft;
    if (r.Glyphs.empty()) continue;
    segments.push_back(std::move(r.Glyphs));
    placed.push_back(false);
  }
  line.RightToLeft = rightToLeft;
  // Where a typed glyph meets a neighbour the shaper never saw the pair:
  // its kerning goes on the advance of the pair's first glyph, as a pair
  // adjustment of GPOS does.
  for (size_t s = 0; s + 1 < segments.size(); ++s) {
    if (!placed[s] && !placed[s + 1]) continue;
    TShapedGlyph& first = rightToLeft ? segments[s].front() : segments[s].back();
    const TShapedGlyph& second = rightToLeft ? segments[s + 1].back() : segments[s + 1].front();
    if (PairValue) first.XAdvance += PairValue(int(first.Glyph), int(second.Glyph));
  }
  if (rightToLeft) std::reverse(segments.begin(), segments.end());
  if (rightToLeft) std::reverse(placed.begin(), placed.end());
  int64_t pen = 0;
  for (size_t s = 0; s < segments.size(); ++s)
    for (const TShapedGlyph& sg : segments[s]) {
      if (sg.Glyph < Font.Outlines.Count()) {
        TMetricsGlyph g;
        g.Glyph = int(sg.Glyph);
        g.Pen = pen;
        g.Origin = pen + sg.XOffset;
        g.OffsetY = sg.YOffset;
        g.Advance = sg.XAdvance;
        g.HmtxAdvance = hmtx ? hmtx->AdvanceWidth(g.Glyph) : 0;
        g.Placed = placed[s];
        g.HasInk = InkBox(*Font.Outlines.Items(size_t(sg.Glyph)), g.Ink);
        line.Glyphs.push_back(g);
      }
      pen += sg.XAdvance;
    }
  line.Width = pen;
  return line;
}

TMetricsLine LayoutMetricsLine(TShapingFont& Shaper, const TTrueTypeFont& Font, const std::u32string& Characters,
                               const TShapeOptions& Options) {
  if (Characters.empty()) return {};
  return LayoutMetricsLine(Shaper, Font, {{Characters, -1}}, Options, {});
}

TMetricsHit HitTestMetricsLine(const TMetricsLine& Line, double X, double Tolerance) {
  TMetricsHit hit;
  const auto& g = Line.Glyphs;
  // Boundaries first: near one, a click means the space between two glyphs.
  for (size_t i = 0; i + 1 < g.size(); ++i) {
    if (std::fabs(X - double(g[i + 1].Pen)) <= Tolerance) return {TMetricsHit::Pair, i};
  }
  for (size_t i = 0; i < g.size(); ++i) {
    const double left = double(g[i].Pen), right = left + double(std::max(g[i].Advance, 0));
    if (X >= left && X < right) return {TMetricsHit::Glyph, i};
  }
  return hit;
}

TGlyphSpacing GlyphSpacing(const TTrueTypeFont& Font, int Glyph) {
  TGlyphSpacing s;
  const TTableHmtx* hmtx = Font.Hmtx();
  if (!hmtx || Glyph < 0 || size_t(Glyph) >= Font.Outlines.Count()) return s;
  s.AdvanceWidth = hmtx->AdvanceWidth(Glyph);
  TFloatRect ink;
  if (InkBox(*Font.Outlines.Items(size_t(Glyph)), ink)) {
    // The points' left edge is where the bearing puts it: the origin is
    // x = 0 of the points.
    s.LeftSideBearing = RoundHalfUp(ink.XMin);
    s.InkWidth = int64_t(RoundHalfUp(ink.XMax)) - s.LeftSideBearing;
  } else {
    s.LeftSideBearing = hmtx->LeftSideBearing(Glyph);
  }
  s.RightSideBearing = s.AdvanceWidth - s.LeftSideBearing - s.InkWidth;
  return s;
}

TGlyphSpacing RespaceGlyph(const TGlyphSpacing& Now, TSpacingField Field, int64_t Value) {
  TGlyphSpacing s = Now;
  switch (Field) {
    case TSpacingField::LeftSideBearing:
      s.AdvanceWidth += Value - Now.LeftSideBearing;
      s.LeftSideBearing = Value;
      break;
    case TSpacingField::AdvanceWidth: s.AdvanceWidth = Value; break;
    case TSpacingField::RightSideBearing: s.AdvanceWidth = Now.LeftSideBearing + Now.InkWidth + Value; break;
  }
  s.RightSideBearing = s.AdvanceWidth - s.LeftSideBearing - s.InkWidth;
  return s;
}

}  // namespace tsy
