/*
 * A dialog pairs a block list with a character table. Choosing a block, through OnChoiceChanged,
 * refills TCharacterRowsModel with that block's codes. Each row shows the code, the glyph the cmap
 * subtable maps it to, and a Unicode name. In Mac mode a single block lists the standard Mac
 * glyphs' codes. ChosenCode reads the selected row once the dialog is accepted.
 */
#include "dialogs/addcharacterform.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/macglyphs.h"
#include "unicode/unicodedata.h"

namespace tsy {

namespace {

// Every number in the dialog goes through FormatOverviewNumber, decimal or hexadecimal as chosen.
QString Number(int64_t Value, bool Hex) { return QString::fromStdString(FormatOverviewNumber(Value, Hex)); }

}  // namespace

TCharacterRowsModel::TCharacterRowsModel(const TCmapEncodingSubTable& Subtable, bool MacCodes, bool Hexadecimal,
                                         QObject* Parent)
    : QAbstractTableModel(Parent), FSubtable(Subtable), FMacCodes(MacCodes), FHex(Hexadecimal) {}

void TCharacterRowsModel::SetCodes(std::vector<uint32_t> Codes) {
  beginResetModel();
  FCodes = std::move(Codes);
  endResetModel();
}

int TCharacterRowsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : int(FCodes.size());
}

int TCharacterRowsModel::columnCount(const QModelIndex& Parent) const { return Parent.isValid() ? 0 : 3; }

QVariant TCharacterRowsModel::data(const QModelIndex& Index, int Role) const {
  // Only display text is given; rows past the count and other roles are empty.
  if (!Index.isValid() || Index.row() >= rowCount() || Role != Qt::DisplayRole) return {};
  const uint32_t code = FCodes[size_t(Index.row())];
  switch (Index.column()) {
    case 0:
      return Number(code, FHex);
    case 1: {
      // A negative result means the code has no mapping, and that cell stays empty.
      const int32_t g = FSubtable.GlyphOf(code);
      return g < 0 ? QString() : Number(g, FHex);
    }
    default: {
      const TUnicodeNames& names = UnicodeNames();
      if (FMacCodes) {
        // Mac codes are named through their Unicode value; a result of 0 or below gives no name.
        const int u = MacRomanToUnicode(int(code));
        return u > 0 ? QString::fromStdString(names.NameOf(uint32_t(u))) : QString();
      }
      std::string name = names.NameOf(code);
      // An unnamed code inside a labelled range shows that label in angle brackets.
      if (name.empty() && !names.RangeLabelOf(code).empty()) name = "<" + names.RangeLabelOf(code) + ">";
      return QString::fromStdString(name);
    }
  }
}

QVariant TCharacterRowsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"Value", "Glyph", "Name"};
  // Sections outside the three columns get no title.
  return Section >= 0 && Section < 3 ? QString::fromLatin1(kTitles[Section]) : QVariant();
}

TAddCharacterToGlyphIndexMappingForm::TAddCharacterToGlyphIndexMappingForm(const TCmapEncodingSubTable& Subtable,
                                                                           bool MacCodes, bool Hexadecimal,
                                                                           QWidget* Parent)
    : QDialog(Parent), FMacCodes(MacCodes) {
  setWindowTitle(QStringLiteral("Add Character to Glyph Index Mapping"));
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* blocksLabel = new QLabel(QStringLiteral("Unicode &Blocks"), this);
  FBlocks = new QTreeWidget(this);
  FBlocks->setHeaderLabels({QStringLiteral("Start"), QStringLiteral("Stop"), QStringLiteral("Name")});
  FBlocks->setRootIsDecorated(false);
  FBlocks->setUniformRowHeights(true);
  FBlocks->setSelectionMode(QAbstractItemView::SingleSelection);
  blocksLabel->setBuddy(FBlocks);
  left->addWidget(blocksLabel);
  left->addWidget(FBlocks, 1);
  auto* right = new QVBoxLayout;
  auto* charactersLabel = new QLabel(QStringLiteral("&Characters"), this);
  FCharacters = new QTreeView(this);
  // The model is parented to the dialog and keeps a reference to Subtable, which must outlive the
  // dialog.
  FRows = new TCharacterRowsModel(Subtable, MacCodes, Hexadecimal, this);
  FCharacters->setModel(FRows);
  FCharacters->setRootIsDecorated(false);
  FCharacters->setUniformRowHeights(true);
  FCharacters->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FCharacters->setSelectionBehavior(QAbstractItemView::SelectRows);
  charactersLabel->setBuddy(FCharacters);
  right->addWidget(charactersLabel);
  right->addWidget(FCharacters, 1);
  lists->addLayout(left, 1);
  lists->addLayout(right, 1);
  layout->addLayout(lists, 1);
  layout->addWidget(OkCancel(this, QStringLiteral("addmapping")));

  if (MacCodes) {
    // Mac mode has one block covering codes 0 to 255.
    new QTreeWidgetItem(FBlocks, {Number(0, Hexadecimal), Number(255, Hexadecimal), QStringLiteral("Mac Characters")});
  } else {
    const TUnicodeBlocks& blocks = UnicodeBlocks();
    for (size_t i = 0; i < blocks.Count(); ++i) {
      const TUnicodeBlock& b = blocks.Items(i);
      new QTreeWidgetItem(FBlocks,
                          {Number(b.Start, Hexadecimal), Number(b.Stop, Hexadecimal), QString::fromStdString(b.Name)});
    }
  }
  // Only Start and Stop are sized to their contents; Name keeps the rest of the width.
  for (int c = 0; c < 2; ++c) FBlocks->resizeColumnToContents(c);
  // QTreeWidget has its selection model from construction, so connecting here is valid.
  OnChoiceChanged(FBlocks, this, [this] { BlockSelected(); });
  connect(FCharacters, &QTreeView::doubleClicked, this, [this] {
    // A double-click accepts only when exactly one row is selected.
    if (FCharacters->selectionModel()->selectedRows().size() == 1) accept();
  });
  // SelectBlock also calls BlockSelected directly, so the table is filled even when setting the
  // current item causes no selection change.
  SelectBlock(0);
  FCharacters->setColumnWidth(0, 80);
  FCharacters->setColumnWidth(1, 70);
  resize(860, 520);
}

void TAddCharacterToGlyphIndexMappingForm::SelectBlock(int Row) {
  // A row out of range leaves the current block alone but still refreshes the table.
  if (Row >= 0 && Row < FBlocks->topLevelItemCount()) FBlocks->setCurrentItem(FBlocks->topLevelItem(Row));
  BlockSelected();
}

void TAddCharacterToGlyphIndexMappingForm::BlockSelected() {
  std::vector<uint32_t> codes;
  QTreeWidgetItem* block = ChosenItem(FBlocks);
  const int row = block ? FBlocks->indexOfTopLevelItem(block) : -1;
  // The Mac block holds the MacCode of each standard Mac glyph in table order, skipping entries
  // whose MacCode is 0xFFFF.
  if (FMacCodes && row == 0) {
    for (int i = 0; i < kStandardMacGlyphCount; ++i)
      if (StandardMacGlyph(i).MacCode != 0xFFFF) codes.push_back(StandardMacGlyph(i).MacCode);
  } else if (!FMacCodes && row >= 0 && size_t(row) < UnicodeBlocks().Count()) {
    const TUnicodeBlock& b = UnicodeBlocks().Items(size_t(row));
    codes = UnicodeNames().CodesIn(b.Start, b.Stop);
  }
  FRows->SetCodes(std::move(codes));
}

int64_t TAddCharacterToGlyphIndexMappingForm::ChosenCode() const {
  const QModelIndexList rows = FCharacters->selectionModel()->selectedRows();
  // selectedRows lists only rows with every column selected. When there are none, a selected
  // current index still counts, and -1 means no choice.
  if (rows.isEmpty()) {
    const QModelIndex current = FCharacters->currentIndex();
    if (!current.isValid() || !FCharacters->selectionModel()->isSelected(current)) return -1;
    return FRows->Code(current.row());
  }
  // With several rows selected, the first one in the selection's list is taken, which need not be
  // the topmost row.
  return FRows->Code(rows.front().row());
}

}  // namespace tsy
