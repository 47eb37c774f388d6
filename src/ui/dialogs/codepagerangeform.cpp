#include "dialogs/codepagerangeform.h"

#include "fontsettings/settingslists.h"

namespace tsy {

namespace {
QStringList Lines() {
  QStringList lines;
  for (const std::string& s : CodePageRangeCaptions()) lines << QString::fromStdString(s);
  return lines;
}
}  // namespace

TCodePageRangeForm::TCodePageRangeForm(const std::vector<uint32_t>& Words, QWidget* Parent)
    : TBitCheckListForm(QStringLiteral("Code Page Range Settings"), Lines(), Words, QStringLiteral("codepageranges"),
                        Parent) {}

}  // namespace tsy
