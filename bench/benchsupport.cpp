#include "benchsupport.h"

#include <memory>
#include <vector>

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

}  // namespace tsybench
