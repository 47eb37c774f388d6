// tsyshl-register: adds "Open with the Tessary" to the file managers'
// context menus of font files, or takes it away again.
//
//   tsyshl-register [--user | --prefix DIR] [--unregister] [--program PATH]
//
// Without --user or --prefix the system-wide files go under the installation
// prefix this program runs from. --user writes the current user's files,
// Thunar's uca.xml included. A file this program did not write is never
// replaced or removed; it is named on the error output instead.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "quoting.h"
#include "registration.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "usage: tsyshl-register [--user | --prefix DIR] [--unregister] [--program PATH]\n"
    "  --user        the current user's entries (Dolphin, Nemo, Caja, PCManFM, Thunar, Open With)\n"
    "  --prefix DIR  the system-wide entries under DIR/share (default: the prefix this program is installed in)\n"
    "  --unregister  remove the entries; everything else stays as it was\n"
    "  --program P   the program the entries start (default: tsy4 of that installation)\n";

int UsageError(const std::string& Message) {
  std::cerr << "tsyshl-register: " << Message << "\n" << Usage;
  return 2;
}

fs::path Self() {
  std::error_code Error;
  fs::path Path = fs::read_symlink("/proc/self/exe", Error);
  return Error ? fs::path() : Path;
}

// The tsy4 installed beside this program, when there is one.
std::string ProgramBesideUs() {
  std::error_code Error;
  fs::path Beside = Self().parent_path() / "tsy4";
  return fs::exists(Beside, Error) ? Beside.string() : std::string();
}

// The installation this program belongs to: PREFIX of PREFIX/bin, whatever
// prefix it was installed under; the configured one otherwise (and when it
// runs from the build tree).
fs::path OwnPrefix() {
  std::error_code Error;
  fs::path Dir = Self().parent_path();
  bool BuildTree = fs::exists(Dir.parent_path() / "CMakeCache.txt", Error);
  if (!BuildTree && Dir.filename() == "bin" && !ProgramBesideUs().empty()) return Dir.parent_path();
  return TSY_INSTALL_PREFIX;
}

}  // namespace

int main(int argc, char** argv) {
  bool User = false, Remove = false;
  std::string Prefix, Program;
  std::vector<std::string> Args(argv + 1, argv + argc);
  for (std::size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (A == "--user") User = true;
    else if (A == "--unregister") Remove = true;
    else if (A == "--prefix" || A == "--program") {
      if (I + 1 >= Args.size()) return UsageError(A + " needs a value");
      (A == "--prefix" ? Prefix : Program) = Args[++I];
    } else if (A == "--help" || A == "-h") {
      std::cout << Usage;
      return 0;
    } else {
      return UsageError("unknown argument \"" + A + "\"");
    }
  }
  if (User && !Prefix.empty()) return UsageError("--user and --prefix exclude each other");

  try {
    tsy::shl::TRegistrationPlaces Places;
    if (User) {
      Places = tsy::shl::UserPlaces();
      if (Program.empty()) Program = ProgramBesideUs();
      if (Program.empty()) Program = TSY_INSTALL_BINDIR "/tsy4";
    } else {
      fs::path Root = Prefix.empty() ? OwnPrefix() : fs::absolute(Prefix);
      Places = tsy::shl::PrefixPlaces(Root);
      if (Program.empty()) Program = (Root / "bin/tsy4").string();
    }
    std::vector<std::string> Notes;
    std::vector<fs::path> Changed =
        Remove ? tsy::shl::Unregister(Places, &Notes)
               : tsy::shl::Register(Places, fs::absolute(Program).lexically_normal().string(), &Notes);
    for (const fs::path& File : Changed) std::cout << (Remove ? "removed " : "wrote ") << File.string() << "\n";
    for (const std::string& Line : Notes) std::cerr << "tsyshl-register: note: " << Line << "\n";
    std::error_code Error;
    if (!Remove && !fs::exists(Program, Error))
      std::cerr << "tsyshl-register: note: " << Program << " does not exist yet; the entries stay hidden until it does\n";
  } catch (const tsy::shl::TShlError& Problem) {
    std::cerr << "tsyshl-register: " << Problem.what() << "\n";
    return 1;
  } catch (const std::exception& Problem) {
    std::cerr << "tsyshl-register: " << Problem.what() << "\n";
    return 1;
  }
  return 0;
}
