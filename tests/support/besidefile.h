#pragma once
// Tests that run a script kept beside their own source (a fontTools fixture
// maker or checker) and read what it wrote.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tsytest {

// The file Name in the folder of the source file SourceFile (pass __FILE__).
// __FILE__ may be relative to the build folder (compiler caches make it so),
// which holds the tool; empty when the file is not found.
inline std::filesystem::path BesideFile(const char* SourceFile, const char* Name) {
  namespace fs = std::filesystem;
  const fs::path here = fs::path(SourceFile).parent_path() / Name;
  if (here.is_absolute()) return fs::exists(here) ? here : fs::path();
  for (fs::path base = fs::absolute(TSY_TOOL_PATH); base.has_relative_path(); base = base.parent_path())
    if (fs::exists(base / here)) return base / here;
  return {};
}

inline int Shell(const std::string& Command) { return std::system(Command.c_str()); }

inline std::string ReadText(const std::filesystem::path& Name) {
  std::stringstream s;
  s << std::ifstream(Name).rdbuf();
  return s.str();
}

}  // namespace tsytest
