// The Preview tool window: the line drawn in the font, the history file,
// the settings it keeps, and the notice for kerning it cannot show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "controls/extendedspinedit.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "support/screenshot.h"
#include "tools/previewwindow.h"

namespace tsy {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

int InkColumns(const QImage& Image) {
  int columns = 0;
  for (int x = 0; x < Image.width(); ++x)
    for (int y = 0; y < Image.height(); ++y)
      if (qGray(Image.pixel(x, y)) < 64) {
        ++columns;
        break;
      }
  return columns;
}

TEST(PreviewWindow, DrawsTheLineAndKeepsItsSettings) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  const std::unique_ptr<TTrueTypeFont> font = OpenFontFile(kDejaVu.toStdString(), memory);
  TPreviewWindow w;
  EXPECT_EQ(w.windowTitle(), "Preview");
  w.resize(420, 110);
  w.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(InkColumns(w.Picture()), 0) << "no font: an empty area";
  w.SetPreviewFont(font.get());
  w.SizeEdit()->SetValue(48);
  w.SetPreviewText(QStringLiteral("AVATAR \\00A9"));
  const int inked = InkColumns(w.Picture());
  EXPECT_GT(inked, 100);
  w.SetPreviewText(QString());
  EXPECT_EQ(InkColumns(w.Picture()), 0);
  w.SetPreviewText(QStringLiteral("AVATAR \\00A9"));
  tsy::test::GrabWidget(&w, QStringLiteral("preview"));
  {
    tsy::test::TPaletteScope dark(tsy::test::DarkPalette());
    w.RedrawPreview();
    tsy::test::GrabWidget(&w, QStringLiteral("preview_dark"));
  }

  // Settings go out and come back; the history is read from its file.
  w.KerningBox()->setChecked(false);
  w.SavePreviewSettings(memory);
  EXPECT_EQ(memory.PreviewSampleFontSize(), 48);
  EXPECT_FALSE(memory.PreviewSampleUseKerning());
  EXPECT_EQ(memory.PreviewSampleText(), "AVATAR \\00A9");
  TPreviewWindow again;
  again.LoadPreviewSettings(memory);
  EXPECT_EQ(again.PreviewText(), "AVATAR \\00A9");
  EXPECT_EQ(again.SizeEdit()->Value(), 48);
  EXPECT_FALSE(again.KerningBox()->isChecked());

  QTemporaryDir dir;
  const QString history = dir.filePath("preview.txt");
  {
    QFile f(history);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hamburgefonstiv\n\nThe quick brown fox\n");
  }
  EXPECT_EQ(TPreviewWindow::ReadHistory(history), (QStringList{"Hamburgefonstiv", "The quick brown fox"}));
  EXPECT_TRUE(TPreviewWindow::ReadHistory(dir.filePath("missing.txt")).isEmpty());
}

// A size typed beyond the field's limits is neither drawn at a limit nor
// stored: the window says why the line is gone, and the size comes back when
// the user types one it can draw. In a dark palette the ink is light.
TEST(PreviewWindow, RefusesASizeOutOfRangeAndDrawsInThePalettesText) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  const std::unique_ptr<TTrueTypeFont> font = OpenFontFile(kDejaVu.toStdString(), memory);
  TPreviewWindow w;
  w.resize(420, 110);
  ASSERT_TRUE(tsy::test::ShowActive(&w));
  w.SetPreviewFont(font.get());
  w.SetPreviewText(QStringLiteral("Hamburg"));
  memory.SetPreviewSampleFontSize(24);
  for (const QString& typed : {QStringLiteral("600"), QStringLiteral("5")}) {
    tsy::test::TypeOver(w.SizeEdit(), typed);
    EXPECT_EQ(w.SizeEdit()->text(), typed) << "the field keeps what was typed";
    EXPECT_EQ(InkColumns(w.Picture()), 0) << typed.toStdString();
    EXPECT_TRUE(w.Notice()->isVisible()) << typed.toStdString();
    EXPECT_EQ(w.Notice()->text(), QStringLiteral("Size: %1 is not a value from 6 to 512.").arg(typed));
    w.SavePreviewSettings(memory);
    EXPECT_EQ(memory.PreviewSampleFontSize(), 24) << "a refused size is not stored";
  }
  tsy::test::TypeOver(w.SizeEdit(), QStringLiteral("40"));
  EXPECT_GT(InkColumns(w.Picture()), 50);
  EXPECT_FALSE(w.Notice()->isVisible());

  tsy::test::TPaletteScope dark(tsy::test::DarkPalette());
  QCoreApplication::processEvents();
  const QImage& picture = w.Picture();
  const int back = qGray(picture.pixel(0, 0));
  int lightest = back;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) lightest = std::max(lightest, qGray(picture.pixel(x, y)));
  EXPECT_LT(back, 100) << "a dark area";
  EXPECT_GT(lightest - back, 120) << "glyphs stand out light on it";
}

}  // namespace
}  // namespace tsy
