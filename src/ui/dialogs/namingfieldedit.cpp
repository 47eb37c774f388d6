#include "dialogs/namingfieldedit.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "naming/nametext.h"

namespace tsy {

QString EscapedToField(const std::string& Escaped) { return QString::fromLatin1(Escaped.data(), qsizetype(Escaped.size())); }

std::string FieldToEscaped(const QString& Field) {
  // Every character of a field is at most 0xFF (typing escapes the rest);
  // a program-set text that is not is escaped the same way.
  return TypedToEscaped(Field.toStdU16String(), 3);
}

size_t NameByteSize(const std::u16string& Text, uint16_t PlatformID) {
  return PlatformID == 0 || PlatformID == 3 ? Text.size() * 2 : Text.size();
}

TNamingFieldEdit::TNamingFieldEdit(QWidget* Parent) : QLineEdit(Parent) {
  // Qt's own limit (32767 by default) would cut text the program sets; a
  // record may hold 65535 bytes, each up to five characters when escaped.
  setMaxLength(1 << 24);
  connect(this, &QLineEdit::textEdited, this, &TNamingFieldEdit::Typed);
}

void TNamingFieldEdit::SetFieldText(const QString& Text) {
  FInTyped = true;
  setText(Text);
  setCursorPosition(0);
  FInTyped = false;
  FPrevious = Text;
  FEdited = false;
}

void TNamingFieldEdit::Typed(const QString& Text) {
  if (FInTyped) return;
  const QString escaped = EscapedToField(TypedToEscaped(Text.toStdU16String(), FPlatform));
  QString result = escaped;
  int cursor = std::max(0, int(escaped.size()) - (int(Text.size()) - cursorPosition()));
  // The limit holds for what an edit adds; a longer text the program set may
  // only shrink.
  if (FLimit > 0 && escaped.size() > FLimit && escaped.size() > FPrevious.size()) {
    result = FPrevious;
    cursor = std::min(cursorPosition(), int(result.size()));
  } else {
    FEdited = true;
  }
  if (result != Text) {
    FInTyped = true;
    setText(result);
    setCursorPosition(cursor);
    FInTyped = false;
  }
  FPrevious = result;
}

namespace {

TNamingHooks::TRunner& Runner() {
  static TNamingHooks::TRunner r;
  return r;
}
TNamingHooks::TWarning& Warning() {
  static TNamingHooks::TWarning w;
  return w;
}
TNamingHooks::TQuestion& Question() {
  static TNamingHooks::TQuestion q;
  return q;
}
TNamingHooks::TFileChooser& Chooser() {
  static TNamingHooks::TFileChooser c;
  return c;
}

template <class T>
T Swap(T& Slot, T Value) {
  T previous = std::move(Slot);
  Slot = std::move(Value);
  return previous;
}

}  // namespace

TNamingHooks::TRunner TNamingHooks::SetRunner(TRunner R) { return Swap(Runner(), std::move(R)); }
TNamingHooks::TWarning TNamingHooks::SetWarning(TWarning W) { return Swap(Warning(), std::move(W)); }
TNamingHooks::TQuestion TNamingHooks::SetQuestion(TQuestion Q) { return Swap(Question(), std::move(Q)); }
TNamingHooks::TFileChooser TNamingHooks::SetFileChooser(TFileChooser C) { return Swap(Chooser(), std::move(C)); }

int TNamingHooks::Run(QDialog& Dialog) { return Runner() ? Runner()(Dialog) : Dialog.exec(); }

void TNamingHooks::Warn(QWidget* Parent, const QString& Text) {
  if (Warning())
    Warning()(Parent, Text);
  else
    QMessageBox::warning(Parent, QStringLiteral("Warning"), Text);
}

bool TNamingHooks::Ask(QWidget* Parent, const QString& Text) {
  if (Question()) return Question()(Parent, Text);
  return QMessageBox::warning(Parent, QStringLiteral("Warning"), Text, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

QString TNamingHooks::ChooseFile(QWidget* Parent, bool Save, const QString& Folder) {
  if (Chooser()) return Chooser()(Parent, Save, Folder);
  const QString filter = QStringLiteral("Text Files (*.txt);;All Files (*.*)");
  QFileDialog dialog(Parent, Save ? QStringLiteral("Save") : QStringLiteral("Open"), Folder, filter);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace tsy
