#pragma once
// "Advanced Naming": the name IDs 8 to 14 and 16 to 20 of one language group.
// The group changes only on OK.
#include <QDialog>
#include <cstdint>
#include <memory>

class QDialogButtonBox;

namespace tsy {

class TNameLanguageList;
class TNamingRows;
class TRegistrySettings;

class TAdvancedNamingForm : public QDialog {
  Q_OBJECT
 public:
  TAdvancedNamingForm(TNameLanguageList& Group, uint16_t PlatformID, TRegistrySettings& Settings,
                      QWidget* Parent = nullptr);
  ~TAdvancedNamingForm() override;
  void LoadAdvancedFields();
  // Writes the fields into the group (OK only).
  void StoreAdvancedFields();
  TNamingRows& Rows() { return *FRows; }
  QDialogButtonBox* Buttons() const { return FButtons; }

  void accept() override;

 private:
  TNameLanguageList& FGroup;
  uint16_t FPlatform;
  TRegistrySettings& FSettings;
  std::unique_ptr<TNamingRows> FRows;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
