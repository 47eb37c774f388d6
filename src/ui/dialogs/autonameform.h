#pragma once
// "Automatic Naming Wizard": page one takes the family name and the style,
// page two shows the derived names for editing; Finish writes them into the
// working name table.
#include <QDialog>
#include <cstdint>

#include "naming/autonaming.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tsy {

class TNamingFieldEdit;
class TTrueTypeFont;

class TAutoNameForm : public QDialog {
  Q_OBJECT
 public:
  // Prepares Naming on Font (its working table may gain the Microsoft group).
  TAutoNameForm(TAutoNaming& Naming, const TTrueTypeFont& Font, bool UseFontRevision, uint16_t SystemLanguage,
                int64_t Now, QWidget* Parent = nullptr);

  void Next();
  void Back();
  // Checks the PostScript field; when it passes, applies the names and closes.
  void Finish();
  int Page() const;

  TNamingFieldEdit* FamilyField() const { return FFamily; }
  QComboBox* StyleList() const { return FStyle; }
  TNamingFieldEdit* UniqueField() const { return FUnique; }
  TNamingFieldEdit* FullNameField() const { return FFullName; }
  TNamingFieldEdit* VersionField() const { return FVersion; }
  TNamingFieldEdit* PostScriptField() const { return FPostScript; }
  QPushButton* BackButton() const { return FBack; }
  QPushButton* NextButton() const { return FNext; }

 private:
  void UpdateButtons();
  void CutFamily();
  TAutoNaming& FNaming;
  QStackedWidget* FPages;
  TNamingFieldEdit* FFamily;
  QComboBox* FStyle;
  QLineEdit* FFamilyShown;
  QLineEdit* FStyleShown;
  TNamingFieldEdit* FUnique;
  TNamingFieldEdit* FFullName;
  TNamingFieldEdit* FVersion;
  TNamingFieldEdit* FPostScript;
  QPushButton* FBack;
  QPushButton* FNext;
  QPushButton* FCancel;
};

}  // namespace tsy
