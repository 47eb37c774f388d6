/*
 * Shows the sample font's glyphs in a dock whose grid area is kept to whole cells. LoadSamples
 * picks the font (the file named in the settings, else the embedded bytes) and the cell size, then
 * snaps once. Each resize, float or dock change and dock move queues one deferred SnapToCells
 * through QueueSnap. SnapToCells takes its target from SnappedGridSize and reaches it by resizing
 * the floating window or by asking the QMainWindow's resizeDocks. FSnapQueued keeps at most one
 * snap pending at a time.
 */
#include "tools/sampleswindow.h"

#include <QMainWindow>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "controls/glyphdrawgrid.h"
#include "settings/registrysettings.h"
#include "tools/samplesfont.h"

namespace tsy {

namespace {
// Below the last row, so a row's frame is never cut by the window's edge.
constexpr int kRowMargin = 4;
}  // namespace

TSamplesWindow::TSamplesWindow(QWidget* Parent) : QDockWidget(QStringLiteral("Samples"), Parent) {
  setObjectName(QStringLiteral("ToolbarWindowSamples"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  FGrid = new TGlyphDrawGrid(this);
  FGrid->setObjectName(QStringLiteral("GlyphDrawGrid1"));
  FGrid->setToolTip(QStringLiteral("Drag and drop a sample glyph to a Glyph Edit window."));
  setWidget(FGrid);
  // Floating or re-docking changes which rule SnappedGridSize applies, so both signals queue a
  // snap.
  connect(this, &QDockWidget::topLevelChanged, this, [this] { QueueSnap(); });
  connect(this, &QDockWidget::dockLocationChanged, this, [this] { QueueSnap(); });
}

void TSamplesWindow::LoadSamples(TRegistrySettings& Settings) {
  // Starts true so that a settings read that throws, an empty name or a failed load all leave it
  // set and fall through to the embedded font.
  FEmbedded = true;
  std::string file;
  try {
    file = Settings.SampleFileName();
  } catch (const std::exception&) {
  }
  if (!file.empty()) {
    try {
      FGrid->LoadFromFile(file);
      FEmbedded = false;
    } catch (const std::exception&) {
      // The embedded font stands in, without a message.
    }
  }
  if (FEmbedded) FGrid->LoadFromBytes(EmbeddedSampleFont());
  // Defaults for when the settings throw; if the width is read but the height read throws, the
  // stored width is kept with the default height.
  int width = 62, height = 55;
  try {
    width = Settings.SampleSingleWidth();
    height = Settings.SampleSingleHeight();
  } catch (const std::exception&) {
  }
  FGrid->SetCellSize(width, height);
  // If the window is not visible yet, SnapToCells returns without resizing.
  SnapToCells();
}

QSize TSamplesWindow::SnappedGridSize() const {
  const QSize now = FGrid->viewport()->size();
  const int cw = FGrid->CellWidth(), ch = FGrid->CellHeight();
  // Whole columns that fit, at least one: a 200-px viewport with 62-px cells gives 3 * 62 = 186.
  auto wholeColumns = [&] { return std::max(1, now.width() / cw) * cw; };
  // The margin is taken off before dividing and added back after: height 120 with 55-px cells
  // gives 116 / 55 = 2 rows, so 110 + 4 = 114.
  auto wholeRows = [&] { return std::max(1, (now.height() - kRowMargin) / ch) * ch + kRowMargin; };
  if (isFloating()) return {wholeColumns(), wholeRows()};
  const auto* frame = qobject_cast<const QMainWindow*>(parentWidget());
  // Outside a QMainWindow the area is NoDockWidgetArea, and the current size is returned
  // unchanged.
  const Qt::DockWidgetArea area = frame ? frame->dockWidgetArea(const_cast<TSamplesWindow*>(this)) : Qt::NoDockWidgetArea;
  if (area == Qt::LeftDockWidgetArea) {
    // As many whole columns as the title bar needs, so "Samples" and its
    // buttons are never cut to "Sam...".
    const int around = width() - now.width();
    // Rounded up: a title bar of 150 px, 10 px around and 62-px cells give (140 + 61) / 62 = 3
    // columns.
    const int columns = std::max(1, (TitleBarWidth() - around + cw - 1) / cw);
    return {columns * cw, now.height()};
  }
  if (area == Qt::TopDockWidgetArea) return {now.width(), ch + kRowMargin};
  return now;
}

int TSamplesWindow::TitleBarWidth() const {
  const QStyle* s = style();
  const int button = s->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) +
                     2 * s->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, this);
  // Title text, two buttons (icon plus a margin on each side), four title margins and a fixed 12
  // px.
  return fontMetrics().horizontalAdvance(windowTitle()) + 2 * button +
         4 * s->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, this) + 12;
}

void TSamplesWindow::SnapToCells() {
  // Cleared first so a resize this snap causes can queue the next one.
  FSnapQueued = false;
  FGrid->FitGrid();
  const QSize now = FGrid->viewport()->size(), want = SnappedGridSize();
  // A size already snapped stays; otherwise each resize would start another.
  if (now == want || !isVisible()) return;
  const QSize delta = want - now;
  if (isFloating()) {
    resize(size() + delta);
    return;
  }
  auto* frame = qobject_cast<QMainWindow*>(parentWidget());
  if (!frame) return;
  // resizeDocks takes the dock's outer size, so the change is added to the dock's own width, not
  // the viewport's.
  if (delta.width()) frame->resizeDocks({this}, {width() + delta.width()}, Qt::Horizontal);
  if (delta.height()) frame->resizeDocks({this}, {height() + delta.height()}, Qt::Vertical);
}

void TSamplesWindow::QueueSnap() {
  // After the layout has settled: a dock's size is the frame's to give.
  if (FSnapQueued) return;
  FSnapQueued = true;
  // A zero-delay timer runs after the events already pending, including the layout pass.
  QTimer::singleShot(0, this, [this] { SnapToCells(); });
}

void TSamplesWindow::resizeEvent(QResizeEvent* Event) {
  QDockWidget::resizeEvent(Event);
  FGrid->FitGrid();
  QueueSnap();
}

}  // namespace tsy
