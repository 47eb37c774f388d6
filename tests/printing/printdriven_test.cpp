// File > "&Print..." driven from the frame as a user drives it: every window
// the command opens (Print Font, the page setup, the print dialog, the
// preview, Printing) runs through the printing hooks, where the test works
// the real dialog's controls instead of a person.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/truetypefont.h"
#include "glyphedit/glypheditform.h"
#include "common/numeric.h"
#include "controls/glyphdrawing.h"
#include "fontfile/tables/head.h"
#include "outline/contour.h"
#include "outline/outline.h"
#include "printing/pdfexport.h"
#include "printing/printcommands.h"
#include "printing/printforms.h"
#include "printing/printlayout.h"
#include "shell/fontoverviewform.h"
#include "glyphgrid/glyphgrid.h"
#include "shell/mainformtsy4.h"
#include "application/tsyapplication.h"

namespace tsy {
namespace {

// The fixture opens this font in SetUp, and the tests pick glyphs by index in it (36, 37, 40, 82,
// 300), so another font would change which glyphs they select.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An unreadable or missing file gives an empty array, so the callers' "%PDF-" and equality checks
// fail instead of crashing.
QByteArray ReadAll(const QString& File) {
  QFile F(File);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// The pages of a PDF as Qt writes them: one "/Type /Page" object each.
int PdfPageCount(const QByteArray& Pdf) {
  // The negative lookahead keeps "/Type /Pages", the page tree's own object, out of the count, so
  // only leaf pages are counted.
  return int(QString::fromLatin1(Pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// The first page's media box in points (width, height).
QSizeF PdfPageSize(const QByteArray& Pdf) {
  // Only a media box with origin 0 0 matches, and the first one in file order is taken; without a
  // match the result is an invalid QSizeF, and the size checks fail.
  const QRegularExpressionMatch M =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"))
          .match(QString::fromLatin1(Pdf));
  return M.hasMatch() ? QSizeF(M.captured(1).toDouble(), M.captured(2).toDouble()) : QSizeF();
}

// Poppler's tools read what we wrote; absent tools skip the checks that need them.
bool HavePoppler() {
  // Both tools are needed: RasterisePage runs pdftoppm and PdfText runs pdftotext.
  return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Page Page of Pdf as a grey picture at Dpi.
QImage RasterisePage(const QString& Pdf, int Page, int Dpi) {
  // With -singlefile pdftoppm writes Base plus ".pgm" with no page suffix; the picture is removed
  // once loaded so nothing stays in the test folder, and a failed run gives a null image.
  const QString Base = Pdf + QStringLiteral(".page");
  QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                                                  QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                                  QString::number(Page), QStringLiteral("-singlefile"), Pdf, Base});
  QImage Image(Base + QStringLiteral(".pgm"));
  QFile::remove(Base + QStringLiteral(".pgm"));
  return Image.convertToFormat(QImage::Format_Grayscale8);
}

// Waits at most a minute; a missing tool or failed run gives an empty string, which fails the
// callers' contains checks.
QString PdfText(const QString& Pdf) {
  QProcess P;
  P.start(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
  P.waitForFinished(60000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

// The share of A's ink that B has too, within a pixel: two rasterisers
// differ at edges and in how a hairline is shaded, not in where things are.
double InkFoundIn(const QImage& A, const QImage& B) {
  // Below 200 of 255 counts as ink; a coordinate outside the picture is never dark, so the
  // neighbourhood search at the borders needs no special case.
  auto Dark = [](const QImage& I, int X, int Y) {
    return X >= 0 && Y >= 0 && X < I.width() && Y < I.height() && I.constScanLine(Y)[X] < 200;
  };
  // Each dark pixel of A counts as found when any pixel of B's 3x3 block around it is dark: ink at
  // (10, 10) in A is found by ink anywhere in (9..11, 9..11) in B. The measure is one-sided, so
  // callers run it both ways; an A with no ink gives 1.0.
  long Ink = 0, Found = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) {
      if (!Dark(A, X, Y)) continue;
      ++Ink;
      bool Near = false;
      for (int DY = -1; DY <= 1 && !Near; ++DY)
        for (int DX = -1; DX <= 1 && !Near; ++DX) Near = Dark(B, X + DX, Y + DY);
      Found += Near;
    }
  return Ink ? double(Found) / double(Ink) : 1.0;
}

// The first child of type T whose text equals Text exactly, mnemonic ampersand included
// ("&Setup..."), or nullptr when none has it.
template <class T>
T* Child(QWidget& W, const QString& Text) {
  for (T* C : W.findChildren<T*>())
    if (C->text() == Text) return C;
  return nullptr;
}

// SetUp routes every window the print command opens to Answer, every PDF file dialog to PdfChoice
// and every error into Errors; a test sets the On... answers it needs, then calls Print().
class PrintDriven : public ::testing::Test {
protected:
  // The per-window answers of a test; a window without one is cancelled.
  std::function<int(TPrintFontForm&)> OnPrintFont;
  std::function<int(TPrintGlyphForm&)> OnPrintGlyph;
  std::function<int(QPageSetupDialog&)> OnPageSetup;
  std::function<int(QPrintDialog&)> OnPrintDialog;
  std::function<int(QPrintPreviewDialog&)> OnPreview;
  // By default the Printing window runs its own loop, so the job runs to its end unless a test
  // replaces this.
  std::function<int(QDialog&)> OnPrinting = [](QDialog& D) { return D.exec(); };
  QStringList Opened;   // window titles in the order they were run
  QStringList Errors;
  QString PdfChoice;    // what the "Export as PDF" file dialog answers
  QTemporaryDir Dir;
  std::unique_ptr<TMainFormTSY4> Frame;

  // The hooks and error display in place before are kept so TearDown can put them back.
  void SetUp() override {
    OldHooks = printing::SetHooks({[this](QDialog& D) { return Answer(D); },
                                   [this](QWidget*, const QString&) { return PdfChoice; },
                                   [this](QWidget*, const QString& Text) { Errors << Text; }});
    OldErrors = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors << M; });
    Frame = std::make_unique<TMainFormTSY4>();
    Frame->resize(1000, 700);
    // If the font cannot be opened the test stops here, since every test works on this font's
    // overview.
    ASSERT_TRUE(Frame->OpenFontFile(QString::fromLatin1(kDejaVu)));
  }
  void TearDown() override {
    // The frame goes first, so it is destroyed while this fixture's hooks and error display are
    // still installed.
    Frame.reset();
    printing::SetHooks(OldHooks);
    TTsyApplication::SetErrorDisplay(OldErrors);
  }

  // The manager of the active overview, that is, of the font opened in SetUp.
  TTrueTypeFontManager& Manager() { return Frame->ActiveOverview()->Manager(); }
  QAction* PrintAction() {
    // The action is found by its menu text, mnemonic included; nullptr if the frame has none.
    for (QAction* A : Frame->findChildren<QAction*>())
      if (A->text() == QStringLiteral("&Print...")) return A;
    return nullptr;
  }
  void Print() {
    // Updating first makes the action's enabled state follow the current window, such as a glyph
    // editor just opened; the tests read the PDF and the recorded windows right after this
    // returns.
    Frame->UpdateInterface();
    QAction* A = PrintAction();
    ASSERT_TRUE(A && A->isEnabled());
    A->trigger();
  }
  QString WriteOldFile(const QString& Name) {
    // Known non-PDF contents let a test check the file is byte for byte unchanged after a
    // cancelled job; the open's result is not checked.
    const QString File = Dir.filePath(Name);
    QFile F(File);
    F.open(QIODevice::WriteOnly);
    F.write("an earlier PDF the user keeps");
    return File;
  }
  // Layout units of a page of the given size in points.
  static int Layout(double Points) { return int(std::floor(Points * kPrintLayoutDpi / 72.0 + 1e-6)); }

private:
  int Answer(QDialog& D) {
    // The title is recorded before the dispatch, so Opened lists every window, cancelled ones
    // included.
    Opened << D.windowTitle();
    if (auto* F = qobject_cast<TPrintFontForm*>(&D)) return OnPrintFont ? OnPrintFont(*F) : QDialog::Rejected;
    if (auto* G = qobject_cast<TPrintGlyphForm*>(&D)) return OnPrintGlyph ? OnPrintGlyph(*G) : QDialog::Rejected;
    if (auto* S = qobject_cast<QPageSetupDialog*>(&D)) return OnPageSetup ? OnPageSetup(*S) : QDialog::Rejected;
    if (auto* P = qobject_cast<QPrintDialog*>(&D)) return OnPrintDialog ? OnPrintDialog(*P) : QDialog::Rejected;
    if (auto* V = qobject_cast<QPrintPreviewDialog*>(&D)) return OnPreview ? OnPreview(*V) : QDialog::Rejected;
    // TPrintAbortForm is the "Printing" window; any dialog type not listed fails the test and is
    // rejected.
    if (qobject_cast<TPrintAbortForm*>(&D)) return OnPrinting(D);
    ADD_FAILURE() << "unexpected window " << D.windowTitle().toStdString();
    return QDialog::Rejected;
  }
  // The hooks that were installed before SetUp, put back in TearDown.
  printing::THooks OldHooks;
  TTsyApplication::TErrorDisplay OldErrors;
};

// Ctrl+P reaches the action only through the active window. With no OnPrintFont the Print Font
// form is rejected and nothing else opens, so Opened holds one title.
TEST_F(PrintDriven, FilePrintOpensPrintFontForTheFontAndPrintGlyphForItsEditor) {
  QAction* A = PrintAction();
  ASSERT_NE(A, nullptr);
  EXPECT_EQ(A->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
  Frame->show();
  Frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
  QTest::keyClick(Frame.get(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Opened, QStringList{"Print Font"});

  // With glyph 36's editor active, the same action opens Print Glyph instead of Print Font.
  Frame->OpenGlyphEditor(Frame->ActiveOverview(), 36);
  ASSERT_NE(Frame->ActiveGlyphEditor(), nullptr);
  Opened.clear();
  Print();
  EXPECT_EQ(Opened, QStringList{"Print Glyph"});
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The page setup as a user works it: A5, landscape, OK.
int ChooseA5Landscape(QPageSetupDialog& D) {
  // The zero timer fires once exec() below has entered the dialog's loop, so accept() ends that
  // exec with Accepted. Only the first list with an entry starting "A5" is set, since entries may
  // carry more text after the name.
  QTimer::singleShot(0, &D, [&D] {
    bool Sized = false;
    for (QComboBox* Box : D.findChildren<QComboBox*>()) {
      const int A5 = Box->findText(QStringLiteral("A5"), Qt::MatchStartsWith);
      if (A5 >= 0 && !Sized) {
        Box->setCurrentIndex(A5);
        Sized = true;
      }
    }
    EXPECT_TRUE(Sized) << "no page size list";
    QRadioButton* Landscape = Child<QRadioButton>(D, QStringLiteral("Landscape"));
    ASSERT_NE(Landscape, nullptr);
    Landscape->click();
    D.accept();
  });
  return D.exec();
}

// The print dialog's own "print to file": the PDF printer and a file name.
std::function<int(QPrintDialog&)> PrintToFile(const QString& File) {
  // File is captured by value because the returned function is called long after this one returns.
  return [File](QPrintDialog& D) {
    QTimer::singleShot(0, &D, [&D, File] {
      QComboBox* Printers = nullptr;
      // The last list with an entry containing "PDF" is taken as the printer list.
      for (QComboBox* Box : D.findChildren<QComboBox*>())
        if (Box->findText(QStringLiteral("PDF"), Qt::MatchContains) >= 0) Printers = Box;
      ASSERT_NE(Printers, nullptr);
      Printers->setCurrentIndex(Printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
      auto* Name = D.findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_TRUE(Name && Name->isEnabled());
      Name->setText(File);
      // The dialog asks before it names an existing file; the user says yes.
      QTimer::singleShot(0, [] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
          Box->button(QMessageBox::Yes)->click();
      });
      D.accept();
    });
    return D.exec();
  };
}

// First job: Setup..., then Export as PDF, so Opened is Print Font, the page setup and Printing.
// Second job: OK leads to the print dialog, whose printer must be the one the setup changed.
TEST_F(PrintDriven, SetupChangesThePagesOfTheSessionsPrinter) {
  QPrinter* SetupPrinter = nullptr;
  QPrinter* DialogPrinter = nullptr;
  OnPageSetup = [&](QPageSetupDialog& D) {
    SetupPrinter = D.printer();
    return ChooseA5Landscape(D);
  };
  PdfChoice = Dir.filePath(QStringLiteral("a5.pdf"));
  OnPrintFont = [](TPrintFontForm& F) {
    Child<QPushButton>(F, QStringLiteral("&Setup..."))->click();
    F.PdfButton()->click();
    return F.result();
  };
  Print();
  ASSERT_EQ(Opened.size(), 3);
  EXPECT_EQ(Opened.front(), "Print Font");
  EXPECT_EQ(Opened.back(), "Printing");
  const QByteArray Pdf = ReadAll(PdfChoice);
  ASSERT_TRUE(Pdf.startsWith("%PDF-")) << Errors.join('\n').toStdString();
  // A5 landscape: 210 x 148 mm.
  const QSizeF Page = PdfPageSize(Pdf);
  // 210 mm is about 595.3 points and 148 mm about 419.5; a point of tolerance allows for rounding
  // in the written box.
  EXPECT_NEAR(Page.width(), 210 / 25.4 * 72, 1.0);
  EXPECT_NEAR(Page.height(), 148 / 25.4 * 72, 1.0);
  const int Glyphs = int(Manager().Font().GlyphCount());
  // The expected page count comes from the same grid layout for the page's size in layout units,
  // found through Layout.
  EXPECT_EQ(PdfPageCount(Pdf),
            LayoutGlyphGrid(Layout(Page.width()), Layout(Page.height()), size_t(Glyphs), GridCellMetrics(true))
                .PageCount);

  // The print dialog of a later job works on the printer the setup changed.
  OnPrintFont = [](TPrintFontForm& F) {
    F.WhatButton(TPrintFontForm::pwProperties)->setChecked(true);
    Child<QPushButton>(F, QStringLiteral("OK"))->click();
    return F.result();
  };
  const QString Listing = Dir.filePath(QStringLiteral("listing.pdf"));
  OnPrintDialog = [&, ToFile = PrintToFile(Listing)](QPrintDialog& D) {
    DialogPrinter = D.printer();
    return ToFile(D);
  };
  Print();
  ASSERT_NE(SetupPrinter, nullptr);
  EXPECT_EQ(DialogPrinter, SetupPrinter);
  const QSizeF ListingPage = PdfPageSize(ReadAll(Listing));
  EXPECT_NEAR(ListingPage.width(), 210 / 25.4 * 72, 1.0) << "the print dialog keeps the page set up";
  EXPECT_NEAR(ListingPage.height(), 148 / 25.4 * 72, 1.0);
  SetupPrinter->setPageLayout(DefaultPrintPageLayout());  // the other tests print on A4
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(PrintDriven, PrintToFileInThePrintDialogWritesAPdf) {
  // OK sends the job to the print dialog, so Opened is Print Font, the print dialog, then
  // Printing.
  const QString File = Dir.filePath(QStringLiteral("printed.pdf"));
  OnPrintFont = [](TPrintFontForm& F) {
    Child<QPushButton>(F, QStringLiteral("OK"))->click();  // to the printer the print dialog picks
    return F.result();
  };
  OnPrintDialog = PrintToFile(File);
  Print();
  ASSERT_EQ(Opened.size(), 3);
  EXPECT_EQ(Opened.back(), "Printing");
  const QByteArray Pdf = ReadAll(File);
  ASSERT_TRUE(Pdf.startsWith("%PDF-")) << Errors.join('\n').toStdString();
  const QSizeF Page = PdfPageSize(Pdf);
  // A4 is 210 mm wide, about 595.3 points, as the A5 landscape page is.
  EXPECT_NEAR(Page.width(), 210 / 25.4 * 72, 1.0) << "A4";
  EXPECT_EQ(PdfPageCount(Pdf), LayoutGlyphGrid(Layout(Page.width()), Layout(Page.height()),
                                                Manager().Font().GlyphCount(), GridCellMetrics(true))
                                   .PageCount);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// Each pass writes its own kept0.pdf or kept1.pdf; the file count below includes the earlier
// pass's file, hence one in the first pass and two in the second, and hidden files are counted so
// a leftover temporary file shows.
TEST_F(PrintDriven, CancelWhilePrintingLeavesAnExistingPdfUntouched) {
  // Export as PDF and the print dialog's file alike.
  for (bool ThroughPrintDialog : {false, true}) {
    SCOPED_TRACE(ThroughPrintDialog ? "print dialog" : "export");
    const QString File = WriteOldFile(QStringLiteral("kept%1.pdf").arg(ThroughPrintDialog));
    const QByteArray Old = ReadAll(File);
    PdfChoice = File;
    OnPrintFont = [ThroughPrintDialog](TPrintFontForm& F) {
      if (ThroughPrintDialog) Child<QPushButton>(F, QStringLiteral("OK"))->click();
      else F.PdfButton()->click();
      return F.result();
    };
    OnPrintDialog = PrintToFile(File);
    bool CancelledMidway = false;
    // The poller is parented to the Printing window, so it goes with it. Every 5 ms it reads the
    // label; "glyph 12 out of 400 glyphs" splits into six words, Words[1] = 12 and Words[4] = 400,
    // and 12 < 400 means the cancel came before the last cell. It stops after one click.
    OnPrinting = [&](QDialog& D) {
      auto& Form = static_cast<TPrintAbortForm&>(D);
      // Cancel once some cells are printed, as a user sees them go by.
      auto* Poll = new QTimer(&D);
      QObject::connect(Poll, &QTimer::timeout, &D, [&Form, &CancelledMidway, Poll] {
        const QStringList Words = Form.GlyphLabel()->text().split(QLatin1Char(' '));
        if (Words.size() != 6 || Words[0] != QStringLiteral("glyph")) return;  // "glyph %d out of %d glyphs"
        CancelledMidway = Words[1].toInt() < Words[4].toInt();
        Form.CancelButton()->click();
        Poll->stop();
      });
      Poll->start(5);
      return D.exec();
    };
    Print();
    EXPECT_TRUE(CancelledMidway);
    EXPECT_EQ(ReadAll(File), Old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kept")).size(),
              int(ThroughPrintDialog) + 1)
        << "no temporary file stays";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
  }
}

// The preview's first page drawn at Size.
QImage PreviewPage(QPrintPreviewDialog& D, QSize Size, int* Pages) {
  // Without the preview widget the result is null and Pages keeps its value.
  auto* Widget = D.findChild<QPrintPreviewWidget*>();
  if (!Widget) return {};
  // Building the preview now makes the page count and the scene's page items current before they
  // are read.
  Widget->updatePreview();
  *Pages = Widget->pageCount();
  auto* View = Widget->findChild<QGraphicsView*>();
  if (!View || !View->scene()) return {};
  // The page items, top to bottom; each is its paper with a border for the
  // shadow around it.
  QList<QGraphicsItem*> Items;
  for (QGraphicsItem* I : View->scene()->items())
    if (!I->parentItem()) Items << I;
  std::sort(Items.begin(), Items.end(), [](QGraphicsItem* A, QGraphicsItem* B) { return A->y() < B->y(); });
  if (Items.isEmpty()) return {};
  const QRectF Box = Items.front()->boundingRect();
  // The item's bounding rectangle starts at minus the border: a box from (-5, -5) to (605, 847)
  // gives Border 5 and paper (0, 0) to (600, 842).
  const double Border = -Box.left();
  const QRectF Paper = Items.front()->mapRectToScene(Box.adjusted(Border, Border, -Border, -Border));
  QImage Image(Size, QImage::Format_Grayscale8);
  Image.fill(Qt::white);
  QPainter P(&Image);
  // The paper is stretched into Size regardless of aspect, so the picture lines up pixel for pixel
  // with the rasterised PDF page it is compared with.
  View->scene()->render(&P, QRectF(QPointF(0, 0), Size), Paper, Qt::IgnoreAspectRatio);
  return Image;
}

TEST_F(PrintDriven, PreviewShowsThePagesOfTheExportedPdf) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  // Two pages' worth of glyphs keeps the run short.
  for (int G = 0; G < 200; ++G) Manager().SelectedGlyphs().SetSelected(G, true);
  // Button is a member getter of the form, so the same selection setup serves both the PDF export
  // and the preview.
  auto Choose = [](QPushButton* (TPrintFontForm::*Button)() const) {
    return [Button](TPrintFontForm& F) {
      F.SelectedButton()->setChecked(true);
      (F.*Button)()->click();
      return F.result();
    };
  };
  PdfChoice = Dir.filePath(QStringLiteral("grid.pdf"));
  OnPrintFont = Choose(&TPrintFontForm::PdfButton);
  Print();
  const QByteArray Pdf = ReadAll(PdfChoice);
  ASSERT_TRUE(Pdf.startsWith("%PDF-"));
  // 100 dpi for the PDF; the preview is then drawn at this same pixel size.
  const QImage Printed = RasterisePage(PdfChoice, 1, 100);
  ASSERT_FALSE(Printed.isNull());

  int PreviewPages = 0;
  QImage Previewed;
  OnPrintFont = Choose(&TPrintFontForm::PreviewButton);
  OnPreview = [&](QPrintPreviewDialog& D) {
    Previewed = PreviewPage(D, Printed.size(), &PreviewPages);
    // Rejecting closes the preview without printing anything.
    return QDialog::Rejected;
  };
  Print();
  EXPECT_EQ(PreviewPages, 2);
  EXPECT_EQ(PreviewPages, PdfPageCount(Pdf));
  ASSERT_FALSE(Previewed.isNull());
  // Same cells in the same places; the two rasterisers differ only at edges.
  EXPECT_GT(InkFoundIn(Printed, Previewed), 0.97);
  EXPECT_GT(InkFoundIn(Previewed, Printed), 0.97);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}


TEST_F(PrintDriven, SelectedGlyphsPrintAloneInSelectionOrder) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  TTrueTypeFontManager& M = Manager();
  // Selected in the order 300, 40, 37; the cells must still come in ascending order.
  for (int G : {300, 40, 37}) M.SelectedGlyphs().SetSelected(G, true);
  PdfChoice = Dir.filePath(QStringLiteral("selected.pdf"));
  OnPrintFont = [](TPrintFontForm& F) {
    EXPECT_TRUE(F.SelectedButton()->isEnabled());
    F.SelectedButton()->setChecked(true);
    F.PdfButton()->click();
    return F.result();
  };
  Print();
  const QByteArray Pdf = ReadAll(PdfChoice);
  ASSERT_TRUE(Pdf.startsWith("%PDF-")) << Errors.join('\n').toStdString();
  EXPECT_EQ(PdfPageCount(Pdf), 1);
  const QString Text = PdfText(PdfChoice);
  EXPECT_TRUE(Text.contains(QStringLiteral("Font filename: DejaVuSans.ttf - 3 out of %1 glyphs - Page: 1/1")
                                .arg(M.Font().GlyphCount())))
      << Text.left(300).toStdString();
  // The cells' captions, in the selection's (ascending) order, and no other
  // glyph's.
  const TGlyphCellOptions& O = Frame->ActiveOverview()->Grid()->Options();
  ASSERT_TRUE(O.ShowCaption);
  const std::vector<std::string> Captions = BuildGlyphCaptions(M.Font(), O.CaptionType, O.Hexadecimal);
  // The lookarounds stop a caption from matching inside a longer run of word characters, dots or
  // hyphens.
  auto Word = [&](int G) {
    return QStringLiteral("(?<![\\w.-])") + QRegularExpression::escape(QString::fromStdString(Captions[size_t(G)])) +
           QStringLiteral("(?![\\w.-])");
  };
  // The 9 characters of "Page: 1/1" and the header before them are skipped, so only the cells'
  // captions are searched.
  const QString Body = Text.mid(Text.indexOf(QStringLiteral("Page: 1/1")) + 9);
  EXPECT_TRUE(Body.contains(QRegularExpression(Word(37) + ".*" + Word(40) + ".*" + Word(300),
                                               QRegularExpression::DotMatchesEverythingOption)))
      << Body.toStdString();
  // Neighbours of the selected glyphs must not be printed.
  for (int Other : {36, 38, 39, 41, 299, 301})
    EXPECT_FALSE(Body.contains(QRegularExpression(Word(Other)))) << Captions[size_t(Other)];
}

TEST_F(PrintDriven, PrintGlyphSelectedDrawsOnlyTheSelectedContours) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  // "o": an outer contour and the counter inside it, filled.
  const int O = 82;
  const TTrueTypeFont& Font = Manager().Font();
  const auto* Simple = dynamic_cast<const TOutlineSimple*>(Font.Outlines.Items(O));
  ASSERT_TRUE(Simple && Simple->Contours.size() == 2);
  auto Bounds = [&](int C) { return GetPointBounds(TOutlineContours{Simple->Contours[size_t(C)]}); };
  // The contour with the wider horizontal extent is taken as the outer one.
  const int Outer = Bounds(0).XMax - Bounds(0).XMin > Bounds(1).XMax - Bounds(1).XMin ? 0 : 1;
  const int Inner = 1 - Outer;
  const TFloatRect Counter = Bounds(Inner), Ring = Bounds(Outer);
  Frame->OpenGlyphEditor(Frame->ActiveOverview(), O);
  TGlyphEditForm* Editor = Frame->ActiveGlyphEditor();
  ASSERT_NE(Editor, nullptr);

  struct TCase {
    const char* Name;
    int Selected;  // contour, or -1 for "All"
    bool CounterInked, RingInked;
  };
  // Filling all contours leaves the counter empty inside the ring; the outer contour alone fills
  // solid, counter included; the counter alone inks only itself.
  for (const TCase& C : {TCase{"all", -1, false, true}, TCase{"outer", Outer, true, true},
                         TCase{"counter", Inner, true, false}}) {
    SCOPED_TRACE(C.Name);
    // Clearing first stops one case's contour selection from carrying into the next.
    Manager().EditWindows().ClearContours(Editor, O);
    if (C.Selected >= 0) Manager().EditWindows().SelectContour(Editor, O, C.Selected);
    PdfChoice = Dir.filePath(QStringLiteral("%1.pdf").arg(QLatin1String(C.Name)));
    OnPrintGlyph = [&C](TPrintGlyphForm& F) {
      // Print Glyph offers "Selected" only while the editor has a contour selected.
      EXPECT_EQ(F.SelectedButton()->isEnabled(), C.Selected >= 0);
      if (C.Selected >= 0) F.SelectedButton()->setChecked(true);
      F.Option(3)->setChecked(true);  // Fill Outlines
      F.PdfButton()->click();
      return F.result();
    };
    Print();
    const QByteArray Pdf = ReadAll(PdfChoice);
    ASSERT_TRUE(Pdf.startsWith("%PDF-")) << Errors.join('\n').toStdString();
    const QImage Page = RasterisePage(PdfChoice, 1, 72);
    const QSizeF Size = PdfPageSize(Pdf);
    // The page geometry maps font units to layout units of this page; Inked then scales to 72 dpi,
    // the resolution the page was rasterised at.
    const TGlyphPageGeometry G =
        GlyphPageGeometry(Layout(Size.width()), Layout(Size.height()), 0, Font.Head()->unitsPerEm,
                          GlyphAdvance(Font, O), Simple->Bounds.XMin,
                          RoundHalfUp(Simple->Bounds.XMin));
    auto Inked = [&](double X, double Y) {
      const QPoint At(int(G.MapX(X) * 72.0 / kPrintLayoutDpi), int(G.MapY(Y) * 72.0 / kPrintLayoutDpi));
      return qGray(Page.pixel(At)) < 128;
    };
    // Both points sit at the counter's mid-height: one at its centre, the other halfway between
    // its left edge and the outline's, inside the ring's ink.
    const double MidY = (Counter.YMin + Counter.YMax) / 2;
    EXPECT_EQ(Inked((Counter.XMin + Counter.XMax) / 2, MidY), C.CounterInked);
    // Halfway between the counter's left edge and the outline's.
    EXPECT_EQ(Inked((Counter.XMin + Ring.XMin) / 2, MidY), C.RingInked);
  }
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

}  // namespace
}  // namespace tsy
