#pragma once
// "Add Language and Locale": the languages a platform group can still get,
// in the order of the language table.
#include <QDialog>
#include <vector>

#include "naming/languagechoice.h"

class QDialogButtonBox;
class QListWidget;
class QPushButton;

namespace tsy {

class TAddLocalLanguageDataForm : public QDialog {
  Q_OBJECT
 public:
  TAddLocalLanguageDataForm(const std::vector<TLanguageChoice>& Choices, QWidget* Parent = nullptr);
  // The selected line's choice; nullptr without a selection.
  const TLanguageChoice* Choice() const;
  QListWidget* List() const { return FList; }
  QPushButton* OkButton() const;

 private:
  std::vector<TLanguageChoice> FChoices;
  QListWidget* FList;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
