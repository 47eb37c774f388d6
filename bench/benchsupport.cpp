#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "document/fontmanager.h"
#include "fontfile/collection.h"
#include "fontfile/truetypefont.h"
#include "outline/outline.h"

namespace tsybench {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "tsy_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept to the end of the process: a QApplication destroyed among the
  // static objects after main() crashes in Qt's own clean-up.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

void RepeatOutlines(tsy::TTrueTypeFont& Font, size_t Glyphs) {
  const size_t original = Font.GlyphCount();
  if (original == 0 || Glyphs <= original) return;
  std::vector<std::unique_ptr<tsy::TOutlineBase>> items;
  items.reserve(Glyphs);
  for (size_t g = 0; g < Glyphs; ++g) {
    const tsy::TOutlineBase& source = *Font.Outlines.Items(g % original);
    auto copy = source.Create();
    copy->Assign(source);
    items.push_back(std::move(copy));
  }
  Font.Outlines.Assign(std::move(items));
}

bool LoadInstalledFont(benchmark::State& State, tsy::TTrueTypeFontManager& M, const char* File, bool Member0) {
  if (!std::filesystem::exists(File)) {
    State.SkipWithError("font not installed");
    return false;
  }
  auto bytes = tsy::ReadWholeFile(File);
  uint64_t dir = 0;
  if (Member0) dir = tsy::TTrueTypeCollection::ReadOffsets(tsy::TReadOnlyStream(bytes)).at(0);
  tsy::TReadOnlyStream s(bytes);
  M.Font().LoadFromStream(s, dir);
  return true;
}

}  // namespace tsybench
