#pragma once
// "Platform Manager" and "Add Platform": the platform/encoding pairs of the
// working cmap and name tables; adding a pair's subtable, deleting a pair
// from both tables, and switching the Windows platform between Symbol and
// Unicode. The edits are those of platformeditor.h.
#include <QDialog>
#include <functional>

#include "settings/platforminformation.h"

class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace tsy {

class TPlatformList;
class TRegistrySettings;
class TTableCmap;
class TTableName;

class TAddPlatformForm : public QDialog {
  Q_OBJECT
 public:
  // Existing: the lines of the platform list (those pairs are not offered).
  TAddPlatformForm(const TPlatformStrings& Existing, QWidget* Parent = nullptr);
  void SelectPlatform(int Index);
  // The chosen pair; nullopt without an encoding.
  std::optional<TEncodingEntry> Choice() const;

  QListWidget* PlatformList() const { return FPlatforms; }
  QListWidget* EncodingList() const { return FEncodings; }
  QPushButton* OkButton() const;

 private:
  void FillEncodings();
  TPlatformStrings FExisting;
  TPlatformStrings FOffered;
  QListWidget* FPlatforms;
  QListWidget* FEncodings;
  QDialogButtonBox* FButtons;
};

class TPlatformManagerForm : public QDialog {
  Q_OBJECT
 public:
  TPlatformManagerForm(TTableCmap& Cmap, TTableName& Name, TPlatformInformation& Info, TRegistrySettings& Settings,
                       QWidget* Parent = nullptr);

  // Replaceable for tests: the Add Platform dialog as answered (false:
  // cancelled) and the question before Change.
  using TAddPlatform = std::function<bool(TAddPlatformForm&)>;
  using TConfirm = std::function<bool(QWidget* Parent, const QString& Text)>;
  static TAddPlatform SetAddPlatformHandler(TAddPlatform Handler);
  static TConfirm SetConfirmHandler(TConfirm Handler);

  void PreparePlatforms();
  void UpdatePlatformButtons();
  void AddPlatformPair();
  void RemovePlatformPair();
  void ChangeWindowsEncoding();
  void SavePlatformChoice();

  TPlatformList* List() const { return FList; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* ChangeButton() const { return FChange; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  void Refill();
  TTableCmap& FCmap;
  TTableName& FName;
  TPlatformInformation& FInfo;
  TRegistrySettings& FSettings;
  TPlatformList* FList;
  QPushButton* FAdd;
  QPushButton* FDelete;
  QPushButton* FChange;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
