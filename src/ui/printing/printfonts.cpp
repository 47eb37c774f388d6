/*
 * Builds the print fonts with pixel sizes in layout space: points times kPrintLayoutDpi over 72,
 * so 12 points at 600 dpi gives 100 pixels.
 */
#include "printing/printfonts.h"

#include "printing/printlayout.h"

namespace tsy {

QFont PrintTextFont(double Points) {
  QFont Font(QStringLiteral("Times New Roman"));
  Font.setStyleHint(QFont::Serif);
  Font.setPixelSize(qRound(Points * kPrintLayoutDpi / 72.0));
  return Font;
}

QFont PrintListingFont(double Points) {
  QFont Font(QStringLiteral("Courier New"));
  Font.setStyleHint(QFont::Monospace);
  Font.setFixedPitch(true);
  Font.setPixelSize(qRound(Points * kPrintLayoutDpi / 72.0));
  return Font;
}

}  // namespace tsy
