#pragma once
// The "Transform wizard": composes a transformation program from the
// available features, shows and edits the settings of the feature chosen in
// the script, opens and saves script files, and chooses the range of glyphs
// a run covers.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "transform/transformprogram.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace tsy {

class TvnxExtendedSpinEdit;

class TTransformForm : public QDialog {
  Q_OBJECT
public:
  // HasSelection: the font has selected glyphs; the range then starts on
  // "Selected", otherwise the range group is disabled.
  explicit TTransformForm(bool HasSelection, QWidget* Parent = nullptr);
  ~TTransformForm() override;

  TTransformProgram& Program() { return FProgram; }
  bool SelectedOnly() const;

  // The last program run, from the user's data folder (or the resources'
  // copy before the first run); errors are ignored.
  void LoadCurrentProgram(const QString& FileName);

  // The buttons' actions.
  void AddFeature(int32_t FeatureType);
  void RemoveFeature();
  void MoveFeature(int Delta);
  void ClearScript();
  // False (the message shown) when the file could not be read or written;
  // a failed open keeps the program held.
  bool OpenScript(const QString& FileName);
  bool SaveScript(const QString& FileName);
  // Writes the page's edited fields into the current feature.
  void Commit();
  void SelectLine(int Row);

  QTreeWidget* FeatureTree() const { return FTree; }
  QListWidget* ScriptList() const { return FList; }
  QStackedWidget* Pages() const { return FPages; }
  QLabel* ProgramLabel() const { return FProgramLabel; }
  QGroupBox* RangeGroup() const { return FRange; }
  QToolButton* Button(int Index) const { return FButtons.at(size_t(Index)); }
  enum { kAdd, kRemove, kUp, kDown, kOpen, kSave, kClear };
  // A field of the current page by its label ("Angle (degrees):"); null when
  // the page has none.
  TvnxExtendedSpinEdit* Field(const QString& Label) const;
  QComboBox* Choice(const QString& Label) const;
  QCheckBox* Check(const QString& Text) const;

  // Replaceable for tests: messages, the two file dialogs (an empty name
  // cancels) and the warning before a run (true for Yes).
  using TMessage = std::function<void(QWidget* Parent, const QString& Text)>;
  using TFileDialog = std::function<QString(QWidget* Parent, bool Save, const QString& Folder)>;
  using TWarning = std::function<bool(QWidget* Parent, const QString& Text, bool& DontShowAgain)>;
  static TMessage SetMessage(TMessage Message);
  static TFileDialog SetFileDialog(TFileDialog Dialog);
  static TWarning SetWarning(TWarning Warning);

  void accept() override;

private:
  struct TPage;
  void BuildPages();
  void ShowFeature(int Row);
  void RefreshLine(int Row);
  void RebuildList();
  void UpdateButtons();
  void UpdatePageState();

  TTransformProgram FProgram;
  int FCurrent = -1;
  bool FShowing = false;
  QGroupBox* FRange;
  QRadioButton* FAll;
  QRadioButton* FSelected;
  QTreeWidget* FTree;
  QListWidget* FList;
  QLabel* FProgramLabel;
  QStackedWidget* FPages;
  std::vector<QToolButton*> FButtons;
  std::vector<std::unique_ptr<TPage>> FKindPages;  // by FeatureType, [0] the "None" page
};

}  // namespace tsy
