// The wizards' glyph picker: merged moves, the limit of a selection, one
// range selected after a move, and rows drawn only when painted.
#include "widgets/glyphpicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/glyphlist.h"
#include "core/document/glyphcommands_support.h"
#include "document/glyphoverview.h"
#include "document/openfont.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "tools/autometricsform.h"

namespace tsy {
namespace {

TEST(GlyphPicker, MovesMergeInOnePass) {
  struct TCase {
    const char* Name;
    std::vector<int> Source, Target, Rows;
    size_t Limit;
    std::vector<int> NewSource, NewTarget, MovedRows;
  };
  const TCase cases[] = {
      {"interleaved", {0, 2, 4, 6, 8}, {1, 5}, {1, 3}, 0, {0, 4, 8}, {1, 2, 5, 6}, {1, 3}},
      {"all into empty", {3, 4, 9}, {}, {0, 1, 2}, 0, {}, {3, 4, 9}, {0, 1, 2}},
      {"before and after", {0, 10}, {5}, {0, 1}, 0, {}, {0, 5, 10}, {0, 2}},
      {"limit takes the last rows", {0, 2, 4, 6}, {1, 5}, {0, 1, 2, 3}, 3, {0, 2, 4}, {1, 5, 6}, {2}},
      {"limit already reached", {0, 2}, {1, 5}, {0, 1}, 2, {0, 2}, {1, 5}, {}},
      {"nothing chosen", {0, 2}, {1}, {}, 0, {0, 2}, {1}, {}},
  };
  for (const TCase& c : cases) {
    const TGlyphMoveResult r = MoveGlyphRows(c.Source, c.Target, c.Rows, c.Limit);
    EXPECT_EQ(r.Source, c.NewSource) << c.Name;
    EXPECT_EQ(r.Target, c.NewTarget) << c.Name;
    EXPECT_EQ(r.MovedRows, c.MovedRows) << c.Name;
  }
}

std::vector<int> SelectedRows(const TGlyphListView* List) {
  std::vector<int> rows;
  for (const QModelIndex& i : List->selectionModel()->selectedIndexes()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(GlyphPicker, ButtonsLabelsAndTheLimitOf128) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m, 200);
  TGlyphPicker picker(&m.Font());
  EXPECT_EQ(picker.AvailableLabel()->text(), "Available (200)");
  EXPECT_EQ(picker.SelectedLabel()->text(), "Selected (0)");
  // The first available glyph starts selected; nothing can be removed.
  EXPECT_EQ(SelectedRows(picker.AvailableList()), std::vector<int>{0});
  EXPECT_TRUE(picker.AddButton()->isEnabled());
  EXPECT_FALSE(picker.RemoveButton()->isEnabled());
  EXPECT_FALSE(picker.RemoveAllButton()->isEnabled());

  // ">" moves the chosen glyphs, merged and selected in "Selected".
  picker.AvailableList()->selectionModel()->select(picker.AvailableList()->model()->index(7, 0),
                                                   QItemSelectionModel::Select);
  picker.AddButton()->click();
  EXPECT_EQ(picker.Selected(), (std::vector<int>{0, 7}));
  EXPECT_EQ(SelectedRows(picker.SelectedList()), (std::vector<int>{0, 1}));
  EXPECT_EQ(picker.AvailableLabel()->text(), "Available (198)");
  EXPECT_FALSE(picker.AddButton()->isEnabled());
  // A double click moves that glyph back.
  emit picker.SelectedList()->doubleClicked(picker.SelectedList()->model()->index(1, 0));
  EXPECT_EQ(picker.Selected(), std::vector<int>{0});
  EXPECT_EQ(picker.Available()[6], 7);
  picker.RemoveAllButton()->click();
  EXPECT_EQ(picker.Available().size(), 200u);

  // ">>" with the wizard's limit: the last 128 available glyphs, selected
  // as one range.
  picker.SetLimit(128);
  picker.AddAllButton()->click();
  ASSERT_EQ(picker.Selected().size(), 128u);
  EXPECT_EQ(picker.Selected().front(), 72);
  EXPECT_EQ(picker.Selected().back(), 199);
  EXPECT_EQ(picker.SelectedList()->selectionModel()->selection().size(), 1);
  EXPECT_EQ(picker.SelectedList()->selectionModel()->selectedIndexes().size(), 128);
  EXPECT_EQ(picker.SelectedLabel()->text(), "Selected (128)");
  // Full: ">>" again moves nothing.
  picker.AddAllButton()->click();
  EXPECT_EQ(picker.Selected().size(), 128u);
  EXPECT_EQ(picker.Available().size(), 72u);
}

TEST(GlyphPicker, AllGlyphsOfALargeFontMoveAndOnlyVisibleRowsAreDrawn) {
  TTrueTypeFont font;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", settings);
  ASSERT_GT(font.GlyphCount(), 40000u);
  TGlyphPicker picker(&font);
  picker.resize(500, 400);
  picker.show();
  picker.AddAll();
  EXPECT_EQ(picker.Selected().size(), font.GlyphCount());
  EXPECT_TRUE(picker.Available().empty());
  EXPECT_EQ(picker.SelectedList()->selectionModel()->selection().size(), 1);
  picker.RemoveAll();
  EXPECT_EQ(picker.Available().size(), font.GlyphCount());
  EXPECT_EQ(picker.Available()[12345], 12345);
  picker.grab();
  const auto* delegate = static_cast<TGlyphItemDelegate*>(picker.AvailableList()->itemDelegate());
  EXPECT_GT(delegate->PaintedRows(), 0);
  EXPECT_LT(delegate->PaintedRows(), 100);
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

int CurrentGlyph(const TGlyphListView* List) {
  const QModelIndex i = List->currentIndex();
  return i.isValid() ? List->GlyphModel()->Glyphs()[size_t(i.row())] : -1;
}

// Typing into a picker's list jumps to the glyph named, the character typed
// or U+XXXX; a pause starts a new text; a click after a jump still chooses.
TEST(GlyphPicker, TypingJumpsToAGlyphAndClickingStillChooses) {
  TTrueTypeFont font;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  LoadFontWithSettings(font, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", settings);
  size_t hbar = 0;
  ASSERT_TRUE(font.FindGlyphByName("Hbar", 0, true, true, hbar));
  const int zhe = int(GlyphOfCharacter(font, 0x416));
  const int o = int(GlyphOfCharacter(font, 'o'));
  TGlyphPicker picker(&font);
  picker.resize(500, 400);
  ASSERT_TRUE(test::ShowActive(&picker));
  TGlyphListView* list = picker.AvailableList();
  list->setFocus();
  struct TCase {
    QString Typed;
    int Expected;
  } cases[] = {{"Hbar", int(hbar)}, {"o", o}, {"U+0416", zhe}, {QString::fromUtf8("\xD0\x96"), zhe}};
  auto type = [list](const QString& Text) {
    QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new text
    for (const QChar ch : Text) {
      // A key of a keyboard layout that types the character (QTest knows
      // ASCII keys only).
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(list, &press);
      QApplication::sendEvent(list, &release);
    }
  };
  for (const TCase& c : cases) {
    type(c.Typed);
    EXPECT_EQ(CurrentGlyph(list), c.Expected) << c.Typed.toStdString();
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex()).center()));
  }
  // A character the font lacks leaves the list where it was.
  type(QString::fromUtf8("\xE4\xB8\xAD"));
  EXPECT_EQ(CurrentGlyph(list), zhe);
  // The row below the found one, clicked, and moved across.
  const QModelIndex below = list->model()->index(list->currentIndex().row() + 1, 0);
  test::ClickIndex(list, below);
  EXPECT_EQ(CurrentGlyph(list), zhe + 1);
  test::PressAndRelease(picker.AddButton(), {5, 5});
  EXPECT_EQ(picker.Selected(), std::vector<int>{zhe + 1});
}

// The wizards' pickers open at the overview's selection.
TEST(GlyphPicker, AutoMetricsStartsAtTheOverviewSelection) {
  TTrueTypeFontManager m;
  tsytest::BuildCommandFont(m, 200);
  m.SelectedGlyphs().SetSelected(150, true);
  int current = -1;
  const TAutoMetricsPrompts previous = SetAutoMetricsPrompts({[&](TAutoMetricsForm& Form) {
    current = CurrentGlyph(Form.Picker()->AvailableList());
    return int(QDialog::Rejected);
  }});
  RunAutoMetrics(m, nullptr);
  SetAutoMetricsPrompts(previous);
  EXPECT_EQ(current, 150);
}

}  // namespace
}  // namespace tsy
