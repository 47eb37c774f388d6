// The Windows page of Font Settings: the typographic and Windows metrics
// of OS/2 and its fsSelection bits.
#include "dialogs/fontsettingsform.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/tables/os2.h"

namespace tsy {

using namespace fontsettings;

QWidget* TFontSettingsForm::BuildWindowsPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* spacing = Group(page, QStringLiteral(" Spacing "));
  auto* spacingForm = new QFormLayout(spacing);
  // The typo values are signed 16-bit; the Windows values take 0 to 65535.
  AddNumber(spacingForm, QStringLiteral("Typo &Ascender"), "sTypoAscender", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.sTypoAscender = int16_t(V); });
  AddNumber(spacingForm, QStringLiteral("Typo Des&cender"), "sTypoDescender", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.sTypoDescender = int16_t(V); });
  AddNumber(spacingForm, QStringLiteral("Typo &LineGap"), "sTypoLineGap", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.sTypoLineGap = int16_t(V); });
  AddNumber(spacingForm, QStringLiteral("&Win Ascent"), "usWinAscent", 0, kUInt16Max,
            [this](long double V) { FOS2.usWinAscent = uint16_t(V); });
  // Shown as the file holds it (a positive distance below the baseline);
  // the table keeps it negated.
  AddNumber(spacingForm, QStringLiteral("Wi&n Descent"), "usWinDescent", 0, kUInt16Max,
            [this](long double V) { FOS2.usWinDescent = -int32_t(V); });
  // The spacing and design groups share the row width equally, with a stretch of 1 each.
  layout->addWidget(spacing, 1);

  auto* design = Group(page, QStringLiteral(" Font Design "));
  auto* designLayout = new QVBoxLayout(design);
  // Captions are indexed by fsSelection bit, 0 to 9. Each box is named fsSelection plus its bit
  // number, which is the name LoadWindowsPage and StoreWindowsPage look it up by.
  const char* captions[] = {"&Italic", "&Underscore", "Negati&ve", "&Outlined", "&Strikeout", "&Bold", "&Regular",
                            "Use &typo metrics", "&Weight-width-slope family", "O&blique"};
  for (int bit = 0; bit < 10; ++bit)
    designLayout->addWidget(AddBox(design, QString::fromLatin1(captions[bit]),
                                   QStringLiteral("fsSelection%1").arg(bit).toLatin1().constData()));
  designLayout->addStretch(1);
  layout->addWidget(design, 1);
  return page;
}

void TFontSettingsForm::LoadWindowsPage() {
  SetNumber("sTypoAscender", FOS2.sTypoAscender);
  SetNumber("sTypoDescender", FOS2.sTypoDescender);
  SetNumber("sTypoLineGap", FOS2.sTypoLineGap);
  SetNumber("usWinAscent", FOS2.usWinAscent);
  SetNumber("usWinDescent", -(long double)FOS2.usWinDescent);
  for (int bit = 0; bit < 10; ++bit)
    Box(QStringLiteral("fsSelection%1").arg(bit))->setChecked(FOS2.fsSelection >> bit & 1);
}

void TFontSettingsForm::StoreWindowsPage() {
  // Bits 10 to 15 are kept as loaded, and only bits 0 to 9 come from the boxes. For example,
  // 0x0421 with Bold unchecked becomes 0x0401.
  uint16_t selection = FOS2.fsSelection & ~0x3FFu;
  for (int bit = 0; bit < 10; ++bit)
    if (Box(QStringLiteral("fsSelection%1").arg(bit))->isChecked()) selection |= uint16_t(1u << bit);
  FOS2.fsSelection = selection;
}

}  // namespace tsy
