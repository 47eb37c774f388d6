// Glyphs as exact paths, and PDFs that replace their file only when done.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QTemporaryDir>

#include "fontfile/truetypefont.h"
#include "outline/outline.h"
#include "printing/glyphgridprint.h"
#include "printing/glyphpageprint.h"
#include "printing/pdfexport.h"

namespace tsy {
namespace {

const char* const DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

QByteArray ReadAll(const QString& File) {
  QFile F(File);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

TEST(PrintPdf, OffCurvePointsBendTheOutline) {
  // Four off-curve points: the ring runs through the midpoints of the sides
  // and cuts the corners, which a polygon through the points would keep.
  TOutlineSimple Ring;
  TContour C;
  for (auto [X, Y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}}) C.AddPoint({double(X), double(Y), false});
  Ring.Contours.push_back(C);
  const QPainterPath Path = GlyphOutlinePath(Ring, 1.0, 0, 100);
  EXPECT_TRUE(Path.contains(QPointF(50, 50)));
  EXPECT_TRUE(Path.contains(QPointF(20, 80)));
  EXPECT_FALSE(Path.contains(QPointF(5, 95))) << "the corner is cut by the curve";
  EXPECT_NEAR(Path.boundingRect().left(), 0, 1e-9);
  EXPECT_NEAR(Path.boundingRect().right(), 100, 1e-9);

  // On, off, on: one curve whose top lies halfway to the control point.
  TOutlineSimple Arch;
  TContour A;
  A.AddPoint({0, 0, true});
  A.AddPoint({50, 100, false});
  A.AddPoint({100, 0, true});
  Arch.Contours.push_back(A);
  EXPECT_NEAR(GlyphOutlinePath(Arch, 2.0, 10, 300).boundingRect().top(), 300 - 2 * 50, 1e-9);
}

TEST(PrintPdf, ACancelledExportLeavesTheOldFile) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("font.pdf"));
  const QByteArray Old = "an earlier PDF the user keeps";
  {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Old);
  }
  TTrueTypeFont Font;
  Font.LoadFromFile(DejaVu);
  TGridPrintJob Job;
  Job.Font = &Font;
  Job.FileName = QString::fromLatin1(DejaVu);
  for (int G = 0; G < 400; ++G) Job.Glyphs.push_back(G);
  std::atomic<bool> Stop{false};
  std::size_t Painted = 0, CancelAt = 200;
  auto Paint = [&](QPagedPaintDevice& D, QPainter& P) {
    return PaintGlyphGrid(
        D, P, Job,
        [&](std::size_t Done, std::size_t, int, int) {
          Painted = Done;
          if (Done == CancelAt) Stop = true;  // the user cancels on page 2
        },
        &Stop);
  };
  EXPECT_EQ(ExportPdf(File, 600, DefaultPrintPageLayout(), QStringLiteral("t"), Paint), TPdfExportResult::Cancelled);
  EXPECT_EQ(Painted, 200u);
  EXPECT_EQ(ReadAll(File), Old);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file stays";

  Stop = false;
  CancelAt = 0;
  EXPECT_EQ(ExportPdf(File, 600, DefaultPrintPageLayout(), QStringLiteral("t"), Paint), TPdfExportResult::Written);
  EXPECT_TRUE(ReadAll(File).startsWith("%PDF-"));
  EXPECT_EQ(Painted, 400u);
}

TEST(PrintPdf, AnExportThatCannotBeWrittenSaysWhy) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("missing/folder/font.pdf"));
  QString Error;
  EXPECT_EQ(ExportPdf(File, 600, DefaultPrintPageLayout(), QStringLiteral("t"),
                      [](QPagedPaintDevice&, QPainter&) { return true; }, &Error),
            TPdfExportResult::Failed);
  EXPECT_FALSE(Error.isEmpty());
  EXPECT_FALSE(QFile::exists(File));
}

TEST(PrintPdf, GlyphPagesOfEveryKindPrint) {
  // A simple glyph with every aid, a composite with bearings, and a font
  // without an em size, each to a PDF: no crash, a one-page document.
  TTrueTypeFont Font;
  Font.LoadFromFile(DejaVu);
  QTemporaryDir Dir;
  int Composite = -1;
  for (size_t G = 0; G < Font.GlyphCount() && Composite < 0; ++G)
    if (Font.Outlines.Items(G)->GetKind() == okComposite) Composite = int(G);
  ASSERT_GE(Composite, 0);
  for (int Glyph : {36, Composite}) {
    TGlyphPrintJob Job{&Font, QString::fromLatin1(DejaVu), Glyph, {}, true, true, true, Glyph == 36};
    const QString File = Dir.filePath(QStringLiteral("glyph%1.pdf").arg(Glyph));
    for (int Dpi : {72, 1200})
      EXPECT_EQ(ExportPdf(File, Dpi, DefaultPrintPageLayout(), QStringLiteral("t"),
                          [&](QPagedPaintDevice& D, QPainter& P) {
                            PaintGlyphPage(D, P, Job);
                            return true;
                          }),
                TPdfExportResult::Written);
    EXPECT_TRUE(ReadAll(File).startsWith("%PDF-"));
  }
}

}  // namespace
}  // namespace tsy
