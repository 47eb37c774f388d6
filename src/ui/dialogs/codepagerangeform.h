#pragma once
// "Code Page Range Settings": one line per bit of the two code page words.
#include "dialogs/bitchecklistform.h"

namespace tsy {

class TCodePageRangeForm : public TBitCheckListForm {
  Q_OBJECT
 public:
  TCodePageRangeForm(const std::vector<uint32_t>& Words, QWidget* Parent = nullptr);
};

}  // namespace tsy
