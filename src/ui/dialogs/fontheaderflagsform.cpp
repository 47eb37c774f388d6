#include "dialogs/fontheaderflagsform.h"

#include "fontsettings/settingslists.h"

namespace tsy {

namespace {
QStringList Lines() {
  QStringList lines;
  for (const std::string& s : FontHeaderFlagCaptions()) lines << QString::fromStdString(s);
  return lines;
}
}  // namespace

TFontHeaderFlagsForm::TFontHeaderFlagsForm(uint16_t Bits, QWidget* Parent)
    : TBitCheckListForm(QStringLiteral("Font Header Flags"), Lines(), {Bits}, QStringLiteral("headerflags"), Parent) {}

}  // namespace tsy
