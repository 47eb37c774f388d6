#pragma once
// "Select Composite Glyph Member": a grid of every glyph of the font and
// three searches (part of a PostScript name, a character of a platform, an
// index) to pick the glyph that joins a composite glyph as a member. The
// composite itself and every glyph that uses it can be looked at but not
// taken: either would make the composite contain itself.
#include <QAbstractScrollArea>
#include <QDialog>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "controls/noticebox.h"
#include "controls/typedglyphsearch.h"
#include "document/glyphfinder.h"
#include "settings/platforminformation.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tsy {

class TTrueTypeFontManager;
class TSelectCompositeGlyphMemberForm;

// The chooser's glyph grid: cells as the overview's, the chosen glyph in
// navy, each glyph drawn straight onto the grid.
class TMemberChooserGrid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  TMemberChooserGrid(TSelectCompositeGlyphMemberForm& Form, const TTrueTypeFontManager& Manager, QWidget* Parent);

  int CellWidth() const { return FCellWidth; }
  int CellHeight() const { return FCellHeight; }
  // At least 1, also before the first layout gives the grid its width.
  int Columns() const;
  int Rows() const;
  int TopRow() const;
  int GlyphAt(QPoint ViewportPos) const;
  QRect CellRect(int Glyph) const;
  // Scrolls Glyph's row into view when it is outside.
  void ShowGlyph(int Glyph);
  void UpdateScrollBar();

 signals:
  void cellSelected(int Glyph);
  void cellDoubleClicked(int Glyph);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;

 private:
  TTypedGlyphSearch FSearch;
  void PaintCell(QPainter& P, int Glyph, const QRect& Cell);

  TSelectCompositeGlyphMemberForm& FForm;
  const TTrueTypeFontManager& FManager;
  int FCellWidth;
  int FCellHeight;
  bool FShowCaption;
  std::vector<std::string> FCaptions;
  std::vector<uint8_t> FTypes;
  std::vector<bool> FMapped;
};

class TSelectCompositeGlyphMemberForm : public QDialog {
  Q_OBJECT
 public:
  enum TPage { pgName = 0, pgMapping = 1, pgIndex = 2 };

  // G is the composite (or empty) glyph that gets the member.
  TSelectCompositeGlyphMemberForm(const TTrueTypeFontManager& Manager, int G, QWidget* Parent = nullptr);

  // -1 until a glyph is chosen.
  int Chosen() const { return FChosen; }
  bool IsAcceptable(int Glyph) const;
  // Moves the grid to Glyph and chooses it.
  void FocusGlyph(int Glyph);
  void ChooseCell(int Glyph);
  void FindNextName();
  void FindMapping();
  void FindIndex();
  // The settings the chooser keeps after OK: the page and the platform.
  void SaveChoices();

  TMemberChooserGrid* Grid() const { return FGrid; }
  QTabWidget* Pages() const { return FPages; }
  QLineEdit* NameField() const { return FName; }
  QComboBox* PlatformBox() const { return FPlatform; }
  QLineEdit* CodeField() const { return FCode; }
  QLineEdit* IndexField() const { return FIndex; }
  QPushButton* OkButton() const { return FOk; }
  QPushButton* FindNameButton() const { return FFindName; }
  QPushButton* FindMappingButton() const { return FFindMapping; }
  QPushButton* FindIndexButton() const { return FFindIndex; }
  int SearchStart() const { return FFinder.SearchStart(); }

  // How messages reach the user (Error false: the end-of-search note);
  // replaceable for tests.
  using TMessage = TNoticeHandler;
  static TMessage SetMessageHandler(TMessage Handler);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Report(int Glyph);
  void Message(const QString& Text, bool Error);
  void UpdateOk();

  const TTrueTypeFontManager& FManager;
  int FGlyph;
  int FChosen = -1;
  bool FReady = false;
  std::unordered_set<int32_t> FUsers;
  TGlyphFinder FFinder;
  TPlatformInformation FInfo;
  TPlatformStrings FLines;

  TMemberChooserGrid* FGrid;
  QTabWidget* FPages;
  QLineEdit* FName;
  QComboBox* FPlatform;
  QLineEdit* FCode;
  QLineEdit* FIndex;
  QPushButton* FFindName;
  QPushButton* FFindMapping;
  QPushButton* FFindIndex;
  QPushButton* FOk;
};

// Add Composite Glyph Member: the chooser for G; on OK the chosen glyph
// joins G. Returns whether a level was recorded.
bool AddCompositeGlyphMember(TTrueTypeFontManager& Manager, int G, QWidget* Parent);

}  // namespace tsy
