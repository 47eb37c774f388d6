/*
 * A dialog that lists the installed fonts by name, file name and size. Each row keeps the full
 * path in its name cell's user role and the raw byte count in its size cell. The list stays in the
 * given order until a header is clicked; each click sorts by that column, and clicking the same
 * column again flips the order. A change of selection shows the first selected path and turns OK
 * on only while something is selected. Double-clicking accepts. SelectedFiles hands back up to
 * kMaxChosen paths.
 */
#include "dialogs/installedfontsform.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/manualpage.h"

namespace tsy {

namespace {

enum { kNameColumn, kFileColumn, kSizeColumn };
constexpr int kPathRole = Qt::UserRole;
constexpr int kSizeRole = Qt::UserRole + 1;

// Names and file names compare without case first, with case breaking ties;
// sizes compare as numbers.
class TFontItem : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& Other) const override {
    // An item outside a tree compares by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (column == kSizeColumn) return data(kSizeColumn, kSizeRole).toLongLong() < Other.data(kSizeColumn, kSizeRole).toLongLong();
    const QString a = text(column), b = Other.text(column);
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Example: "arial" and "Arial" tie without case, so the case-sensitive order decides. 'A'
    // sorts before 'a', so "Arial" comes first.
    return c != 0 ? c < 0 : a.compare(b, Qt::CaseSensitive) < 0;
  }
};

}  // namespace

QString TInstalledFontsForm::SizeText(int64_t Bytes) {
  // Whole kilobytes, truncated: 1023 bytes show as "0K" and 1500 as "1K". A negative size shows as
  // "0K".
  return QStringLiteral("%1K").arg(Bytes < 0 ? 0 : Bytes / 1024);
}

TInstalledFontsForm::TInstalledFontsForm(const TFontList& Fonts, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Installed Fonts (%1)").arg(Fonts.Count()));
  auto* layout = new QVBoxLayout(this);
  FList = new QTreeWidget(this);
  FList->setRootIsDecorated(false);
  FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FList->setHeaderLabels({QStringLiteral("Font Name"), QStringLiteral("Filename"), QStringLiteral("Size    ")});
  FList->headerItem()->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
  for (size_t i = 0; i < Fonts.Count(); ++i) {
    const TFontInfo& info = Fonts.Items(i);
    const QString path = QString::fromStdString(info.FileName);
    auto* item = new TFontItem(FList);
    item->setText(kNameColumn, QString::fromStdString(info.FontName));
    item->setText(kFileColumn, QFileInfo(path).fileName());
    item->setText(kSizeColumn, SizeText(info.FileSize));
    item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Only the base file name is displayed, so the full path travels in the item's data for
    // SelectedFiles and the label.
    item->setData(kNameColumn, kPathRole, path);
    // The size text holds truncated kilobytes, so sorting uses the exact byte count stored here.
    item->setData(kSizeColumn, kSizeRole, qlonglong(info.FileSize));
  }
  FList->header()->setSectionsClickable(true);
  // Sorting is never switched on for the tree, so the indicator is hidden until SortByColumn first
  // sorts.
  FList->header()->setSortIndicatorShown(false);
  FList->setColumnWidth(kNameColumn, 260);
  FList->setColumnWidth(kFileColumn, 200);
  layout->addWidget(FList);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Filename:"), this));
  FFileName = new QLabel(this);
  FFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(FFileName, 1);
  layout->addLayout(row);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("installedfonts"));
  layout->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QTreeWidget::itemSelectionChanged, this, &TInstalledFontsForm::SelectionChanged);
  connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(FList->header(), &QHeaderView::sectionClicked, this, &TInstalledFontsForm::SortByColumn);

  if (FList->topLevelItemCount() > 0) FList->setCurrentItem(FList->topLevelItem(0));
  // Called directly so that an empty list also ends with an empty label and OK disabled.
  SelectionChanged();
  resize(620, 440);
}

void TInstalledFontsForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FList->setFocus();
}

void TInstalledFontsForm::SortByColumn(int Column) {
  // Example: clicking Size twice sorts ascending and then descending; clicking Filename next
  // starts ascending again.
  if (Column == FSortColumn)
    FSortOrder = FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  else
    FSortOrder = Qt::AscendingOrder;
  FSortColumn = Column;
  // The items read the sort column from the header while they are compared.
  FList->header()->setSortIndicatorShown(true);
  FList->header()->setSortIndicator(Column, FSortOrder);
  FList->sortItems(Column, FSortOrder);
}

QStringList TInstalledFontsForm::SelectedFiles() const {
  QStringList result;
  // Paths come in the list's current sorted order, not in the order they were selected, and stop
  // once kMaxChosen are taken.
  for (int i = 0; i < FList->topLevelItemCount() && result.size() < kMaxChosen; ++i) {
    QTreeWidgetItem* item = FList->topLevelItem(i);
    if (item->isSelected()) result.append(item->data(kNameColumn, kPathRole).toString());
  }
  return result;
}

void TInstalledFontsForm::SelectionChanged() {
  QString first;
  // Only the first selected row, in list order, is shown.
  for (int i = 0; i < FList->topLevelItemCount() && first.isEmpty(); ++i)
    if (FList->topLevelItem(i)->isSelected()) first = FList->topLevelItem(i)->data(kNameColumn, kPathRole).toString();
  FFileName->setText(first);
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(!first.isEmpty());
}

}  // namespace tsy
