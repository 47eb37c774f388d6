/*
 * A dialog that collects a family name, one of four styles, and a Unicode or Symbol character set
 * for a new font. Choosing Symbol forces Regular and disables the style group. OK is enabled only
 * while the trimmed family name is not empty. Callers read FamilyName, StyleName and IsSymbol
 * after the dialog is accepted.
 */
#include "dialogs/newtruetypefontform.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/manualpage.h"

namespace tsy {

namespace {
// The array index of each caption is the ID of its radio button; StyleName indexes the array by
// the checked ID.
const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
}

TNewTrueTypeFontForm::TNewTrueTypeFontForm(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("New TrueType Font"));
  auto* layout = new QVBoxLayout(this);

  auto* nameBox = new QGroupBox(QStringLiteral(" Font family &name "), this);
  auto* nameLayout = new QVBoxLayout(nameBox);
  FFamily = new QLineEdit(nameBox);
  nameLayout->addWidget(FFamily);
  layout->addWidget(nameBox);

  auto* row = new QHBoxLayout;
  FStyleBox = new QGroupBox(QStringLiteral(" &Font style "), this);
  auto* styleLayout = new QVBoxLayout(FStyleBox);
  FStyles = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromLatin1(kStyles[i]), FStyleBox);
    // The button ID equals the index into kStyles, which StyleName depends on.
    FStyles->addButton(button, i);
    styleLayout->addWidget(button);
  }
  FStyles->button(0)->setChecked(true);
  row->addWidget(FStyleBox);

  auto* setBox = new QGroupBox(QStringLiteral(" &Character set "), this);
  auto* setLayout = new QVBoxLayout(setBox);
  FUnicode = new QRadioButton(QStringLiteral("Unicode (characters)"), setBox);
  FSymbol = new QRadioButton(QStringLiteral("Symbol (signs, signatures)"), setBox);
  FUnicode->setChecked(true);
  setLayout->addWidget(FUnicode);
  setLayout->addWidget(FSymbol);
  setLayout->addStretch();
  row->addWidget(setBox);
  layout->addLayout(row);

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("newfont"));
  layout->addWidget(FButtons);
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // toggled fires both when Symbol is checked and when it is unchecked, so the style group follows
  // either change.
  connect(FSymbol, &QRadioButton::toggled, this, [this] { CharacterSetChanged(); });
  // A font without a family name would get empty names, the PostScript name
  // included, which no font may have.
  auto nameChanged = [this] { FButtons->button(QDialogButtonBox::Ok)->setEnabled(!FamilyName().isEmpty()); };
  connect(FFamily, &QLineEdit::textChanged, this, nameChanged);
  // Run once at start so that the empty name field leaves OK disabled.
  nameChanged();
  FFamily->setFocus();
}

QRadioButton* TNewTrueTypeFontForm::StyleButton(int Index) const {
  return qobject_cast<QRadioButton*>(FStyles->button(Index));
}

void TNewTrueTypeFontForm::CharacterSetChanged() {
  // Symbol resets the choice to Regular before the group is disabled, so StyleName and the visible
  // buttons agree.
  if (FSymbol->isChecked()) FStyles->button(0)->setChecked(true);
  FStyleBox->setEnabled(!FSymbol->isChecked());
}

QString TNewTrueTypeFontForm::FamilyName() const { return FFamily->text().trimmed(); }

// A Symbol font always gives "Regular". A checked ID outside 0 to 3, such as -1 when nothing is
// checked, falls back to "Regular".
QString TNewTrueTypeFontForm::StyleName() const {
  if (IsSymbol()) return QStringLiteral("Regular");
  const int id = FStyles->checkedId();
  return QString::fromLatin1(kStyles[id >= 0 && id < 4 ? id : 0]);
}

bool TNewTrueTypeFontForm::IsSymbol() const { return FSymbol->isChecked(); }

}  // namespace tsy
