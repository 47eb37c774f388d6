// View > Metrics: a Metrics window of the active font, its text the
// characters of the glyphs the user was looking at (the overview's selected
// glyphs, or the glyph of the active editor).
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "application/tsyapplication.h"
#include "document/fontmanager.h"
#include "glyphedit/glypheditform.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "tools/metricsform.h"

namespace tsy {

void TMainFormTSY4::CreateMetricsCommands(QMenu* View) {
  View->addSeparator();
  FMetrics = View->addAction(QStringLiteral("M&etrics"), this, Guarded([this] {
                               TFontOverviewForm* form = ActiveOverview();
                               if (!form) return;
                               TGlyphEditForm* editor = ActiveGlyphEditor();
                               OpenMetricsWindow(form, editor ? editor->Glyph() : -1);
                             }));
  FMetrics->setObjectName(QStringLiteral("actMetrics"));
  FMetrics->setStatusTip(QStringLiteral("Space and kern the selected glyphs in a line of shaped text"));
}

void TMainFormTSY4::UpdateMetricsCommands() {
  if (FMetrics) FMetrics->setEnabled(ActiveOverview() != nullptr);
}

TMetricsForm* TMainFormTSY4::OpenMetricsWindow(TFontOverviewForm* Form, int Glyph) {
  const std::vector<int32_t> glyphs =
      Glyph >= 0 ? std::vector<int32_t>{Glyph} : Form->Manager().SelectedGlyphs().Glyphs();
  const QString text = TMetricsForm::TextOfGlyphs(Form->Manager().Font(), glyphs);
  auto* metrics = new TMetricsForm(*Form, text);
  QMdiSubWindow* sub = FMdiArea->addSubWindow(metrics);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Closing it brings its own font's overview forward, as an editor does.
  QPointer<TFontOverviewForm> owner(Form);
  connect(metrics, &TMetricsForm::closing, this, [this, sub, owner] {
    if (FMdiArea->activeSubWindow() != sub || !owner) return;
    QTimer::singleShot(0, this, [this, owner] {
      if (!owner) return;
      if (QMdiSubWindow* own = SubWindowOf(owner); own && own->isVisible()) FMdiArea->setActiveSubWindow(own);
    });
  });
  connect(metrics, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { UpdateInterface(); }); });
  sub->resize(FMdiArea->viewport()->size() * 0.7);
  sub->show();
  FMdiArea->setActiveSubWindow(sub);
  UpdateInterface();
  return metrics;
}

}  // namespace tsy
