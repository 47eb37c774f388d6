#pragma once
// "Naming": the working name table edited group by group. The user picks a
// platform/encoding pair, then one of its languages, and edits that
// language's core strings (name IDs 0 to 7); "Advanced..." edits twelve
// more. Only the working table changes; the command records the difference.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>

#include "settings/platforminformation.h"

class QDialogButtonBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace tsy {

class TNameLanguageList;
class TNamingRows;
class TPlatformList;
class TRegistrySettings;
class TTableCmap;
class TTableName;

class TNamingForm : public QDialog {
  Q_OBJECT
 public:
  // Cmap (may be null) adds the pairs of its subtables to the platform list.
  TNamingForm(TTableName& Working, const TTableCmap* Cmap, TPlatformInformation& Info, TRegistrySettings& Settings,
              QWidget* Parent = nullptr);
  ~TNamingForm() override;

  void SelectInitialPlatform();
  void FillLanguages();
  void ShowLanguageFields();
  void UpdateNaming();
  void AddLanguage();
  void DeleteLanguage();
  void EditAdvanced();
  // Remembers the chosen pair and language; drops empty language groups.
  void SaveSelection();

  TPlatformList* Platforms() const { return FPlatforms; }
  QListWidget* Languages() const { return FLanguages; }
  QGroupBox* NamingGroup() const { return FNamingGroup; }
  TNamingRows& Rows() { return *FRows; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* AdvancedButton() const { return FAdvanced; }
  QDialogButtonBox* Buttons() const { return FButtons; }

  void accept() override;

 private:
  std::optional<TEncodingEntry> SelectedPair() const;
  // The selected language group of the working table, or null.
  TNameLanguageList* SelectedGroup() const;
  void AddLanguageLine(uint16_t PlatformID, uint16_t LanguageID);
  void EditMemo(uint16_t NameID);

  TTableName& FName;
  TRegistrySettings& FSettings;
  TPlatformList* FPlatforms;
  QGroupBox* FPlatformGroup;
  QGroupBox* FLanguageGroup;
  QListWidget* FLanguages;
  QPushButton* FAdd;
  QPushButton* FDelete;
  QGroupBox* FNamingGroup;
  std::unique_ptr<TNamingRows> FRows;
  QPushButton* FAdvanced;
  QDialogButtonBox* FButtons;
  bool FFilling = false;
  // The table as the dialog found it: a renamed family or style is looked
  // for in the other records on OK.
  std::unique_ptr<TTableName> FOriginal;
};

}  // namespace tsy
