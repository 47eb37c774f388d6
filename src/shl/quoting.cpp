/*
 * Checks that a program path can be carried, and turns it into an Exec word that is first quoted
 * for the command parser and then escaped for the file format around it.
 */
#include "quoting.h"

namespace tsy::shl {

void CheckProgramPath(const std::string& Path) {
  if (Path.empty() || Path[0] != '/') throw TShlError("the program path must be absolute: \"" + Path + "\"");
  for (unsigned char c : Path) {
    // '%' starts a field code in every format; a control character cannot
    // stand in a one-line key.
    if (c < 0x20 || c == 0x7f || c == '%')
      throw TShlError("the program path holds a character the file managers cannot carry: \"" + Path + "\"");
  }
}

std::string DesktopExecWord(const std::string& Path) {
  static const std::string Reserved = " \t\n\"'\\><~|&;$*?#()`";
  bool NeedsQuotes = Path.find_first_of(Reserved) != std::string::npos;
  std::string Word;
  if (NeedsQuotes) Word += '"';
  for (char c : Path) {
    if (NeedsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) Word += '\\';
    Word += c;
  }
  if (NeedsQuotes) Word += '"';
  return KeyFileEscape(Word);
}

std::string KeyFileEscape(const std::string& Value) {
  // The key file itself reads "\\" as one backslash.
  std::string Escaped;
  for (char c : Value) {
    if (c == '\\') Escaped += '\\';
    Escaped += c;
  }
  return Escaped;
}

// A path of plain characters only stays bare. Otherwise the whole path is single-quoted and each '
// becomes '\'': /it's becomes '/it'\''s'.
std::string ShellWord(const std::string& Path) {
  static const std::string Plain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@";
  if (Path.find_first_not_of(Plain) == std::string::npos) return Path;
  std::string Word = "'";
  for (char c : Path) {
    if (c == '\'') Word += "'\\''";
    else Word += c;
  }
  return Word + "'";
}

std::string XmlEscape(const std::string& Text) {
  std::string Out;
  for (char c : Text) {
    switch (c) {
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '"': Out += "&quot;"; break;
      default: Out += c;
    }
  }
  return Out;
}

}  // namespace tsy::shl
