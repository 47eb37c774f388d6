#pragma once
// "Add Character to Glyph Index Mapping": picks a character from the Unicode
// blocks, or from the Macintosh character set for a Macintosh subtable, and
// shows which glyph each one is mapped to in the subtable being edited.
#include <QAbstractTableModel>
#include <QDialog>
#include <cstdint>
#include <vector>

class QTreeView;
class QTreeWidget;

namespace tsy {

class TCmapEncodingSubTable;

// The character rows: code, glyph, name, computed only for the rows shown
// (a CJK block has 20,992 of them).
class TCharacterRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TCharacterRowsModel(const TCmapEncodingSubTable& Subtable, bool MacCodes, bool Hexadecimal, QObject* Parent);
  void SetCodes(std::vector<uint32_t> Codes);
  uint32_t Code(int Row) const { return FCodes.at(size_t(Row)); }
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

 private:
  const TCmapEncodingSubTable& FSubtable;
  bool FMacCodes;
  bool FHex;
  std::vector<uint32_t> FCodes;
};

class TAddCharacterToGlyphIndexMappingForm : public QDialog {
  Q_OBJECT
 public:
  // MacCodes: the Macintosh character set instead of the Unicode blocks.
  TAddCharacterToGlyphIndexMappingForm(const TCmapEncodingSubTable& Subtable, bool MacCodes, bool Hexadecimal,
                                       QWidget* Parent = nullptr);
  // The selected character, -1 when none.
  int64_t ChosenCode() const;
  QTreeWidget* Blocks() const { return FBlocks; }
  QTreeView* Characters() const { return FCharacters; }
  TCharacterRowsModel* Rows() const { return FRows; }
  void SelectBlock(int Row);

 private:
  void BlockSelected();
  bool FMacCodes;
  QTreeWidget* FBlocks;
  QTreeView* FCharacters;
  TCharacterRowsModel* FRows;
};

}  // namespace tsy
