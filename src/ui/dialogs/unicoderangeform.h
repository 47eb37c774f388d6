#pragma once
// "Unicode Range Settings": one line per bit of the four Unicode range
// words, named as the chosen OS/2 version names the bits.
#include "dialogs/bitchecklistform.h"

namespace tsy {

class TUnicodeRangeForm : public TBitCheckListForm {
  Q_OBJECT
 public:
  TUnicodeRangeForm(const std::vector<uint32_t>& Words, int Version, QWidget* Parent = nullptr);
};

}  // namespace tsy
