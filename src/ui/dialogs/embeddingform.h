#pragma once
// "Font Embedding Licensing Rights": one line per bit of the 16-bit OS/2 fsType.
#include "dialogs/bitchecklistform.h"

namespace tsy {

class TFontEmbeddingLicensingRightsForm : public TBitCheckListForm {
  Q_OBJECT
 public:
  explicit TFontEmbeddingLicensingRightsForm(uint16_t Bits, QWidget* Parent = nullptr);
  uint16_t Bits() const { return uint16_t(Words().at(0)); }
};

}  // namespace tsy
