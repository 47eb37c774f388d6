#include "dialogs/loadrepairsform.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "application/tsyapplication.h"
#include "controls/manualpage.h"

namespace tsy {

namespace {
TLoadRepairsForm::TSaveName& SaveNameDialog() {
  static TLoadRepairsForm::TSaveName dialog;
  return dialog;
}
}  // namespace

TLoadRepairsForm::TSaveName TLoadRepairsForm::SetSaveNameDialog(TSaveName Dialog) {
  TSaveName previous = std::move(SaveNameDialog());
  SaveNameDialog() = std::move(Dialog);
  return previous;
}

TLoadRepairsForm::TLoadRepairsForm(const QString& FileName, const QStringList& Repairs, QWidget* Parent)
    : QDialog(Parent), FFileName(FileName), FRepairs(Repairs) {
  setWindowTitle(QStringLiteral("Load Repairs - %1").arg(QFileInfo(FileName).fileName()));
  setSizeGripEnabled(true);
  auto* intro = new QLabel(
      QStringLiteral("These problems were found in %1 and repaired while it was opened. Saving the font keeps "
                     "the repaired form.")
          .arg(QFileInfo(FileName).fileName()),
      this);
  intro->setWordWrap(true);
  FList = new QPlainTextEdit(this);
  FList->setReadOnly(true);
  FList->setLineWrapMode(QPlainTextEdit::NoWrap);
  FList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FList->setPlainText(FRepairs.join(QLatin1Char('\n')));

  auto* buttons = new QDialogButtonBox(this);
  FCopy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  FSave = buttons->addButton(QStringLiteral("&Save As..."), QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  AddHelpButton(buttons, QStringLiteral("loadrepairs"));
  close->setDefault(true);
  connect(FCopy, &QPushButton::clicked, this, Guarded([this] { CopyClicked(); }));
  connect(FSave, &QPushButton::clicked, this, Guarded([this] { SaveClicked(); }));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(FList, 1);
  layout->addWidget(buttons);
  resize(640, 360);
}

QString TLoadRepairsForm::Text() const {
  QString text;
  for (const QString& line : FRepairs) text += line + QLatin1Char('\n');
  return text;
}

void TLoadRepairsForm::CopyClicked() { QGuiApplication::clipboard()->setText(Text()); }

void TLoadRepairsForm::SaveClicked() {
  const QFileInfo font(FFileName);
  const QString proposed = font.dir().filePath(font.completeBaseName() + QStringLiteral("-repairs.txt"));
  QString name;
  if (SaveNameDialog())
    name = SaveNameDialog()(this, proposed);
  else
    name = QFileDialog::getSaveFileName(this, QStringLiteral("Save Repairs"), proposed,
                                        QStringLiteral("Text Files (*.txt);;All Files (*)"));
  if (!name.isEmpty()) SaveTo(name);
}

bool TLoadRepairsForm::SaveTo(const QString& FileName) {
  // QSaveFile writes beside the target and renames over it on commit, so a
  // failed write leaves an older file as it was.
  QSaveFile file(FileName);
  const QByteArray bytes = Text().toUtf8();
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  file.cancelWriting();
  TTsyApplication::ShowError(QStringLiteral("Could not write %1. %2").arg(FileName, file.errorString()));
  return false;
}

}  // namespace tsy
