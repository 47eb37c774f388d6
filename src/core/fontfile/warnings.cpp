#include "fontfile/warnings.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace tsy {

namespace {

// All cases of one kind, shown on the line Line of the list.
struct TCaseGroup {
  std::string Kind;
  std::size_t Line = 0;
  std::uint64_t Count = 0;
  std::vector<std::string> Cases;
};

struct TWarningState {
  std::vector<std::string> Lines;
  // A deque keeps each group in place, so the map's keys can view its Kind.
  std::deque<TCaseGroup> Groups;
  std::unordered_map<std::string_view, TCaseGroup*> GroupOfKind;
  // A flood repeats one kind from one place: the same pointer again finds
  // its group without hashing the text. Kinds are literals, so a text does
  // not change at its address while the list lives.
  const char* LastKind = nullptr;
  TCaseGroup* LastGroup = nullptr;
  // A group's line is written when the list is read, not at every case.
  bool LinesStale = false;
};

TWarningState& State() {
  thread_local TWarningState state;
  return state;
}

std::string FormatV(const char* Format, va_list Args) {
  va_list copy;
  va_copy(copy, Args);
  const int n = std::vsnprintf(nullptr, 0, Format, copy);
  va_end(copy);
  std::string s(n > 0 ? size_t(n) : 0, '\0');
  if (n > 0) std::vsnprintf(s.data(), s.size() + 1, Format, Args);
  return s;
}

// "Kind: case." for one case, "Kind: 40000 times (case; case; case; ...)."
// for many.
std::string GroupLine(const TCaseGroup& G) {
  if (G.Count == 1) return G.Kind + ": " + G.Cases.front() + ".";
  std::string line = G.Kind + ": " + std::to_string(G.Count) + " times (";
  for (std::size_t i = 0; i < G.Cases.size(); ++i) line += (i ? "; " : "") + G.Cases[i];
  if (G.Count > G.Cases.size()) line += "; ...";
  return line + ").";
}

}  // namespace

void TWarningCollector::Add(const std::string& Message) { State().Lines.push_back(Message); }

void TWarningCollector::AddFmt(const char* Format, ...) {
  va_list args;
  va_start(args, Format);
  State().Lines.push_back(FormatV(Format, args));
  va_end(args);
}

void TWarningCollector::AddCase(const char* Kind, const char* CaseFormat, ...) {
  TWarningState& s = State();
  if (Kind != s.LastKind) {
    auto at = s.GroupOfKind.find(std::string_view(Kind));
    if (at == s.GroupOfKind.end()) {
      TCaseGroup& g = s.Groups.emplace_back(TCaseGroup{Kind, s.Lines.size(), 0, {}});
      s.Lines.emplace_back();
      at = s.GroupOfKind.emplace(std::string_view(g.Kind), &g).first;
    }
    s.LastKind = Kind;
    s.LastGroup = at->second;
  }
  TCaseGroup& group = *s.LastGroup;
  ++group.Count;
  if (group.Cases.size() < kCasesShown) {
    va_list args;
    va_start(args, CaseFormat);
    group.Cases.push_back(FormatV(CaseFormat, args));
    va_end(args);
  }
  s.LinesStale = true;
}

void TWarningCollector::Clear() {
  TWarningState& s = State();
  s.Lines.clear();
  s.Groups.clear();
  s.GroupOfKind.clear();
  s.LastKind = nullptr;
  s.LastGroup = nullptr;
  s.LinesStale = false;
}

const std::vector<std::string>& TWarningCollector::Warnings() {
  TWarningState& s = State();
  if (s.LinesStale) {
    for (const TCaseGroup& g : s.Groups) s.Lines[g.Line] = GroupLine(g);
    s.LinesStale = false;
  }
  return s.Lines;
}

}  // namespace tsy
