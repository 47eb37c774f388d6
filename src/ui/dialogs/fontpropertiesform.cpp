#include "dialogs/fontpropertiesform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "document/fontinformation.h"

namespace tsy {

TFontPropertiesForm::TFontPropertiesForm(const TTrueTypeFont& Font, const QString& FileName, const QString& UpdateError,
                                         QWidget* Parent)
    : QDialog(Parent), FFileName(FileName) {
  setWindowTitle(QStringLiteral("Font Information"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("Filename:"), this);
  FFileLabel = new QLabel(this);
  FFileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FFileLabel->setToolTip(FileName);
  // The label takes what width the dialog gives; the text is shortened to it.
  FFileLabel->setMinimumWidth(1);
  FFileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(caption);
  layout->addWidget(FFileLabel);
  FList = new QTreeWidget(this);
  FList->setColumnCount(2);
  FList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const TFontInformationRow& row : FontInformationRows(Font, UpdateError.toStdString())) {
    auto* item = new QTreeWidgetItem(FList, {QString::fromStdString(row.Name), QString::fromStdString(row.Value)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (row.Name == "Error") item->setToolTip(1, QString::fromStdString(row.Value));
  }
  FList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FList->header()->setStretchLastSection(true);
  layout->addWidget(FList, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  AddHelpButton(buttons, QStringLiteral("fontinformation"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(460, 560);
  ShowFileName();
}

void TFontPropertiesForm::ShowFileName() {
  const int width =
      std::max(0, this->width() - 16 - layout()->contentsMargins().left() - layout()->contentsMargins().right());
  FFileLabel->setText(FFileLabel->fontMetrics().elidedText(FFileName, Qt::ElideMiddle, width));
}

void TFontPropertiesForm::resizeEvent(QResizeEvent* Event) {
  QDialog::resizeEvent(Event);
  ShowFileName();
}

}  // namespace tsy
