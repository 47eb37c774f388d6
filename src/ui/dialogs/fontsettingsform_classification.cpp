// The Classification page of Font Settings: the ten PANOSE digits and the
// family class and subclass of OS/2.
#include "dialogs/fontsettingsform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/tables/os2.h"
#include "fontsettings/settingslists.h"

namespace tsy {

using namespace fontsettings;

// Builds the page in two columns: the ten PANOSE lists on the left, named PANOSE0 to PANOSE9 so
// that Choice can find them again, and the family class and subclass lists on the right.
// LoadClassificationPage fills in the selections afterwards.
QWidget* TFontSettingsForm::BuildClassificationPage() {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  auto* panose = Group(page, QStringLiteral(" Panose "));
  auto* panoseForm = new QFormLayout(panose);
  // NewChoice gives each item its position as data, so for a listed value the item index and the
  // stored byte are the same number: item 3 carries 3.
  for (int digit = 0; digit < 10; ++digit) {
    const QByteArray name = QStringLiteral("PANOSE%1").arg(digit).toLatin1();
    auto* box = NewChoice(panose, name.constData(), PanoseDigitNames(digit));
    auto* label = new QLabel(QString::fromStdString(PanoseDigitCaptions()[size_t(digit)]), panose);
    label->setBuddy(box);
    panoseForm->addRow(label, box);
  }
  layout->addWidget(panose, 1);

  auto* family = Group(page, QStringLiteral(" Font-family "));
  auto* familyForm = new QFormLayout(family);
  auto* cls = NewChoice(family, "sFamilyClass", FamilyClassItems());
  auto* clsLabel = new QLabel(QStringLiteral("&Class"), family);
  clsLabel->setBuddy(cls);
  familyForm->addRow(clsLabel, cls);
  // The subclass list is a plain combo box and not a NewChoice list, because FillSubclasses
  // replaces its items whenever the class changes.
  auto* sub = new QComboBox(family);
  sub->setObjectName(QStringLiteral("sFamilySubclass"));
  auto* subLabel = new QLabel(QStringLiteral("S&ubclass"), family);
  subLabel->setBuddy(sub);
  familyForm->addRow(subLabel, sub);
  // The activated signal comes only from a pick by the user, not from setCurrentIndex, so loading
  // never resets the subclass. A picked class refills the subclass list and selects its first
  // entry, so a class change is always stored with a subclass from that class's list.
  connect(cls, &QComboBox::activated, this, [this, sub](int Class) {
    FillSubclasses(Class);
    if (sub->count() > 0) sub->setCurrentIndex(0);
  });
  auto* column = new QVBoxLayout;
  column->addWidget(family);
  column->addStretch(1);
  layout->addLayout(column, 1);
  return page;
}

// Selects the item whose data equals each stored PANOSE byte. A byte the list does not name, such
// as 200 in a shorter list, gets an extra "(not named)" item that carries that value, so it is
// shown and can be kept. The loaded indexes let StoreClassificationPage see what moved.
void TFontSettingsForm::LoadClassificationPage() {
  for (int digit = 0; digit < 10; ++digit) {
    QComboBox* box = Choice(QStringLiteral("PANOSE%1").arg(digit));
    const int value = FOS2.PANOSE[size_t(digit)];
    int item = box->findData(value);
    if (item < 0) {
      box->addItem(QStringLiteral("%1 (not named)").arg(value), value);
      item = box->count() - 1;
    }
    box->setCurrentIndex(item);
    FPanoseShown[digit] = item;
  }
  // FamilyClassItemsOf splits the stored value into class and subclass positions. A negative Class
  // means the value is not in the list, and setting index -1 leaves the list with no selection.
  const TFamilyClassItems family = FamilyClassItemsOf(FOS2.sFamilyClass);
  Choice(QStringLiteral("sFamilyClass"))->setCurrentIndex(family.Class);
  FillSubclasses(family.Class);
  // The subclass is selected only after FillSubclasses has built the list for that class, because
  // before then the list holds no items to select.
  Choice(QStringLiteral("sFamilySubclass"))->setCurrentIndex(family.Subclass);
  FClassShown = family.Class;
  FSubclassShown = family.Subclass;
  Choice(QStringLiteral("sFamilyClass"))->setToolTip(
      family.Class < 0 ? QStringLiteral("The font's value 0x%1 is not in the list; it is kept unless you pick a class.")
                             .arg(uint16_t(FOS2.sFamilyClass), 4, 16, QLatin1Char('0'))
                       : QString());
}

// Writes only the digits whose selection moved from the loaded index, so an untouched "(not
// named)" value keeps its byte. An index of -1 writes nothing.
void TFontSettingsForm::StoreClassificationPage() {
  for (int digit = 0; digit < 10; ++digit) {
    QComboBox* box = Choice(QStringLiteral("PANOSE%1").arg(digit));
    if (box->currentIndex() != FPanoseShown[digit] && box->currentIndex() >= 0)
      FOS2.PANOSE[size_t(digit)] = uint8_t(box->currentData().toInt());
  }
  const int cls = Choice(QStringLiteral("sFamilyClass"))->currentIndex();
  const int sub = Choice(QStringLiteral("sFamilySubclass"))->currentIndex();
  // Class and subclass are written together: a change to either rebuilds the whole sFamilyClass
  // from both positions. If neither moved, the stored value stays, including a value the list does
  // not name.
  if (cls != FClassShown || sub != FSubclassShown) FOS2.sFamilyClass = FamilyClassOfItems(cls, sub);
}

// Replaces the subclass items with those of Class and disables the list when the class has no
// subclasses.
void TFontSettingsForm::FillSubclasses(int Class) {
  QComboBox* sub = Choice(QStringLiteral("sFamilySubclass"));
  sub->clear();
  for (const std::string& s : FamilySubclassItems(Class)) sub->addItem(QString::fromStdString(s));
  sub->setEnabled(sub->count() > 0);
}

}  // namespace tsy
