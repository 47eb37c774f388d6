#pragma once
// "Font Tables": every table of the font on two pages, "Supported" and
// "Unsupported". Unsupported (raw) tables can be marked for deletion, and
// the hinting (hinting tables and glyph instructions) for removal; nothing
// changes in the font before the command confirms.
#include <QDialog>
#include <string>
#include <vector>

#include "document/fonttablelist.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tsy {

class TTrueTypeFont;

class TFontTablesForm : public QDialog {
  Q_OBJECT
 public:
  TFontTablesForm(const TTrueTypeFont& Font, bool GlyphInstructions, QWidget* Parent = nullptr);

  const std::vector<std::string>& DeleteTags() const { return FDeleteTags; }
  bool RemoveHinting() const { return FRemoveHinting; }

  void DeleteSelected();
  void RemoveHintingClicked();

  QTabWidget* Pages() const { return FPages; }
  QTreeWidget* SupportedList() const { return FSupported; }
  QTreeWidget* UnsupportedList() const { return FUnsupported; }
  QPushButton* DeleteButton() const { return FDelete; }
  QPushButton* RemoveHintingButton() const { return FRemoveHintingButton; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  void FillSupported();
  TFontTableRows FRows;
  std::vector<std::string> FDeleteTags;
  bool FRemoveHinting = false;
  QTabWidget* FPages;
  QTreeWidget* FSupported;
  QTreeWidget* FUnsupported;
  QPushButton* FDelete;
  QPushButton* FRemoveHintingButton;
  QDialogButtonBox* FButtons;
};

}  // namespace tsy
