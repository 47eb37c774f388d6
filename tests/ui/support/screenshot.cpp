/*
 * Captures widgets as images, saving them as PNG files when TSY_SCREENSHOT_DIR names a folder,
 * checks that a dialog's buttons and labels are at least as wide as their size hints, and swaps
 * the application palette for a scope.
 */
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/appearance.h"

namespace tsy::test {

QString ScreenshotDirectory() { return qEnvironmentVariable("TSY_SCREENSHOT_DIR"); }

QImage GrabWidget(QWidget* Widget, const QString& Name) {
  Widget->ensurePolished();
  if (!Widget->isVisible()) Widget->show();
  // Processing events lets the show and polish take effect before the grab.
  QCoreApplication::processEvents();
  const QImage image = Widget->grab().toImage();
  const QString folder = ScreenshotDirectory();
  // An empty variable returns the image without saving; a folder that cannot be created is skipped
  // without a failure.
  if (!folder.isEmpty() && QDir().mkpath(folder)) image.save(QDir(folder).filePath(Name + ".png"), "PNG");
  return image;
}

void ExpectNothingClipped(QWidget* Dialog, const std::string& Where) {
  for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(Dialog) || button->text().isEmpty()) continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << Where << ": " << button->text().toStdString();
  }
  for (QLabel* label : Dialog->findChildren<QLabel*>()) {
    // Word-wrapped labels may be narrower than their size hint without losing text, so they are
    // left out.
    if (!label->isVisibleTo(Dialog) || label->wordWrap() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << Where << ": " << label->text().toStdString();
  }
}

// The program's own dark look, as Options ▸ Appearance ▸ Dark sets it.
QPalette DarkPalette() { return AppearancePalette(apDark); }

// The previous palette is read before the new one is set; the destructor restores it.
TPaletteScope::TPaletteScope(const QPalette& Palette) : FPrevious(QApplication::palette()) {
  QApplication::setPalette(Palette);
}

TPaletteScope::~TPaletteScope() { QApplication::setPalette(FPrevious); }

}  // namespace tsy::test
