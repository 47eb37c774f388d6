// The Post page of Font Settings: the header of the post table.
#include "dialogs/fontsettingsform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <tuple>

#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/post.h"

namespace tsy {

using namespace fontsettings;

// Builds two groups: the angle, underline and pitch fields, and the four memory fields. All of
// them are number fields, which the frame checks and stores.
QWidget* TFontSettingsForm::BuildPostPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* info = Group(page, QStringLiteral(" Additional Information "));
  auto* infoForm = new QFormLayout(info);
  // italicAngle is a 16.16 value edited in degrees with five decimals and turned into fixed point
  // by DoubleToFixed on store.
  AddNumber(infoForm, QStringLiteral("&Italic Angle (degrees)"), "italicAngle", kInt16Min, kFixedMax,
            [this](long double V) { FPost.italicAngle = DoubleToFixed(double(V)); }, 5);
  AddNumber(infoForm, QStringLiteral("&Underline Position"), "underlinePosition", kInt16Min, kInt16Max,
            [this](long double V) { FPost.underlinePosition = int16_t(V); });
  AddNumber(infoForm, QStringLiteral("Un&derline Thickness"), "underlineThickness", kInt16Min, kInt16Max,
            [this](long double V) { FPost.underlineThickness = int16_t(V); });
  // isFixedPitch is edited as a 32-bit number rather than a check box, so any stored value, not
  // just 0 or 1, can be shown and kept.
  AddNumber(infoForm, QStringLiteral("&Fixed Pitch"), "isFixedPitch", 0, kUInt32Max,
            [this](long double V) { FPost.isFixedPitch = uint32_t(V); });
  layout->addWidget(info, 1);
  auto* memory = Group(page, QStringLiteral(" Memory Usage "));
  auto* memoryForm = new QFormLayout(memory);
  // Each entry holds a caption, a field name and a pointer to its uint32 member. The lambda copies
  // member in its capture list, since C++17 does not let a lambda capture a structured binding.
  const std::tuple<const char*, const char*, uint32_t TTablePost::*> fields[] = {
      {"&Minimum Type42", "minMemType42", &TTablePost::minMemType42},
      {"M&aximum Type42", "maxMemType42", &TTablePost::maxMemType42},
      {"Mi&nimum Type1", "minMemType1", &TTablePost::minMemType1},
      {"Ma&ximum Type1", "maxMemType1", &TTablePost::maxMemType1}};
  for (const auto& [caption, name, member] : fields)
    AddNumber(memoryForm, QString::fromLatin1(caption), name, 0, kUInt32Max,
              [this, member = member](long double V) { FPost.*member = uint32_t(V); });
  layout->addWidget(memory, 1);
  return page;
}

// Fixed-point values are shown through FixedToDouble, and the other fields are shown as plain
// integers.
void TFontSettingsForm::LoadPostPage() {
  SetNumber("italicAngle", FixedToDouble(FPost.italicAngle));
  SetNumber("underlinePosition", FPost.underlinePosition);
  SetNumber("underlineThickness", FPost.underlineThickness);
  SetNumber("isFixedPitch", FPost.isFixedPitch);
  SetNumber("minMemType42", FPost.minMemType42);
  SetNumber("maxMemType42", FPost.maxMemType42);
  SetNumber("minMemType1", FPost.minMemType1);
  SetNumber("maxMemType1", FPost.maxMemType1);
}

}  // namespace tsy
