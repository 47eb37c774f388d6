/*
 * Builds and paints the notice bar. The constructor lays out an information icon, the caption from
 * Caption, a button that opens the modal repairs list through ShowRepairs, and a flat close button
 * that only hides the bar. paintEvent draws a tinted background and a bottom rule from the current
 * palette. The file name and the repairs list are kept in members for the list dialog.
 */
#include "shell/loadrepairsbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "application/tsyapplication.h"
#include "dialogs/loadrepairsform.h"

namespace tsy {

namespace {
// A tint of the highlight over the window colour: visible in light and dark
// palettes alike, and quieter than a warning colour.
QColor Mix(const QColor& Base, const QColor& Tint, double Amount) {
  // Each channel is blended on its own: Amount 0 gives Base and 1 gives Tint. With a white window,
  // a highlight red of 0.2 and Amount 0.18, red is 1 + (0.2 - 1) * 0.18 = 0.856; alpha is not
  // blended.
  return QColor::fromRgbF(float(Base.redF() + (Tint.redF() - Base.redF()) * Amount),
                          float(Base.greenF() + (Tint.greenF() - Base.greenF()) * Amount),
                          float(Base.blueF() + (Tint.blueF() - Base.blueF()) * Amount));
}
}  // namespace

QString TLoadRepairsBar::Caption(qsizetype Count) {
  return Count == 1 ? QStringLiteral("Opened with 1 repair") : QStringLiteral("Opened with %1 repairs").arg(Count);
}

TLoadRepairsBar::TLoadRepairsBar(const QString& FileName, const QStringList& Repairs, QWidget* Parent)
    : QFrame(Parent), FFileName(FileName), FRepairs(Repairs) {
  auto* icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
  FMessage = new QLabel(Caption(Repairs.size()), this);
  // No mnemonic: the bars of several open fonts share one frame window,
  // where the same one would be ambiguous.
  FShow = new QPushButton(QStringLiteral("Show Repairs..."), this);
  FShow->setAutoDefault(false);
  FHide = new QToolButton(this);
  FHide->setAutoRaise(true);
  FHide->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
  FHide->setToolTip(QStringLiteral("Hide this message"));
  FHide->setAccessibleName(QStringLiteral("Hide"));
  connect(FShow, &QPushButton::clicked, this, Guarded([this] { ShowRepairs(); }));
  // The close button only hides the bar; the widget and its repairs list stay alive.
  connect(FHide, &QToolButton::clicked, this, &QWidget::hide);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 3, 3, 3);
  layout->addWidget(icon);
  layout->addWidget(FMessage);
  layout->addStretch(1);
  layout->addWidget(FShow);
  layout->addWidget(FHide);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TLoadRepairsBar::ShowRepairs() {
  TLoadRepairsForm form(FFileName, FRepairs, this);
  form.exec();
}

void TLoadRepairsBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& p = palette();
  painter.fillRect(rect(), Mix(p.color(QPalette::Window), p.color(QPalette::Highlight), 0.18));
  // The bottom rule uses the stronger mix of 0.6, so it stands out from the 0.18 fill above it.
  painter.setPen(Mix(p.color(QPalette::Window), p.color(QPalette::Highlight), 0.6));
  painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

}  // namespace tsy
