/*
 * Implements a two-list glyph picker. MoveGlyphRows works on plain vectors and returns what stays,
 * the merged target and the rows the moved glyphs landed on. TGlyphPicker::Move applies that
 * result to both list models, selects the moved rows as contiguous ranges and refreshes labels and
 * buttons. The four buttons and double clicks on either list all go through Move, and only moves
 * into the selected list carry FLimit. UpdateState runs after each selection change and each move,
 * and Changed is emitted after each reset and each move that changed something.
 */
#include "widgets/glyphpicker.h"

#include <QGridLayout>
#include <QItemSelection>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "controls/glyphlist.h"
#include "fontfile/truetypefont.h"

namespace tsy {

TGlyphMoveResult MoveGlyphRows(const std::vector<int>& Source, const std::vector<int>& Target,
                               const std::vector<int>& Rows, size_t Limit) {
  // Which rows go: all of them, or with a limit the last ones that fit.
  size_t first = 0;
  if (Limit > 0) {
    // With Limit 5 and 3 target glyphs, room is 2, so of Rows {1, 4, 7} first is 1 and rows 4 and
    // 7 go; a full target gives room 0 and first = Rows.size(), so nothing moves.
    const size_t room = Target.size() >= Limit ? 0 : Limit - Target.size();
    first = Rows.size() > room ? Rows.size() - room : 0;
  }
  TGlyphMoveResult r;
  std::vector<int> moved;
  moved.reserve(Rows.size() - first);
  r.Source.reserve(Source.size());
  size_t k = first;
  for (size_t i = 0; i < Source.size(); ++i) {
    // A single pass over Source that depends on Rows being ascending and free of duplicates; a row
    // that is never matched simply stays.
    if (k < Rows.size() && size_t(Rows[k]) == i) {
      moved.push_back(Source[i]);
      ++k;
    } else {
      r.Source.push_back(Source[i]);
    }
  }
  r.Target.reserve(Target.size() + moved.size());
  r.MovedRows.reserve(moved.size());
  size_t a = 0, b = 0;
  while (a < Target.size() || b < moved.size()) {
    // A merge of two ascending vectors: Target {2, 9} with moved {5} gives {2, 5, 9} and MovedRows
    // {1}; on equal values the target's glyph goes first.
    if (b < moved.size() && (a >= Target.size() || moved[b] < Target[a])) {
      r.MovedRows.push_back(int(r.Target.size()));
      r.Target.push_back(moved[b++]);
    } else {
      r.Target.push_back(Target[a++]);
    }
  }
  return r;
}

TGlyphPicker::TGlyphPicker(const TTrueTypeFont* Font, QWidget* Parent) : QWidget(Parent), FFont(Font) {
  FAvailable = new TGlyphListView(new TGlyphListModel(Font), this);
  FSelected = new TGlyphListView(new TGlyphListModel(Font), this);
  FAvailableLabel = new QLabel(this);
  FSelectedLabel = new QLabel(this);
  FAvailableLabel->setBuddy(FAvailable);
  FSelectedLabel->setBuddy(FSelected);
  FAddAll = new QPushButton(QStringLiteral(">>"), this);
  FAdd = new QPushButton(QStringLiteral(">"), this);
  FRemove = new QPushButton(QStringLiteral("<"), this);
  FRemoveAll = new QPushButton(QStringLiteral("<<"), this);
  FAddAll->setToolTip(QStringLiteral("Add all available glyphs"));
  FAdd->setToolTip(QStringLiteral("Add glyphs"));
  FRemove->setToolTip(QStringLiteral("Remove glyphs"));
  FRemoveAll->setToolTip(QStringLiteral("Remove all glyphs"));
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  // With autoDefault off, these buttons never become a dialog's default button, so Enter does not
  // trigger them.
  for (QPushButton* b : {FAddAll, FAdd, FRemove, FRemoveAll}) {
    b->setAutoDefault(false);
    b->setFixedWidth(40);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(FAvailableLabel, 0, 0);
  grid->addWidget(FSelectedLabel, 0, 2);
  grid->addWidget(FAvailable, 1, 0);
  grid->addLayout(buttons, 1, 1);
  grid->addWidget(FSelected, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);
  for (TGlyphListView* list : {FAvailable, FSelected}) {
    list->setMinimumSize(160, 200);
    // The > and < buttons follow each list's selection through UpdateState.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGlyphPicker::UpdateState);
  }
  connect(FAddAll, &QPushButton::clicked, this, &TGlyphPicker::AddAll);
  connect(FAdd, &QPushButton::clicked, this, &TGlyphPicker::AddChosen);
  connect(FRemove, &QPushButton::clicked, this, &TGlyphPicker::RemoveChosen);
  connect(FRemoveAll, &QPushButton::clicked, this, &TGlyphPicker::RemoveAll);
  connect(FAvailable, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& I) { Move(FAvailable, FSelected, {I.row()}, FLimit); });
  connect(FSelected, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& I) { Move(FSelected, FAvailable, {I.row()}, 0); });
  Reset();
}

const std::vector<int>& TGlyphPicker::Available() const { return FAvailable->GlyphModel()->Glyphs(); }
const std::vector<int>& TGlyphPicker::Selected() const { return FSelected->GlyphModel()->Glyphs(); }

void TGlyphPicker::Reset() {
  // A null font leaves both lists empty.
  std::vector<int> all(FFont ? FFont->GlyphCount() : 0);
  std::iota(all.begin(), all.end(), 0);
  FAvailable->GlyphModel()->SetGlyphs(std::move(all));
  FSelected->GlyphModel()->SetGlyphs({});
  // The first row is made current so that keyboard navigation starts at the top.
  if (!Available().empty()) FAvailable->setCurrentIndex(FAvailable->model()->index(0, 0));
  UpdateState();
  emit Changed();
}

void TGlyphPicker::StartAt(int Glyph) { FAvailable->GoToGlyph(Glyph); }

std::vector<int> TGlyphPicker::ChosenRows(const TGlyphListView* List) {
  // Ranges, not single indexes: selecting every row of a long list is one
  // range and cheap to walk.
  std::vector<int> rows;
  // Selection ranges can overlap and come in any order, so rows are sorted and de-duplicated to
  // match what MoveGlyphRows expects.
  for (const QItemSelectionRange& range : List->selectionModel()->selection())
    for (int r = range.top(); r <= range.bottom(); ++r) rows.push_back(r);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TGlyphPicker::Move(TGlyphListView* From, TGlyphListView* To, const std::vector<int>& Rows, size_t Limit) {
  if (Rows.empty()) return;
  TGlyphMoveResult r = MoveGlyphRows(From->GlyphModel()->Glyphs(), To->GlyphModel()->Glyphs(), Rows, Limit);
  const size_t before = From->GlyphModel()->Glyphs().size();
  // When the limit left no room, the models, selections and Changed stay untouched.
  if (r.Source.size() == before) return;  // nothing fitted
  From->GlyphModel()->SetGlyphs(std::move(r.Source));
  To->GlyphModel()->SetGlyphs(std::move(r.Target));
  QItemSelection selection;
  // Consecutive moved rows become one range: {3, 4, 5, 9} selects 3..5 and 9..9, and adding every
  // glyph makes a single range.
  for (size_t i = 0; i < r.MovedRows.size();) {
    size_t j = i;
    while (j + 1 < r.MovedRows.size() && r.MovedRows[j + 1] == r.MovedRows[j] + 1) ++j;
    selection.select(To->model()->index(r.MovedRows[i], 0), To->model()->index(r.MovedRows[j], 0));
    i = j + 1;
  }
  To->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (!r.MovedRows.empty()) {
    const QModelIndex first = To->model()->index(r.MovedRows.front(), 0);
    // NoUpdate moves the current row to the first moved glyph without changing the selection just
    // made.
    To->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    To->scrollTo(first);
  }
  UpdateState();
  emit Changed();
}

void TGlyphPicker::AddAll() {
  // Every row is passed; with a limit, MoveGlyphRows keeps only the last ones that fit.
  std::vector<int> rows(Available().size());
  std::iota(rows.begin(), rows.end(), 0);
  Move(FAvailable, FSelected, rows, FLimit);
}

void TGlyphPicker::AddChosen() { Move(FAvailable, FSelected, ChosenRows(FAvailable), FLimit); }
void TGlyphPicker::RemoveChosen() { Move(FSelected, FAvailable, ChosenRows(FSelected), 0); }

void TGlyphPicker::RemoveAll() {
  std::vector<int> rows(Selected().size());
  std::iota(rows.begin(), rows.end(), 0);
  Move(FSelected, FAvailable, rows, 0);
}

void TGlyphPicker::UpdateState() {
  FAvailableLabel->setText(QStringLiteral("Available (%1)").arg(Available().size()));
  FSelectedLabel->setText(QStringLiteral("Selected (%1)").arg(Selected().size()));
  FAdd->setEnabled(FAvailable->selectionModel()->hasSelection());
  FRemove->setEnabled(FSelected->selectionModel()->hasSelection());
  FAddAll->setEnabled(!Available().empty());
  FRemoveAll->setEnabled(!Selected().empty());
}

}  // namespace tsy
