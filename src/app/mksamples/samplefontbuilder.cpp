#include "samplefontbuilder.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>

#include "common/numeric.h"
#include "fontfile/fontexception.h"
#include "fontfile/primitives.h"
#include "fontfile/stream.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/os2.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsy {

namespace {

// The font's proportions: 1000 units per em, the x-height at 500, capitals
// at 700, ascenders at 750, descenders at -220 and stems 90 units wide, so a
// dropped piece lines up with the others.
constexpr uint16_t kUnitsPerEm = 1000;
constexpr int kAscender = 800, kDescender = -250;
constexpr int kSideBearing = 50;
// The first character of the private use area the samples are mapped from,
// so text tools can show them too.
constexpr uint32_t kFirstCharacter = 0xE000;

using TPoints = std::vector<TTrueTypePoint>;

TTrueTypePoint On(double X, double Y) { return {X, Y, true}; }
TTrueTypePoint Off(double X, double Y) { return {X, Y, false}; }

TContour Polygon(std::initializer_list<std::pair<double, double>> Corners) {
  TContour c;
  for (const auto& [x, y] : Corners) c.AddPoint(On(x, y));
  return c;
}

// A rectangle drawn clockwise, as TrueType fills outer contours.
TContour Box(double X0, double Y0, double X1, double Y1) { return Polygon({{X0, Y0}, {X0, Y1}, {X1, Y1}, {X1, Y0}}); }

// An elliptic arc from angle From to angle To (degrees, counter-clockwise
// when To > From) as quadratic pieces: an on-curve point at both ends and
// at every multiple of 90 degrees between them, so the extremes are points
// of the outline; each quarter is two pieces whose shared on-curve point is
// left implied. The end point is not included.
TPoints Arc(double Cx, double Cy, double Rx, double Ry, int From, int To) {
  TPoints out;
  auto at = [&](double Degrees, double Radius) {
    const double a = Degrees * std::numbers::pi / 180;
    return std::pair{Cx + Rx * Radius * std::cos(a), Cy + Ry * Radius * std::sin(a)};
  };
  // The ends and every multiple of 90 degrees strictly between them.
  std::vector<int> stops{From};
  if (To > From)
    for (int a = int(std::floor(From / 90.0) + 1) * 90; a < To; a += 90) stops.push_back(a);
  else
    for (int a = int(std::ceil(From / 90.0) - 1) * 90; a > To; a -= 90) stops.push_back(a);
  stops.push_back(To);
  for (size_t k = 0; k + 1 < stops.size(); ++k) {
    const int start = stops[k], end = stops[k + 1];
    const double span = std::abs(end - start);
    const auto [x0, y0] = at(start, 1);
    out.push_back(On(x0, y0));
    // Pieces of at most 45 degrees; a control point lies where the tangents
    // at the piece's ends meet.
    const int pieces = span > 45 ? 2 : 1;
    const double piece = span / pieces;
    for (int i = 0; i < pieces; ++i) {
      const double mid = start + (end - start) * (i + 0.5) / pieces;
      const auto [x, y] = at(mid, 1 / std::cos(piece / 2 * std::numbers::pi / 180));
      out.push_back(Off(x, y));
    }
  }
  return out;
}

// A whole ellipse drawn clockwise (Hole: counter-clockwise).
TContour Ellipse(double Cx, double Cy, double Rx, double Ry, bool Hole = false) {
  TContour c;
  c.Points = Hole ? Arc(Cx, Cy, Rx, Ry, 0, 360) : Arc(Cx, Cy, Rx, Ry, 360, 0);
  return c;
}

// The band between two concentric arcs from angle From clockwise to To
// (From > To): the outer arc one way, the inner one back.
TContour Band(double Cx, double Cy, double OuterX, double OuterY, double InnerX, double InnerY, int From, int To) {
  TContour c;
  c.Points = Arc(Cx, Cy, OuterX, OuterY, From, To);
  const double a = To * std::numbers::pi / 180;
  c.AddPoint(On(Cx + OuterX * std::cos(a), Cy + OuterY * std::sin(a)));
  const TPoints inner = Arc(Cx, Cy, InnerX, InnerY, To, From);
  c.Points.insert(c.Points.end(), inner.begin(), inner.end());
  const double b = From * std::numbers::pi / 180;
  c.AddPoint(On(Cx + InnerX * std::cos(b), Cy + InnerY * std::sin(b)));
  return c;
}

struct TSample {
  std::string Name;
  std::vector<TContour> Contours;
};

std::vector<TSample> Samples() {
  const double s = kSideBearing, w = 90;  // left edge, stem width
  return {
      {".notdef", {Box(s, 0, 450, 700), Polygon({{s + 50, 50}, {400, 50}, {400, 650}, {s + 50, 650}})}},
      {"stem", {Box(s, 0, s + w, 500)}},
      {"stem.cap", {Box(s, 0, s + w, 700)}},
      {"stem.ascender", {Box(s, 0, s + w, 750)}},
      {"stem.descender", {Box(s, -220, s + w, 500)}},
      {"stem.thin", {Box(s, 0, s + 30, 700)}},
      {"bar", {Box(s, 310, 450, 390)}},
      {"hairline", {Box(s, 0, 450, 30)}},
      {"diagonal.right", {Polygon({{s, 0}, {350, 700}, {450, 700}, {s + 100, 0}})}},
      {"diagonal.left", {Polygon({{350, 0}, {s, 700}, {s + 100, 700}, {450, 0}})}},
      {"bowl", {Ellipse(280, 250, 230, 260), Ellipse(280, 250, 140, 190, true)}},
      {"bowl.cap", {Ellipse(350, 350, 300, 360), Ellipse(350, 350, 210, 290, true)}},
      {"bowl.right", {Band(s, 250, 230, 260, 140, 190, 90, -90)}},
      {"bowl.left", {Band(280, 250, 230, 260, 140, 190, 270, 90)}},
      {"arch", {Band(250, 300, 200, 200, 110, 130, 180, 0)}},
      {"arch.inverted", {Band(250, 200, 200, 200, 110, 130, 0, -180)}},
      {"arch.quarter", {Band(s, 300, 200, 200, 110, 110, 90, 0)}},
      {"hook.descender", {Band(s, -20, 200, 200, 110, 120, 0, -90)}},
      {"dot", {Ellipse(s + 55, 620, 55, 55)}},
      {"dot.square", {Box(s, 580, s + w, 670)}},
      {"ring", {Ellipse(150, 650, 100, 100), Ellipse(150, 650, 55, 55, true)}},
      {"serif.slab", {Box(s, 0, 250, 45)}},
      {"serif.bracketed",
       {TContour{{On(s, 0), On(s, 40), Off(145, 40), On(145, 120), On(235, 120), Off(235, 40), On(330, 40),
                  On(330, 0)}}}},
      {"serif.flag", {Polygon({{s, 640}, {s, 680}, {s + w, 720}, {s + w, 640}})}},
      {"acute", {Polygon({{s, 560}, {170, 760}, {250, 760}, {110, 560}})}},
      {"triangle", {Polygon({{s, 0}, {250, 700}, {450, 0}})}},
      {"diamond", {Polygon({{s, 250}, {250, 500}, {450, 250}, {250, 0}})}},
      {"chevron", {Polygon({{s, 700}, {140, 700}, {250, 190}, {360, 700}, {450, 700}, {290, 0}, {210, 0}})}},
      {"corner", {Polygon({{s, 0}, {s, 700}, {s + w, 700}, {s + w, 90}, {450, 90}, {450, 0}})}},
      {"tee", {Polygon({{s, 610}, {s, 700}, {450, 700}, {450, 610}, {295, 610}, {295, 0}, {205, 0}, {205, 610}})}},
  };
}

// The smallest font our loader accepts with Count glyphs: the tables the
// model then fills in; every glyph empty but the first, a placeholder box.
std::vector<uint8_t> RawFont(uint16_t Count) {
  TMemoryStream head, hhea, maxp, loca, glyf, hmtx, cmap, name, post;
  WriteUInt32(head, 0x00010000), WriteUInt32(head, 0x00010000), WriteUInt32(head, 0), WriteUInt32(head, 0x5F0F3CF5);
  WriteUInt16(head, 11), WriteUInt16(head, kUnitsPerEm);  // baseline and left side bearing at 0, whole ppem
  for (int i = 0; i < 8; ++i) WriteUInt16(head, 0);       // created, modified
  for (int i = 0; i < 4; ++i) WriteUInt16(head, 0);       // bounding box, recomputed on saving
  WriteUInt16(head, 0), WriteUInt16(head, 8), WriteInt16(head, 2), WriteUInt16(head, 0), WriteUInt16(head, 0);

  WriteUInt32(hhea, 0x00010000);
  WriteInt16(hhea, kAscender), WriteInt16(hhea, kDescender), WriteInt16(hhea, 0);
  for (int i = 0; i < 4; ++i) WriteUInt16(hhea, 0);  // extremes, recomputed on saving
  WriteUInt16(hhea, 1), WriteUInt16(hhea, 0), WriteUInt16(hhea, 0);  // upright caret
  for (int i = 0; i < 5; ++i) WriteUInt16(hhea, 0);
  WriteUInt16(hhea, Count);

  WriteUInt32(maxp, 0x00010000), WriteUInt16(maxp, Count);
  for (int i = 0; i < 4; ++i) WriteUInt16(maxp, 0);  // statistics, recomputed on saving
  WriteUInt16(maxp, 2);                               // zones
  for (int i = 0; i < 8; ++i) WriteUInt16(maxp, 0);

  // One contour of four on-curve points, as bytes: header, end point,
  // no instructions, flags, then x and y deltas.
  WriteInt16(glyf, 1);
  for (int v : {0, 0, 100, 100}) WriteInt16(glyf, int16_t(v));
  WriteUInt16(glyf, 3), WriteUInt16(glyf, 0);
  for (int i = 0; i < 4; ++i) glyf.Write("\x01", 1);
  for (int v : {0, 0, 100, 0, 0, 100, 0, -100}) WriteInt16(glyf, int16_t(v));
  WriteUInt16(loca, 0);
  for (int i = 0; i < Count; ++i) WriteUInt16(loca, uint16_t(glyf.Bytes().size() / 2));

  for (int i = 0; i < Count; ++i) WriteUInt16(hmtx, 500), WriteInt16(hmtx, 0);

  // A Windows Unicode map without characters; the model adds them.
  WriteUInt16(cmap, 0), WriteUInt16(cmap, 1), WriteUInt16(cmap, 3), WriteUInt16(cmap, 1), WriteUInt32(cmap, 12);
  for (int v : {4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0}) WriteUInt16(cmap, uint16_t(v));

  WriteUInt16(name, 0), WriteUInt16(name, 0), WriteUInt16(name, 6);
  WriteUInt32(post, 0x00030000);
  for (int i = 0; i < 7; ++i) WriteUInt32(post, 0);

  const std::pair<const char*, TMemoryStream*> tables[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
                                                           {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
                                                           {"maxp", &maxp}, {"name", &name}, {"post", &post}};
  const uint16_t count = uint16_t(std::size(tables));
  TMemoryStream out;
  WriteUInt32(out, 0x00010000), WriteUInt16(out, count);
  WriteUInt16(out, 128), WriteUInt16(out, 3), WriteUInt16(out, uint16_t(count * 16 - 128));
  uint32_t offset = 12 + 16u * count;
  for (const auto& [tag, body] : tables) {
    out.Write(tag, 4);
    const uint32_t length = uint32_t(body->Bytes().size());
    WriteUInt32(out, 0), WriteUInt32(out, offset), WriteUInt32(out, length);
    offset += (length + 3) & ~3u;
  }
  for (const auto& [tag, body] : tables) {
    const std::vector<uint8_t> bytes = body->Bytes();
    out.Write(bytes.data(), bytes.size());
    while (out.Bytes().size() % 4) out.Write("", 1);
  }
  return out.Bytes();
}

}  // namespace

std::vector<uint8_t> BuildSampleFont() {
  const std::vector<TSample> samples = Samples();
  auto raw = std::make_shared<const std::vector<uint8_t>>(RawFont(uint16_t(samples.size())));
  TTrueTypeFont font;
  TReadOnlyStream in(raw);
  font.LoadFromStream(in);
  font.EnsureOS2Table();

  TTablePost& post = *font.Post();
  post.SetHasGlyphNames(true);
  TCmapEncodingSubTable* map = font.Cmap()->FindSubTable(3, 1);
  if (!map) throw FontException("The sample font has no Unicode character map.");
  for (size_t g = 0; g < samples.size(); ++g) {
    auto outline = std::make_unique<TOutlineSimple>();
    outline->Contours = samples[g].Contours;
    // Whole font units, as they are stored.
    for (TContour& c : outline->Contours)
      for (TTrueTypePoint& p : c.Points) p.X = RoundHalfUp(p.X), p.Y = RoundHalfUp(p.Y);
    outline->UpdateBounds();
    const double xMin = outline->Bounds.XMin, xMax = outline->Bounds.XMax;
    font.Outlines.SetOutline(int(g), std::move(outline));
    font.Hmtx()->SetLeftSideBearing(int(g), RoundHalfUp(xMin));
    font.Hmtx()->SetAdvanceWidth(int(g), RoundHalfUp(xMax) + kSideBearing);
    if (g < post.NameCount()) post.SetName(g, samples[g].Name);
    else post.AddName(samples[g].Name);
    if (g > 0) map->AddMapping(uint16_t(g), kFirstCharacter + uint32_t(g));
  }

  TTableOS_2& os2 = *font.OS2();
  os2.SetVersion(4);
  os2.SetsxHeight(500);
  os2.SetsCapHeight(700);
  os2.SetusBreakChar(0x20);
  os2.usWeightClass = 400;
  os2.fsSelection = 64;  // regular
  os2.sTypoAscender = kAscender;
  os2.sTypoDescender = kDescender;
  os2.sTypoLineGap = 0;
  os2.usWinAscent = kAscender;
  os2.usWinDescent = kDescender;  // kept negative, written as a distance
  os2.SetulCodePageRange1(1);
  TTableName& name = *font.Name();
  for (auto [platform, encoding, language] : {std::tuple<uint16_t, uint16_t, uint16_t>{3, 1, 1033}, {1, 0, 0}}) {
    name.Names.SetName(platform, encoding, u"Tessary Samples", 1, language);
    name.Names.SetName(platform, encoding, u"Regular", 2, language);
    name.Names.SetName(platform, encoding, u"Tessary Samples", 4, language);
    name.Names.SetName(platform, encoding, u"Version 1.00", 5, language);
    name.Names.SetName(platform, encoding, u"TessarySamples-Regular", 6, language);
  }

  os2.xAvgCharWidth = int16_t(font.CalcAverageCharWidth(4));
  // A fixed date, so every build writes the same bytes: 2026-01-01, in
  // seconds since 1904.
  font.Head()->created = font.Head()->modified = 3850070400;
  font.RecalcGlyphBoundingBoxes = true;
  TMemoryStream out;
  font.SaveToStream(out);
  return out.Bytes();
}

}  // namespace tsy
