#include "dialogs/embeddingform.h"

#include "fontsettings/settingslists.h"

namespace tsy {

namespace {
QStringList Lines() {
  QStringList lines;
  for (const std::string& s : EmbeddingRightCaptions()) lines << QString::fromStdString(s);
  return lines;
}
}  // namespace

TFontEmbeddingLicensingRightsForm::TFontEmbeddingLicensingRightsForm(uint16_t Bits, QWidget* Parent)
    : TBitCheckListForm(QStringLiteral("Font Embedding Licensing Rights"), Lines(), {Bits}, QStringLiteral("embedding"), Parent) {}

}  // namespace tsy
