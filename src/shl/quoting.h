#pragma once
#include <stdexcept>
#include <string>

namespace tsy::shl {

// A program path or file the file-manager entries cannot carry, or a file we
// refuse to change because we could not read it safely.
class TShlError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The program path as one word of a desktop entry's Exec key: double-quoted
// when it holds a reserved character, with the key-file escaping on top.
std::string DesktopExecWord(const std::string& Path);
// The program path as one word for GLib's shell-style command parsing
// (Thunar, Nemo, FileManager-Actions): single-quoted when needed.
std::string ShellWord(const std::string& Path);
// A value for a GLib key file: backslashes doubled.
std::string KeyFileEscape(const std::string& Value);
// Text content for an XML element.
std::string XmlEscape(const std::string& Text);
// Throws TShlError unless Path is absolute and free of characters that
// none of the entry formats can carry (control characters, '%').
void CheckProgramPath(const std::string& Path);

}  // namespace tsy::shl
