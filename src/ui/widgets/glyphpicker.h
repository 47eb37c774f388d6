#pragma once
// The glyph picker of the wizards: "Available" and "Selected" glyph lists,
// each an ascending vector of glyph indexes, with ">>", ">", "<" and "<<".
// A move is one pass over both vectors (the moved glyphs merged into the
// target at their ascending places) and one selection of ranges in the
// target, and rows are drawn only when painted, so moving all 65,535 glyphs
// of a font takes no longer than showing them.
#include <QWidget>
#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;

namespace tsy {

class TGlyphListView;
class TTrueTypeFont;

struct TGlyphMoveResult {
  std::vector<int> Source;  // what stays in the source list
  std::vector<int> Target;  // the target list with the moved glyphs merged in
  // Rows of Target that hold moved glyphs, ascending.
  std::vector<int> MovedRows;
};

// Moves the glyphs at Rows (ascending row numbers of Source) into Target.
// Both lists are ascending. With a Limit (0: none), the rows are walked from
// the last to the first and a row is skipped while Target already holds
// Limit glyphs, so the last rows are the ones that go.
TGlyphMoveResult MoveGlyphRows(const std::vector<int>& Source, const std::vector<int>& Target,
                               const std::vector<int>& Rows, size_t Limit = 0);

class TGlyphPicker : public QWidget {
  Q_OBJECT
 public:
  TGlyphPicker(const TTrueTypeFont* Font, QWidget* Parent = nullptr);

  // Every glyph of the font available, none selected, the first available
  // row current.
  void Reset();
  // Makes Glyph the current row of the available list, scrolled to (the
  // overview's selection, so the user starts where they were).
  void StartAt(int Glyph);
  // At most Limit glyphs can be selected (0: no limit).
  void SetLimit(size_t Limit) { FLimit = Limit; }
  const std::vector<int>& Available() const;
  const std::vector<int>& Selected() const;

  // The buttons' moves.
  void AddAll();
  void AddChosen();
  void RemoveChosen();
  void RemoveAll();

  TGlyphListView* AvailableList() const { return FAvailable; }
  TGlyphListView* SelectedList() const { return FSelected; }
  QLabel* AvailableLabel() const { return FAvailableLabel; }
  QLabel* SelectedLabel() const { return FSelectedLabel; }
  QPushButton* AddAllButton() const { return FAddAll; }
  QPushButton* AddButton() const { return FAdd; }
  QPushButton* RemoveButton() const { return FRemove; }
  QPushButton* RemoveAllButton() const { return FRemoveAll; }

 signals:
  // The contents of the lists changed.
  void Changed();

 private:
  void Move(TGlyphListView* From, TGlyphListView* To, const std::vector<int>& Rows, size_t Limit);
  static std::vector<int> ChosenRows(const TGlyphListView* List);
  void UpdateState();

  const TTrueTypeFont* FFont;
  size_t FLimit = 0;
  TGlyphListView* FAvailable;
  TGlyphListView* FSelected;
  QLabel* FAvailableLabel;
  QLabel* FSelectedLabel;
  QPushButton* FAddAll;
  QPushButton* FAdd;
  QPushButton* FRemove;
  QPushButton* FRemoveAll;
};

}  // namespace tsy
