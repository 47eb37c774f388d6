#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace tsy::test {

QString ScreenshotDirectory() { return qEnvironmentVariable("TSY_SCREENSHOT_DIR"); }

QImage GrabWidget(QWidget* Widget, const QString& Name) {
  Widget->ensurePolished();
  if (!Widget->isVisible()) Widget->show();
  QCoreApplication::processEvents();
  const QImage image = Widget->grab().toImage();
  const QString folder = ScreenshotDirectory();
  if (!folder.isEmpty() && QDir().mkpath(folder)) image.save(QDir(folder).filePath(Name + ".png"), "PNG");
  return image;
}

void ExpectNothingClipped(QWidget* Dialog, const std::string& Where) {
  for (QAbstractButton* button : Dialog->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(Dialog) || button->text().isEmpty()) continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << Where << ": " << button->text().toStdString();
  }
  for (QLabel* label : Dialog->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(Dialog) || label->wordWrap() || label->text().isEmpty()) continue;
    EXPECT_GE(label->width(), label->sizeHint().width()) << Where << ": " << label->text().toStdString();
  }
}

QPalette DarkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
  p.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
  p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
  p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
  p.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
  p.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return p;
}

TPaletteScope::TPaletteScope(const QPalette& Palette) : FPrevious(QApplication::palette()) {
  QApplication::setPalette(Palette);
}

TPaletteScope::~TPaletteScope() { QApplication::setPalette(FPrevious); }

}  // namespace tsy::test
