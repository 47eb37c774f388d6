#pragma once
// Pictures of widgets for a developer to look at: QWidget::grab() saved as
// PNG into the folder named by TSY_SCREENSHOT_DIR. Without that variable
// nothing is written.
#include <QImage>
#include <QPalette>
#include <QString>
#include <string>

class QWidget;

namespace tsy::test {

// The folder, or empty when screenshots are not wanted.
QString ScreenshotDirectory();

// Grabs Widget (laid out and polished first) and, when a folder is set, writes
// <folder>/<Name>.png. Returns the grabbed picture.
QImage GrabWidget(QWidget* Widget, const QString& Name);

// Every visible button, and every label that does not wrap, of a shown
// Dialog is at least as wide as its text needs; Where names the picture.
void ExpectNothingClipped(QWidget* Dialog, const std::string& Where);

// A dark desktop palette, for pictures in a dark theme.
QPalette DarkPalette();

// Sets the application's palette for the lifetime of the object.
class TPaletteScope {
public:
  explicit TPaletteScope(const QPalette& Palette);
  ~TPaletteScope();
  TPaletteScope(const TPaletteScope&) = delete;
  TPaletteScope& operator=(const TPaletteScope&) = delete;

private:
  QPalette FPrevious;
};

}  // namespace tsy::test
