#include "dialogs/bitchecklistform.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "controls/manualpage.h"

namespace tsy {

TBitCheckListForm::TBitCheckListForm(const QString& Caption, const QStringList& Lines,
                                     const std::vector<uint32_t>& Words, const QString& ManualPage, QWidget* Parent)
    : QDialog(Parent), FWords(Words) {
  setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(this);
  FList = new QListWidget(this);
  layout->addWidget(FList);
  for (int bit = 0; bit < Lines.size(); ++bit) {
    auto* item = new QListWidgetItem(Lines[bit], FList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    const size_t word = size_t(bit / 32);
    const bool set = word < FWords.size() && (FWords[word] >> (bit % 32) & 1u);
    item->setCheckState(set ? Qt::Checked : Qt::Unchecked);
  }
  if (FList->count() > 0) FList->setCurrentRow(0);
  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  if (!ManualPage.isEmpty()) AddHelpButton(FButtons, ManualPage);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(FButtons);
  resize(420, 460);
}

void TBitCheckListForm::SetLines(const QStringList& Lines) {
  for (int i = 0; i < FList->count() && i < Lines.size(); ++i) FList->item(i)->setText(Lines[i]);
}

std::vector<uint32_t> TBitCheckListForm::Words() const {
  std::vector<uint32_t> words = FWords;
  for (int bit = 0; bit < FList->count(); ++bit) {
    const size_t word = size_t(bit / 32);
    if (word >= words.size()) words.resize(word + 1, 0);
    const uint32_t mask = 1u << (bit % 32);
    if (FList->item(bit)->checkState() == Qt::Checked)
      words[word] |= mask;
    else
      words[word] &= ~mask;
  }
  return words;
}

}  // namespace tsy
