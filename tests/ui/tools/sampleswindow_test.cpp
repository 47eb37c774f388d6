// The Samples window: the grid of the embedded sample font, what a drop of a
// sample does to a glyph of a font with another em size, the window's
// snapping to whole cells, and View > Toolbars > Samples.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "common/numeric.h"
#include "controls/glyphdrawgrid.h"
#include "document/fontmanager.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "glyphedit/glypheditform.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "shell/mainformtsy4.h"
#include "support/fontfixtures.h"
#include "support/screenshot.h"
#include "tools/samplesfont.h"
#include "tools/sampleswindow.h"

namespace tsy {
namespace {

using test::kDejaVu;

int SampleNamed(const TGlyphDrawGrid& Grid, const std::string& Name) {
  for (size_t g = 0; g < Grid.Font().GlyphCount(); ++g)
    if (Grid.Font().Post()->GetName(g) == Name) return int(g);
  return -1;
}

// Pixels of the text colour in the grid's picture: the glyphs' ink.
int InkPixels(TGlyphDrawGrid& Grid) {
  const QImage picture = Grid.viewport()->grab().toImage();
  const QColor ink = Grid.palette().color(QPalette::Text);
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += picture.pixelColor(x, y) == ink;
  return n;
}

TEST(SamplesWindow, TheGridFitsWholeColumnsAndDrawsOnlyWithAnEmSize) {
  TGlyphDrawGrid grid;
  grid.LoadFromBytes(EmbeddedSampleFont());
  const int count = int(grid.Font().GlyphCount());
  ASSERT_GE(count, 20);
  grid.SetCellSize(62, 55);
  grid.resize(200 + grid.ScrollBarWidth(), 300);
  grid.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(grid.viewport()->width(), 200);
  EXPECT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.RowCount(), (count + 2) / 3);
  EXPECT_GT(InkPixels(grid), 500) << "the glyphs are drawn";

  // A press selects the cell under it; the cell's glyph is what a drag takes.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(62 + 30, 55 + 20));
  EXPECT_EQ(grid.SelectedGlyph(), 4);
  EXPECT_EQ(grid.DraggedGlyph(), grid.Font().Outlines.Items(4));
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(190, 20));  // right of the last column
  EXPECT_EQ(grid.SelectedGlyph(), 4) << "a press beside the cells keeps the selection";
  grid.verticalScrollBar()->setValue(1);  // scrolled by whole rows
  EXPECT_EQ(grid.GlyphAt(QPoint(5, 5)), 3);

  // The same font with an em of 0 units: cells, but no glyph and no crash.
  std::vector<uint8_t> bytes(EmbeddedSampleFont().begin(), EmbeddedSampleFont().end());
  const uint16_t tables = uint16_t(bytes[4] << 8 | bytes[5]);
  bool patched = false;
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* entry = &bytes[12 + 16 * i];
    if (std::string(reinterpret_cast<const char*>(entry), 4) != "head") continue;
    const size_t offset = size_t(entry[8]) << 24 | size_t(entry[9]) << 16 | size_t(entry[10]) << 8 | entry[11];
    bytes[offset + 18] = bytes[offset + 19] = 0;  // unitsPerEm
    patched = true;
  }
  ASSERT_TRUE(patched);
  grid.LoadFromBytes(bytes);
  ASSERT_EQ(int(grid.Font().GlyphCount()), count);
  grid.verticalScrollBar()->setValue(0);
  EXPECT_EQ(InkPixels(grid), 0);
}

TEST(SamplesWindow, LoadSamplesTakesTheNamedFileOrFallsBackToTheEmbeddedFont) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  TSamplesWindow w;
  memory.SetSampleFileName("/nonexistent/samples.ttf");
  memory.SetSampleSingleWidth(80);
  w.LoadSamples(memory);
  EXPECT_TRUE(w.ShowsEmbeddedFont());
  TGlyphDrawGrid embedded;
  embedded.LoadFromBytes(EmbeddedSampleFont());
  EXPECT_EQ(w.Grid()->Font().GlyphCount(), embedded.Font().GlyphCount());
  EXPECT_EQ(w.Grid()->CellWidth(), 80);
  EXPECT_EQ(w.Grid()->CellHeight(), 55);
  memory.SetSampleFileName(kDejaVu);
  w.LoadSamples(memory);
  EXPECT_FALSE(w.ShowsEmbeddedFont());
  EXPECT_EQ(w.Grid()->Font().GlyphCount(), test::LoadManager(kDejaVu)->Font().GlyphCount());
}

bool Drop(QWidget* Target, const QMimeData& Data) {
  const QPoint at(150, 150);
  QDragEnterEvent enter(at, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &dropped);
  return dropped.isAccepted();
}

// DejaVu Sans has 2048 units per em, the sample font 1000: the dropped bowl
// arrives 2.048 times as large, as one undo level that undo takes back to the
// very bytes; the bearing follows the glyph's left edge as pasting does.
TEST(SamplesWindow, ADropAddsTheSampleScaledToTheEmAsOneUndoLevel) {
  if (!QFileInfo::exists(kDejaVu)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TGlyphDrawGrid grid;
  grid.LoadFromBytes(EmbeddedSampleFont());
  const int bowl = SampleNamed(grid, "bowl");
  ASSERT_GT(bowl, 0);
  grid.SetSelectedGlyph(bowl);
  std::unique_ptr<QMimeData> data(grid.CreateDragData());
  ASSERT_TRUE(data);
  const auto& sample = dynamic_cast<const TOutlineSimple&>(*grid.Font().Outlines.Items(size_t(bowl)));

  auto manager = test::LoadManager(kDejaVu);
  TTrueTypeFont& font = manager->Font();
  const int o = font.Cmap()->UnicodeGlyph('o'), space = font.Cmap()->UnicodeGlyph(' ');
  ASSERT_EQ(font.Outlines.Items(size_t(o))->GetKind(), okSimple);
  ASSERT_EQ(font.Outlines.Items(size_t(space))->GetKind(), okEmpty);
  // A hinted glyph would lose its hinting first, in a level of its own.
  font.Outlines.ClearInstructions(o);
  auto* form = new TGlyphEditForm(*manager, o);
  std::unique_ptr<TGlyphEditForm> owner(form);
  form->resize(400, 400);
  form->show();
  QCoreApplication::processEvents();

  const std::vector<uint8_t> before = test::SavedBytes(font);
  const size_t levels = manager->History().UndoList().size();
  const auto& glyph = dynamic_cast<const TOutlineSimple&>(*font.Outlines.Items(size_t(o)));
  const size_t oldContours = glyph.Contours.size();
  const double oldXMin = glyph.Bounds.XMin;
  const int oldLsb = font.Hmtx()->LeftSideBearing(o);
  ASSERT_TRUE(Drop(form, *data));

  const auto& after = dynamic_cast<const TOutlineSimple&>(*font.Outlines.Items(size_t(o)));
  ASSERT_EQ(after.Contours.size(), oldContours + sample.Contours.size());
  for (size_t c = 0; c < sample.Contours.size(); ++c) {
    const TContour& got = after.Contours[oldContours + c];
    ASSERT_EQ(got.Points.size(), sample.Contours[c].Points.size());
    for (size_t i = 0; i < got.Points.size(); ++i) {
      const TTrueTypePoint& p = sample.Contours[c].Points[i];
      EXPECT_EQ(got.Points[i], (TTrueTypePoint{double(RoundHalfUp(p.X * 2.048)), double(RoundHalfUp(p.Y * 2.048)),
                                               p.OnCurve}))
          << c << "/" << i;
    }
  }
  // The bowl's leftmost point (50, 250) in the sample's units.
  EXPECT_EQ(after.Contours[oldContours].Points[6], (TTrueTypePoint{102, 512, true}));
  EXPECT_EQ(manager->History().UndoList().size(), levels + 1);
  EXPECT_EQ(manager->History().UndoCaption(), manager->GlyphUndoName(o, "Drag Sample"));
  EXPECT_EQ(font.Hmtx()->LeftSideBearing(o) - oldLsb, RoundHalfUp(after.Bounds.XMin - oldXMin));
  EXPECT_NE(after.Bounds.XMin, oldXMin) << "the bowl reaches further left than the o";
  test::GrabWidget(form, QStringLiteral("samples_dropped"));
  manager->Undo();
  EXPECT_EQ(test::SavedBytes(font), before);

  // An empty glyph takes its bearing from the dropped outline.
  form->GotoGlyph(space);
  QCoreApplication::processEvents();
  ASSERT_TRUE(Drop(form, *data));
  const TOutlineBase* filled = font.Outlines.Items(size_t(space));
  ASSERT_EQ(filled->GetKind(), okSimple);
  EXPECT_EQ(font.Hmtx()->LeftSideBearing(space), 102);
  EXPECT_EQ(filled->Bounds.XMin, 102);
}

// Pictures to look at (TSY_SCREENSHOT_DIR): the floating window with a
// selected cell, in the light and the dark palette.
TEST(SamplesWindow, Screenshots) {
  TRegistrySettings memory(std::make_shared<TMemorySettingsBackend>());
  for (bool dark : {false, true}) {
    std::unique_ptr<test::TPaletteScope> scope;
    if (dark) scope = std::make_unique<test::TPaletteScope>(test::DarkPalette());
    TSamplesWindow w;
    w.LoadSamples(memory);
    w.setFloating(true);
    w.show();
    w.resize(4 * 62 + w.Grid()->ScrollBarWidth() + 10, 5 * 55 + 40);
    QTest::qWait(50);
    w.Grid()->SetSelectedGlyph(10);
    const QImage picture = test::GrabWidget(&w, dark ? QStringLiteral("samples_dark") : QStringLiteral("samples"));
    EXPECT_FALSE(picture.isNull());
  }
}

QAction* SamplesItem(TMainFormTSY4& Frame) {
  for (QAction* a : Frame.ToolbarsMenu()->actions())
    if (a->text() == QStringLiteral("S&amples")) return a;
  return nullptr;
}

// The item is checked exactly while the window shows, whichever way it was
// shown or closed; docked at the top the window is one row high, at the left
// one column wide, and floating it keeps to whole cells.
TEST(SamplesWindow, TheViewItemTogglesTheWindowWhichKeepsToWholeCells) {
  TMainFormTSY4 frame;
  frame.resize(1000, 700);
  frame.show();
  QCoreApplication::processEvents();
  TSamplesWindow* samples = frame.SamplesWindow();
  ASSERT_NE(samples, nullptr);
  QAction* item = SamplesItem(frame);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isCheckable());
  if (!item->isChecked()) item->trigger();
  EXPECT_TRUE(samples->isVisible());
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(samples->isVisible());
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(samples->isVisible());
  samples->close();
  EXPECT_FALSE(item->isChecked()) << "closed by its own close box";
  item->trigger();

  TGlyphDrawGrid* grid = samples->Grid();
  const int cw = grid->CellWidth(), ch = grid->CellHeight();
  frame.addDockWidget(Qt::TopDockWidgetArea, samples);
  QTest::qWait(50);
  EXPECT_EQ(grid->viewport()->height(), ch + 4);
  frame.addDockWidget(Qt::LeftDockWidgetArea, samples);
  QTest::qWait(50);
  // Whole columns, as few as leave the title bar whole ("Samples", not "Sam...").
  EXPECT_EQ(grid->viewport()->width() % cw, 0) << grid->viewport()->width();
  EXPECT_GE(samples->width(), samples->TitleBarWidth());
  EXPECT_LT(samples->width() - cw, samples->TitleBarWidth()) << "one column fewer would cut the title";
  EXPECT_EQ(grid->ColCount(), grid->viewport()->width() / cw);
  samples->setFloating(true);
  samples->resize(5 * cw / 2 + grid->ScrollBarWidth() + 20, 3 * ch);
  QTest::qWait(50);
  EXPECT_EQ(grid->viewport()->width() % cw, 0) << grid->viewport()->width();
  EXPECT_EQ((grid->viewport()->height() - 4) % ch, 0) << grid->viewport()->height();
  EXPECT_EQ(grid->ColCount(), grid->viewport()->width() / cw);
  const QSize snapped = samples->size();
  samples->SnapToCells();
  EXPECT_EQ(samples->size(), snapped) << "a snapped size stays";
}

}  // namespace
}  // namespace tsy
