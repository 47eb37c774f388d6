#include "dialogs/advancededitform.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "dialogs/namingfieldedit.h"
#include "naming/nametext.h"
#include "settings/registrysettings.h"

namespace tsy {

TAdvancedEditForm::TAdvancedEditForm(const QString& Title, const QString& Text, uint16_t PlatformID,
                                     TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FOriginal(Text), FPlatform(PlatformID), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Edit Naming Field: %1").arg(Title));
  auto* layout = new QVBoxLayout(this);
  FMemo = new QPlainTextEdit(this);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The record's CR LF pairs become the memo's lines.
  QString shown = Text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  FMemo->setPlainText(shown);
  FMemo->document()->setModified(false);
  layout->addWidget(FMemo, 1);
  auto* row = new QHBoxLayout;
  FLoad = new QPushButton(QStringLiteral("&Load..."), this);
  FSave = new QPushButton(QStringLiteral("&Save..."), this);
  row->addWidget(FLoad);
  row->addWidget(FSave);
  row->addStretch(1);
  FButtons = OkCancel(this, QStringLiteral("advancededit"));
  row->addWidget(FButtons);
  layout->addLayout(row);
  connect(FLoad, &QPushButton::clicked, this, &TAdvancedEditForm::LoadClick);
  connect(FSave, &QPushButton::clicked, this, &TAdvancedEditForm::SaveClick);
  resize(560, 380);
}

QString TAdvancedEditForm::Text() const {
  // Untouched, the text stays exactly as it came (its own line ends too).
  if (!FMemo->document()->isModified()) return FOriginal;
  QString t = FMemo->toPlainText();
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  // Characters typed into the memo that the 8-bit form cannot hold.
  return EscapedToField(TypedToEscaped(t.toStdU16String(), FPlatform));
}

bool TAdvancedEditForm::LoadFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    TNamingHooks::Warn(this, QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, f.errorString()));
    return false;
  }
  // A record holds at most 65535 bytes: a larger file could never be saved.
  if (f.size() > kMaxNamingFieldFile) {
    TNamingHooks::Warn(this, QStringLiteral("The file \"%1\" is larger than 64 KB; a name string cannot hold it.")
                                 .arg(FileName));
    return false;
  }
  const QByteArray bytes = f.readAll();
  const std::u16string text = DecodeTextFile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  // Plain text: a backslash in the file is a backslash, not an escape.
  FMemo->setPlainText(EscapedToField(UnicodeToEscaped(text, FPlatform)).replace(QStringLiteral("\r\n"),
                                                                                 QStringLiteral("\n")));
  FMemo->document()->setModified(true);
  return true;
}

bool TAdvancedEditForm::SaveFile(const QString& FileName) {
  const std::u16string plain = EscapedToUnicode(FieldToEscaped(Text()), FPlatform);
  const std::string utf8 = Utf16ToUtf8(plain);
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly) || f.write(utf8.data(), qint64(utf8.size())) != qint64(utf8.size()) ||
      !f.commit()) {
    TNamingHooks::Warn(this, QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()));
    return false;
  }
  return true;
}

void TAdvancedEditForm::LoadClick() {
  const QString name =
      TNamingHooks::ChooseFile(this, false, QString::fromStdString(FSettings.OpenDialogInitialDirNamingField()));
  if (name.isEmpty()) return;
  FSettings.SetOpenDialogInitialDirNamingField(QFileInfo(name).absolutePath().toStdString() + "/");
  LoadFile(name);
}

void TAdvancedEditForm::SaveClick() {
  const QString name = TNamingHooks::ChooseFile(this, true, QString());
  if (!name.isEmpty()) SaveFile(name);
}

bool EditNamingField(QWidget* Parent, const QString& Title, QString& Text, uint16_t PlatformID,
                     TRegistrySettings& Settings) {
  TAdvancedEditForm form(Title, Text, PlatformID, Settings, Parent);
  if (TNamingHooks::Run(form) != QDialog::Accepted) return false;
  Text = form.Text();
  return true;
}

}  // namespace tsy
