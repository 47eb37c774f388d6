#pragma once
// "PCL5": the working PCLT table field by field, the packed fields split into
// their parts. Every field is checked against what its part holds before the
// dialog closes, so a value out of range is reported while the user can
// still correct it; only the fields the user changed are written back.
#include <QDialog>

#include "document/pcltfields.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tsy {

class TTablePCLT;
class TvnxExtendedSpinEdit;

class TPCLTForm : public QDialog {
  Q_OBJECT
 public:
  TPCLTForm(TTablePCLT& Table, bool Include, QWidget* Parent = nullptr);

  bool Include() const;
  // The fields as typed (numbers read from the text, unlimited).
  TPCLTFields Fields() const;

  QCheckBox* IncludeBox() const { return FInclude; }
  QWidget* Panel() const { return FPanel; }
  QLabel* VendorLabel() const { return FVendorLabel; }
  TvnxExtendedSpinEdit* NumberField(const char* Name) const;
  QComboBox* ChoiceField(const char* Name) const;
  QLineEdit* TextField(const char* Name) const;
  QDialogButtonBox* Buttons() const { return FButtons; }

  void accept() override;

 private:
  TvnxExtendedSpinEdit* AddNumber(const char* Name, const TPCLTRange& Range, int64_t Value);
  QComboBox* AddChoice(const char* Name, const std::vector<std::string>& Items, int64_t Value);
  QLineEdit* AddText(const char* Name, const std::string& Text, int MaxLength);
  void ShowVendorLabel();

  TTablePCLT& FTable;
  TPCLTFields FOriginal;
  QCheckBox* FInclude;
  QWidget* FPanel;
  QLabel* FVendorLabel;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
