/*
 * Builds the printing dialogs and the grid's progress window. Both forms share one right-hand
 * button column whose OK, Export and Preview buttons store the chosen output in the form and
 * accept it, so callers read Output() after an accepted dialog. TPrintAbortForm keeps the grid job
 * and target, and each exec() makes a new worker thread that paints through the target and reports
 * progress; the window is accepted only when the target finished every page.
 */
#include "printing/printforms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "printing/printlayout.h"
#include "thread/mythread.h"

namespace tsy {

namespace {

// The buttons every printing dialog has on its right.
QVBoxLayout* ButtonColumn(QDialog* D, std::function<void()>* OnSetup, QPushButton** Pdf, QPushButton** Preview,
                          TPrintOutput* Output, const QString& Page) {
  // Builds buttons parented to the dialog, so they live as long as it; Pdf and Preview are handed
  // back through the out-parameters for the form's accessors.
  auto* Column = new QVBoxLayout;
  auto* Ok = new QPushButton(QStringLiteral("OK"), D);
  Ok->setDefault(true);
  auto* Cancel = new QPushButton(QStringLiteral("Cancel"), D);
  auto* Setup = new QPushButton(QStringLiteral("&Setup..."), D);
  *Pdf = new QPushButton(QStringLiteral("Export as PDF..."), D);
  *Preview = new QPushButton(QStringLiteral("Pre&view..."), D);
  auto* Help = new QPushButton(QStringLiteral("&Help"), D);
  for (QPushButton* B : {Ok, Cancel, Setup, *Pdf, *Preview, Help}) Column->addWidget(B);
  Column->addStretch();
  QObject::connect(Ok, &QPushButton::clicked, D, [D, Output] {
    *Output = TPrintOutput::Printer;
    D->accept();
  });
  QObject::connect(*Pdf, &QPushButton::clicked, D, [D, Output] {
    *Output = TPrintOutput::Pdf;
    D->accept();
  });
  QObject::connect(*Preview, &QPushButton::clicked, D, [D, Output] {
    *Output = TPrintOutput::Preview;
    D->accept();
  });
  QObject::connect(Cancel, &QPushButton::clicked, D, &QDialog::reject);
  // OnSetup is read through its pointer at click time, so a handler assigned after construction is
  // the one run; an empty one does nothing.
  QObject::connect(Setup, &QPushButton::clicked, D, [OnSetup] {
    if (*OnSetup) (*OnSetup)();
  });
  // Help is shown only when a manual page file exists for the page name.
  Help->setVisible(!ManualPageFile(Page).isEmpty());
  QObject::connect(Help, &QPushButton::clicked, D, [Page] { OpenManualPage(Page); });
  return Column;
}

}  // namespace

TPrintFontForm::TPrintFontForm(bool HasSelection, QWidget* Parent) : QDialog(Parent), FHasSelection(HasSelection) {
  setWindowTitle(QStringLiteral("Print Font"));
  auto* Main = new QHBoxLayout(this);
  auto* Left = new QVBoxLayout;
  auto* WhatBox = new QGroupBox(QStringLiteral(" &Print what "), this);
  auto* WhatLayout = new QVBoxLayout(WhatBox);
  // Button order follows TWhat, so FWhat[pwKerning] is the third button.
  const char* Names[] = {"Glyphs", "Properties", "Kerning pairs"};
  for (int I = 0; I < 3; ++I) {
    FWhat[I] = new QRadioButton(QString::fromLatin1(Names[I]), WhatBox);
    WhatLayout->addWidget(FWhat[I]);
  }
  FWhat[0]->setChecked(true);
  auto* RangeBox = new QGroupBox(QStringLiteral(" &Range "), this);
  auto* RangeLayout = new QVBoxLayout(RangeBox);
  FAll = new QRadioButton(QStringLiteral("All"), RangeBox);
  FSelected = new QRadioButton(QStringLiteral("Selected"), RangeBox);
  FAll->setChecked(true);
  RangeLayout->addWidget(FAll);
  RangeLayout->addWidget(FSelected);
  Left->addWidget(WhatBox);
  Left->addWidget(RangeBox);
  Main->addLayout(Left);
  Main->addLayout(ButtonColumn(this, &OnSetup, &FPdf, &FPreview, &FOutput, QStringLiteral("printfont")));
  // Any change of the what-buttons re-checks which range buttons may be used.
  for (QRadioButton* Button : FWhat) connect(Button, &QRadioButton::toggled, this, [this] { UpdateRange(); });
  UpdateRange();
}

// The range applies only to glyphs; Selected also needs a selection. A checked Selected that
// becomes disabled falls back to All, so a choice that cannot be used never stays in force.
void TPrintFontForm::UpdateRange() {
  const bool Glyphs = FWhat[pwGlyphs]->isChecked();
  FAll->setEnabled(Glyphs);
  FSelected->setEnabled(Glyphs && FHasSelection);
  if (!FSelected->isEnabled() && FSelected->isChecked()) FAll->setChecked(true);
}

// Reads the radio buttons directly; Glyphs is also the answer when none is checked.
TPrintFontForm::TWhat TPrintFontForm::What() const {
  if (FWhat[pwProperties]->isChecked()) return pwProperties;
  if (FWhat[pwKerning]->isChecked()) return pwKerning;
  return pwGlyphs;
}

bool TPrintFontForm::SelectedOnly() const { return What() == pwGlyphs && FSelected->isChecked(); }

TPrintGlyphForm::TPrintGlyphForm(bool HasSelection, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Print Glyph"));
  auto* Main = new QHBoxLayout(this);
  auto* Left = new QVBoxLayout;
  auto* RangeBox = new QGroupBox(QStringLiteral(" &Range "), this);
  auto* RangeLayout = new QVBoxLayout(RangeBox);
  FAll = new QRadioButton(QStringLiteral("All"), RangeBox);
  FSelected = new QRadioButton(QStringLiteral("Selected"), RangeBox);
  FAll->setChecked(true);
  // Unlike the font form, the range here never changes after construction, so enabling once is
  // enough.
  FSelected->setEnabled(HasSelection);
  RangeLayout->addWidget(FAll);
  RangeLayout->addWidget(FSelected);
  auto* OptionsBox = new QGroupBox(QStringLiteral(" &Print Options "), this);
  auto* OptionsLayout = new QVBoxLayout(OptionsBox);
  // The order fixes the indexes the accessors below read: 0 bearings, 1 grid, 2 points, 3 fill.
  const char* Names[] = {"Print Bearings", "Print Grid", "Print Points", "Fill Outlines"};
  for (int I = 0; I < 4; ++I) {
    FOptions[I] = new QCheckBox(QString::fromLatin1(Names[I]), OptionsBox);
    OptionsLayout->addWidget(FOptions[I]);
  }
  Left->addWidget(RangeBox);
  Left->addWidget(OptionsBox);
  Main->addLayout(Left);
  Main->addLayout(ButtonColumn(this, &OnSetup, &FPdf, &FPreview, &FOutput, QStringLiteral("printglyph")));
}

// A disabled Selected button never counts, even if checked.
bool TPrintGlyphForm::SelectedOnly() const { return FSelected->isEnabled() && FSelected->isChecked(); }
bool TPrintGlyphForm::Bearings() const { return FOptions[0]->isChecked(); }
bool TPrintGlyphForm::Grid() const { return FOptions[1]->isChecked(); }
bool TPrintGlyphForm::Points() const { return FOptions[2]->isChecked(); }
bool TPrintGlyphForm::Fill() const { return FOptions[3]->isChecked(); }

// Paints the glyph grid on the worker thread. The font is read only; the
// progress window is modal meanwhile, so nothing changes it.
class TPrintFontOverviewThread : public TMyThread {
public:
  // The thread keeps references to the form's job and target; the form declares both before
  // FWorker, so they are destroyed after the worker.
  TPrintFontOverviewThread(const TGridPrintJob& Job, const TPrintTarget& Target) : FJob(Job), FTarget(Target) {}
  bool Completed = false;

protected:
  void Run() override {
    // Completed records what the target returned: true only when the painter finished and the job
    // was ended normally.
    Completed = FTarget([this](QPagedPaintDevice& Device, QPainter& Painter) {
      return PaintGlyphGrid(
          Device, Painter, FJob,
          [this](std::size_t Done, std::size_t Count, int Page, int Pages) {
            // Percent done is Done*100/Count in integers: 7 of 20 glyphs gives 35; an empty job
            // reports 100.
            ReportProgress(GridGlyphProgress(Done, Count) + "\n" + GridPageProgress(Page, Pages),
                           Count ? int(Done * 100 / Count) : 100);
          },
          &StopRequest());
    });
  }

private:
  const TGridPrintJob& FJob;
  const TPrintTarget& FTarget;
};

TPrintAbortForm::TPrintAbortForm(TGridPrintJob Job, TPrintTarget Target, QWidget* Parent)
    : TWorkerProgressForm({.Title = QStringLiteral("Printing"),
                           .MinimumWidth = 220,
                           .FailureText = QStringLiteral("Printing failed."),
                           .FailureWaitsForClose = false,
                           .CancellingText = QString(),
                           .TextCaption = QStringLiteral("Printing glyph:"),
                           .DetailCaption = QStringLiteral("Page number:")},
                          Parent),
      FJob(std::move(Job)),
      FTarget(std::move(Target)) {
  GlyphLabel()->setText(QStringLiteral("Initialising..."));
}

TPrintAbortForm::~TPrintAbortForm() = default;

int TPrintAbortForm::exec() {
  // The worker only reads the font, and this window is modal meanwhile.
  FWorker = std::make_unique<TPrintFontOverviewThread>(FJob, FTarget);
  return RunWorker(*FWorker);
}

// Accepted only when the worker ran to its end and the target reported every page done.
bool TPrintAbortForm::WorkerEnded(bool Completed) { return Completed && FWorker->Completed; }

}  // namespace tsy
