#pragma once
#include <string>

// The texts of the file managers' entries that offer "Open with the Tessary"
// for TrueType, OpenType and collection files. Every entry passes all chosen
// files to one start of the program (%F), each file its own argument, and
// names the program by its absolute path so an entry without the program
// behind it stays hidden.
namespace tsy::shl {

inline constexpr const char* OpenWithCaption = "Open with the Tessary";
// The unique-id that marks our action in Thunar's uca.xml.
inline constexpr const char* ThunarActionId = "tessary-open-with";

// The program's desktop entry; Nautilus (and every desktop) lists the
// program under "Open With" for the font types.
std::string DesktopEntryText(const std::string& Program);
// KDE Dolphin's service menu (kio/servicemenus).
std::string DolphinServiceMenuText(const std::string& Program);
// Nemo's action file (nemo/actions).
std::string NemoActionText(const std::string& Program);
// The FileManager-Actions file that Caja and PCManFM read (file-manager/actions).
std::string FileManagerActionText(const std::string& Program);
// Our <action> element for Thunar's uca.xml, indented as Thunar writes it,
// ending in a line break.
std::string ThunarActionText(const std::string& Program);

}  // namespace tsy::shl
