// The printing dialogs and the "Printing" progress window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "fontfile/truetypefont.h"
#include "printing/pdfexport.h"
#include "printing/printforms.h"

namespace tsy {
namespace {

// With false the Selected range button is disabled because there are no selected glyphs to print.
// Picking kerning disables both range buttons, and SelectedOnly() then answers false even though
// Selected was checked just before. Clicking the PDF button both accepts the dialog and records
// Pdf as the output.
TEST(PrintForms, PrintFontOffersTheRangeOnlyForGlyphs) {
  TPrintFontForm None(false);
  EXPECT_EQ(None.windowTitle(), "Print Font");
  EXPECT_TRUE(None.WhatButton(TPrintFontForm::pwGlyphs)->isChecked());
  EXPECT_TRUE(None.AllButton()->isChecked());
  EXPECT_FALSE(None.SelectedButton()->isEnabled()) << "no selected glyphs";

  TPrintFontForm Some(true);
  EXPECT_TRUE(Some.SelectedButton()->isEnabled());
  Some.SelectedButton()->setChecked(true);
  EXPECT_TRUE(Some.SelectedOnly());
  Some.WhatButton(TPrintFontForm::pwKerning)->setChecked(true);
  EXPECT_FALSE(Some.AllButton()->isEnabled());
  EXPECT_FALSE(Some.SelectedButton()->isEnabled());
  EXPECT_FALSE(Some.SelectedOnly());
  EXPECT_EQ(Some.What(), TPrintFontForm::pwKerning);
  Some.PdfButton()->click();
  EXPECT_EQ(Some.result(), QDialog::Accepted);
  EXPECT_EQ(Some.Output(), TPrintOutput::Pdf);
}

// The glyph form has four option check boxes reached by index, and all start unchecked. Index 1 is
// the one Grid() reports, and index 3 carries the text "Fill Outlines".
TEST(PrintForms, PrintGlyphStartsWithNothingTicked) {
  TPrintGlyphForm Form(false);
  EXPECT_EQ(Form.windowTitle(), "Print Glyph");
  EXPECT_FALSE(Form.SelectedButton()->isEnabled());
  for (int I = 0; I < 4; ++I) EXPECT_FALSE(Form.Option(I)->isChecked()) << I;
  EXPECT_EQ(Form.Option(3)->text(), "Fill Outlines");
  Form.Option(1)->setChecked(true);
  EXPECT_TRUE(Form.Grid());
  EXPECT_FALSE(Form.SelectedOnly());
  EXPECT_TRUE(TPrintGlyphForm(true).SelectedButton()->isEnabled());
}

// Each test starts from a grid.pdf already holding "old", so a test can tell whether an export
// replaced the file. SetUp needs the DejaVu font at its system path.
class PrintAbort : public ::testing::Test {
protected:
  TTrueTypeFont Font;
  QTemporaryDir Dir;
  QString File;
  TGridPrintJob Job;
  void SetUp() override {
    Font.LoadFromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    File = Dir.filePath(QStringLiteral("grid.pdf"));
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
    Job.Font = &Font;
    Job.FileName = QStringLiteral("DejaVuSans.ttf");
  }
  // Exports at 600 dpi into the fixture's file and returns true only when ExportPdf reports
  // Written.
  TPrintTarget Target() {
    return [this](const TPagePainter& Paint) {
      return ExportPdf(File, 600, DefaultPrintPageLayout(), QStringLiteral("t"), Paint) == TPdfExportResult::Written;
    };
  }
  QByteArray Contents() {
    QFile F(File);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
};

// Queues every glyph of the font, and the dialog shows "Initialising..." before any progress
// arrives. Cancelling makes exec() return Rejected with no error text, and the file still holds
// "old".
TEST_F(PrintAbort, CancelStopsTheWorkerAndKeepsTheFile) {
  for (size_t G = 0; G < Font.GlyphCount(); ++G) Job.Glyphs.push_back(int(G));
  TPrintAbortForm Form(Job, Target());
  EXPECT_EQ(Form.windowTitle(), "Printing");
  EXPECT_EQ(Form.GlyphLabel()->text(), "Initialising...");
  // A zero-delay timer fires only once exec() runs its event loop, so the click lands on a dialog
  // that is already running.
  QTimer::singleShot(0, &Form, [&Form] { Form.CancelButton()->click(); });
  EXPECT_EQ(Form.exec(), QDialog::Rejected);
  EXPECT_EQ(Contents(), "old");
  EXPECT_TRUE(Form.ErrorText().isEmpty());
}

// With 170 glyphs, one cell spills onto page 2. On finishing, both labels show the last cell, and
// the file now starts with the PDF header, so the export replaced "old".
TEST_F(PrintAbort, AFinishedJobClosesWithOkAndReportsTheLastCell) {
  for (int G = 0; G < 170; ++G) Job.Glyphs.push_back(G);  // one cell onto page 2
  TPrintAbortForm Form(Job, Target());
  EXPECT_EQ(Form.exec(), QDialog::Accepted);
  EXPECT_EQ(Form.GlyphLabel()->text(), "glyph 170 out of 170 glyphs");
  EXPECT_EQ(Form.PageLabel()->text(), "page 2 out of 2 pages");
  EXPECT_TRUE(Contents().startsWith("%PDF-"));
}

}  // namespace
}  // namespace tsy
