// The Metrics window driven as a user drives it, in the frame on DejaVu
// Sans: opened from the overview, clicks on glyphs and between them, keys
// and typed values; the undo levels, browsing that records nothing, the GPOS
// value that the shaper and hb-shape then apply, undo back to the bytes,
// values refused, and the window following edits made elsewhere, also after
// a worker held the font.
#include "tools/metricsform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "glyphgrid/glyphgrid.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/click.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

constexpr int kA = 36, kV = 57;  // in DejaVu Sans
// Glyphs of DejaVu Sans without a character, and Hebrew letters.
constexpr int kEngAlt = 5970, kExclamdownCase = 6213;
constexpr int kShin = 1344, kLamed = 1331, kVav = 1324;

class MetricsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(test::kDejaVu)) GTEST_SKIP() << test::kDejaVu;
    PreviousErrors = TTsyApplication::SetErrorDisplay([this](const QString& M) { Said << M; });
    PreviousMessages = TMetricsForm::SetMessageDisplay([this](QWidget*, const QString& M) { Said << M; });
    PreviousRange = SetFieldRangeDisplay([this](QWidget*, const QString& M) { Said << M; });
    Frame = std::make_unique<TMainFormTSY4>();
    Frame->resize(1100, 760);
    ASSERT_TRUE(Frame->OpenFontFile(QString::fromLatin1(test::kDejaVu)));
    Overview = Frame->ActiveOverview();
    ASSERT_TRUE(Overview);
    ASSERT_TRUE(test::ShowActive(Frame.get()));
    Saved = test::SavedBytes(Font());
  }
  void TearDown() override {
    Frame.reset();
    TTsyApplication::SetErrorDisplay(PreviousErrors);
    TMetricsForm::SetMessageDisplay(PreviousMessages);
    SetFieldRangeDisplay(PreviousRange);
  }
  TTrueTypeFontManager& Manager() { return Overview->Manager(); }
  TTrueTypeFont& Font() { return Manager().Font(); }

  // Selects Glyphs in the overview and presses M there.
  TMetricsForm* OpenOn(std::initializer_list<int> Glyphs) {
    Manager().SelectedGlyphs().Clear();
    for (int g : Glyphs) Manager().SelectedGlyphs().SetSelected(g, true);
    Overview->Grid()->setFocus();
    QTest::keyClick(Overview->Grid(), Qt::Key_M);
    auto* form = qobject_cast<TMetricsForm*>(Frame->MdiArea()->activeSubWindow()->widget());
    if (form) QTest::qWaitForWindowExposed(form);
    return form;
  }
  void ClickGlyph(TMetricsForm* F, size_t I) { test::PressAndRelease(F->LineView(), F->GlyphPoint(I)); }
  void ClickPair(TMetricsForm* F, size_t I) { test::PressAndRelease(F->LineView(), F->PairPoint(I)); }
  void Key(TMetricsForm* F, Qt::Key K, Qt::KeyboardModifiers M = {}) { QTest::keyClick(F->LineView(), K, M); }
  void Type(QLineEdit* Field, const QString& Text) {
    test::Click(Field);
    QTest::keyClick(Field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Field, Text);
    QTest::keyClick(Field, Qt::Key_Return);
  }
  std::vector<std::string> Levels() { return Manager().History().UndoCaptions(); }
  // hb-shape's line for Text on the font as it would be saved; empty when
  // hb-shape is not installed.
  QString HbShape(const QString& Text) {
    const QString hbShape = QStandardPaths::findExecutable(QStringLiteral("hb-shape"));
    if (hbShape.isEmpty()) return {};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kerned.ttf"));
    const std::vector<uint8_t> bytes = test::SavedBytes(Font());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(file);
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    out.close();
    QProcess p;
    p.start(hbShape, {file, Text});
    if (!p.waitForFinished(20000)) return QStringLiteral("hb-shape did not finish");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }

  std::unique_ptr<TMainFormTSY4> Frame;
  TFontOverviewForm* Overview = nullptr;
  std::vector<uint8_t> Saved;
  QStringList Said;
  TTsyApplication::TErrorDisplay PreviousErrors;
  TMetricsForm::TMessageDisplay PreviousMessages;
  TFieldRangeDisplay PreviousRange;
};

TEST_F(MetricsWindow, OpensFromTheOverviewAndTheViewMenuOnTheGlyphsSelected) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  EXPECT_EQ(form->TextEdit()->text(), QStringLiteral("AV"));
  ASSERT_EQ(form->Line().Glyphs.size(), 2u);
  EXPECT_EQ(form->Line().Glyphs[0].Glyph, kA);
  // The frame's commands (undo among them) act on the window's font.
  EXPECT_EQ(Frame->ActiveOverview(), Overview);
  EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("DejaVuSans.ttf - Metrics")));
  ASSERT_TRUE(Frame->ActionMetrics()->isEnabled());
  Frame->ActionMetrics()->trigger();
  EXPECT_NE(Frame->MdiArea()->activeSubWindow()->widget(), form);
  EXPECT_TRUE(qobject_cast<TMetricsForm*>(Frame->MdiArea()->activeSubWindow()->widget()));
  ASSERT_TRUE(form->HelpButton());
  // Closing the font closes its Metrics windows with it.
  const int windows = int(Frame->MdiArea()->subWindowList().size());
  EXPECT_EQ(windows, 3);
  ASSERT_TRUE(Overview->CanClose());
  Overview->parentWidget()->close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame->MdiArea()->subWindowList().isEmpty());
}

TEST_F(MetricsWindow, AGlyphsSpacingStepsByKeysAndTypedValuesEachOneLevel) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  ClickGlyph(form, 0);
  ASSERT_EQ(form->SelectedGlyph(), 0);
  const TGlyphSpacing before = GlyphSpacing(Font(), kA);
  auto value = [&](TSpacingField F) { return int64_t(form->Field(F)->Value()); };
  EXPECT_EQ(value(TSpacingField::LeftSideBearing), before.LeftSideBearing);
  EXPECT_EQ(value(TSpacingField::AdvanceWidth), 1401);
  EXPECT_EQ(value(TSpacingField::RightSideBearing), before.RightSideBearing);
  EXPECT_TRUE(form->SelectionLabel()->text().contains(QStringLiteral("$0024")));

  // Alt+Right: the advance (the field at first) by 1; Shift by 10.
  Key(form, Qt::Key_Right, Qt::AltModifier);
  Key(form, Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(Font().Hmtx()->AdvanceWidth(kA), 1401 + 1 - 10);
  EXPECT_EQ(value(TSpacingField::AdvanceWidth), 1392);
  // The line was shaped again with the new advance.
  EXPECT_EQ(form->Line().Glyphs[0].HmtxAdvance, 1392);
  EXPECT_EQ(Levels(), std::vector<std::string>(2, "Metrics glyph $0024 - A"));

  // A typed left side bearing moves the outline and keeps the right one.
  Type(form->Field(TSpacingField::LeftSideBearing), QString::number(before.LeftSideBearing + 30));
  EXPECT_EQ(form->CurrentField(), TSpacingField::LeftSideBearing);
  const TGlyphSpacing moved = GlyphSpacing(Font(), kA);
  EXPECT_EQ(moved.LeftSideBearing, before.LeftSideBearing + 30);
  EXPECT_EQ(moved.RightSideBearing, before.RightSideBearing - 9);
  EXPECT_EQ(moved.AdvanceWidth, 1392 + 30);
  // Alt+Right now steps the field used last.
  Key(form, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(GlyphSpacing(Font(), kA).LeftSideBearing, before.LeftSideBearing + 31);
  EXPECT_EQ(Levels().size(), 4u);

  // The frame's Undo, four times, gives back the bytes; the window follows.
  for (int i = 0; i < 4; ++i) Frame->ActionUndo()->trigger();
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
  EXPECT_EQ(value(TSpacingField::AdvanceWidth), 1401);
  EXPECT_EQ(form->Line().Glyphs[0].HmtxAdvance, 1401);
  EXPECT_TRUE(Said.isEmpty()) << Said.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MetricsWindow, BrowsingWithoutChangingRecordsNothing) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  test::Click(form->TextEdit());
  QTest::keyClick(form->TextEdit(), Qt::Key_End);
  QTest::keyClicks(form->TextEdit(), QStringLiteral("A"));
  ASSERT_EQ(form->Line().Glyphs.size(), 3u);
  ClickGlyph(form, 1);
  ClickPair(form, 0);
  ClickPair(form, 1);
  ClickGlyph(form, 2);
  // Into every field and out again, Enter on values as they stand, and a
  // typed value left without Enter.
  for (TSpacingField f : {TSpacingField::LeftSideBearing, TSpacingField::AdvanceWidth,
                          TSpacingField::RightSideBearing}) {
    test::Click(form->Field(f));
    QTest::keyClick(form->Field(f), Qt::Key_Return);
  }
  test::Click(form->Field(TSpacingField::AdvanceWidth));
  QTest::keyClicks(form->Field(TSpacingField::AdvanceWidth), QStringLiteral("9"));
  ClickPair(form, 0);
  test::Click(form->KerningEdit());
  QTest::keyClick(form->KerningEdit(), Qt::Key_Return);
  // Alt+arrows with a pair selected and arrows with a glyph selected are
  // not this window's keys.
  Key(form, Qt::Key_Right, Qt::AltModifier);
  ClickGlyph(form, 0);
  Key(form, Qt::Key_Right);
  EXPECT_TRUE(Levels().empty());
  EXPECT_FALSE(Manager().IsModified());
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
}

TEST_F(MetricsWindow, APairsGposKerningStepsTypesAndReachesTheShaper) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  ClickPair(form, 0);
  ASSERT_EQ(form->SelectedPair(), 0);
  EXPECT_EQ(int(form->KerningEdit()->Value()), 1270 - 1401);
  EXPECT_TRUE(form->KerningTableLabel()->text().contains(QStringLiteral("GPOS")));
  Key(form, Qt::Key_Left);
  Key(form, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(int(form->KerningEdit()->Value()), -131 - 1 + 10);
  EXPECT_EQ(form->Line().Glyphs[0].Advance, 1401 - 122);
  Type(form->KerningEdit(), QStringLiteral("-150"));
  EXPECT_EQ(form->Line().Glyphs[0].Advance, 1401 - 150);
  EXPECT_EQ(Levels(), std::vector<std::string>(3, "Edit Kerning"));

  // hb-shape on the font as it would be saved.
  const QString shaped = HbShape(QStringLiteral("AV"));
  if (!shaped.isEmpty()) EXPECT_EQ(shaped, QStringLiteral("[A=0+1251|V=1+1401]"));
  for (int i = 0; i < 3; ++i) Frame->ActionUndo()->trigger();
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
  EXPECT_EQ(int(form->KerningEdit()->Value()), -131);
  EXPECT_FALSE(form->KerningTableLabel()->text().contains(QStringLiteral("applies")));

  // Greek text is kerned by another lookup of DejaVu than Latin text: a
  // step on a Greek pair reaches the Greek line all the same.
  form->TextEdit()->setText(QStringLiteral("\\0391\\03A5"));
  ClickPair(form, 0);
  const int before = form->Line().Glyphs[0].Advance;
  Key(form, Qt::Key_Left);
  EXPECT_EQ(int(form->KerningEdit()->Value()), -1);
  EXPECT_EQ(form->Line().Glyphs[0].Advance, before - 1);
  EXPECT_FALSE(form->KerningTableLabel()->text().contains(QStringLiteral("applies")));
  Frame->ActionUndo()->trigger();
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
}

TEST_F(MetricsWindow, GlyphsWithoutACharacterAreSpacedAndKernedByName) {
  TMetricsForm* form = OpenOn({kA, kEngAlt});
  ASSERT_TRUE(form);
  EXPECT_EQ(form->TextEdit()->text(), QStringLiteral("A/Eng.alt "));
  ASSERT_EQ(form->Line().Glyphs.size(), 2u);
  EXPECT_EQ(form->Line().Glyphs[1].Glyph, kEngAlt);
  EXPECT_TRUE(form->NoticeLabel()->isHidden());

  ClickGlyph(form, 1);
  ASSERT_EQ(form->SelectedGlyph(), 1);
  EXPECT_TRUE(form->SelectionLabel()->text().contains(QStringLiteral("Eng.alt")));
  EXPECT_EQ(int(form->Field(TSpacingField::AdvanceWidth)->Value()), 1532);
  Key(form, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(Font().Hmtx()->AdvanceWidth(kEngAlt), 1533);
  EXPECT_EQ(form->Line().Glyphs[1].Advance, 1533);
  EXPECT_EQ(Levels(), std::vector<std::string>{"Metrics glyph $1752 - Eng.alt"});

  // The pair A-Eng.alt: the shaper never sees it, the line applies the
  // value the field edits.
  ClickPair(form, 0);
  ASSERT_EQ(form->SelectedPair(), 0);
  const int before = Manager().KerningPairValue(kA, kEngAlt);
  EXPECT_EQ(int(form->KerningEdit()->Value()), before);
  Key(form, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Manager().KerningPairValue(kA, kEngAlt), before - 10);
  EXPECT_EQ(form->Line().Glyphs[0].Advance, 1401 + before - 10);
  EXPECT_EQ(form->Line().Glyphs[1].Pen, 1401 + before - 10);
  EXPECT_FALSE(form->KerningTableLabel()->text().contains(QStringLiteral("applies")));

  // Typed as a user types it: "/name" and a space, "//" a slash.
  test::Click(form->TextEdit());
  QTest::keyClick(form->TextEdit(), Qt::Key_End);
  QTest::keyClicks(form->TextEdit(), QStringLiteral("/exclamdown.case //"));
  ASSERT_EQ(form->Line().Glyphs.size(), 4u);
  EXPECT_EQ(form->Line().Glyphs[2].Glyph, kExclamdownCase);
  EXPECT_EQ(form->Line().Glyphs[3].Glyph, Font().Cmap()->UnicodeGlyph(U'/'));
  ClickPair(form, 1);
  EXPECT_TRUE(form->SelectionLabel()->text().contains(QStringLiteral("Eng.alt exclamdown.case")));
  // A name no glyph has is told, and the rest of the line stays.
  QTest::keyClicks(form->TextEdit(), QStringLiteral("/nosuch"));
  EXPECT_FALSE(form->NoticeLabel()->isHidden());
  EXPECT_TRUE(form->NoticeLabel()->text().contains(QStringLiteral("nosuch")));
  EXPECT_EQ(form->Line().Glyphs.size(), 4u);
  EXPECT_EQ(Levels().size(), 2u);
  for (int i = 0; i < 2; ++i) Frame->ActionUndo()->trigger();
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
  EXPECT_TRUE(Said.isEmpty()) << Said.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MetricsWindow, RightToLeftPairsAreKernedInTheOrderOfTheText) {
  TMetricsForm* form = OpenOn({kA});
  ASSERT_TRUE(form);
  test::Click(form->TextEdit());
  QTest::keyClick(form->TextEdit(), Qt::Key_A, Qt::ControlModifier);
  // As a Hebrew keyboard layout types: keys that carry their letter.
  for (const QChar c : QString::fromUtf8("\u05E9\u05DC\u05D5"))
    QTest::sendKeyEvent(QTest::Click, form->TextEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  ASSERT_EQ(form->TextEdit()->text(), QString::fromUtf8("\u05E9\u05DC\u05D5"));
  const TMetricsLine& line = form->Line();
  ASSERT_EQ(line.Glyphs.size(), 3u);
  // Drawn as read: vav on the left, shin on the right.
  EXPECT_EQ(line.Glyphs[0].Glyph, kVav);
  EXPECT_EQ(line.Glyphs[2].Glyph, kShin);

  // Between lamed and shin: the pair shin-lamed, shin first as typed.
  ClickPair(form, 1);
  ASSERT_EQ(form->SelectedPair(), 1);
  EXPECT_TRUE(form->SelectionLabel()->text().contains(QStringLiteral("uni05E9 uni05DC")));
  const int64_t width = line.Width;
  Key(form, Qt::Key_Left);
  EXPECT_EQ(Manager().KerningPairValue(kShin, kLamed), -1);
  EXPECT_EQ(Manager().KerningPairValue(kLamed, kShin), 0);
  // Left takes space away, Right gives it, whatever the direction.
  EXPECT_EQ(line.Width, width - 1);
  Key(form, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(line.Width, width + 9);
  Type(form->KerningEdit(), QStringLiteral("-150"));
  EXPECT_EQ(int(form->KerningEdit()->Value()), -150);
  // The line and applications apply it where HarfBuzz puts a pair's value:
  // on the advance of the first of the pair in the text.
  EXPECT_EQ(line.Glyphs[2].Advance, 1451 - 150);
  const QString shaped = HbShape(QString::fromUtf8("\u05E9\u05DC\u05D5"));
  if (!shaped.isEmpty())
    EXPECT_EQ(shaped, QStringLiteral("[uni05D5=2+558|uni05DC=1+1164|uni05E9=0+1301]"));
  EXPECT_FALSE(form->KerningTableLabel()->text().contains(QStringLiteral("applies")));

  // Between vav and lamed: lamed-vav. A glyph typed by name joins the
  // text's direction and its pairs keep the text's order too.
  ClickPair(form, 0);
  EXPECT_TRUE(form->SelectionLabel()->text().contains(QStringLiteral("uni05DC uni05D5")));
  form->TextEdit()->setText(QString::fromUtf8("\u05E9/uni05DC \u05D5"));
  ASSERT_EQ(form->Line().Glyphs.size(), 3u);
  EXPECT_TRUE(form->Line().Glyphs[1].Placed);
  EXPECT_EQ(form->Line().Glyphs[2].Advance, 1451 - 150);
  ClickPair(form, 1);
  EXPECT_EQ(int(form->KerningEdit()->Value()), -150);
  EXPECT_EQ(Levels().size(), 3u);
  for (int i = 0; i < 3; ++i) Frame->ActionUndo()->trigger();
  EXPECT_EQ(test::SavedBytes(Font()), Saved);
  EXPECT_TRUE(Said.isEmpty()) << Said.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MetricsWindow, ValuesTheFontCannotHoldAreRefusedWithAMessage) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  ClickPair(form, 0);
  Type(form->KerningEdit(), QStringLiteral("40000"));
  ASSERT_EQ(Said.size(), 1);
  EXPECT_TRUE(Said[0].contains(QStringLiteral("40000")));
  ClickGlyph(form, 0);
  Type(form->Field(TSpacingField::AdvanceWidth), QStringLiteral("70000"));
  EXPECT_EQ(Said.size(), 2);
  // In range for the field, not for the font: a right side bearing that
  // would make the advance negative.
  Type(form->Field(TSpacingField::RightSideBearing), QStringLiteral("-5000"));
  ASSERT_EQ(Said.size(), 3);
  EXPECT_TRUE(Said[2].contains(QStringLiteral("advance width")));
  // Stepping below an advance of 0.
  Type(form->Field(TSpacingField::AdvanceWidth), QStringLiteral("0"));
  ASSERT_EQ(Levels().size(), 1u);
  Key(form, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(Said.size(), 4);
  EXPECT_EQ(Font().Hmtx()->AdvanceWidth(kA), 0);
  EXPECT_EQ(Levels().size(), 1u);
  // The fields show the font's values again, not the refused ones.
  EXPECT_EQ(int(form->Field(TSpacingField::AdvanceWidth)->Value()), 0);
}

TEST_F(MetricsWindow, FollowsEditsOfOtherWindowsAndWaitsForAWorker) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  ClickGlyph(form, 0);
  // The Glyph Properties dialog (or any window) changes A's advance.
  ASSERT_TRUE(Manager().CommitGlyphProperties(kA, nullptr, Font().Hmtx()->LeftSideBearing(kA), 1500, "A"));
  EXPECT_EQ(int(form->Field(TSpacingField::AdvanceWidth)->Value()), 1500);
  EXPECT_EQ(form->Line().Glyphs[0].HmtxAdvance, 1500);
  // The Kerning dialog's way changes the pair.
  ASSERT_TRUE(Manager().SetKerningPair(kA, kV, -200));
  EXPECT_EQ(form->Line().Glyphs[0].Advance, 1300);

  // While a worker owns the font the window reads nothing; afterwards it
  // catches up by itself.
  Manager().SetFontOwnedByWorker(true);
  Font().Hmtx()->SetAdvanceWidth(kA, 1600);
  Manager().Changed();
  EXPECT_EQ(form->Line().Glyphs[0].HmtxAdvance, 1500);
  ClickGlyph(form, 1);
  EXPECT_EQ(form->SelectedGlyph(), 0);
  Manager().SetFontOwnedByWorker(false);
  QTest::qWait(250);
  EXPECT_EQ(form->Line().Glyphs[0].HmtxAdvance, 1600);
}

TEST_F(MetricsWindow, Pictures) {
  TMetricsForm* form = OpenOn({kA, kV});
  ASSERT_TRUE(form);
  form->TextEdit()->setText(QStringLiteral("AVATAR Wave"));
  form->parentWidget()->resize(900, 380);
  ClickGlyph(form, 0);
  test::GrabWidget(form, QStringLiteral("metrics_glyph"));
  ClickPair(form, 0);
  test::GrabWidget(form, QStringLiteral("metrics_pair"));
  // The line is drawn: a good share of it differs from the background.
  const QImage line = form->Picture();
  ASSERT_FALSE(line.isNull());
  int drawn = 0;
  for (int y = 0; y < line.height(); ++y)
    for (int x = 0; x < line.width(); ++x) drawn += line.pixel(x, y) != line.pixel(0, 0);
  EXPECT_GT(drawn, line.width() * line.height() / 50);
  {
    // Made under the dark palette, as on a dark desktop: the number fields
    // take their colours when they are created.
    test::TPaletteScope dark(test::DarkPalette());
    TMetricsForm* night = OpenOn({kA, kV});
    ASSERT_TRUE(night);
    night->TextEdit()->setText(QStringLiteral("AVATAR Wave"));
    night->parentWidget()->resize(900, 380);
    ClickPair(night, 0);
    test::GrabWidget(night, QStringLiteral("metrics_pair_dark"));
    // A glyph typed by name in right-to-left text: it comes first, on the right.
    night->TextEdit()->setText(QString::fromUtf8("/Eng.alt \u05E9\u05DC\u05D5\u05DD"));
    ASSERT_EQ(night->Line().Glyphs.size(), 5u);
    EXPECT_EQ(night->Line().Glyphs[4].Glyph, kEngAlt);
    ClickGlyph(night, 4);
    test::GrabWidget(night, QStringLiteral("metrics_rtl_dark"));
  }
  test::ExpectNothingClipped(form, "metrics");
  // A glyph without a character, and right-to-left text.
  form->TextEdit()->setText(QStringLiteral("A/Eng.alt A/exclamdown.case //V"));
  ClickGlyph(form, 1);
  test::GrabWidget(form, QStringLiteral("metrics_unmapped"));
  form->TextEdit()->setText(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD /nosuch"));
  ClickPair(form, 1);
  test::GrabWidget(form, QStringLiteral("metrics_rtl"));
}

}  // namespace
}  // namespace tsy
