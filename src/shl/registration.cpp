#include "registration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "fileactions.h"
#include "quoting.h"
#include "ucaxml.h"

namespace fs = std::filesystem;

namespace tsy::shl {
namespace {

// Named by the application id, as the AppStream metadata refers to it.
const fs::path DesktopEntryFile = "applications/org.tessary.Tessary.desktop";
const fs::path DolphinFile = "kio/servicemenus/tessary-open.desktop";
const fs::path NemoFile = "nemo/actions/tessary-open.nemo_action";
const fs::path FileManagerActionFile = "file-manager/actions/tessary-open.desktop";

fs::path EnvPath(const char* Name, const fs::path& Fallback) {
  const char* Value = std::getenv(Name);
  // An unset, empty or relative value is to be ignored.
  if (Value && Value[0] == '/') return Value;
  return Fallback;
}

fs::path Home() {
  const char* Value = std::getenv("HOME");
  if (!Value || Value[0] != '/') throw TShlError("HOME is not set to an absolute folder");
  return Value;
}

[[noreturn]] void FailFile(const fs::path& File, const std::string& Why) {
  throw TShlError(File.string() + ": " + Why);
}

void Note(std::vector<std::string>* Notes, const std::string& Line) {
  if (Notes) Notes->push_back(Line);
}

bool IsOurs(const std::string& Text) {
  std::string_view Mark = OwnFileMark;
  return Text.compare(0, Mark.size(), Mark) == 0 &&
         (Text.size() == Mark.size() || Text[Mark.size()] == '\n' || Text[Mark.size()] == '\r');
}

std::string NotOursNote(const fs::path& File) {
  return File.string() + " was not written by tsyshl-register; it is left as it is";
}

enum class TWriteResult { Unchanged, Written, NotOurs };

// Writes a file only when its text differs, so a second registration
// changes nothing on disk; a file of someone else's is not touched.
TWriteResult WriteIfOursAndChanged(const fs::path& File, const std::string& Text, fs::perms Mode) {
  std::error_code Error;
  if (fs::exists(File, Error)) {
    std::string Old = ReadWholeFile(File);
    if (!IsOurs(Old)) return TWriteResult::NotOurs;
    if (Old == Text) return TWriteResult::Unchanged;
  }
  WriteFileAtomically(File, Text, Mode);
  return TWriteResult::Written;
}

bool RemoveIfOurs(const fs::path& File, std::vector<std::string>* Notes) {
  std::error_code Error;
  if (!fs::exists(fs::symlink_status(File, Error))) return false;
  if (!IsOurs(ReadWholeFile(File))) {
    Note(Notes, NotOursNote(File));
    return false;
  }
  bool Removed = fs::remove(File, Error);
  if (Error) FailFile(File, Error.message());
  return Removed;
}

// A uca.xml the registration creates starts as a copy of the system's file
// (or an empty list) with this comment in front of <actions>. The number is
// a checksum of the copy: while the file without our action and this line
// still matches it, nobody else has changed the file and unregistering
// removes it. Thunar rewrites the whole file when the user edits an action,
// which drops the comment and hands the file to the user.
constexpr std::string_view CreatedMarkBegin = "<!-- Created by tsyshl-register from a copy (";
constexpr std::string_view CreatedMarkEnd = "); it removes this file again while the copy is unchanged. -->\n";

std::string Checksum(std::string_view Text) {
  // FNV-1a: enough to tell an edited file from an untouched one.
  std::uint64_t H = 0xcbf29ce484222325ull;
  for (unsigned char C : Text) H = (H ^ C) * 0x100000001b3ull;
  char Hex[17];
  std::snprintf(Hex, sizeof Hex, "%016llx", static_cast<unsigned long long>(H));
  return Hex;
}

std::string WithCreatedMark(const std::string& Seed) {
  TUcaDocument Doc = ReadUcaXml(Seed);
  std::string Out = Seed;
  Out.insert(Doc.RootBegin, std::string(CreatedMarkBegin) + Checksum(Seed) + std::string(CreatedMarkEnd));
  return Out;
}

// The text without our creation comment and the checksum it carried, when
// the comment stands before the root.
std::optional<std::pair<std::string, std::string>> WithoutCreatedMark(const std::string& Text) {
  std::size_t At = Text.find(CreatedMarkBegin);
  if (At == std::string::npos || At > ReadUcaXml(Text).RootBegin) return std::nullopt;
  std::size_t SumAt = At + CreatedMarkBegin.size();
  if (Text.compare(SumAt + 16, CreatedMarkEnd.size(), CreatedMarkEnd) != 0) return std::nullopt;
  std::string Sum = Text.substr(SumAt, 16);
  std::string Rest = Text;
  Rest.erase(At, CreatedMarkBegin.size() + 16 + CreatedMarkEnd.size());
  return std::make_pair(Rest, Sum);
}

bool IsBlankText(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string ThunarStartingText(const TRegistrationPlaces& Places) {
  // A new user file hides the system one, so it starts as a copy of it and
  // the actions the user had keep showing.
  for (const fs::path& System : Places.ThunarSystemFiles) {
    std::error_code Error;
    if (fs::is_regular_file(System, Error)) return ReadWholeFile(System);
  }
  return EmptyUcaXml();
}

}  // namespace

TRegistrationPlaces UserPlaces() {
  TRegistrationPlaces Places;
  Places.DataDir = EnvPath("XDG_DATA_HOME", Home() / ".local/share");
  Places.ThunarUserFile = EnvPath("XDG_CONFIG_HOME", Home() / ".config") / "Thunar/uca.xml";
  std::string Dirs = "/etc/xdg";
  if (const char* Value = std::getenv("XDG_CONFIG_DIRS"); Value && Value[0]) Dirs = Value;
  std::stringstream Stream(Dirs);
  for (std::string Dir; std::getline(Stream, Dir, ':');) {
    if (!Dir.empty() && Dir[0] == '/') Places.ThunarSystemFiles.push_back(fs::path(Dir) / "Thunar/uca.xml");
  }
  return Places;
}

TRegistrationPlaces PrefixPlaces(const fs::path& Prefix) {
  TRegistrationPlaces Places;
  Places.DataDir = Prefix / "share";
  return Places;
}

std::vector<fs::path> EntryFiles() { return {DesktopEntryFile, DolphinFile, NemoFile, FileManagerActionFile}; }

std::vector<fs::path> Register(const TRegistrationPlaces& Places, const std::string& Program,
                               std::vector<std::string>* Notes) {
  CheckProgramPath(Program);
  const fs::perms Plain = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                          fs::perms::others_read;
  // Dolphin only trusts service menus outside the system folders when they
  // are executable.
  const fs::perms Executable = Plain | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  struct TEntry {
    fs::path File;
    std::string Text;
    fs::perms Mode;
  };
  // All texts first: a path they cannot carry stops before any file changes.
  const std::string Mark = std::string(OwnFileMark) + "\n";
  std::vector<TEntry> Entries{{DesktopEntryFile, Mark + DesktopEntryText(Program), Plain},
                              {DolphinFile, Mark + DolphinServiceMenuText(Program), Executable},
                              {NemoFile, Mark + NemoActionText(Program), Plain},
                              {FileManagerActionFile, Mark + FileManagerActionText(Program), Plain}};
  // Thunar's new text is worked out first too: a user file we cannot read
  // safely stops the registration before anything is written.
  std::optional<std::string> ThunarText;
  if (Places.ThunarUserFile) {
    const fs::path& File = *Places.ThunarUserFile;
    std::error_code Error;
    bool Exists = fs::exists(File, Error);
    std::string Old = Exists ? ReadWholeFile(File) : std::string();
    if (Exists && IsBlankText(Old)) {
      // Thunar reads an empty file as no actions at all and writes it anew
      // when the user adds one; it is theirs, so only our Thunar entry waits.
      Note(Notes, File.string() + " is empty; Thunar's entry is not added (remove the file, or add an action in "
                                  "Thunar, and register again)");
    } else {
      try {
        if (!Exists) Old = WithCreatedMark(ThunarStartingText(Places));
        std::string New = AddUcaAction(Old, ThunarActionText(Program), ThunarActionId);
        if (!Exists || New != Old) ThunarText = std::move(New);
      } catch (const TShlError& Problem) {
        FailFile(Exists ? File : fs::path("the system's uca.xml"), std::string(Problem.what()) + "; nothing changed");
      }
    }
  }
  std::vector<fs::path> Written;
  for (const TEntry& Entry : Entries) {
    fs::path File = Places.DataDir / Entry.File;
    TWriteResult Result = WriteIfOursAndChanged(File, Entry.Text, Entry.Mode);
    if (Result == TWriteResult::Written) {
      Written.push_back(File);
    } else if (Result == TWriteResult::NotOurs) {
      Note(Notes, NotOursNote(File));
    } else {
      // An unchanged Dolphin file may still have lost its execute bits.
      std::error_code Error;
      fs::permissions(File, Entry.Mode, Error);
    }
  }
  if (ThunarText) {
    WriteFileAtomically(*Places.ThunarUserFile, *ThunarText);
    Written.push_back(*Places.ThunarUserFile);
  }
  return Written;
}

std::vector<fs::path> Unregister(const TRegistrationPlaces& Places, std::vector<std::string>* Notes) {
  std::vector<fs::path> Removed;
  for (const fs::path& Entry : EntryFiles()) {
    fs::path File = Places.DataDir / Entry;
    if (RemoveIfOurs(File, Notes)) Removed.push_back(File);
  }
  if (Places.ThunarUserFile) {
    const fs::path& File = *Places.ThunarUserFile;
    std::error_code Error;
    if (fs::exists(File, Error)) {
      std::string Old = ReadWholeFile(File);
      if (IsBlankText(Old)) return Removed;  // no actions, ours neither
      std::string New;
      std::optional<std::pair<std::string, std::string>> Created;
      try {
        New = RemoveUcaAction(Old, ThunarActionId);
        Created = WithoutCreatedMark(New);
      } catch (const TShlError& Problem) {
        FailFile(File, std::string(Problem.what()) + "; left unchanged");
      }
      if (Created) {
        if (Checksum(Created->first) == Created->second) {
          // Just the copy we made: without it the system's file shows again.
          if (!fs::remove(File, Error) && Error) FailFile(File, Error.message());
          Removed.push_back(File);
          return Removed;
        }
        // Changed by hand since: the file is the user's now.
        New = Created->first;
      }
      if (New != Old) {
        WriteFileAtomically(File, New);
        Removed.push_back(File);
      }
    }
  }
  return Removed;
}

std::string ReadWholeFile(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) FailFile(File, std::strerror(errno));
  std::ostringstream Text;
  Text << In.rdbuf();
  if (In.bad()) FailFile(File, "read error");
  return Text.str();
}

void WriteFileAtomically(const fs::path& Target, const std::string& Text, fs::perms Mode) {
  std::error_code Error;
  // A linked file (a dotfiles folder, say) is written where it lives and the
  // link stays.
  fs::path File = Target;
  if (fs::is_symlink(fs::symlink_status(Target, Error))) {
    File = fs::weakly_canonical(Target, Error);
    if (Error) FailFile(Target, Error.message());
  }
  fs::create_directories(File.parent_path(), Error);
  if (Error) FailFile(File.parent_path(), Error.message());
  fs::perms Permissions = Mode;
  fs::file_status Status = fs::status(File, Error);
  if (!Error && fs::is_regular_file(Status)) Permissions = Status.permissions();

  std::string Temp = (File.parent_path() / ("." + File.filename().string() + ".XXXXXX")).string();
  int Fd = mkstemp(Temp.data());
  if (Fd < 0) FailFile(File, std::string("cannot create a temporary file: ") + std::strerror(errno));
  auto Abandon = [&](const std::string& Why) {
    ::close(Fd);
    ::unlink(Temp.c_str());
    FailFile(File, Why);
  };
  std::size_t Done = 0;
  while (Done < Text.size()) {
    ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
    if (N < 0) {
      if (errno == EINTR) continue;
      Abandon(std::strerror(errno));
    }
    Done += static_cast<std::size_t>(N);
  }
  if (::fchmod(Fd, static_cast<mode_t>(Permissions & fs::perms::mask)) != 0 || ::fsync(Fd) != 0)
    Abandon(std::strerror(errno));
  if (::close(Fd) != 0) {
    ::unlink(Temp.c_str());
    FailFile(File, std::strerror(errno));
  }
  if (::rename(Temp.c_str(), File.c_str()) != 0) {
    int Saved = errno;
    ::unlink(Temp.c_str());
    FailFile(File, std::strerror(Saved));
  }
}

}  // namespace tsy::shl
