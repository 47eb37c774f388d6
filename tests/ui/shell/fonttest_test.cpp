// Test Font under the offscreen platform: the face is registered under its
// test name while the window shows, and afterwards nothing remains.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>

#include "dialogs/fonttestform.h"
#include "document/fontmanager.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/name.h"
#include "settings/registrysettings.h"
#include "shell/fonttest.h"

namespace tsy {
namespace {

std::vector<uint8_t> NameBytes(const TTrueTypeFont& F) {
  TMemoryStream m;
  F.Name()->SaveToStream(m);
  return m.Bytes();
}

QStringList TestFiles() { return QDir::temp().entryList({"TSY*.ttf"}, QDir::Files); }

TEST(FontTest, RegistersUnderTheTestNameAndLeavesNoTrace) {
  TTrueTypeFontManager m;
  m.Font().LoadFromFile("/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf");
  const auto names = NameBytes(m.Font());
  const QStringList filesBefore = TestFiles();
  QString shown;
  int style = -1;
  ASSERT_TRUE(TestFont(m, 1033, [&](const QString& Family, int StyleCode) {
    shown = Family;
    style = StyleCode;
    EXPECT_TRUE(QFontDatabase::families().contains(Family)) << Family.toStdString();
    EXPECT_EQ(TestFiles().size(), filesBefore.size() + 1);
  }));
  EXPECT_TRUE(shown.startsWith("TSY Test Font "));
  const int n = shown.mid(14).toInt();
  EXPECT_GE(n, 10000);
  EXPECT_LT(n, 90000);
  EXPECT_EQ(style, 1);  // italic
  EXPECT_FALSE(QFontDatabase::families().contains(shown));
  EXPECT_EQ(TestFiles(), filesBefore);
  EXPECT_EQ(NameBytes(m.Font()), names);
  EXPECT_FALSE(m.IsModified());
  EXPECT_FALSE(m.History().CanUndo());
}

TEST(FontTest, AMissingNameFailsWithoutAFile) {
  TTrueTypeFontManager m;
  m.Font().LoadFromFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  for (auto& language : m.Font().Name()->FindPlatform(3, 1)->Languages)
    if (language->FindName(1)) language->DeleteName(1);
  const auto names = NameBytes(m.Font());
  const QStringList filesBefore = TestFiles();
  bool shown = false;
  try {
    TestFont(m, 1033, [&](const QString&, int) { shown = true; });
    ADD_FAILURE();
  } catch (const FontException& e) {
    EXPECT_STREQ(e.what(), "Microsoft Naming Field FontFamilyName is missing");
  }
  EXPECT_FALSE(shown);
  EXPECT_EQ(TestFiles(), filesBefore);
  EXPECT_EQ(NameBytes(m.Font()), names);
}

// The glyph count of the face the desktop resolves Font to, from its maxp.
int ResolvedGlyphCount(const QFont& Font) {
  const QByteArray maxp = QRawFont::fromFont(Font).fontTable("maxp");
  if (maxp.size() < 6) return -1;
  return (uchar(maxp[4]) << 8) | uchar(maxp[5]);
}

bool HasNameID(const TTrueTypeFont& F, uint16_t NameID) {
  const TTableName* name = F.Name();
  for (size_t p = 0; p < name->PlatformCount(); ++p)
    for (const auto& language : name->Platform(p).Languages)
      if (language->FindName(NameID)) return true;
  return false;
}

// DejaVu registers under its typographic family (name ID 16): with only IDs
// 1 and 4 renamed, the test name was unknown to the desktop and the window
// fell back to another face: the installed DejaVu Sans for the Serif, or by
// luck the added file itself for the Sans.
TEST(FontTest, TheWindowShowsTheEditedFaceOfFontsWithATypographicFamily) {
  for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"}) {
    SCOPED_TRACE(file);
    TTrueTypeFontManager m;
    m.Font().LoadFromFile(file);
    ASSERT_TRUE(HasNameID(m.Font(), 16));
    const int installedCount = int(m.Font().GlyphCount());
    // One more glyph than the installed file: the count tells the faces apart.
    m.InsertGlyphs(1, TTrueTypeFontManager::ipAfterLast);
    const int editedCount = int(m.Font().GlyphCount());
    ASSERT_EQ(editedCount, installedCount + 1);
    const auto names = NameBytes(m.Font());

    QTemporaryDir sampleFolder;
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    QString shown, resolved;
    int windowCount = -1;
    ASSERT_TRUE(TestFont(m, 1033, [&](const QString& Family, int StyleCode) {
      shown = Family;
      EXPECT_TRUE(QFontDatabase::families().contains(Family)) << Family.toStdString();
      TFontTestForm form(settings, Family, StyleCode, nullptr, sampleFolder.filePath("tsypreview.txt"));
      resolved = QFontInfo(form.TextFont()).family();
      windowCount = ResolvedGlyphCount(form.TextFont());
    }));
    EXPECT_TRUE(shown.startsWith("TSY Test Font ")) << shown.toStdString();
    EXPECT_EQ(resolved.toStdString(), shown.toStdString());
    EXPECT_EQ(windowCount, editedCount);
    // Every renamed record, the typographic family among them, has its text back.
    EXPECT_EQ(NameBytes(m.Font()), names);
    EXPECT_FALSE(QFontDatabase::families().contains(shown));
  }
}

}  // namespace
}  // namespace tsy
