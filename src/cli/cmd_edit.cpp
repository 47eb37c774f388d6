// tsytool edit: the overview's glyph commands without a window, each
// renumbering every table, then the editor's save.
#include <stdexcept>

#include "cli/commands.h"
#include "cli/editandsave.h"
#include "document/fontmanager.h"

namespace tsytool {

namespace {

struct TEditStep {
  enum { Insert, Delete, Swap } Kind;
  int A = 0, B = 0;             // insert: AT and COUNT; swap: A and B
  std::vector<int32_t> Glyphs;  // delete
};

int Number(const std::string& Text, const std::string& Option) {
  if (Text.empty() || Text.size() > 6 || Text.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError("edit: " + Option + " takes glyph numbers");
  return std::stoi(Text);
}

std::vector<TEditStep> ParseSteps(const std::vector<std::string>& Args, std::vector<std::string>& Positional) {
  std::vector<TEditStep> steps;
  for (size_t i = 0; i < Args.size(); ++i) {
    const std::string& a = Args[i];
    if (a != "--insert" && a != "--delete" && a != "--swap") {
      if (a.rfind("--", 0) == 0) throw UsageError("edit: unknown option " + a);
      Positional.push_back(a);
      continue;
    }
    if (i + 1 >= Args.size()) throw UsageError("edit: " + a + " needs a value");
    const std::string value = Args[++i];
    const size_t colon = value.find(':');
    if (a == "--insert") {
      TEditStep s{TEditStep::Insert, Number(value.substr(0, colon), a), 1, {}};
      if (colon != std::string::npos) s.B = Number(value.substr(colon + 1), a);
      if (s.B < 1) throw UsageError("edit: --insert COUNT must be at least 1");
      steps.push_back(s);
    } else if (a == "--delete") {
      TEditStep s{TEditStep::Delete, 0, 0, {}};
      const std::vector<bool> flags = ParseIndexList(value, "edit: --delete", "glyph");
      for (size_t g = 0; g < flags.size(); ++g)
        if (flags[g]) s.Glyphs.push_back(int32_t(g));
      steps.push_back(s);
    } else {
      if (colon == std::string::npos) throw UsageError("edit: --swap takes A:B");
      steps.push_back({TEditStep::Swap, Number(value.substr(0, colon), a), Number(value.substr(colon + 1), a), {}});
    }
  }
  return steps;
}

void RunStep(tsy::TTrueTypeFontManager& M, const TEditStep& Step) {
  const int count = int(M.Font().GlyphCount());
  auto check = [&](int G, int Limit) {
    if (G > Limit)
      throw std::out_of_range("glyph " + std::to_string(G) + " is beyond the font's " + std::to_string(count) +
                              " glyphs");
  };
  M.SelectedGlyphs().Clear();
  switch (Step.Kind) {
    case TEditStep::Insert:
      check(Step.A, count);
      if (Step.A == count) {
        M.InsertGlyphs(Step.B, tsy::TTrueTypeFontManager::ipAfterLast);
      } else {
        M.SelectedGlyphs().SetSelected(Step.A, true);
        M.InsertGlyphs(Step.B, tsy::TTrueTypeFontManager::ipBeforeEachSelected);
      }
      break;
    case TEditStep::Delete:
      for (int32_t g : Step.Glyphs) {
        check(g, count - 1);
        M.SelectedGlyphs().SetSelected(g, true);
      }
      M.DeleteGlyphs();
      break;
    case TEditStep::Swap:
      check(Step.A, count - 1);
      check(Step.B, count - 1);
      M.ExchangeGlyphs(Step.A, Step.B);
      break;
  }
}

}  // namespace

int RunEdit(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  const std::vector<TEditStep> steps = ParseSteps(Args, positional);
  if (positional.size() != 2) throw UsageError("edit needs IN and OUT");
  return LoadEditSave(positional[0], positional[1], [&](tsy::TTrueTypeFontManager& Manager, tsy::TRegistrySettings&) {
    for (const TEditStep& step : steps) RunStep(Manager, step);
  });
}

}  // namespace tsytool
