#pragma once
// "Automatic Metrics Wizard": the glyphs to space (the glyph picker) and
// then the parameters, calculated white space on both sides or fixed values.
// Finish computes every new value first: a value that does not fit names
// its glyph and the wizard stays open, nothing changed.
#include <QDialog>
#include <functional>
#include <vector>

#include "autospacing/automaticmetrics.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tsy {

class TGlyphPicker;
class TTrueTypeFont;
class TTrueTypeFontManager;
class TvnxExtendedSpinEdit;

class TAutoMetricsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAutoMetricsForm(const TTrueTypeFont& Font, QWidget* Parent = nullptr);

  void NextClick();
  void BackClick();
  int Page() const;
  TAutoMetricsParameters Parameters() const;
  std::vector<int> Glyphs() const;

  TGlyphPicker* Picker() const { return FPicker; }
  QRadioButton* CalculatedButton() const { return FCalculated; }
  QRadioButton* FixedButton() const { return FFixed; }
  TvnxExtendedSpinEdit* BeforeField() const { return FBefore; }
  TvnxExtendedSpinEdit* AfterField() const { return FAfter; }
  QCheckBox* ChangeLsbBox() const { return FChangeLsb; }
  TvnxExtendedSpinEdit* LsbField() const { return FLsb; }
  QCheckBox* ChangeAdvanceBox() const { return FChangeAdvance; }
  TvnxExtendedSpinEdit* AdvanceField() const { return FAdvance; }
  QPushButton* NextButton() const { return FNext; }
  QPushButton* BackButton() const { return FBack; }
  // Says how many chosen composites follow a member's metrics; hidden when
  // none does.
  QLabel* FollowNote() const { return FFollowNote; }

 private:
  void UpdateState();
  void ShowFollowers();
  const TTrueTypeFont& FFont;
  QStackedWidget* FPages;
  TGlyphPicker* FPicker;
  QRadioButton* FCalculated;
  QRadioButton* FFixed;
  TvnxExtendedSpinEdit* FBefore;
  TvnxExtendedSpinEdit* FAfter;
  QCheckBox* FChangeLsb;
  TvnxExtendedSpinEdit* FLsb;
  QCheckBox* FChangeAdvance;
  TvnxExtendedSpinEdit* FAdvance;
  QPushButton* FBack;
  QPushButton* FNext;
  QLabel* FFollowNote;
};

// How the wizard is run; replaceable for tests. Its refusals go to
// TTsyApplication::ShowError.
struct TAutoMetricsPrompts {
  std::function<int(TAutoMetricsForm&)> Run;
};
TAutoMetricsPrompts SetAutoMetricsPrompts(TAutoMetricsPrompts Prompts);

// The command behind Tools > AutoMetrics: the wizard, then the font's
// metrics changed in one undoable step. True when it recorded.
bool RunAutoMetrics(TTrueTypeFontManager& Manager, QWidget* Parent);

}  // namespace tsy
