// tsytool save and the editor's Save are one save path: same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/fontmanager.h"
#include "document/openfont.h"
#include "fontfile/stream.h"
#include "fontfile/tables/head.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/fontbuilder.h"

using namespace tsy;
using namespace tsytest;

namespace {

// head.modified of a saved font, straight from its bytes.
int64_t ModifiedOf(const std::string& File) {
  TTrueTypeFont font;
  font.LoadFromFile(File);
  return font.Head()->modified;
}

}  // namespace

TEST(SaveFontFile, TsytoolSavesAsTheEditorSaves) {
  // FreeSerif has glyphs whose leftmost point is not at the left side
  // bearing, so the save-time commands change it.
  const std::string input = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
  if (!std::filesystem::exists(input)) GTEST_SKIP() << input << " is not installed";
  const std::string dir = MakeTempDir();
  const std::string byTool = dir + "/tool.ttf", byEditor = dir + "/editor.ttf";
  const std::string command = std::string(TSY_TOOL_PATH) + " save '" + input + "' '" + byTool + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  ASSERT_TRUE(settings.SetLeftSideBearingPointAtX0());
  ASSERT_TRUE(settings.UpdateModifiedDateTimeField());
  TTrueTypeFontManager document;
  LoadFontWithSettings(document.Font(), input, settings);
  const int64_t before = document.Font().Head()->modified;
  // The tool stamped the time it ran; the editor here stamps the same.
  const int64_t stamped = ModifiedOf(byTool);
  EXPECT_NE(stamped, before);
  document.Clock = [stamped] { return stamped; };
  document.SaveFontFile(byEditor, settings);
  EXPECT_TRUE(document.IsModified());  // the save-time commands ran as undoable levels
  const Bytes tool = ReadFileBytes(byTool), editor = ReadFileBytes(byEditor);
  EXPECT_EQ(tool.size(), editor.size());
  EXPECT_TRUE(tool == editor) << "tsytool save and the editor's save differ";
  std::filesystem::remove_all(dir);
}
