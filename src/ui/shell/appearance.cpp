/*
 * Applies the program's look: DesktopLook records the style and palette the desktop gave on its
 * first call, AppearancePalette picks the palette for a choice, and ApplyAppearance sets the style
 * then the palette. Because ApplyAppearance asks for DesktopLook before it changes anything, the
 * first application keeps the desktop's originals for a later return to System.
 */
#include "shell/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <exception>

#include "settings/registrysettings.h"

namespace tsy {

namespace {

struct TDesktopLook {
  QString StyleName;
  QPalette Palette;
};

// What the desktop gave the program before it chose anything itself.
const TDesktopLook& DesktopLook() {
  // A static initialised once; a call made after the style or palette were changed would record
  // the program's own look instead.
  static const TDesktopLook look{QApplication::style() ? QApplication::style()->name() : QString(),
                                 QApplication::palette()};
  return look;
}

QPalette DarkPalette() {
  QPalette p;
  const QColor window(0x2d, 0x2d, 0x30), base(0x1f, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6);
  const QColor button(0x3a, 0x3a, 0x3e), highlight(0x3d, 0x7a, 0xd6), dimmed(0x85, 0x85, 0x8a);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2e));
  p.setColor(QPalette::ToolTipBase, QColor(0x3f, 0x3f, 0x46));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, dimmed);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
  p.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
  p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x4a));
  p.setColor(QPalette::Mid, QColor(0x30, 0x30, 0x33));
  p.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1c));
  p.setColor(QPalette::Shadow, QColor(0x0d, 0x0d, 0x0e));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
  p.setColor(QPalette::LinkVisited, QColor(0xb4, 0x8c, 0xff));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, dimmed);
  p.setColor(QPalette::Disabled, QPalette::Base, window);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x55));
  return p;
}

}  // namespace

TAppearance StoredAppearance(TRegistrySettings& Settings) {
  try {
    return TAppearance(Settings.Appearance());
  } catch (const std::exception&) {
    return apSystem;
  }
}

QPalette AppearancePalette(TAppearance Appearance) {
  if (Appearance == apDark) return DarkPalette();
  if (Appearance == apLight) {
    // A temporary Fusion style supplies its standard palette and is deleted at once; without
    // Fusion, a palette built from white is used.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
      const QPalette palette = fusion->standardPalette();
      delete fusion;
      return palette;
    }
    return QPalette(Qt::white);
  }
  return DesktopLook().Palette;
}

void ApplyAppearance(TAppearance Appearance) {
  const TDesktopLook& desktop = DesktopLook();
  // The program's own palettes need a style that draws with the palette it
  // is given; some desktop styles take their colours elsewhere.
  const QString style = Appearance == apSystem ? desktop.StyleName : QStringLiteral("Fusion");
  // The style is set only when it differs, and never to an empty name, such as when the desktop
  // reported no style.
  if (!style.isEmpty() && (!QApplication::style() || QApplication::style()->name() != style))
    QApplication::setStyle(style);
  // Set after the style, so the chosen palette is the one left in force.
  QApplication::setPalette(AppearancePalette(Appearance));
}

}  // namespace tsy
