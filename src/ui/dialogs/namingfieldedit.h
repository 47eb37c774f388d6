#pragma once
// The pieces the naming dialogs share: a line edit for escaped name text, the
// conversions between a field's text and the 8-bit escaped form, and the
// replaceable ways the dialogs ask and run their sub-dialogs.
#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace tsy {

// A field shows the escaped 8-bit text one character a byte.
QString EscapedToField(const std::string& Escaped);
std::string FieldToEscaped(const QString& Field);

// The byte size of a record holding Text on Platform: two bytes a code unit
// on platforms 0 and 3, one elsewhere.
size_t NameByteSize(const std::u16string& Text, uint16_t PlatformID);
constexpr size_t kMaxNameBytes = 65535;

// A field of escaped name text. Characters the user types that the 8-bit
// form cannot hold become escapes at once. TypingLimit limits what typing
// (or pasting) can add, never text the program puts in: a long licence read
// from a font stays whole. Edited() tells whether the user changed the text
// since it was last set by the program.
class TNamingFieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TNamingFieldEdit(QWidget* Parent = nullptr);
  void SetPlatform(uint16_t PlatformID) { FPlatform = PlatformID; }
  void SetTypingLimit(int Limit) { FLimit = Limit; }
  int TypingLimit() const { return FLimit; }
  // Sets the text as the program's (not an edit).
  void SetFieldText(const QString& Text);
  bool Edited() const { return FEdited; }
  void SetEdited(bool Value) { FEdited = Value; }
  std::string Escaped() const { return FieldToEscaped(text()); }

 private:
  void Typed(const QString& Text);
  uint16_t FPlatform = 3;
  int FLimit = 0;  // 0: none
  bool FEdited = false;
  bool FInTyped = false;
  QString FPrevious;
};

// How the naming dialogs run their sub-dialogs (exec() by default) and show
// their warnings (a message box by default); tests answer through them.
struct TNamingHooks {
  using TRunner = std::function<int(QDialog&)>;
  using TWarning = std::function<void(QWidget* Parent, const QString& Text)>;
  // Yes (true) or No.
  using TQuestion = std::function<bool(QWidget* Parent, const QString& Text)>;
  using TFileChooser = std::function<QString(QWidget* Parent, bool Save, const QString& Folder)>;
  static TRunner SetRunner(TRunner Runner);
  static TWarning SetWarning(TWarning Warning);
  static TQuestion SetQuestion(TQuestion Question);
  static TFileChooser SetFileChooser(TFileChooser Chooser);
  static int Run(QDialog& Dialog);
  static void Warn(QWidget* Parent, const QString& Text);
  static bool Ask(QWidget* Parent, const QString& Text);
  static QString ChooseFile(QWidget* Parent, bool Save, const QString& Folder);
};

}  // namespace tsy
