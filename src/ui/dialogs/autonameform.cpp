#include "dialogs/autonameform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/manualpage.h"
#include "dialogs/namingfieldedit.h"
#include "fontfile/tables/name.h"
#include "naming/nametext.h"

namespace tsy {

namespace {

QLabel* Title(const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  QFont f = label->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  label->setFont(f);
  return label;
}

QString Trimmed(const QLineEdit* Field) { return Field->text().trimmed(); }

}  // namespace

TAutoNameForm::TAutoNameForm(TAutoNaming& Naming, const TTrueTypeFont& Font, bool UseFontRevision,
                             uint16_t SystemLanguage, int64_t Now, QWidget* Parent)
    : QDialog(Parent), FNaming(Naming) {
  setWindowTitle(QStringLiteral("Automatic Naming Wizard"));
  const TAutoNaming::TStart start = FNaming.Prepare(Font, UseFontRevision, SystemLanguage, Now);
  auto* outer = new QVBoxLayout(this);
  FPages = new QStackedWidget(this);
  outer->addWidget(FPages, 1);

  auto* first = new QWidget(FPages);
  auto* fl = new QVBoxLayout(first);
  fl->addWidget(Title(QStringLiteral("Font family name"), first));
  auto* ff = new QFormLayout;
  FFamily = new TNamingFieldEdit(first);
  FFamily->SetPlatform(3);
  FFamily->SetFieldText(EscapedToField(start.FamilyName));
  FStyle = new QComboBox(first);
  FStyle->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                    QStringLiteral("Bold Italic")});
  FStyle->setCurrentText(QString::fromStdString(start.SubfamilyName));
  auto* familyLabel = new QLabel(QStringLiteral("&Font family name:"), first);
  familyLabel->setBuddy(FFamily);
  auto* styleLabel = new QLabel(QStringLiteral("Font &subfamily name (will be exposed by Windows):"), first);
  styleLabel->setBuddy(FStyle);
  ff->addRow(familyLabel, FFamily);
  ff->addRow(styleLabel, FStyle);
  fl->addLayout(ff);
  fl->addStretch(1);
  FPages->addWidget(first);

  auto* second = new QWidget(FPages);
  auto* sl = new QVBoxLayout(second);
  sl->addWidget(Title(QStringLiteral("Preview naming results"), second));
  auto* sf = new QFormLayout;
  FFamilyShown = new QLineEdit(second);
  FStyleShown = new QLineEdit(second);
  FFamilyShown->setReadOnly(true);
  FStyleShown->setReadOnly(true);
  FUnique = new TNamingFieldEdit(second);
  FFullName = new TNamingFieldEdit(second);
  FVersion = new TNamingFieldEdit(second);
  FPostScript = new TNamingFieldEdit(second);
  FPostScript->SetTypingLimit(63);
  sf->addRow(QStringLiteral("Font family name:"), FFamilyShown);
  sf->addRow(QStringLiteral("Font subfamily name (will be exposed by Windows):"), FStyleShown);
  const std::pair<const char*, QLineEdit*> editable[] = {
      {"&Unique font identifier:", FUnique},
      {"Full font &name (will be exposed by Windows):", FFullName},
      {"&Version string:", FVersion},
      {"&Postscript name for the font:", FPostScript}};
  for (auto [caption, field] : editable) {
    auto* label = new QLabel(QString::fromLatin1(caption), second);
    label->setBuddy(field);
    sf->addRow(label, field);
  }
  sl->addLayout(sf);
  sl->addStretch(1);
  FPages->addWidget(second);

  auto* buttons = new QHBoxLayout;
  if (QPushButton* help = NewHelpButton(this, QStringLiteral("autonaming"))) buttons->addWidget(help);
  buttons->addStretch(1);
  FBack = new QPushButton(QStringLiteral("< &Back"), this);
  FNext = new QPushButton(QStringLiteral("&Next >"), this);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  FNext->setDefault(true);
  for (QPushButton* b : {FBack, FNext, FCancel}) buttons->addWidget(b);
  outer->addLayout(buttons);

  connect(FFamily, &QLineEdit::textChanged, this, &TAutoNameForm::UpdateButtons);
  connect(FFamily, &QLineEdit::editingFinished, this, &TAutoNameForm::CutFamily);
  connect(FBack, &QPushButton::clicked, this, &TAutoNameForm::Back);
  connect(FNext, &QPushButton::clicked, this, [this] { Page() == 0 ? Next() : Finish(); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
  resize(620, 320);
}

int TAutoNameForm::Page() const { return FPages->currentIndex(); }

void TAutoNameForm::UpdateButtons() {
  FBack->setEnabled(Page() == 1);
  FNext->setText(Page() == 0 ? QStringLiteral("&Next >") : QStringLiteral("&Finish"));
  FNext->setEnabled(Page() == 1 || !Trimmed(FFamily).isEmpty());
}

void TAutoNameForm::CutFamily() {
  const std::u16string t = EscapedToNameText(FFamily->Escaped(), 3);
  if (t.size() > 31) FFamily->setText(EscapedToField(NameTextToEscaped(CutUtf16(t, 31), 3)));
}

void TAutoNameForm::Next() {
  if (Trimmed(FFamily).isEmpty()) return;
  CutFamily();
  FNaming.FamilyName = FieldToEscaped(Trimmed(FFamily));
  FNaming.SubfamilyName = FStyle->currentText().toStdString();
  FNaming.DeriveNames();
  FFamilyShown->setText(EscapedToField(FNaming.FamilyName));
  FStyleShown->setText(EscapedToField(FNaming.SubfamilyName));
  FUnique->SetFieldText(EscapedToField(FNaming.UniqueIdentifier));
  FFullName->SetFieldText(EscapedToField(FNaming.FullName));
  FVersion->SetFieldText(EscapedToField(FNaming.VersionString));
  FPostScript->SetFieldText(EscapedToField(FNaming.PostScriptName));
  FPages->setCurrentIndex(1);
  UpdateButtons();
  FUnique->setFocus();
}

void TAutoNameForm::Back() {
  FPages->setCurrentIndex(0);
  UpdateButtons();
  FFamily->setFocus();
}

void TAutoNameForm::Finish() {
  const QString ps = Trimmed(FPostScript);
  if (ps.isEmpty()) {
    TNamingHooks::Warn(this, QStringLiteral("The postscript field has to be filled."));
    FPostScript->setFocus();
    return;
  }
  const std::u16string text = EscapedToNameText(FieldToEscaped(ps), 3);
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return !IsPostScriptNameCharacter(c); })) {
    if (TNamingHooks::Ask(this, QStringLiteral("The postscript field has invalid characters. Only ASCII characters "
                                               "are allowed; except for the 10 characters: [ ] ( ) { } < > / %. "
                                               "Remove invalid characters?"))) {
      // Unlike the derived name, the user's field is not cut to 63.
      std::string kept;
      for (char16_t c : text)
        if (IsPostScriptNameCharacter(c)) kept.push_back(char(c));
      FPostScript->setText(EscapedToField(UnicodeToEscaped(Utf8ToUtf16(kept), 3)));
      FPostScript->SetEdited(true);
    }
    FPostScript->setFocus();
    return;
  }
  FNaming.UniqueIdentifier = FieldToEscaped(Trimmed(FUnique));
  FNaming.FullName = FieldToEscaped(Trimmed(FFullName));
  FNaming.VersionString = FieldToEscaped(Trimmed(FVersion));
  FNaming.PostScriptName = FieldToEscaped(ps);
  FNaming.ApplyNames();
  accept();
}

}  // namespace tsy
