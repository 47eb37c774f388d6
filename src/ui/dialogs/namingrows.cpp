/*
 * Builds the grid rows (include box, escaped text field, optional "..." button), one per name ID,
 * and moves text between them and a language group. Load turns record text into escaped field text
 * for a platform, remembers that platform in FPlatform and records which records existed. Store
 * and OversizedRow use FPlatform, the edited flag of each field and that record, so Load must run
 * for the same group and platform before either is used.
 */
#include "dialogs/namingrows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>

#include "dialogs/advancededitform.h"
#include "dialogs/namingfieldedit.h"
#include "fontfile/tables/name.h"

namespace tsy {

// The text shown in the field of a row whose record is missing.
const char* const kNotIncluded = "not included.";

TNamingRows::TNamingRows(const std::vector<TNamingRowLayout>& Layouts, QWidget* Parent, QGridLayout* Grid) {
  for (const TNamingRowLayout& layout : Layouts) {
    TNamingRow row{layout};
    // rowCount before adding gives the next free grid row, so the rows go below anything already
    // in Grid.
    const int r = Grid->rowCount();
    row.Box = new QCheckBox(QString::fromLatin1(layout.Caption), Parent);
    row.Field = new TNamingFieldEdit(Parent);
    row.Field->SetTypingLimit(layout.TypingLimit);
    row.Field->setMinimumWidth(260);
    Grid->addWidget(row.Box, r, 0);
    Grid->addWidget(row.Field, r, 1);
    if (layout.MemoTitle) {
      row.More = new QToolButton(Parent);
      row.More->setText(QStringLiteral("..."));
      row.More->setToolTip(QStringLiteral("Edit %1 as a long text").arg(QString::fromLatin1(layout.MemoTitle)));
      Grid->addWidget(row.More, r, 2);
    }
    FRows.push_back(row);
  }
  // The text-field column takes all extra width.
  Grid->setColumnStretch(1, 1);
}

void TNamingRows::Load(const TNameLanguageList* Group, uint16_t Platform) {
  FPlatform = Platform;
  for (TNamingRow& row : FRows) {
    // A null group leaves every row unchecked with the "not included." text.
    const TNameField* f = Group ? Group->FindName(row.Layout.NameID) : nullptr;
    row.WasIncluded = f != nullptr;
    row.Field->SetPlatform(Platform);
    row.Field->SetFieldText(f ? EscapedToField(NameTextToEscaped(f->Text, Platform))
                              : QString::fromLatin1(kNotIncluded));
    // The blocker keeps setChecked from emitting the box's signals while the rows are loaded.
    const QSignalBlocker block(row.Box);
    row.Box->setChecked(f != nullptr);
  }
  UpdateEnabled();
}

void TNamingRows::UpdateEnabled() {
  for (TNamingRow& row : FRows) {
    // A row whose box is itself disabled keeps its field disabled even when the box is checked.
    const bool on = row.Box->isEnabled() && row.Box->isChecked();
    row.Field->setEnabled(on);
    if (row.More) row.More->setEnabled(on);
  }
}

int TNamingRows::OversizedRow() const {
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TNamingRow& row = FRows[i];
    // Existing records that were not edited are not measured, so a record that was already too
    // long in the font does not block OK.
    if (row.Box->isChecked() && (row.Field->Edited() || !row.WasIncluded) &&
        NameByteSize(EscapedToNameText(row.Field->Escaped(), FPlatform), FPlatform) > kMaxNameBytes)
      return int(i);
  }
  return -1;
}

void TNamingRows::Store(TNameLanguageList& Group) const {
  for (const TNamingRow& row : FRows) {
    if (!row.Box->isChecked()) {
      if (Group.FindName(row.Layout.NameID)) Group.DeleteName(row.Layout.NameID);
    } else if (row.Field->Edited() || !Group.FindName(row.Layout.NameID)) {
      Group.SetName(row.Layout.NameID, EscapedToNameText(row.Field->Escaped(), FPlatform));
    }
  }
}

TNamingRow* TNamingRows::Find(uint16_t NameID) {
  for (TNamingRow& row : FRows)
    if (row.Layout.NameID == NameID) return &row;
  return nullptr;
}

// Returns true whenever the memo dialog is accepted, even if the text is unchanged. Only a changed
// text is written back and marks the field edited.
bool EditRowInMemo(QWidget* Parent, TNamingRow& Row, uint16_t PlatformID, TRegistrySettings& Settings) {
  QString text = Row.Field->text();
  if (!EditNamingField(Parent, QString::fromLatin1(Row.Layout.MemoTitle), text, PlatformID, Settings)) return false;
  if (text != Row.Field->text()) {
    Row.Field->setText(text);
    Row.Field->SetEdited(true);
  }
  return true;
}

}  // namespace tsy
