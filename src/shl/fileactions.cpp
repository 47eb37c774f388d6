/*
 * Builds the text of each file-manager entry for an absolute Program path. Each function first
 * calls CheckProgramPath, so a path that cannot be carried throws TShlError before any text
 * exists. The Exec word is quoted per format: DesktopExecWord for the desktop entry and the
 * service menu; ShellWord under KeyFileEscape for the two action files; ShellWord under XmlEscape
 * for the XML element. The %F after each word asks for all chosen files as separate arguments.
 */
#include "fileactions.h"

#include "quoting.h"

namespace tsy::shl {
namespace {

// The font types by their shared-mime-info names and the older names that
// some desktops still give them.
const char* const FontMimeTypes =
    "font/ttf;font/otf;font/collection;font/woff;font/woff2;application/x-font-ttf;application/x-font-otf;";

}  // namespace

// TryExec holds the path with key-file escaping only, not quoted, because it names a file rather
// than a command line.
std::string DesktopEntryText(const std::string& Program) {
  CheckProgramPath(Program);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Tessary\n"
         "GenericName=Font Editor\n"
         "Comment=Edit TrueType fonts\n"
         "TryExec=" + KeyFileEscape(Program) + "\n"
         "Exec=" + DesktopExecWord(Program) + " %F\n"
         "Icon=tessary\n"
         "Terminal=false\n"
         "Categories=Graphics;Publishing;\n"
         "MimeType=font/ttf;font/otf;font/collection;font/woff;font/woff2;\n"
         "StartupWMClass=tsy4\n";
}

// The service menu matches the shared list, which adds the older MIME names, while the desktop
// entry lists only the five current types.
std::string DolphinServiceMenuText(const std::string& Program) {
  CheckProgramPath(Program);
  return "[Desktop Entry]\n"
         "Type=Service\n"
         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
         "MimeType=" + std::string(FontMimeTypes) + "\n"
         "TryExec=" + KeyFileEscape(Program) + "\n"
         "Actions=openWithTessary;\n"
         "\n"
         "[Desktop Action openWithTessary]\n"
         "Name=" + OpenWithCaption + "\n"
         "Icon=tessary\n"
         "Exec=" + DesktopExecWord(Program) + " %F\n";
}

std::string NemoActionText(const std::string& Program) {
  CheckProgramPath(Program);
  // Nemo hides an action whose Dependencies are missing; with an absolute
  // path it tests that very file.
  return "[Nemo Action]\n"
         "Active=true\n"
         "Name=" + std::string(OpenWithCaption) + "\n"
         "Comment=Open the chosen font files in the Tessary\n"
         "Exec=" + KeyFileEscape(ShellWord(Program)) + " %F\n"
         "Icon-Name=tessary\n"
         "Selection=notnone\n"
         "Extensions=ttf;otf;ttc;woff;woff2;\n"
         "Dependencies=" + KeyFileEscape(Program) + ";\n";
}

// This profile matches by file name instead of MIME type, and MatchCase=false lets upper-case
// extensions match as well.
std::string FileManagerActionText(const std::string& Program) {
  CheckProgramPath(Program);
  return "[Desktop Entry]\n"
         "Type=Action\n"
         "Name=" + std::string(OpenWithCaption) + "\n"
         "Tooltip=Open the chosen font files in the Tessary\n"
         "Icon=tessary\n"
         "TryExec=" + KeyFileEscape(Program) + "\n"
         "Profiles=fonts;\n"
         "\n"
         "[X-Action-Profile fonts]\n"
         "Name=Font files\n"
         "Basenames=*.ttf;*.otf;*.ttc;*.woff;*.woff2;\n"
         "MatchCase=false\n"
         "SelectionCount=>0\n"
         "Exec=" + KeyFileEscape(ShellWord(Program)) + " %F\n";
}

// Only the element is built here; the registration merges it into the user's uca.xml under
// ThunarActionId.
std::string ThunarActionText(const std::string& Program) {
  CheckProgramPath(Program);
  return "  <action>\n"
         "    <icon>tessary</icon>\n"
         "    <name>" + std::string(OpenWithCaption) + "</name>\n"
         "    <submenu></submenu>\n"
         "    <unique-id>" + ThunarActionId + "</unique-id>\n"
         "    <command>" + XmlEscape(ShellWord(Program)) + " %F</command>\n"
         "    <description>Open the chosen font files in the Tessary</description>\n"
         "    <range></range>\n"
         "    <patterns>*.ttf;*.otf;*.ttc;*.woff;*.woff2;*.TTF;*.OTF;*.TTC;*.WOFF;*.WOFF2</patterns>\n"
         "    <other-files/>\n"
         "  </action>\n";
}

}  // namespace tsy::shl
