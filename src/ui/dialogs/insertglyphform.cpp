/*
 * A dialog that asks how many glyphs to insert and where: at the top, after the last glyph, or
 * before or after each selected glyph. The largest count allowed depends on the chosen position.
 * Every radio toggle, and the end of construction, runs UpdateLimit. UpdateLimit narrows the count
 * field and turns OK off when no glyph fits. When OK is pressed, RefuseFieldOutOfRange gets the
 * last word before the dialog closes.
 */
#include "dialogs/insertglyphform.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/fieldrange.h"
#include "controls/manualpage.h"
#include "controls/extendedspinedit.h"

namespace tsy {

namespace {
constexpr int kMaxGlyphs = 65535;
}

TInsertGlyphForm::TInsertGlyphForm(int GlyphCount, int SelectedCount, QWidget* Parent)
    : QDialog(Parent), FGlyphCount(GlyphCount), FSelectedCount(SelectedCount) {
  setWindowTitle("Insert Glyphs");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FCount = new TvnxExtendedSpinEdit(this);
  FCount->SetDigits(0);
  FCount->SetMinValue(1);
  FCount->SetValue(1);
  form->addRow("&Count:", FCount);
  layout->addLayout(form);

  auto* group = new QGroupBox("Position", this);
  auto* positions = new QVBoxLayout(group);
  const char* captions[4] = {"At top", "After last glyph", "Before each selected glyph", "After each selected glyph"};
  for (int i = 0; i < 4; ++i) {
    FPositions[i] = new QRadioButton(captions[i], group);
    positions->addWidget(FPositions[i]);
  }
  FPositions[1]->setChecked(true);
  // Both per-selection positions need a selection; MaxCount would give them 0 anyway.
  FPositions[2]->setEnabled(SelectedCount > 0);
  FPositions[3]->setEnabled(SelectedCount > 0);
  layout->addWidget(group);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("insertglyphs"));
  connect(FButtons, &QDialogButtonBox::accepted, this, [this] {
    if (!RefuseFieldOutOfRange(this)) accept();
  });
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(FButtons);
  // A switch emits toggled on both the old and the new button, so UpdateLimit runs twice; the
  // second run sees the final Position().
  for (QRadioButton* b : FPositions) connect(b, &QRadioButton::toggled, this, &TInsertGlyphForm::UpdateLimit);
  UpdateLimit();
}

// Room is what stays under kMaxGlyphs. For positions 2 and 3, each selected glyph receives Count
// copies, so the room is shared. Example: 65000 glyphs and 3 selected give room 535. Positions 0
// and 1 then allow 535, and positions 2 and 3 allow 535 / 3 = 178.
int TInsertGlyphForm::MaxCount(int Position) const {
  const int room = std::max(0, kMaxGlyphs - FGlyphCount);
  if (Position >= 2) return FSelectedCount > 0 ? room / FSelectedCount : 0;
  return room;
}

int TInsertGlyphForm::Position() const {
  for (int i = 0; i < 4; ++i)
    if (FPositions[i]->isChecked()) return i;
  // If no button is checked, this falls back to "After last glyph", the button the constructor
  // checks.
  return 1;
}

int TInsertGlyphForm::Count() { return int(FCount->Value()); }

void TInsertGlyphForm::UpdateLimit() {
  const int limit = MaxCount(Position());
  // A full font leaves nothing to insert: OK stays off.
  FCount->SetMaxValue(std::max(1, limit));
  // The field's minimum is 1, so its maximum and value are held at 1 or more even when the limit
  // is 0. Example: a limit of 178 with 500 typed sets the value to 178.
  FCount->SetValue(std::min<long double>(FCount->LastValue(), std::max(1, limit)));
  FButtons->button(QDialogButtonBox::Ok)->setEnabled(limit >= 1);
}

}  // namespace tsy
