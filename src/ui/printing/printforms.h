#pragma once
// The printing dialogs: "Print Font" (what and which glyphs), "Print Glyph"
// (which parts and which aids), and "Printing", the progress window of the
// glyph grid whose worker paints while the window is shown modally.
#include <QDialog>
#include <functional>
#include <memory>

#include "printing/glyphgridprint.h"
#include "printing/pdfexport.h"
#include "tools/workerprogressform.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tsy {

// What the user asked for besides OK: the printer setup, a PDF, a preview.
enum class TPrintOutput { Printer, Pdf, Preview };

class TPrintFontForm : public QDialog {
  Q_OBJECT
public:
  enum TWhat { pwGlyphs = 0, pwProperties = 1, pwKerning = 2 };
  TPrintFontForm(bool HasSelection, QWidget* Parent = nullptr);
  TWhat What() const;
  bool SelectedOnly() const;
  TPrintOutput Output() const { return FOutput; }
  // "&Setup..." runs this (the printer setup dialog).
  std::function<void()> OnSetup;

  QRadioButton* WhatButton(TWhat W) const { return FWhat[W]; }
  QRadioButton* AllButton() const { return FAll; }
  QRadioButton* SelectedButton() const { return FSelected; }
  QPushButton* PdfButton() const { return FPdf; }
  QPushButton* PreviewButton() const { return FPreview; }

private:
  void UpdateRange();
  bool FHasSelection;
  TPrintOutput FOutput = TPrintOutput::Printer;
  QRadioButton* FWhat[3];
  QRadioButton* FAll;
  QRadioButton* FSelected;
  QPushButton* FPdf;
  QPushButton* FPreview;
};

class TPrintGlyphForm : public QDialog {
  Q_OBJECT
public:
  TPrintGlyphForm(bool HasSelection, QWidget* Parent = nullptr);
  bool SelectedOnly() const;
  bool Bearings() const;
  bool Grid() const;
  bool Points() const;
  bool Fill() const;
  TPrintOutput Output() const { return FOutput; }
  std::function<void()> OnSetup;

  QRadioButton* SelectedButton() const { return FSelected; }
  QCheckBox* Option(int Index) const { return FOptions[Index]; }
  QPushButton* PdfButton() const { return FPdf; }

private:
  TPrintOutput FOutput = TPrintOutput::Printer;
  QRadioButton* FAll;
  QRadioButton* FSelected;
  QCheckBox* FOptions[4];
  QPushButton* FPdf;
  QPushButton* FPreview;
};

class TPrintFontOverviewThread;

// Opens the device, hands it to the painter and ends (or, when the painter
// returns false, aborts) the job; runs on the worker thread.
using TPrintTarget = std::function<bool(const TPagePainter& Paint)>;

// "Printing": the shared progress window of workers with the glyph and the
// page on two lines; Cancel aborts the job, so nothing is ejected and no PDF
// is replaced.
class TPrintAbortForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  TPrintAbortForm(TGridPrintJob Job, TPrintTarget Target, QWidget* Parent = nullptr);
  ~TPrintAbortForm() override;
  // Starts the worker and shows the window: accepted when every page was
  // printed, rejected after Cancel or a failure (ErrorText says which).
  int exec() override;
  QLabel* GlyphLabel() const { return TextLabel(); }
  QLabel* PageLabel() const { return DetailLabel(); }

protected:
  bool WorkerEnded(bool Completed) override;

private:
  TGridPrintJob FJob;
  TPrintTarget FTarget;
  std::unique_ptr<TPrintFontOverviewThread> FWorker;
};

}  // namespace tsy
