/*
 * A kerning editor that works on one of two sources. In kern-table mode, changes go straight into
 * the given kern table. In GPOS mode, pairs come from the font's GPOS kerning: FGposRows lists
 * them, and FGposEdited overrides them, where a value sets the pair and nullopt deletes an
 * explicit pair. GposEdits reduces those overrides to real changes. The source selector locks once
 * HasEdits is true, so a mode switch never drops work. The value field and scroll bar mirror the
 * selected pair, and the preview draws the two glyphs spaced by it. Prompts can be swapped through
 * SetKerningPrompts.
 */
#include "dialogs/kerningform.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "common/numeric.h"
#include "controls/extendedspinedit.h"
#include "controls/glyphdrawing.h"
#include "controls/glyphlist.h"
#include "controls/manualpage.h"
#include "controls/numbertext.h"
#include "controls/palettecolor.h"
#include "dialogs/kerningnewpairform.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/kern.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "kerning/gposkern.h"
#include "kerning/kernpairfile.h"

namespace tsy {

namespace {

// The prompts live in this one static. Each empty member falls back to the stock message box, file
// dialog or exec().
TKerningPrompts& Prompts() {
  static TKerningPrompts prompts;
  return prompts;
}

void Inform(QWidget* Parent, const QString& Text) {
  if (Prompts().Inform)
    Prompts().Inform(Parent, Text);
  else
    QMessageBox::information(Parent, QStringLiteral("Information"), Text);
}

void ShowError(QWidget* Parent, const QString& Text) {
  if (Prompts().Error)
    Prompts().Error(Parent, Text);
  else
    QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
}

// The colours a selector offers, the classic sixteen.
struct TNamedColor {
  const char* Name;
  QRgb Rgb;
};
constexpr TNamedColor kColors[] = {
    {"Black", 0x000000},   {"Maroon", 0x800000}, {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},    {"Purple", 0x800080}, {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},  {"Red", 0xFF0000},    {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF}, {"White", 0xFFFFFF},
};

// Each entry carries its QColor as item data, which LeftColor and RightColor read back. The
// default is picked by its caption.
QComboBox* ColorSelector(QWidget* Parent, const char* Default) {
  auto* box = new QComboBox(Parent);
  for (const TNamedColor& c : kColors) {
    QPixmap swatch(16, 16);
    swatch.fill(QColor(c.Rgb));
    box->addItem(QIcon(swatch), QString::fromLatin1(c.Name), QColor(c.Rgb));
  }
  box->setCurrentText(QString::fromLatin1(Default));
  return box;
}

// Round to nearest with halves to even, as the preview's positions are.
int RoundEven(double X) { return int(std::nearbyint(X)); }

// The pair's value field. Text that does not read as a value yet ("", "-",
// "1-") stays as typed: the field's own habit of snapping back to the last
// value it was given would put a stale value into the pair once the scroll
// bar has moved it. The form takes only valid values and shows the pair's
// value again when the field is left.
class TPairValueField : public TvnxExtendedSpinEdit {
 public:
  using TvnxExtendedSpinEdit::TvnxExtendedSpinEdit;

 protected:
  // While the field is enabled, its text is never normalised here. Only a disabled field restores
  // its text through the base class.
  void CheckText() override {
    if (!isEnabled()) TvnxExtendedSpinEdit::CheckText();
  }
};

class TKerningPreview : public QWidget {
 public:
  TKerningPreview(const TKerningForm& Form, QWidget* Parent) : QWidget(Parent), FForm(Form) {
    setFixedSize(449, 237);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The preview owns no state: each repaint asks the form to draw its current selection, so
    // update() is enough after any change.
    FForm.DrawPairPreview(p, width(), height());
  }

 private:
  const TKerningForm& FForm;
};

}  // namespace

// The previous prompts are returned so a caller can put them back.
TKerningPrompts SetKerningPrompts(TKerningPrompts NewPrompts) {
  TKerningPrompts previous = std::move(Prompts());
  Prompts() = std::move(NewPrompts);
  return previous;
}

TKerningForm::TKerningForm(TTableKern& Kern, const TTrueTypeFont& Font, const std::string& FontFileName,
                           bool Hexadecimal, QWidget* Parent, bool OfferGpos)
    : QDialog(Parent), FKern(Kern), FFont(Font), FHexadecimal(Hexadecimal), FReadOnly(Kern.KeepsOriginalBytes()) {
  if (OfferGpos) {
    // A GPOS table this program cannot read leaves the kern table to edit.
    try {
      // A GPOS table that cannot be read leaves FGpos empty, which hides the selector and keeps
      // the form in kern-table mode.
      FGpos = ReadGposKerning(Font);
    } catch (const std::exception&) {
      FGpos.reset();
    }
  }
  // FindRow's binary search and btnNewClick's sorted insert both need these rows in ascending
  // (Left, Right) order.
  if (FGpos) FGposRows = FGpos->ListPairs();
  // HasEdits compares against this snapshot; a read-only table gets no snapshot and is never
  // compared.
  if (!FReadOnly) FKernAtStart = TableBytes(FKern);
  FWhere = new QComboBox(this);
  FWhere->addItem(QStringLiteral("GPOS (what applications use)"));
  FWhere->addItem(QStringLiteral("kern table"));
  FWhere->setVisible(FGpos.has_value());
  // Switching source rebuilds the list from the other rows. UpdateWhereLock disables the selector
  // while edits exist.
  connect(FWhere, &QComboBox::currentIndexChanged, this, [this] {
    FillPairs();
    UpdateNotices();
  });
  auto* whereCaption = new QLabel(QStringLiteral("&Kerning pairs of:"), this);
  whereCaption->setBuddy(FWhere);
  whereCaption->setVisible(FGpos.has_value());
  auto* whereRow = new QHBoxLayout;
  whereRow->addWidget(whereCaption);
  whereRow->addWidget(FWhere);
  whereRow->addStretch(1);
  const QFileInfo file(QString::fromStdString(FontFileName));
  // Example: "MyFont.ttf" suggests "kern_MyFont.txt".
  FSuggested = QStringLiteral("kern_") + file.completeBaseName() + QStringLiteral(".txt");

  FReadOnlyNotice = new QLabel(
      QStringLiteral("This kern table is in a format this program keeps unchanged; its kerning pairs are not listed "
                     "and cannot be edited here."),
      this);
  FGposNotice = new QLabel(QString::fromLatin1(kGposKernNotice), this);
  for (QLabel* notice : {FReadOnlyNotice, FGposNotice}) {
    notice->setWordWrap(true);
    notice->setFrameShape(QFrame::StyledPanel);
    notice->setMargin(4);
  }

  FPairModel = new TGlyphListModel(&Font);
  FPairs = new TGlyphListView(FPairModel, this);
  FPairs->setSelectionMode(QAbstractItemView::SingleSelection);
  FPairs->setMinimumWidth(260);
  FPairs->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches the Delete key on the list; see eventFilter.
  FPairs->installEventFilter(this);
  auto* menu = new QMenu(this);
  FDeleteAll = menu->addAction(QStringLiteral("&Delete All"));
  FSaveToFile = menu->addAction(QStringLiteral("&Save Kerning Pairs to File..."));
  connect(FPairs, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& At) { menu->popup(FPairs->viewport()->mapToGlobal(At)); });
  connect(FDeleteAll, &QAction::triggered, this, &TKerningForm::ClearPairs);
  connect(FSaveToFile, &QAction::triggered, this, [this] { SavePairsAsText(false); });
  connect(FPairs->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TKerningForm::PairClicked);

  auto* leftCaption = new QLabel(QStringLiteral("&Left:"), this);
  auto* rightCaption = new QLabel(QStringLiteral("&Right:"), this);
  leftCaption->setBuddy(FPairs);
  rightCaption->setBuddy(FPairs);
  FLeftText = new QLabel(this);
  FRightText = new QLabel(this);
  auto* labels = new QGridLayout;
  labels->addWidget(leftCaption, 0, 0);
  labels->addWidget(FLeftText, 0, 1);
  labels->addWidget(rightCaption, 1, 0);
  labels->addWidget(FRightText, 1, 1);
  labels->setColumnStretch(1, 1);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  FPreview = new TKerningPreview(*this, frame);
  frameLayout->addWidget(FPreview);

  FValue = new TPairValueField(this);
  FValue->SetDigits(0);
  FValue->SetMinValue(-32768);
  FValue->SetMaxValue(32767);
  FValue->SetIncrement(1);
  FValue->setMaximumWidth(90);
  FValue->installEventFilter(this);
  // Every edit of the text reaches ValueFieldEdited, except text set under ShowValue's signal
  // blockers.
  connect(FValue, &QLineEdit::textChanged, this, &TKerningForm::ValueFieldEdited);
  FBar = new QScrollBar(Qt::Horizontal, this);
  // The range matches the int16_t pair values, as the field's range does.
  FBar->setRange(-32768, 32767);
  FBar->setPageStep(10);
  FBar->setSingleStep(1);
  // Every programmatic set happens under a signal blocker, so whatever
  // arrives here is the user's move.
  connect(FBar, &QScrollBar::valueChanged, this, [this](int V) {
    // The pair takes the bar's value first; the field then shows the stored value without
    // re-entering ValueFieldEdited.
    SetSelectedValue(V);
    if (SelectedPair() >= 0) {
      const QSignalBlocker block(FValue);
      FValue->SetValue(RowPair(SelectedPair()).Value);
    }
  });
  auto* valueRow = new QHBoxLayout;
  auto* valueCaption = new QLabel(QStringLiteral("&Value:"), this);
  valueCaption->setBuddy(FValue);
  valueRow->addWidget(valueCaption);
  valueRow->addWidget(FValue);
  valueRow->addWidget(FBar, 1);

  FLeftColor = ColorSelector(this, "Navy");
  FRightColor = ColorSelector(this, "Green");
  for (QComboBox* box : {FLeftColor, FRightColor})
    connect(box, &QComboBox::currentIndexChanged, FPreview, qOverload<>(&QWidget::update));
  auto* colorRow = new QHBoxLayout;
  auto* leftColorCaption = new QLabel(QStringLiteral("Left c&olour:"), this);
  auto* rightColorCaption = new QLabel(QStringLiteral("Right colo&ur:"), this);
  leftColorCaption->setBuddy(FLeftColor);
  rightColorCaption->setBuddy(FRightColor);
  colorRow->addWidget(leftColorCaption);
  colorRow->addWidget(FLeftColor);
  colorRow->addSpacing(12);
  colorRow->addWidget(rightColorCaption);
  colorRow->addWidget(FRightColor);
  colorRow->addStretch(1);

  FNew = new QPushButton(QStringLiteral("&New..."), this);
  FDelete = new QPushButton(QStringLiteral("&Delete"), this);
  FClear = new QPushButton(QStringLiteral("&Clear"), this);
  FSave = new QPushButton(QStringLiteral("&Save as Text..."), this);
  // With auto-default off, pressing Enter does not trigger these buttons.
  for (QPushButton* b : {FNew, FDelete, FClear, FSave}) b->setAutoDefault(false);
  connect(FNew, &QPushButton::clicked, this, &TKerningForm::btnNewClick);
  connect(FDelete, &QPushButton::clicked, this, &TKerningForm::DeleteSelectedPair);
  connect(FClear, &QPushButton::clicked, this, &TKerningForm::ClearPairs);
  connect(FSave, &QPushButton::clicked, this, [this] { SavePairsAsText(true); });
  auto* buttonRow = new QHBoxLayout;
  for (QPushButton* b : {FNew, FDelete, FClear, FSave}) buttonRow->addWidget(b);
  buttonRow->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addLayout(labels);
  right->addWidget(frame);
  right->addLayout(valueRow);
  right->addLayout(colorRow);
  right->addLayout(buttonRow);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(FPairs, 1);
  columns->addLayout(right);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(whereRow);
  layout->addWidget(FReadOnlyNotice);
  layout->addWidget(FGposNotice);
  layout->addLayout(columns, 1);
  FButtons = OkCancel(this, QStringLiteral("kerning"));
  layout->addWidget(FButtons);
  FillPairs();
  UpdateNotices();
}

// Without a readable GPOS table, this is always false.
bool TKerningForm::GposMode() const { return FGpos && FWhere->currentIndex() == 0; }

void TKerningForm::SetGposMode(bool Gpos) {
  if (FGpos) FWhere->setCurrentIndex(Gpos ? 0 : 1);
}

void TKerningForm::UpdateNotices() {
  FReadOnlyNotice->setVisible(IsReadOnly());
  // The GPOS notice appears only while the kern table is being edited in a font that has a GPOS
  // kern feature.
  FGposNotice->setVisible(!GposMode() && HasGposKernFeature(FFont));
}

// The value comes from the first source that has one. An edited value wins. A deleted explicit
// pair falls back to its class value. An untouched pair uses the font's own pair value. The result
// is false when nothing positions the pair.
bool TKerningForm::GposValue(uint16_t Left, uint16_t Right, int16_t& Value) const {
  const auto it = FGposEdited.find({Left, Right});
  if (it == FGposEdited.end()) return FGpos->PairValue(Left, Right, Value);
  if (it->second) {
    Value = *it->second;
    return true;
  }
  return FGpos->ClassValue(Left, Right, Value);
}

// A pair is explicit if an edit gives it a value. An untouched pair is explicit if the font lists
// it as an exception.
bool TKerningForm::GposExplicit(uint16_t Left, uint16_t Right) const {
  const auto it = FGposEdited.find({Left, Right});
  return it == FGposEdited.end() ? FGpos->IsException(Left, Right) : it->second.has_value();
}

int TKerningForm::PairCount() const { return GposMode() ? int(FGposRows.size()) : int(FKern.PairCount()); }

// A GPOS pair with no value at all shows 0.
TKerningPair TKerningForm::RowPair(int Row) const {
  if (!GposMode()) return FKern.Pair(size_t(Row));
  TKerningPair p;
  p.Left = FGposRows[size_t(Row)].first;
  p.Right = FGposRows[size_t(Row)].second;
  int16_t v = 0;
  GposValue(p.Left, p.Right, v);
  p.Value = v;
  return p;
}

int TKerningForm::FindRow(uint16_t Left, uint16_t Right) const {
  if (!GposMode()) return FKern.FindPair(Left, Right);
  const auto it = std::lower_bound(FGposRows.begin(), FGposRows.end(), std::make_pair(Left, Right));
  return it != FGposRows.end() && *it == std::make_pair(Left, Right) ? int(it - FGposRows.begin()) : -1;
}

void TKerningForm::SetRowValue(int Row, int16_t Value) {
  if (GposMode()) {
    // Back at the value the font gives the pair, it is no edit: the pair
    // stays as explicit, or as implicit, as it was (a value typed beyond
    // the range and put back must not leave it to Delete).
    const std::pair<uint16_t, uint16_t> pair = FGposRows[size_t(Row)];
    int16_t before = 0;
    // Example: the font gives -50 and the user types -40 and then -50. The second entry erases the
    // edit, so GposEdits reports nothing.
    if (FGpos->PairValue(pair.first, pair.second, before) && before == Value)
      FGposEdited.erase(pair);
    else
      FGposEdited[pair] = Value;
  } else
    FKern.Pair(size_t(Row)).Value = Value;
  UpdateWhereLock();
}

bool TKerningForm::HasEdits() const {
  // Kern edits count only while the table's bytes differ from the start. Undoing back to the
  // original bytes unlocks the selector again.
  return !GposEdits().empty() || (!FReadOnly && TableBytes(FKern) != FKernAtStart);
}

void TKerningForm::UpdateWhereLock() { FWhere->setEnabled(!HasEdits()); }

std::vector<TGposPairEdit> TKerningForm::GposEdits() const {
  std::vector<TGposPairEdit> out;
  if (!FGpos) return out;
  for (const auto& [pair, value] : FGposEdited) {
    int16_t before = 0;
    const bool had = FGpos->PairValue(pair.first, pair.second, before);
    const bool wasExplicit = FGpos->IsException(pair.first, pair.second);
    // A value moved and moved back, or a pair deleted that was never
    // explicit, changes nothing.
    if (value ? had && before == *value : !wasExplicit) continue;
    TGposPairEdit e;
    e.Left = pair.first;
    e.Right = pair.second;
    // For a deletion, Value is left unset.
    if (value) e.Value = *value;
    out.push_back(e);
  }
  return out;
}

QColor TKerningForm::LeftColor() const { return FLeftColor->currentData().value<QColor>(); }
QColor TKerningForm::RightColor() const { return FRightColor->currentData().value<QColor>(); }

// The list is rebuilt from the current rows and the selection is cleared. Callers that want a row
// selected call SelectPair afterwards.
void TKerningForm::FillPairs() {
  std::vector<TGlyphPairItem> items;
  items.reserve(size_t(PairCount()));
  for (int i = 0; i < PairCount(); ++i) {
    const TKerningPair p = RowPair(i);
    items.push_back({p.Left, p.Right, p.Value});
  }
  FPairModel->SetPairs(std::move(items));
  FPairs->setCurrentIndex(QModelIndex());
  FPairs->clearSelection();
  UpdateCaption();
  ShowPairValue();
  UpdateButtons();
}

void TKerningForm::UpdateCaption() {
  setWindowTitle(QStringLiteral("Kerning [%1 kerning pairs]").arg(PairCount()));
}

// The row is checked against PairCount because a selection can name a row past the current rows;
// that reads as no selection.
int TKerningForm::SelectedPair() const {
  const QModelIndexList rows = FPairs->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const int row = rows.first().row();
  return row < PairCount() ? row : -1;
}

// An out-of-range row clears the selection. PairClicked is called here so the value, labels and
// buttons follow in either case.
void TKerningForm::SelectPair(int Row) {
  if (Row < 0 || Row >= PairCount()) {
    FPairs->clearSelection();
    FPairs->setCurrentIndex(QModelIndex());
  } else {
    FPairs->setCurrentIndex(FPairModel->index(Row));
  }
  PairClicked();
}

void TKerningForm::PairClicked() {
  ShowPairValue();
  UpdateButtons();
}

// Both widgets are blocked, so showing a value never writes it back into a pair.
void TKerningForm::ShowValue(int Value) {
  const QSignalBlocker blockField(FValue);
  const QSignalBlocker blockBar(FBar);
  FValue->SetValue(Value);
  FBar->setValue(Value);
}

void TKerningForm::ShowPairValue() {
  const int row = SelectedPair();
  if (row >= 0) {
    const TKerningPair p = RowPair(row);
    // The value from before typing is reset whenever the shown pair is refreshed. ValueFieldEdited
    // falls back to it for out-of-range text.
    FValueBeforeTyping = p.Value;
    ShowValue(p.Value);
    FLeftText->setText(GlyphLabel(p.Left));
    FRightText->setText(GlyphLabel(p.Right));
  } else {
    FLeftText->clear();
    FRightText->clear();
  }
  FPreview->update();
}

void TKerningForm::UpdateButtons() {
  const bool selected = SelectedPair() >= 0;
  const bool readOnly = IsReadOnly();
  const int row = SelectedPair();
  // In GPOS only an explicit pair can be deleted (its class value comes
  // back); a whole GPOS kerning is not cleared from here.
  const bool deletable = selected && (!GposMode() || GposExplicit(RowPair(row).Left, RowPair(row).Right));
  FNew->setEnabled(!readOnly && FFont.GlyphCount() > 0);
  FDelete->setEnabled(!readOnly && deletable);
  FValue->setEnabled(!readOnly && selected);
  FBar->setEnabled(!readOnly && selected);
  // Clear and Delete All work only on the kern table.
  FClear->setEnabled(!readOnly && !GposMode());
  FDeleteAll->setEnabled(!readOnly && !GposMode());
}

QString TKerningForm::GlyphLabel(int Glyph) const {
  // Example: glyph 42 reads "Index $002a name" in hexadecimal and "Index 42 name" otherwise.
  // Without a post table the name part is empty.
  const QString index =
      FHexadecimal ? QStringLiteral("$%1").arg(Glyph, 4, 16, QLatin1Char('0')) : QString::number(Glyph);
  const TTablePost* post = FFont.Post();
  const QString name = post ? QString::fromStdString(post->GetName(size_t(Glyph))) : QString();
  return QStringLiteral("Index %1 %2").arg(index, name);
}

void TKerningForm::RefreshPairRow(int Row) {
  FPairModel->SetPairValue(Row, RowPair(Row).Value);
  FPreview->update();
}

void TKerningForm::SetSelectedValue(int64_t Value) {
  const int row = SelectedPair();
  if (IsReadOnly() || row < 0) return;
  // Example: 40000 is ignored here, and the pair keeps its value.
  if (Value < INT16_MIN || Value > INT16_MAX) return;
  SetRowValue(row, int16_t(Value));
  RefreshPairRow(row);
  UpdateButtons();
}

void TKerningForm::ValueFieldEdited() {
  if (!FValue->isEnabled()) return;
  const std::optional<long double> typed = ParseNumberText(FValue->text().trimmed().toStdString());
  // Half-typed text ("", "-") is not taken: the pair keeps its value until
  // the text is a number. A number beyond the range ("40000" on its way
  // through "4000") puts the pair back to its value from before the typing;
  // OK then refuses the field with the range message.
  if (!typed) return;
  // The accepted span is -32768.5 up to, but not including, 32767.5. For example, 32767.4 passes
  // and rounds to 32767, while 32767.5 takes the out-of-range branch.
  if (!(*typed >= INT16_MIN - 0.5L && *typed < INT16_MAX + 0.5L)) {
    const int row = SelectedPair();
    // A pair already at its earlier value is left alone, so repeated out-of-range text does not
    // record an edit.
    if (row >= 0 && RowPair(row).Value != FValueBeforeTyping) {
      SetSelectedValue(FValueBeforeTyping);
      const QSignalBlocker block(FBar);
      FBar->setValue(FValueBeforeTyping);
    }
    return;
  }
  const int64_t v = RoundHalfUp(double(*typed));
  // This check catches any rounding at the edges that lands outside int16_t.
  if (v < INT16_MIN || v > INT16_MAX) return;
  SetSelectedValue(v);
  // The field keeps what it read as its last value, so a step from it
  // starts at the pair's value and not at one the bar has since replaced.
  FValue->Value();
  const QSignalBlocker block(FBar);
  FBar->setValue(int(v));
}

void TKerningForm::DeleteSelectedPair() {
  const int row = SelectedPair();
  if (IsReadOnly() || row < 0) return;
  if (GposMode()) {
    const std::pair<uint16_t, uint16_t> pair = FGposRows[size_t(row)];
    // An implicit pair, positioned only by its class, has nothing to delete.
    if (!GposExplicit(pair.first, pair.second)) return;
    // A font exception needs a deletion marker. A pair that exists only through this dialog's edit
    // just drops the edit.
    if (FGpos->IsException(pair.first, pair.second))
      FGposEdited[pair] = std::nullopt;
    else
      FGposEdited.erase(pair);
    // The class value comes back; a pair nothing else positions leaves.
    UpdateWhereLock();
    int16_t v = 0;
    // While a class value still positions the pair, its row stays and shows that value.
    if (GposValue(pair.first, pair.second, v)) {
      RefreshPairRow(row);
      ShowPairValue();
      UpdateButtons();
      return;
    }
    FGposRows.erase(FGposRows.begin() + row);
  } else {
    FKern.DeletePair(size_t(row));
    UpdateWhereLock();
  }
  FillPairs();
  // The neighbour takes the selection. Example: deleting row 4 of 5 selects the new last row, 3.
  if (PairCount() > 0) SelectPair(std::min(row, PairCount() - 1));
  ShowPairValue();
  UpdateButtons();
  UpdateCaption();
}

void TKerningForm::ClearPairs() {
  if (IsReadOnly() || GposMode()) return;
  FKern.Clear();
  UpdateWhereLock();
  FillPairs();
}

void TKerningForm::btnNewClick() {
  if (IsReadOnly() || FFont.GlyphCount() == 0) return;
  TKerningNewPairForm dialog(FFont, this);
  const int selected = SelectedPair();
  // The new-pair dialog starts at the selected pair, or else at FStartGlyph paired with itself.
  if (selected >= 0)
    dialog.SelectPair(RowPair(selected).Left, RowPair(selected).Right);
  else if (FStartGlyph >= 0)
    dialog.SelectPair(FStartGlyph, FStartGlyph);
  const int result = Prompts().RunNewPair ? Prompts().RunNewPair(dialog) : dialog.exec();
  if (result == QDialog::Accepted && dialog.LeftGlyph() >= 0 && dialog.RightGlyph() >= 0) {
    const uint16_t l = uint16_t(dialog.LeftGlyph()), r = uint16_t(dialog.RightGlyph());
    bool present = true;
    // A new GPOS pair starts as an edit of 0. It is inserted at its sorted place, so FindRow keeps
    // working.
    if (FindRow(l, r) < 0 && GposMode()) {
      FGposEdited[{l, r}] = int16_t(0);
      FGposRows.insert(std::lower_bound(FGposRows.begin(), FGposRows.end(), std::make_pair(l, r)), {l, r});
      FillPairs();
    } else if (FindRow(l, r) < 0) {
      try {
        TKerningPair p;
        p.Left = l;
        p.Right = r;
        // AddPair can throw; the message is shown and nothing gets selected.
        FKern.AddPair(p);
        FillPairs();
      } catch (const std::exception& e) {
        ShowError(this, QString::fromStdString(e.what()));
        present = false;
      }
    } else {
      // An existing pair is not added again, but it is still selected and scrolled to below.
      Inform(this, QStringLiteral("This kerningpair already exists."));
    }
    if (present) {
      const int row = FindRow(l, r);
      SelectPair(row);
      FPairs->scrollTo(FPairModel->index(row), QAbstractItemView::PositionAtTop);
    }
  }
  UpdateWhereLock();
  UpdateCaption();
  ShowPairValue();
  UpdateButtons();
}

bool TKerningForm::SavePairsAsText(bool WithValues) {
  QString name;
  if (Prompts().SaveFileName) {
    name = Prompts().SaveFileName(this, FSuggested);
  } else {
    QFileDialog dialog(this, QStringLiteral("Save Kerning Pairs"), FSuggested,
                       QStringLiteral("Text File (*.txt);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // The name stays empty when the dialog is cancelled, and this method then returns false.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) name = dialog.selectedFiles().first();
  }
  if (name.isEmpty()) return false;
  try {
    // In GPOS mode the listed pairs, as applications apply them.
    TTableKern listed;
    // A GPOS export goes through a temporary kern table that holds each listed pair with the value
    // RowPair gives it.
    if (GposMode())
      for (int i = 0; i < PairCount(); ++i) listed.AddPair(RowPair(i));
    WriteKerningPairFile(name.toStdString(), KerningPairTextLines(FFont, GposMode() ? listed : FKern, WithValues));
  } catch (const std::exception& e) {
    ShowError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

bool TKerningForm::eventFilter(QObject* Watched, QEvent* Event) {
  // Leaving the value field shows the pair's value, whatever was left half
  // typed there; this runs before the field's own handling, which would
  // otherwise format a stale value. A pop-up or another window taking the
  // focus is not leaving.
  if (Watched == FValue && Event->type() == QEvent::FocusIn && SelectedPair() >= 0)
    FValueBeforeTyping = RowPair(SelectedPair()).Value;
  // A number beyond the range stays as typed, for OK to refuse.
  if (Watched == FValue && Event->type() == QEvent::FocusOut && !FValue->OutOfRange()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && SelectedPair() >= 0)
      ShowValue(RowPair(SelectedPair()).Value);
  }
  // Returning true consumes the key, so the list never handles Delete itself.
  if (Watched == FPairs && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
    DeleteSelectedPair();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

// Left glyph and right glyph are laid out side by side. Example: width 449 gives x0 = 45. A left
// advance of 500 at scale 0.1 gives x1 = 95. A value of -40 moves the right origin to x2 = 91, and
// a right advance of 600 gives x3 = 151. The left colour marks 45 and 95 with a bar at the top;
// the right colour marks 91 and 151 with a bar at the bottom. Using min and max keeps the bars
// valid for a negative advance.
void TKerningForm::DrawPairPreview(QPainter& Painter, int Width, int Height) const {
  Painter.fillRect(0, 0, Width, Height, palette().color(QPalette::Base));
  const int row = SelectedPair();
  if (row < 0) return;
  const TKerningPair pair = RowPair(row);
  // A pair that names a glyph the font does not have (a table from another
  // version of the font) has nothing to draw.
  if (pair.Left >= FFont.GlyphCount() || pair.Right >= FFont.GlyphCount()) return;
  const double s = GlyphScale(FFont, Height * 0.65);
  // A zero, negative or NaN scale leaves only the background.
  if (!(s > 0)) return;
  const int x0 = RoundEven(Width * 0.1);
  const int xL = x0;  // each glyph's origin is x = 0 of its points
  const int x1 = x0 + RoundEven(GlyphAdvance(FFont, pair.Left) * s);
  const int x2 = x1 + RoundEven(pair.Value * s);
  const int xR = x2;
  const int x3 = x2 + RoundEven(GlyphAdvance(FFont, pair.Right) * s);
  const QColor left = ColorOnPalette(LeftColor(), palette()), right = ColorOnPalette(RightColor(), palette());
  Painter.save();
  Painter.setClipRect(0, 0, Width, Height);
  Painter.setPen(QPen(left, 1, Qt::DotLine));
  Painter.drawLine(x0, 0, x0, Height);
  Painter.drawLine(x1, 0, x1, Height);
  Painter.setPen(QPen(right, 1, Qt::DotLine));
  Painter.drawLine(x2, 0, x2, Height);
  Painter.drawLine(x3, 0, x3, Height);
  Painter.fillRect(QRect(QPoint(std::min(x0, x1), 0), QPoint(std::max(x0, x1), 8)), left);
  Painter.fillRect(QRect(QPoint(std::min(x2, x3), Height - 8), QPoint(std::max(x2, x3), Height)), right);
  // Example: height 237 puts the baseline at 237 - 59 = 178.
  const int baseline = Height - RoundEven(Height * 0.25);
  Painter.setRenderHint(QPainter::Antialiasing, true);
  DrawGlyphOutline(Painter, *FFont.Outlines.Items(pair.Left), s, xL, baseline, left);
  DrawGlyphOutline(Painter, *FFont.Outlines.Items(pair.Right), s, xR, baseline, right);
  Painter.restore();
}

}  // namespace tsy
