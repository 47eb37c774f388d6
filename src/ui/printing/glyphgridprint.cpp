/*
 * Prints a font as pages of framed glyph cells onto a printer or PDF writer. PaintGlyphGrid lays
 * out every cell of the job once with LayoutGlyphGrid and builds the captions and glyph types once
 * for the whole font. It then walks the job's glyphs in printing order, starting a device page and
 * painting its header whenever a cell's page number changes, and reports progress and checks Stop
 * before each cell. GlyphGridPageCount runs the same layout, so its count matches the printed
 * pages. GlyphOutlinePath turns TrueType quadratic contours into a vector path, which the glyph
 * page printing also uses.
 */
#include "printing/glyphgridprint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <filesystem>

#include "controls/glyphdrawing.h"
#include "document/glyphoverview.h"
#include "fontfile/truetypefont.h"
#include "glyphgrid/glyphcellpainter.h"
#include "outline/contour.h"
#include "outline/outline.h"
#include "printing/printfonts.h"
#include "printing/printlayout.h"

namespace tsy {

// Points come from the outline with a default TOutlineTransform. Y is flipped because font units
// grow upward and the device grows downward. Two off-curve points in a row imply an on-curve point
// halfway between them, as TrueType contours do. Winding fill keeps overlapping contours solid.
QPainterPath GlyphOutlinePath(const TOutlineBase& Outline, double Scale, double OriginX, double Baseline) {
  QPainterPath Path;
  Path.setFillRule(Qt::WindingFill);
  TOutlineContours Contours;
  Outline.AddTransformedContours(Contours, TOutlineTransform{});
  auto Map = [&](double X, double Y) { return QPointF(OriginX + X * Scale, Baseline - Y * Scale); };
  auto Mid = [](const TTrueTypePoint& A, const TTrueTypePoint& B) {
    return TTrueTypePoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2, true};
  };
  for (const TContour& C : Contours) {
    const std::size_t N = C.Points.size();
    // A contour of zero or one point draws nothing and is skipped.
    if (N < 2) continue;
    // Start on an on-curve point, or between two off-curve points.
    std::size_t First = 0;
    while (First < N && !C.Points[First].OnCurve) ++First;
    // When every point is off-curve, the start is the implied midpoint of the last and first
    // points, and the walk begins at index 0. Example with four off-curve points P0..P3: the path
    // starts at mid(P3,P0), curves through mid(P0,P1), mid(P1,P2) and mid(P2,P3), and is closed
    // below by the curve through P3.
    TTrueTypePoint Start = First < N ? C.Points[First] : Mid(C.Points[N - 1], C.Points[0]);
    if (First == N) First = 0;
    else First = (First + 1) % N;
    Path.moveTo(Map(Start.X, Start.Y));
    // N steps from after the start come back to the start itself.
    const std::size_t Steps = N;
    bool HaveControl = false;
    TTrueTypePoint Control;
    for (std::size_t K = 0; K < Steps; ++K) {
      const TTrueTypePoint& P = C.Points[(First + K) % N];
      if (P.OnCurve) {
        if (HaveControl) Path.quadTo(Map(Control.X, Control.Y), Map(P.X, P.Y));
        else Path.lineTo(Map(P.X, P.Y));
        HaveControl = false;
      } else {
        // A second control point in a row ends the pending curve at the implied midpoint.
        if (HaveControl) {
          TTrueTypePoint M = Mid(Control, P);
          Path.quadTo(Map(Control.X, Control.Y), Map(M.X, M.Y));
        }
        Control = P;
        HaveControl = true;
      }
    }
    // This is reached only for all-off-curve contours. Otherwise the last point visited is the
    // on-curve start, which has already cleared the control.
    if (HaveControl) Path.quadTo(Map(Control.X, Control.Y), Map(Start.X, Start.Y));
    Path.closeSubpath();
  }
  return Path;
}

void ScaleToLayoutSpace(QPainter& Painter, const QPagedPaintDevice& Device) {
  // With the 600-dpi layout space, a device of 1200 logical dpi gets a factor of 2.
  Painter.scale(double(Device.logicalDpiX()) / kPrintLayoutDpi, double(Device.logicalDpiY()) / kPrintLayoutDpi);
}

int LayoutPageWidth(const QPagedPaintDevice& Device) {
  // Example: 9600 device pixels at 1200 dpi give 4800 layout units. Flooring keeps the layout from
  // running past the page edge.
  return int(std::floor(double(Device.width()) * kPrintLayoutDpi / Device.logicalDpiX()));
}

int LayoutPageHeight(const QPagedPaintDevice& Device) {
  return int(std::floor(double(Device.height()) * kPrintLayoutDpi / Device.logicalDpiY()));
}

int GlyphGridPageCount(const QPagedPaintDevice& Device, const TGridPrintJob& Job) {
  return LayoutGlyphGrid(LayoutPageWidth(Device), LayoutPageHeight(Device), Job.Glyphs.size(),
                         GridCellMetrics(Job.ShowCaption))
      .PageCount;
}

namespace {

constexpr int kCellLine = 3;  // layout units, 1/200 inch

void PaintHeader(QPainter& P, const TGridPrintJob& Job, int Page, int Pages) {
  P.setFont(PrintTextFont(12));
  P.setPen(Qt::black);
  const QString Name = QString::fromStdString(std::filesystem::path(Job.FileName.toStdString()).filename().string());
  const std::string Text =
      GridPageHeader(Name.toStdString(), Job.Font->GlyphCount(), Job.Selection ? (long long)Job.Glyphs.size() : -1,
                     Page, Pages);
  // Adding the ascent puts the top of the text, not its baseline, at the header position.
  P.drawText(QPointF(kGridHeaderX, kGridHeaderY + QFontMetricsF(P.font()).ascent()), QString::fromStdString(Text));
}

void PaintCell(QPainter& P, const TGridPrintJob& Job, int Glyph, const TGridCellPlace& At, const TGridCellMetrics& M,
               const std::vector<std::string>& Captions, const std::vector<uint8_t>& Types) {
  const QRect Cell(At.X, At.Y, M.Width, M.Height);
  // A line of fixed width on paper (a hairline would be a whole device
  // pixel: thick at 72 dpi, faint at 1200).
  P.setPen(QPen(Qt::black, kCellLine));
  P.setBrush(Qt::white);
  P.drawRect(Cell);
  if (M.CaptionHeight > 0) {
    const QRect Band(At.X, At.Y, M.Width, M.CaptionHeight);
    P.setBrush(QColor(0xF0, 0xF0, 0xF0));  // the button face of a light theme: paper has no dark mode
    P.drawRect(Band);
    QFont Font = PrintTextFont(8);
    P.setFont(Font);
    // A glyph beyond the captions (including an empty list) gets an empty caption.
    const QString Caption = std::size_t(Glyph) < Captions.size() ? QString::fromStdString(Captions[size_t(Glyph)]) : QString();
    const QString Shown = ShortenCaption(Caption, M.Width - 21, QFontMetrics(Font));
    // Types is filled only for colour jobs, so the bounds check also covers monochrome printing.
    P.setPen(Job.UseColor && std::size_t(Glyph) < Types.size() ? GlyphTypeColor(Types[size_t(Glyph)]) : QColor(Qt::black));
    P.drawText(QPointF(At.X + 10, At.Y + 1 + QFontMetricsF(Font).ascent()), Shown);
  }
  const TTrueTypeFont& Font = *Job.Font;
  // A glyph outside the font keeps its frame and caption but gets no picture.
  if (Glyph < 0 || std::size_t(Glyph) >= Font.GlyphCount()) return;
  const int AreaTop = At.Y + M.CaptionHeight;
  const int AreaHeight = M.Height - M.CaptionHeight;
  const double Scale = GlyphScale(Font, 0.65 * AreaHeight);
  // The negated test also rejects NaN.
  if (!(Scale > 0)) return;  // no em size: no outline
  const TOutlineBase& Outline = *Font.Outlines.Items(std::size_t(Glyph));
  const double OriginX = At.X + 8;  // the glyph's origin is x = 0 of its points
  // Example: with an area height of 200 the baseline lies 50 units above the cell bottom, leaving
  // room for descenders.
  const double Baseline = AreaTop + AreaHeight - AreaHeight / 4.0;
  P.save();
  // The clip keeps wide glyphs out of the neighbouring cells, and restore removes it again.
  P.setClipRect(Cell);
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::black);
  P.drawPath(GlyphOutlinePath(Outline, Scale, OriginX, Baseline));
  P.restore();
}

}  // namespace

bool PaintGlyphGrid(QPagedPaintDevice& Device, QPainter& Painter, const TGridPrintJob& Job,
                    const TGridPrintProgress& Progress, const std::atomic<bool>* Stop) {
  const TGridCellMetrics M = GridCellMetrics(Job.ShowCaption);
  const TGridLayout Layout = LayoutGlyphGrid(LayoutPageWidth(Device), LayoutPageHeight(Device), Job.Glyphs.size(), M);
  const std::vector<std::string> Captions =
      Job.ShowCaption ? BuildGlyphCaptions(*Job.Font, Job.CaptionType, Job.Hexadecimal) : std::vector<std::string>();
  const std::vector<uint8_t> Types = Job.UseColor ? BuildGlyphTypes(*Job.Font) : std::vector<uint8_t>();
  Painter.save();
  ScaleToLayoutSpace(Painter, Device);
  Painter.setRenderHint(QPainter::Antialiasing, true);
  // Page 0 means no page begun yet. The first cell therefore gets its header without a newPage,
  // because the painter has already begun the device's first page.
  int Page = 0;
  for (std::size_t I = 0; I < Job.Glyphs.size(); ++I) {
    if (Stop && *Stop) {
      Painter.restore();
      return false;
    }
    const TGridCellPlace& At = Layout.Cells[I];
    if (At.Page != Page) {
      if (Page != 0) {
        // The painter state is restored before the page break and rebuilt after it, so each page
        // starts from the caller's state plus the layout scale, and save and restore stay
        // balanced.
        Painter.restore();
        Device.newPage();
        Painter.save();
        ScaleToLayoutSpace(Painter, Device);
        Painter.setRenderHint(QPainter::Antialiasing, true);
      }
      Page = At.Page;
      PaintHeader(Painter, Job, Page, Layout.PageCount);
    }
    PaintCell(Painter, Job, Job.Glyphs[I], At, M, Captions, Types);
    // The count passed is the number of cells done, starting at 1.
    if (Progress) Progress(I + 1, Job.Glyphs.size(), Page, Layout.PageCount);
  }
  // An empty job still prints one page whose header reads page 1 of 1.
  if (Job.Glyphs.empty()) PaintHeader(Painter, Job, 1, 1);
  Painter.restore();
  return true;
}

}  // namespace tsy
