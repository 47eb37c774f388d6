#pragma once
// "Font Validation Wizard": an introduction, the choice of tests and whether
// detected problems are fixed, then the run (behind its progress window) and
// the report of every glyph with problems, which can be saved as text.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "validation/reporttree.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace tsy {

class TProblemReportModel;
class TRegistrySettings;
class TTrueTypeFontManager;

class TValidationWizardForm : public QDialog {
  Q_OBJECT
public:
  enum TPage { pgValidation = 0, pgSettings = 1, pgReport = 2 };
  static constexpr int kTestCount = 9;

  // Settings null: the process-wide store.
  TValidationWizardForm(TTrueTypeFontManager& Manager, const QString& FileName, QWidget* Parent = nullptr,
                        TRegistrySettings* Settings = nullptr);
  ~TValidationWizardForm() override;

  // "Fix detected problems" as it stood at the last run.
  bool FixRequested() const { return FFixRequested; }
  // The glyph whose report node was double-clicked (the wizard then
  // closed), or -1.
  int GlyphToOpen() const { return FGlyphToOpen; }
  const TRecurReportList& ReportRoot() const { return FRoot; }
  QString ProposedReportName() const { return FReportName; }

  TPage Page() const;
  QStackedWidget* Pages() const { return FPages; }
  QPushButton* BackButton() const { return FBack; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* CancelButton() const { return FCancel; }
  QCheckBox* TestBox(int Index) const { return FTests[size_t(Index)]; }
  QCheckBox* FixBox() const { return FFix; }
  QLabel* HintingLabel() const { return FHinting; }
  QLabel* InfoLabel() const { return FInfo; }
  QTreeView* ReportView() const { return FView; }
  QPushButton* SaveButton() const { return FSave; }

  // The question before fixing is switched on: true for Yes; DontShowAgain
  // receives the box. Replaceable for tests.
  using TFixWarning = std::function<bool(QWidget* Parent, const QString& Text, bool& DontShowAgain)>;
  static TFixWarning SetFixWarning(TFixWarning Warning);
  static QString FixWarningText();

protected:
  void reject() override;

private:
  void ShowPage(TPage Page);
  void UpdateNext();
  void NextClicked();
  void BackClicked();
  void FixToggled(bool On);
  bool Generate();
  void SaveAsText();
  void OpenGlyph(const class QModelIndex& Index);

  TTrueTypeFontManager& FManager;
  TRegistrySettings& FSettings;
  QString FFileName;
  TRecurReportList FRoot;
  bool FFixRequested = false;
  int FGlyphToOpen = -1;
  QString FReportName;
  bool FLoading = false;

  QStackedWidget* FPages;
  QPushButton *FBack, *FNext, *FCancel, *FHelp;
  std::array<QCheckBox*, kTestCount> FTests{};
  QCheckBox* FFix;
  QLabel* FHinting;
  QLabel* FInfo;
  QTreeView* FView;
  TProblemReportModel* FModel;
  QPushButton* FSave;
};

// Runs the wizard modally for the manager's font; returns the glyph to open
// afterwards, or -1.
int RunValidationWizard(TTrueTypeFontManager& Manager, QWidget* Parent, TRegistrySettings* Settings = nullptr);

}  // namespace tsy
