#pragma once
// The warning list that font loading fills with what it found and repaired.
//
// Each thread has its own list: a collection extracted on a worker thread and
// a font opened on the main thread never clear or mix each other's findings,
// and no lock is needed. Warnings() answers for the calling thread.
#include <string>
#include <vector>

namespace tsy {

class TWarningCollector {
public:
  // How many cases a gathered line names before it only counts.
  static constexpr std::size_t kCasesShown = 3;

  static void Add(const std::string& Message);
  static void AddFmt(const char* Format, ...) __attribute__((format(printf, 1, 2)));
  // A repair that a damaged table can call for once per character, glyph or
  // record, tens of thousands of times. Every case of one Kind shares one
  // line, where the first case of that kind stood: the kind, how often it
  // happened and the first kCasesShown cases, e.g.
  //   "Kind: glyph 900 for character 65." or
  //   "Kind: 40000 times (glyph 900 for character 65; ...; ...; ...)."
  // Kind is compared by its text. Cases beyond the first few are counted,
  // not formatted, so a flood costs little.
  static void AddCase(const char* Kind, const char* CaseFormat, ...) __attribute__((format(printf, 2, 3)));
  static void Clear();
  static const std::vector<std::string>& Warnings();
};

}  // namespace tsy
