#include "tools/autohintform.h"

#include <ttfautohint.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/manualpage.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "thread/mythread.h"

namespace tsy {

namespace {

const char kModeLetters[] = {'n', 'q', 's'};

// The scripts ttfautohint knows, as its own header lists them.
struct TScript {
  const char* Tag;
  const char* Name;
};
const std::vector<TScript>& Scripts() {
  static const std::vector<TScript> scripts = [] {
    std::vector<TScript> s;
#define SCRIPT(s1, S, d, h, H, ss) s.push_back({#s1, d});
#include <ttfautohint-scripts.h>
#undef SCRIPT
    return s;
  }();
  return scripts;
}

QComboBox* ScriptBox(QWidget* Parent, const std::string& Current) {
  auto* box = new QComboBox(Parent);
  box->addItem(QStringLiteral("none"), QStringLiteral("none"));
  for (const TScript& s : Scripts())
    box->addItem(QStringLiteral("%1 (%2)").arg(QLatin1String(s.Tag), QString::fromUtf8(s.Name)), QLatin1String(s.Tag));
  const int at = box->findData(QString::fromStdString(Current));
  box->setCurrentIndex(at < 0 ? 0 : at);
  return box;
}

QComboBox* NewModeBox(QWidget* Parent, char Current) {
  auto* box = new QComboBox(Parent);
  box->addItems({QStringLiteral("Natural"), QStringLiteral("Quantized"), QStringLiteral("Strong")});
  for (int i = 0; i < 3; ++i)
    if (kModeLetters[i] == Current) box->setCurrentIndex(i);
  return box;
}

TvnxExtendedSpinEdit* NumberField(QWidget* Parent, int Value, int Min, int Max) {
  auto* field = new TvnxExtendedSpinEdit(Parent);
  field->SetDigits(0);
  field->SetMinValue(Min);
  field->SetMaxValue(Max);
  field->SetValue(Value);
  return field;
}

std::string Key() { return std::string(kSettingsRootKey) + "/Autohint"; }

}  // namespace

TAutohintForm::TAutohintForm(const TAutohintOptions& Options, QWidget* Parent) : QDialog(Parent), FOptions(Options) {
  setWindowTitle(QStringLiteral("Autohint"));
  auto* layout = new QVBoxLayout(this);

  auto* range = new QGroupBox(QStringLiteral("Hinting range"), this);
  auto* rangeForm = new QFormLayout(range);
  FRangeMin = NumberField(range, Options.HintingRangeMin, 2, 65535);
  FRangeMax = NumberField(range, Options.HintingRangeMax, 2, 65535);
  FLimit = NumberField(range, Options.HintingLimit, 0, 65535);
  FXHeight = NumberField(range, Options.IncreaseXHeight, 0, 65535);
  rangeForm->addRow(QStringLiteral("Range mi&nimum (ppem):"), FRangeMin);
  rangeForm->addRow(QStringLiteral("Range ma&ximum (ppem):"), FRangeMax);
  rangeForm->addRow(QStringLiteral("Hinting &limit (ppem, 0 for none):"), FLimit);
  rangeForm->addRow(QStringLiteral("x-height &increase limit (ppem, 0 for off):"), FXHeight);
  layout->addWidget(range);

  auto* modes = new QGroupBox(QStringLiteral("Stem width and positioning"), this);
  auto* modesForm = new QFormLayout(modes);
  FModes[0] = NewModeBox(modes, Options.GrayStemWidthMode);
  FModes[1] = NewModeBox(modes, Options.GdiClearTypeStemWidthMode);
  FModes[2] = NewModeBox(modes, Options.DWClearTypeStemWidthMode);
  modesForm->addRow(QStringLiteral("&Grayscale:"), FModes[0]);
  modesForm->addRow(QStringLiteral("G&DI ClearType:"), FModes[1]);
  modesForm->addRow(QStringLiteral("Direct&Write ClearType:"), FModes[2]);
  layout->addWidget(modes);

  auto* scripts = new QGroupBox(QStringLiteral("Scripts"), this);
  auto* scriptsForm = new QFormLayout(scripts);
  FDefaultScript = ScriptBox(scripts, Options.DefaultScript);
  FFallbackScript = ScriptBox(scripts, Options.FallbackScript);
  scriptsForm->addRow(QStringLiteral("De&fault script:"), FDefaultScript);
  scriptsForm->addRow(QStringLiteral("Fall&back script:"), FFallbackScript);
  layout->addWidget(scripts);

  FComposites = new QCheckBox(QStringLiteral("Hint &composites"), this);
  FSubglyphs = new QCheckBox(QStringLiteral("&Adjust subglyphs"), this);
  FSymbol = new QCheckBox(QStringLiteral("&Symbol font"), this);
  FInfo = new QCheckBox(QStringLiteral("Add ttfautohint's information to the &version string"), this);
  FComposites->setChecked(Options.HintComposites);
  FSubglyphs->setChecked(Options.AdjustSubglyphs);
  FSymbol->setChecked(Options.Symbol);
  FInfo->setChecked(Options.AddInfo);
  for (QCheckBox* box : {FComposites, FSubglyphs, FSymbol, FInfo}) layout->addWidget(box);

  layout->addWidget(OkCancel(this, QStringLiteral("autohint")));
}

void TAutohintForm::accept() {
  TAutohintOptions o = FOptions;
  // Only what the user changed is read back, so that an OK without an edit
  // keeps every value as it came.
  auto read = [](TvnxExtendedSpinEdit* Field, int& Value) {
    if (Field->Edited()) Value = int(Field->Value());
  };
  read(FRangeMin, o.HintingRangeMin);
  read(FRangeMax, o.HintingRangeMax);
  read(FLimit, o.HintingLimit);
  read(FXHeight, o.IncreaseXHeight);
  char* modes[] = {&o.GrayStemWidthMode, &o.GdiClearTypeStemWidthMode, &o.DWClearTypeStemWidthMode};
  for (int i = 0; i < 3; ++i) *modes[i] = kModeLetters[FModes[i]->currentIndex()];
  o.DefaultScript = FDefaultScript->currentData().toString().toStdString();
  o.FallbackScript = FFallbackScript->currentData().toString().toStdString();
  o.HintComposites = FComposites->isChecked();
  o.AdjustSubglyphs = FSubglyphs->isChecked();
  o.Symbol = FSymbol->isChecked();
  o.AddInfo = FInfo->isChecked();
  if (const std::string why = o.Check(); !why.empty()) {
    TTsyApplication::ShowError(QString::fromStdString(why));
    return;
  }
  FOptions = o;
  QDialog::accept();
}

// Hints a copy of the font's bytes: the font itself stays untouched and
// readable by its windows while ttfautohint works.
class TAutohintThread : public TMyThread {
public:
  TAutohintThread(const std::vector<uint8_t>& Sfnt, const TAutohintOptions& Options)
      : FSfnt(Sfnt), FOptions(Options) {}
  TAutohintResult Result;
  bool Finished = false;
  std::string Refusal;

protected:
  void Run() override {
    try {
      Finished = RunAutohint(FSfnt, FOptions, Result, [this](int Done, int Count) {
        if (Count > 0 && (Done % 16 == 0 || Done == Count)) ReportProgress("Hinting glyphs", Done * 100 / Count);
        return !StopRequest();
      });
    } catch (const EAutohintError& e) {
      // ttfautohint's refusal is an answer, not a failure of the program.
      Refusal = e.what();
    }
  }

private:
  const std::vector<uint8_t>& FSfnt;
  const TAutohintOptions& FOptions;
};

TAutohintProgressForm::TAutohintProgressForm(std::vector<uint8_t> Sfnt, const TAutohintOptions& Options,
                                             QWidget* Parent)
    : TWorkerProgressForm({.Title = QStringLiteral("Autohint"),
                           .FailureText = QString::fromLatin1(TMyThread::kFailureText)},
                          Parent),
      FSfnt(std::move(Sfnt)),
      FOptions(Options) {}

TAutohintProgressForm::~TAutohintProgressForm() = default;

int TAutohintProgressForm::exec() {
  FResult = {};
  FWorker = std::make_unique<TAutohintThread>(FSfnt, FOptions);
  // ttfautohint first reads the whole font before the first glyph reports.
  TextLabel()->setText(QStringLiteral("Analysing the font"));
  const int result = RunWorker(*FWorker);
  if (result != Accepted) FResult = {};
  return result;
}

bool TAutohintProgressForm::WorkerEnded(bool Completed) {
  if (!FWorker->Refusal.empty()) {
    TTsyApplication::ShowError(QStringLiteral("ttfautohint: %1").arg(QString::fromStdString(FWorker->Refusal)));
    return false;
  }
  if (!Completed || !FWorker->Finished) return false;
  FResult = std::move(FWorker->Result);
  return true;
}

namespace autohint {

namespace {
TRunDialog& RunDialog() {
  static TRunDialog run = [](TAutohintForm& Form) { return Form.exec(); };
  return run;
}
TRunProgress& RunProgress() {
  static TRunProgress run = [](TAutohintProgressForm& Form) { return Form.exec(); };
  return run;
}
}  // namespace

TRunDialog SetRunDialog(TRunDialog Run) {
  TRunDialog previous = std::move(RunDialog());
  RunDialog() = std::move(Run);
  return previous;
}

TRunProgress SetRunProgress(TRunProgress Run) {
  TRunProgress previous = std::move(RunProgress());
  RunProgress() = std::move(Run);
  return previous;
}

TAutohintOptions LoadOptions(TRegistrySettings& Settings) {
  TAutohintOptions o;
  const std::string key = Key();
  auto mode = [&](const char* Name, char Default) {
    const std::string v = Settings.ReadStringSetting(key, std::string(1, Default), Name);
    return v.size() == 1 && (v[0] == 'n' || v[0] == 'q' || v[0] == 's') ? v[0] : Default;
  };
  try {
    o.HintingRangeMin = Settings.ReadIntegerSetting(key, o.HintingRangeMin, "HintingRangeMin", 2, 65535);
    o.HintingRangeMax = Settings.ReadIntegerSetting(key, o.HintingRangeMax, "HintingRangeMax", 2, 65535);
    o.HintingLimit = Settings.ReadIntegerSetting(key, o.HintingLimit, "HintingLimit", 0, 65535);
    o.IncreaseXHeight = Settings.ReadIntegerSetting(key, o.IncreaseXHeight, "IncreaseXHeight", 0, 65535);
    o.GrayStemWidthMode = mode("GrayStemWidthMode", o.GrayStemWidthMode);
    o.GdiClearTypeStemWidthMode = mode("GdiClearTypeStemWidthMode", o.GdiClearTypeStemWidthMode);
    o.DWClearTypeStemWidthMode = mode("DWClearTypeStemWidthMode", o.DWClearTypeStemWidthMode);
    o.DefaultScript = Settings.ReadStringSetting(key, o.DefaultScript, "DefaultScript");
    o.FallbackScript = Settings.ReadStringSetting(key, o.FallbackScript, "FallbackScript");
    o.HintComposites = Settings.ReadBoolSetting(key, o.HintComposites, "HintComposites");
    o.AdjustSubglyphs = Settings.ReadBoolSetting(key, o.AdjustSubglyphs, "AdjustSubglyphs");
    o.Symbol = Settings.ReadBoolSetting(key, o.Symbol, "SymbolFont");
    o.AddInfo = Settings.ReadBoolSetting(key, o.AddInfo, "AddInfo");
  } catch (const std::exception&) {
    // A damaged value has been reset to its default by the read.
  }
  // Values that do not fit together start over from ttfautohint's defaults.
  if (!o.Check().empty()) o = {};
  return o;
}

void SaveOptions(TRegistrySettings& Settings, const TAutohintOptions& o) {
  const std::string key = Key();
  Settings.WriteIntegerSetting(key, o.HintingRangeMin, "HintingRangeMin");
  Settings.WriteIntegerSetting(key, o.HintingRangeMax, "HintingRangeMax");
  Settings.WriteIntegerSetting(key, o.HintingLimit, "HintingLimit");
  Settings.WriteIntegerSetting(key, o.IncreaseXHeight, "IncreaseXHeight");
  Settings.WriteStringSetting(key, std::string(1, o.GrayStemWidthMode), "GrayStemWidthMode");
  Settings.WriteStringSetting(key, std::string(1, o.GdiClearTypeStemWidthMode), "GdiClearTypeStemWidthMode");
  Settings.WriteStringSetting(key, std::string(1, o.DWClearTypeStemWidthMode), "DWClearTypeStemWidthMode");
  Settings.WriteStringSetting(key, o.DefaultScript, "DefaultScript");
  Settings.WriteStringSetting(key, o.FallbackScript, "FallbackScript");
  Settings.WriteBoolSetting(key, o.HintComposites, "HintComposites");
  Settings.WriteBoolSetting(key, o.AdjustSubglyphs, "AdjustSubglyphs");
  Settings.WriteBoolSetting(key, o.Symbol, "SymbolFont");
  Settings.WriteBoolSetting(key, o.AddInfo, "AddInfo");
}

bool RunAutohintCommand(TTrueTypeFontManager& Manager, TRegistrySettings& Settings, QWidget* Parent) {
  if (Manager.Font().GlyphCount() == 0) return false;
  TAutohintForm dialog(LoadOptions(Settings), Parent);
  if (RunDialog()(dialog) != QDialog::Accepted) return false;
  SaveOptions(Settings, dialog.Options());
  // ttfautohint reads the font as the next save would write it, in TrueType.
  TAutohintProgressForm progress(Manager.Font().SaveToBytes(TFontFileFormat::TrueType), dialog.Options(), Parent);
  if (RunProgress()(progress) != QDialog::Accepted) return false;
  Manager.ApplyAutohint(progress.Result());
  return true;
}

}  // namespace autohint

}  // namespace tsy
