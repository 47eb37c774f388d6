#pragma once
// "Font Header Flags": one line per bit of the 16-bit head flags.
#include "dialogs/bitchecklistform.h"

namespace tsy {

class TFontHeaderFlagsForm : public TBitCheckListForm {
  Q_OBJECT
 public:
  explicit TFontHeaderFlagsForm(uint16_t Bits, QWidget* Parent = nullptr);
  uint16_t Bits() const { return uint16_t(Words().at(0)); }
};

}  // namespace tsy
