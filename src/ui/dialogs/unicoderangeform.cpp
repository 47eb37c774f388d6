#include "dialogs/unicoderangeform.h"

#include "fontsettings/unicoderangenames.h"

namespace tsy {

namespace {
QStringList Lines(int Version) {
  QStringList lines;
  for (const std::string& s : UnicodeRangeCaptions(Version)) lines << QString::fromStdString(s);
  return lines;
}
}  // namespace

TUnicodeRangeForm::TUnicodeRangeForm(const std::vector<uint32_t>& Words, int Version, QWidget* Parent)
    : TBitCheckListForm(QStringLiteral("Unicode Range Settings"), Lines(Version), Words,
                        QStringLiteral("unicoderanges"), Parent) {
  resize(560, 520);
}

}  // namespace tsy
