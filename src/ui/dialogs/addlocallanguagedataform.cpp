#include "dialogs/addlocallanguagedataform.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/manualpage.h"

namespace tsy {

TAddLocalLanguageDataForm::TAddLocalLanguageDataForm(const std::vector<TLanguageChoice>& Choices, QWidget* Parent)
    : QDialog(Parent), FChoices(Choices) {
  setWindowTitle(QStringLiteral("Add Language and Locale"));
  auto* layout = new QVBoxLayout(this);
  FList = new QListWidget(this);
  for (const TLanguageChoice& c : FChoices) FList->addItem(QString::fromStdString(c.Caption));
  layout->addWidget(FList, 1);
  FButtons = OkCancel(this, QStringLiteral("addlanguage"));
  layout->addWidget(FButtons);
  OkButton()->setDefault(true);
  OkButton()->setEnabled(false);
  connect(FList, &QListWidget::itemSelectionChanged, this,
          [this] { OkButton()->setEnabled(!FList->selectedItems().isEmpty()); });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] {
    if (Choice()) accept();
  });
  resize(340, 420);
}

QPushButton* TAddLocalLanguageDataForm::OkButton() const { return FButtons->button(QDialogButtonBox::Ok); }

const TLanguageChoice* TAddLocalLanguageDataForm::Choice() const {
  const QList<QListWidgetItem*> selected = FList->selectedItems();
  if (selected.isEmpty()) return nullptr;
  const int row = FList->row(selected.first());
  return row >= 0 && size_t(row) < FChoices.size() ? &FChoices[size_t(row)] : nullptr;
}

}  // namespace tsy
