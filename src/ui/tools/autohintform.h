#pragma once
// Tools > Autohint...: the dialog of ttfautohint's main options (the last
// values kept in the settings), the "Autohint" progress window whose worker
// hints a copy of the font's bytes, and the one undo level "Autohint" that
// takes the hinting back once the worker has finished. The font is not
// touched while the worker runs, so Cancel or a refusal leave it as it was.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "tools/autohint.h"
#include "tools/workerprogressform.h"

class QCheckBox;
class QComboBox;

namespace tsy {

class TRegistrySettings;
class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;
class TAutohintThread;

class TAutohintForm : public QDialog {
  Q_OBJECT
public:
  explicit TAutohintForm(const TAutohintOptions& Options, QWidget* Parent = nullptr);

  // The options as the fields say; valid after the dialog was accepted.
  const TAutohintOptions& Options() const { return FOptions; }

  TvnxExtendedSpinEdit* RangeMinField() const { return FRangeMin; }
  TvnxExtendedSpinEdit* RangeMaxField() const { return FRangeMax; }
  TvnxExtendedSpinEdit* LimitField() const { return FLimit; }
  TvnxExtendedSpinEdit* XHeightField() const { return FXHeight; }
  QComboBox* ModeBox(int Target) const { return FModes[Target]; }
  QComboBox* DefaultScriptBox() const { return FDefaultScript; }
  QComboBox* FallbackScriptBox() const { return FFallbackScript; }
  QCheckBox* CompositesBox() const { return FComposites; }
  QCheckBox* SubglyphsBox() const { return FSubglyphs; }
  QCheckBox* SymbolBox() const { return FSymbol; }
  QCheckBox* InfoBox() const { return FInfo; }

  void accept() override;

private:
  TAutohintOptions FOptions;
  TvnxExtendedSpinEdit* FRangeMin;
  TvnxExtendedSpinEdit* FRangeMax;
  TvnxExtendedSpinEdit* FLimit;
  TvnxExtendedSpinEdit* FXHeight;
  QComboBox* FModes[3];
  QComboBox* FDefaultScript;
  QComboBox* FFallbackScript;
  QCheckBox* FComposites;
  QCheckBox* FSubglyphs;
  QCheckBox* FSymbol;
  QCheckBox* FInfo;
};

class TAutohintProgressForm : public TWorkerProgressForm {
  Q_OBJECT
public:
  TAutohintProgressForm(std::vector<uint8_t> Sfnt, const TAutohintOptions& Options, QWidget* Parent = nullptr);
  ~TAutohintProgressForm() override;
  // Accepted when ttfautohint finished; rejected after Cancel or a refusal
  // (ErrorText() then holds ttfautohint's words).
  int exec() override;
  const TAutohintResult& Result() const { return FResult; }

protected:
  bool WorkerEnded(bool Completed) override;

private:
  std::vector<uint8_t> FSfnt;
  TAutohintOptions FOptions;
  std::unique_ptr<TAutohintThread> FWorker;
  TAutohintResult FResult;
};

namespace autohint {

// The last options of the dialog, kept in the settings.
TAutohintOptions LoadOptions(TRegistrySettings& Settings);
void SaveOptions(TRegistrySettings& Settings, const TAutohintOptions& Options);

// Replaceable for tests: the dialog's and the progress window's exec().
using TRunDialog = std::function<int(TAutohintForm& Form)>;
using TRunProgress = std::function<int(TAutohintProgressForm& Form)>;
TRunDialog SetRunDialog(TRunDialog Run);
TRunProgress SetRunProgress(TRunProgress Run);

// The whole command on Manager's font; returns whether the font changed.
bool RunAutohintCommand(TTrueTypeFontManager& Manager, TRegistrySettings& Settings, QWidget* Parent);

}  // namespace autohint

}  // namespace tsy
