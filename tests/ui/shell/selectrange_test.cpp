// Choosing many glyphs of an overview at once: Edit > Select Range typed into
// as a user types, and Shift+click extending from a glyph found with Go To.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "common/indexranges.h"
#include "dialogs/selectrangeform.h"
#include "document/fontmanager.h"
#include "glyphgrid/glyphgrid.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/click.h"
#include "support/screenshot.h"

namespace tsy {
namespace {

// Runs Step on the Select Range dialog once its exec() is under way.
void WhenDialogShown(std::function<void(TSelectRangeForm&)> Step) {
  QTimer::singleShot(0, [Step] {
    auto* dialog = qobject_cast<TSelectRangeForm*>(QApplication::activeModalWidget());
    if (!dialog) return WhenDialogShown(Step);
    Step(*dialog);
  });
}

void TypeAndClickOk(TSelectRangeForm& D, const QString& Text) {
  D.Field()->selectAll();
  QTest::keyClick(D.Field(), Qt::Key_Backspace);
  QTest::keyClicks(D.Field(), Text);
  test::PressAndRelease(D.Buttons()->button(QDialogButtonBox::Ok), {5, 5});
}

TEST(SelectRange, TypedRangesReplaceTheSelectionAndBadPartsAreRefused) {
  TMainFormTSY4 frame;
  frame.resize(900, 700);
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* form = frame.ActiveOverview();
  TTrueTypeFontManager& m = form->Manager();
  const int n = int(m.Font().GlyphCount());
  m.SelectedGlyphs().SetSelected(3, true);
  m.SelectedGlyphs().SetSelected(4, true);
  frame.UpdateInterface();
  auto* action = frame.findChild<QAction*>(QStringLiteral("actSelectRange"));
  ASSERT_TRUE(action && action->isEnabled());

  QStringList shown;
  WhenDialogShown([&](TSelectRangeForm& D) {
    shown << D.Field()->text();
    // Beyond the last glyph: refused with the part named, the dialog stays.
    TypeAndClickOk(D, QStringLiteral("5, 9-12, 20-%1").arg(n));
    EXPECT_TRUE(D.isVisible());
    shown << D.ErrorLabel()->text();
    EXPECT_TRUE(D.ErrorLabel()->isVisibleTo(&D));
    TypeAndClickOk(D, QStringLiteral("5, 9-12, 20-$20, 30"));
  });
  action->trigger();
  ASSERT_EQ(shown.size(), 2);
  // The field starts with the selection, in the notation the program shows.
  EXPECT_EQ(ExpandIndexRanges(ParseIndexRanges(shown[0].toStdString())), (std::vector<int32_t>{3, 4}));
  EXPECT_TRUE(shown[1].contains(QStringLiteral("\"20-%1\"").arg(n)) && shown[1].contains(QStringLiteral("beyond the last glyph")))
      << shown[1].toStdString();
  EXPECT_EQ(m.SelectedGlyphs().Glyphs(),
            (std::vector<int32_t>{5, 9, 10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));

  // OK without an edit, and Cancel after one, leave the selection alone.
  const std::vector<int32_t> before = m.SelectedGlyphs().Glyphs();
  WhenDialogShown([](TSelectRangeForm& D) { D.Buttons()->button(QDialogButtonBox::Ok)->click(); });
  action->trigger();
  WhenDialogShown([](TSelectRangeForm& D) {
    QTest::keyClicks(D.Field(), QStringLiteral(", 40"));
    D.Buttons()->button(QDialogButtonBox::Cancel)->click();
  });
  action->trigger();
  EXPECT_EQ(m.SelectedGlyphs().Glyphs(), before);
  EXPECT_FALSE(m.History().CanUndo());
}

TEST(SelectRange, LargeRangeOfACjkFont) {
  const char* path = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
  TMainFormTSY4 frame;
  frame.resize(900, 700);
  ASSERT_TRUE(frame.OpenFontFile(path));
  TFontOverviewForm* form = frame.ActiveOverview();
  TTrueTypeFontManager& m = form->Manager();
  ASSERT_GT(m.Font().GlyphCount(), 48000u);
  QElapsedTimer clock;
  WhenDialogShown([&](TSelectRangeForm& D) {
    clock.start();
    TypeAndClickOk(D, QStringLiteral("1000-48000"));
  });
  frame.findChild<QAction*>(QStringLiteral("actSelectRange"))->trigger();
  std::printf("[ measured ] Select Range 1000-48000 on Droid Sans Fallback: %lld ms\n",
              static_cast<long long>(clock.elapsed()));
  ASSERT_EQ(m.SelectedGlyphs().Count(), 47001);
  EXPECT_EQ(m.SelectedGlyphs().Items(0), 1000);
  EXPECT_EQ(m.SelectedGlyphs().Items(47000), 48000);
}

// Go To focuses a glyph; Shift+click then selects from it to the clicked one.
TEST(SelectRange, ShiftClickExtendsFromTheGlyphGoToFound) {
  TMainFormTSY4 frame;
  frame.resize(900, 700);
  ASSERT_TRUE(test::ShowActive(&frame));
  ASSERT_TRUE(frame.OpenFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  TFontOverviewForm* form = frame.ActiveOverview();
  TGlyphGrid* grid = form->Grid();
  QApplication::processEvents();
  // A glyph further down, so that the found glyph is scrolled to first.
  form->FocusGlyph(300);
  QApplication::processEvents();
  const int columns = grid->Columns();
  const int target = 300 + 2 * columns + 1;  // two rows down, one to the right
  QPoint at;
  for (int y = 0; y < grid->viewport()->height() && at.isNull(); y += 4)
    for (int x = 0; x < grid->viewport()->width(); x += 4)
      if (grid->GlyphAt({x, y}) == target) {
        at = {x + 4, y + 4};
        break;
      }
  ASSERT_FALSE(at.isNull()) << "glyph " << target << " is not on screen";
  QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
  const std::vector<int32_t>& g = form->Manager().SelectedGlyphs().Glyphs();
  ASSERT_EQ(int(g.size()), target - 300 + 1);
  EXPECT_EQ(g.front(), 300);
  EXPECT_EQ(g.back(), target);
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

// The dialog with its refusal showing, light and dark, nothing cut off.
TEST(SelectRange, Pictures) {
  for (const bool dark : {false, true}) {
    std::optional<test::TPaletteScope> palette;
    if (dark) palette.emplace(test::DarkPalette());
    TSelectRangeForm form(6000, true, {3, 4, 5, 9});
    form.show();
    QTest::keyClick(form.Field(), Qt::Key_End);
    QTest::keyClicks(form.Field(), QStringLiteral(", 7000"));
    form.Buttons()->button(QDialogButtonBox::Ok)->click();
    ASSERT_TRUE(form.ErrorLabel()->isVisible());
    test::ExpectNothingClipped(&form, "selectrange");
    test::GrabWidget(&form, dark ? QStringLiteral("selectrange-dark") : QStringLiteral("selectrange"));
  }
}

}  // namespace
}  // namespace tsy
