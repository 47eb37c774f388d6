// What loading repaired is shown: a bar over the overview of a font whose
// load produced warnings, with the list in a dialog to copy or save; nothing
// for a font that loaded cleanly.
#include <gtest/gtest.h>

#include <optional>

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "application/tsyapplication.h"
#include "dialogs/loadrepairsform.h"
#include "document/openfont.h"
#include "fontfile/truetypefont.h"
#include "fontfile/warnings.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "shell/loadrepairsbar.h"
#include "shell/mainformtsy4.h"
#include "support/fontbuilder.h"
#include "support/modal.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

using tsytest::Bytes;
using tsytest::Put16;

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The one-glyph fixture font with a second glyph whose record is cut short:
// it claims a contour and ends before the instruction length.
Bytes DamagedGlyphFont() {
  std::vector<tsytest::FixtureTable> tables = tsytest::MinimalFontTables();
  for (tsytest::FixtureTable& t : tables) {
    if (t.Tag == "maxp") {
      t.Body[4] = 0, t.Body[5] = 2;  // numGlyphs = 2
    } else if (t.Tag == "hmtx") {
      Put16(t.Body, 0);  // left side bearing of glyph 1
    } else if (t.Tag == "loca") {
      Put16(t.Body, 6);  // glyph 1: bytes 0..12 (short offsets are halved)
    } else if (t.Tag == "glyf") {
      Put16(t.Body, 1);                            // 0: numberOfContours
      for (int v : {0, 0, 100, 100}) Put16(t.Body, uint32_t(v));  // 2: xMin yMin xMax yMax
      Put16(t.Body, 2);                            // 10: endPtsOfContours[0]; 12: the record ends
    }
  }
  return tsytest::BuildSfnt(tables);
}

class TLoadRepairsTest : public ::testing::Test {
protected:
  void SetUp() override {
    PreviousDisplay = TTsyApplication::SetErrorDisplay([this](const QString& M) { Errors.append(M); });
    PreviousSaveName = TLoadRepairsForm::SetSaveNameDialog([this](QWidget*, const QString& Proposed) {
      Proposals.append(Proposed);
      return SaveName;
    });
  }
  void TearDown() override {
    TTsyApplication::SetErrorDisplay(PreviousDisplay);
    TLoadRepairsForm::SetSaveNameDialog(PreviousSaveName);
  }
  QString Damaged() {
    const QString file = Temp.filePath("damaged.ttf");
    tsytest::WriteFileBytes(file.toStdString(), DamagedGlyphFont());
    return file;
  }
  // The warnings the editor's own load of File gives.
  static QStringList LoadWarnings(const QString& File) {
    OpenFontFile(File.toStdString(), TRegistrySettings::Instance());
    QStringList list;
    for (const std::string& w : TWarningCollector::Warnings()) list.append(QString::fromStdString(w));
    return list;
  }

  QTemporaryDir Temp;
  QStringList Errors, Proposals;
  QString SaveName;
  TTsyApplication::TErrorDisplay PreviousDisplay;
  TLoadRepairsForm::TSaveName PreviousSaveName;
};

TEST(LoadRepairsBar, CountsRepairsInWords) {
  const std::pair<int, const char*> cases[] = {
      {1, "Opened with 1 repair"}, {2, "Opened with 2 repairs"}, {1234, "Opened with 1234 repairs"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(TLoadRepairsBar::Caption(count), text);
}

TEST_F(TLoadRepairsTest, ADamagedFontOpensWithTheBarAndACleanOneWithout) {
  const QString file = Damaged();
  const QStringList expected = LoadWarnings(file);
  ASSERT_FALSE(expected.filter("Glyph 1").isEmpty()) << expected.join("\n").toStdString();

  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(file)) << Errors.join("\n").toStdString();
  TLoadRepairsBar* bar = frame.ActiveOverview()->RepairsBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->Repairs(), expected);
  EXPECT_EQ(bar->Message()->text(), TLoadRepairsBar::Caption(expected.size()));
  // The bar sits above the grid and leaves it the rest of the window.
  EXPECT_LT(bar->height(), frame.ActiveOverview()->height() / 4);

  // A clean font opened after the damaged one does not inherit its repairs.
  // DejaVu as this program saves it has nothing left to mend.
  if (QFileInfo::exists(kDejaVu)) {
    const QString clean = Temp.filePath("clean.ttf");
    {
      TTrueTypeFont font;
      font.LoadFromFile(kDejaVu.toStdString());
      font.SaveToFile(clean.toStdString());
    }
    ASSERT_TRUE(LoadWarnings(clean).isEmpty()) << LoadWarnings(clean).join("\n").toStdString();
    ASSERT_TRUE(frame.OpenFontFile(clean));
    EXPECT_EQ(frame.ActiveOverview()->RepairsBar(), nullptr);
  }

  // Hiding is for the session of the window; the list stays with the bar.
  bar->HideButton()->click();
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();
}

TEST_F(TLoadRepairsTest, TheListCanBeReadCopiedAndSavedWhole) {
  const QString file = Damaged();
  const QStringList repairs = LoadWarnings(file);
  ASSERT_FALSE(repairs.isEmpty());
  TMainFormTSY4 frame;
  frame.show();
  ASSERT_TRUE(frame.OpenFontFile(file));
  TLoadRepairsBar* bar = frame.ActiveOverview()->RepairsBar();
  ASSERT_NE(bar, nullptr);

  const QString expectedText = repairs.join('\n') + '\n';
  // An older, longer file at the chosen name is replaced, not overwritten in part.
  SaveName = Temp.filePath("repairs.txt");
  {
    QFile old(SaveName);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
  }
  bool shown = false;
  test::WhenModal<TLoadRepairsForm>([&](TLoadRepairsForm* form) {
    shown = true;
    EXPECT_EQ(form->List()->toPlainText().split('\n'), repairs);
    form->CopyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expectedText);
    form->SaveButton()->click();
    form->reject();
  });
  bar->ShowButton()->click();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Proposals, QStringList{Temp.filePath("damaged-repairs.txt")});
  QFile saved(SaveName);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), expectedText);
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join("\n").toStdString();

  // Saved through a link, the link stays and its target gets the list.
  TLoadRepairsForm form(file, repairs);
  const QString target = Temp.filePath("target.txt"), link = Temp.filePath("link.txt");
  ASSERT_TRUE(QFile::link(target, link));
  {
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  EXPECT_TRUE(form.SaveTo(link));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  QFile linked(target);
  ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(linked.readAll()), expectedText);

  // A name that cannot be written is an error and leaves nothing behind.
  const QString impossible = Temp.filePath("repairs.txt/inside.txt");
  EXPECT_FALSE(form.SaveTo(impossible));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].startsWith("Could not write " + impossible)) << Errors[0].toStdString();
  EXPECT_EQ(QDir(Temp.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot),
            QStringList({"damaged.ttf", "link.txt", "repairs.txt", "target.txt"}));
}

// Pictures of the bar over the grid and of the list, for a developer to look
// at (TSY_SCREENSHOT_DIR), in the palette of the desktop and in a dark one.
TEST_F(TLoadRepairsTest, Screenshots) {
  const QString file = Damaged();
  for (const bool dark : {false, true}) {
    std::optional<test::TPaletteScope> palette;
    if (dark) palette.emplace(test::DarkPalette());
    const QString suffix = dark ? "-dark" : "";
    TMainFormTSY4 frame;
    frame.resize(900, 600);
    frame.show();
    ASSERT_TRUE(frame.OpenFontFile(file));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_NE(frame.ActiveOverview()->RepairsBar(), nullptr);
    EXPECT_FALSE(test::GrabWidget(&frame, "loadrepairs-bar" + suffix).isNull());
    TLoadRepairsForm form(file, frame.ActiveOverview()->RepairsBar()->Repairs());
    EXPECT_FALSE(test::GrabWidget(&form, "loadrepairs-dialog" + suffix).isNull());
  }
}

}  // namespace
}  // namespace tsy
