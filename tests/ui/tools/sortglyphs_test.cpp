// The Sort Glyphs command of the frame: the warning and its setting, the
// progress window, Cancel that leaves the font as it was, and the grid's
// focus and the bookmarks following their glyphs.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "application/bookmarkstore.h"
#include "document/fontmanager.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/post.h"
#include "glyphgrid/glyphgrid.h"
#include "settings/registrysettings.h"
#include "shell/fontoverviewform.h"
#include "support/screenshot.h"
#include "tools/sortglyphsform.h"

namespace tsy {
namespace {

// Path of the system font that every test opens; SetUp skips the whole test when the file is
// absent, so nothing below runs without it.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Each test gets a fresh overview form over DejaVu Sans, a bookmark file inside a temporary
// folder, and a warning dialog replaced by a recorder whose reply and "don't show again" tick come
// from Answer and Tick.
class TSortGlyphsTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Bookmarks set by a test go to a file in Temp, which is deleted with the fixture; TearDown
    // sets an empty name again.
    TBookmarkStore::SetFileName(Temp.filePath("bookmarks.txt"));
    // SetWarning returns the hook it replaces, kept so TearDown can restore it; the lambda
    // captures this, so it must not stay installed after the fixture is gone.
    PreviousWarning = sortglyphs::SetWarning([this](QWidget*, const QString& Text, bool& DontShowAgain) {
      Warnings.append(Text);
      DontShowAgain = Tick;
      // Answer decides whether SortGlyphs goes on (true) or returns before touching the font
      // (false).
      return Answer;
    });
    auto manager = std::make_unique<TTrueTypeFontManager>();
    manager->Font().LoadFromFile(kDejaVu.toStdString());
    manager->SetFileName(kDejaVu.toStdString());
    Form = std::make_unique<TFontOverviewForm>(std::move(manager));
    // Without this, closing the form would delete it while the unique_ptr still owns it.
    Form->setAttribute(Qt::WA_DeleteOnClose, false);
    Form->resize(600, 400);
  }
  void TearDown() override {
    sortglyphs::SetWarning(PreviousWarning);
    // The tests switch the shared warning setting off; turning it back on means the next test
    // starts with the warning enabled.
    TRegistrySettings::Instance().SetWarnBeforeSortingGlyphs(true);
    TBookmarkStore::SetFileName(QString());
  }
  int UnicodeGlyph(uint32_t Code) { return Form->Manager().Font().Cmap()->UnicodeGlyph(Code); }

  QTemporaryDir Temp;
  std::unique_ptr<TFontOverviewForm> Form;
  sortglyphs::TWarning PreviousWarning;
  QStringList Warnings;
  bool Answer = true, Tick = false;
};

TEST_F(TSortGlyphsTest, WarningTextsAndTheSettingThatSkipsThem) {
  // The cut lies between 1000 and 1001 glyphs: up to 1000 the short text, above it the text that
  // adds "several minutes".
  EXPECT_EQ(sortglyphs::WarningText(1000), "This operation is not undoable. Do you want to continue?");
  EXPECT_EQ(sortglyphs::WarningText(1001),
            "This operation is not undoable and can take up to several minutes. Do you want to continue?");
  TRegistrySettings& s = TRegistrySettings::Instance();
  s.SetWarnBeforeSortingGlyphs(true);
  TTrueTypeFontManager& m = Form->Manager();
  const std::string firstName = m.Font().Post()->GetName(1);

  // Answering No: SortGlyphs returns false after one recorded warning and the font stays
  // unmodified.
  Answer = false;
  EXPECT_FALSE(sortglyphs::SortGlyphs(*Form, s));
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains("several minutes"));  // DejaVu Sans has thousands of glyphs
  EXPECT_FALSE(m.IsModified());

  // Answering Yes with the tick set: the sort runs, the setting is switched off, and no undo level
  // is left, because the sort cannot be undone.
  Answer = true;
  Tick = true;
  EXPECT_TRUE(sortglyphs::SortGlyphs(*Form, s));
  EXPECT_FALSE(s.WarnBeforeSortingGlyphs());
  EXPECT_TRUE(m.IsModified());
  EXPECT_TRUE(m.History().UndoList().empty());
  // The sort keeps .notdef at index 0.
  EXPECT_EQ(m.Font().Post()->GetName(0), ".notdef");

  // Off: sorted again without a question (a sorted font keeps its order).
  EXPECT_TRUE(sortglyphs::SortGlyphs(*Form, s));
  // Still two warnings: the third call found the setting off and asked nothing.
  EXPECT_EQ(Warnings.size(), 2);
}

TEST_F(TSortGlyphsTest, TheProgressWindowComputesTheOrderAndCancelLeavesTheFont) {
  TTrueTypeFontManager& m = Form->Manager();
  {
    // The progress form computes the new order from the font's sort keys; exec returns Accepted
    // once the worker is done, and NewOrder then holds one entry per glyph.
    TSortGlyphsProgressForm progress(GlyphSortKeysOf(m.Font()));
    EXPECT_EQ(progress.windowTitle(), "Sort Glyphs");
    EXPECT_EQ(progress.exec(), QDialog::Accepted);
    EXPECT_EQ(progress.NewOrder().size(), m.Font().GlyphCount());
    EXPECT_EQ(progress.TextLabel()->text(), "Sorting glyphs");
    test::GrabWidget(&progress, "sort_glyphs_progress");
  }
  // Cancel before the worker's end is handled: no order, nothing changed.
  m.ExchangeGlyphs(3, 4);  // a history to keep
  // The name at index 3 after the exchange, compared again after the cancelled sort.
  const std::string before = m.Font().Post()->GetName(3);
  // Replaces how SortGlyphs runs its progress window: a zero-delay timer clicks Cancel as soon as
  // the dialog's event loop starts, before the worker's result is handled. The previous runner is
  // put back right after the call.
  auto previous = sortglyphs::SetRunProgress([](TSortGlyphsProgressForm& Form) {
    QTimer::singleShot(0, &Form, [&Form] { Form.CancelButton()->click(); });
    return Form.exec();
  });
  // With the warning off, SortGlyphs goes straight to the progress window.
  TRegistrySettings::Instance().SetWarnBeforeSortingGlyphs(false);
  EXPECT_FALSE(sortglyphs::SortGlyphs(*Form, TRegistrySettings::Instance()));
  sortglyphs::SetRunProgress(previous);
  EXPECT_EQ(m.Font().Post()->GetName(3), before);
  // The single level left by ExchangeGlyphs survives: a cancelled sort neither reorders the glyphs
  // nor clears the history.
  EXPECT_EQ(m.History().UndoList().size(), 1u);
}

TEST_F(TSortGlyphsTest, FocusAndBookmarksFollowTheirGlyphs) {
  TTrueTypeFontManager& m = Form->Manager();
  TRegistrySettings::Instance().SetWarnBeforeSortingGlyphs(false);
  // Move 'A' and an unmapped glyph away from where sorting puts them.
  const int a = UnicodeGlyph('A');
  // 'A' is swapped to index 2000, so the sort has to move it back, and the grid's focus, set on
  // 2000 below, has to follow it.
  m.ExchangeGlyphs(a, 2000);
  // Searches down from the last glyph for one with no Unicode mapping; the loop ends at the first
  // one found, and g > 0 keeps glyph 0 out.
  int unmapped = -1;
  for (int g = int(m.Font().GlyphCount()) - 1; g > 0 && unmapped < 0; --g)
    if (m.Font().Cmap()->SubTables.UnicodeCharOfGlyph(uint16_t(g)) < 0) unmapped = g;
  ASSERT_GT(unmapped, 0);
  const std::string unmappedName = m.Font().Post()->GetName(size_t(unmapped));
  TBookmarkStore::Bookmarks().Clear();
  // Bookmark 4 refers to the unmapped glyph by index; after the sort, BookmarkGlyph must return
  // the glyph with the same name, wherever the sort put it.
  TBookmarkStore::Bookmarks().Items(4) = {-1, unmapped};
  Form->Grid()->FocusGlyph(2000);
  ASSERT_TRUE(sortglyphs::SortGlyphs(*Form, TRegistrySettings::Instance()));
  // The focus goes with the glyph to the index where 'A' now sits instead of staying at 2000, and
  // the selection is left empty.
  EXPECT_EQ(Form->Grid()->FocusedGlyph(), UnicodeGlyph('A'));
  EXPECT_NE(Form->Grid()->FocusedGlyph(), 2000);
  EXPECT_EQ(m.SelectedGlyphs().Count(), 0);
  const int bookmark = TBookmarkStore::Bookmarks().BookmarkGlyph(m.Font(), 4);
  EXPECT_EQ(m.Font().Post()->GetName(size_t(bookmark)), unmappedName);
}

}  // namespace
}  // namespace tsy
