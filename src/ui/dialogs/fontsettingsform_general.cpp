// The General page of Font Settings: OS/2's weight and width, recommended
// sub- and superscript sizes, vendor, embedding rights, and the caret of hhea.
#include "dialogs/fontsettingsform.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "controls/extendedspinedit.h"
#include "controls/numbertext.h"
#include "dialogs/embeddingform.h"
#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/tables/hhea.h"
#include "fontfile/tables/os2.h"
#include "fontsettings/settingslists.h"
#include "fontsettings/vendors.h"

namespace tsy {

using namespace fontsettings;

// Number fields made with AddNumber carry their range and store callback, and the frame checks and
// stores them. StoreGeneralPage itself handles only fsType and the vendor ID.
QWidget* TFontSettingsForm::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* classification = Group(page, QStringLiteral(" Classification "));
  auto* classForm = new QFormLayout(classification);
  // The weight and width are numbers: a font's own value stays unless a
  // preset is picked.
  for (auto [caption, name, items] :
       {std::tuple{"&Weight", "usWeightClass", &WeightItems()}, std::tuple{"Wi&dth", "usWidthClass", &WidthItems()}}) {
    // The flag is taken from the field name so that one store lambda and one pair of connections
    // serve both weight and width.
    const bool weight = std::string(name) == "usWeightClass";
    auto* number = AddNumber(classForm, QString::fromLatin1(caption), name, 0, kUInt16Max,
                             [this, weight](long double V) {
                               (weight ? FOS2.usWeightClass : FOS2.usWidthClass) = uint16_t(V);
                             });
    // The preset list shares its object name with the number field; LoadGeneralPage reaches it
    // through Choice.
    auto* presets = NewChoice(classification, name, *items);
    classForm->addRow(QString(), presets);
    // A preset only types its value into the number field. The number's own store writes it on OK,
    // and only when the text differs from the loaded text.
    connect(presets, &QComboBox::activated, this, [number, weight](int Item) {
      number->SetValue(weight ? WeightOfItem(Item) : WidthOfItem(Item));
    });
    // Keeps the preset list in step with the typed text. A whole number that a preset names
    // selects that preset, while a fraction such as 400.5 or text that does not parse selects none
    // (index -1).
    connect(number, &QLineEdit::textChanged, this, [number, presets, weight] {
      const std::optional<long double> v = ParseNumberText(number->ContentText().toStdString());
      const int item = v ? (weight ? WeightItemOf(int(*v)) : WidthItemOf(int(*v))) : -1;
      presets->setCurrentIndex(v && *v == std::floor(*v) ? item : -1);
    });
  }
  grid->addWidget(classification, 0, 0);

  auto* sizes = Group(page, QStringLiteral(" Recommended sizes "));
  auto* sizesForm = new QFormLayout(sizes);
  // Captions and pointers to members let one loop build ten int16 fields. recommendedNames must
  // keep the same order, because i indexes both arrays.
  const std::pair<const char*, int16_t TTableOS_2::*> recommended[] = {
      {"Subscript, h&orizontal", &TTableOS_2::ySubscriptXSize},
      {"Subscript, ve&rtical", &TTableOS_2::ySubscriptYSize},
      {"S&ubscript x offset", &TTableOS_2::ySubscriptXOffset},
      {"Su&bscript y offset", &TTableOS_2::ySubscriptYOffset},
      {"Superscript, hori&zontal", &TTableOS_2::ySuperscriptXSize},
      {"Superscript, &vertical", &TTableOS_2::ySuperscriptYSize},
      {"Superscript x o&ffset", &TTableOS_2::ySuperscriptXOffset},
      {"Superscript y offse&t", &TTableOS_2::ySuperscriptYOffset},
      {"&Strikeout size", &TTableOS_2::yStrikeoutSize},
      {"Stri&keout position", &TTableOS_2::yStrikeoutPosition}};
  const char* recommendedNames[] = {"ySubscriptXSize",   "ySubscriptYSize",   "ySubscriptXOffset", "ySubscriptYOffset",
                                    "ySuperscriptXSize", "ySuperscriptYSize", "ySuperscriptXOffset",
                                    "ySuperscriptYOffset", "yStrikeoutSize",  "yStrikeoutPosition"};
  for (size_t i = 0; i < std::size(recommended); ++i) {
    auto member = recommended[i].second;
    AddNumber(sizesForm, QString::fromLatin1(recommended[i].first), recommendedNames[i], kInt16Min, kInt16Max,
              [this, member](long double V) { FOS2.*member = int16_t(V); });
  }
  grid->addWidget(sizes, 0, 1, 3, 1);

  auto* vendor = Group(page, QStringLiteral(" Font Vendor "));
  auto* vendorForm = new QFormLayout(vendor);
  // An editable list that inserts nothing when Enter is pressed, so a typed ID never joins the
  // vendor list. The edit accepts at most four characters, the size of achVendID.
  auto* id = new QComboBox(vendor);
  id->setObjectName(QStringLiteral("achVendID"));
  id->setEditable(true);
  id->setInsertPolicy(QComboBox::NoInsert);
  id->lineEdit()->setMaxLength(4);
  for (const TFontVendor& v : FontVendors()) id->addItem(QString::fromLatin1(v.ID));
  // A vendor ID is stored as typed: "abcd" is not "ABCD", so neither the
  // completion nor Enter may swap in a listed ID of other case.
  id->completer()->setCaseSensitivity(Qt::CaseSensitive);
  auto* idLabel = new QLabel(QStringLiteral("Identifi&cation"), vendor);
  idLabel->setBuddy(id);
  vendorForm->addRow(idLabel, id);
  auto* name = new QLabel(vendor);
  name->setObjectName(QStringLiteral("VendorName"));
  vendorForm->addRow(QStringLiteral("Name:"), name);
  // The name label follows every edit of the ID text, including the setEditText call made during
  // loading.
  connect(id, &QComboBox::editTextChanged, this, &TFontSettingsForm::ShowVendorName);
  grid->addWidget(vendor, 1, 0);

  auto* embedding = Group(page, QStringLiteral(" Font embedding - Licensing rights "));
  auto* embeddingForm = new QFormLayout(embedding);
  // The fsType bits are shown as text that ShowBitStrings refreshes. The bits themselves change
  // only through the Edit dialog.
  AddBitString(embeddingForm, QString(), "fsTypeBits");
  auto* edit = new QPushButton(QStringLiteral("&Edit..."), embedding);
  edit->setObjectName(QStringLiteral("EditEmbedding"));
  embeddingForm->addRow(QString(), edit);
  connect(edit, &QPushButton::clicked, this, &TFontSettingsForm::EditEmbedding);
  grid->addWidget(embedding, 2, 0);

  auto* cursor = Group(page, QStringLiteral(" Cursor "));
  auto* cursorForm = new QFormLayout(cursor);
  AddNumber(cursorForm, QStringLiteral("Caret Slope R&ise"), "caretSlopeRise", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.caretSlopeRise = int16_t(V); });
  AddNumber(cursorForm, QStringLiteral("Caret Slope R&un"), "caretSlopeRun", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.caretSlopeRun = int16_t(V); });
  AddNumber(cursorForm, QStringLiteral("Caret Offset"), "caretOffset", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.caretOffset = int16_t(V); });
  grid->addWidget(cursor, 3, 0);
  // Stretching the empty row 4 keeps the groups packed at the top of the page.
  grid->setRowStretch(4, 1);
  return page;
}

void TFontSettingsForm::LoadGeneralPage() {
  SetNumber("usWeightClass", FOS2.usWeightClass);
  SetNumber("usWidthClass", FOS2.usWidthClass);
  // The presets follow the numbers from here on; a value they do not name
  // selects none.
  Choice(QStringLiteral("usWeightClass"))->setCurrentIndex(WeightItemOf(FOS2.usWeightClass));
  Choice(QStringLiteral("usWidthClass"))->setCurrentIndex(WidthItemOf(FOS2.usWidthClass));
  // These names must stay in the same order as values below, since one index pairs them.
  const char* recommended[] = {"ySubscriptXSize",   "ySubscriptYSize",     "ySubscriptXOffset", "ySubscriptYOffset",
                               "ySuperscriptXSize", "ySuperscriptYSize",   "ySuperscriptXOffset",
                               "ySuperscriptYOffset", "yStrikeoutSize", "yStrikeoutPosition"};
  const int16_t values[] = {FOS2.ySubscriptXSize,     FOS2.ySubscriptYSize,   FOS2.ySubscriptXOffset,
                            FOS2.ySubscriptYOffset,   FOS2.ySuperscriptXSize, FOS2.ySuperscriptYSize,
                            FOS2.ySuperscriptXOffset, FOS2.ySuperscriptYOffset, FOS2.yStrikeoutSize,
                            FOS2.yStrikeoutPosition};
  for (size_t i = 0; i < std::size(values); ++i) SetNumber(recommended[i], values[i]);
  // Latin-1 shows every byte of the identifier as one character.
  FVendorShown = QString::fromLatin1(FOS2.achVendID.data(), 4);
  // setEditText shows the stored ID even when it is not one of the list's items.
  Choice(QStringLiteral("achVendID"))->setEditText(FVendorShown);
  ShowVendorName();
  SetNumber("caretSlopeRise", FHhea.caretSlopeRise);
  SetNumber("caretSlopeRun", FHhea.caretSlopeRun);
  SetNumber("caretOffset", FHhea.caretOffset);
}

// fsType is written from FFsType on every store. The vendor ID is written only when its text
// differs from the loaded text, so an unedited ID keeps its stored bytes.
void TFontSettingsForm::StoreGeneralPage() {
  FOS2.fsType = FFsType;
  const QString vendor = Choice(QStringLiteral("achVendID"))->currentText();
  // CheckVendor has already limited a changed ID to at most four printable ASCII characters, so
  // the Latin-1 conversion keeps each character as one byte.
  if (vendor != FVendorShown) FOS2.SetVendorID(VendorIDOf(vendor.toLatin1().toStdString()));
}

// Checks only a changed ID; the loaded text passes unchecked whatever bytes it holds. For example,
// "Ab1" passes, while "Äbc" fails because Ä lies above 0x7E.
QWidget* TFontSettingsForm::CheckVendor(QString& Problem) const {
  QComboBox* vendor = Choice(QStringLiteral("achVendID"));
  if (vendor->currentText() != FVendorShown) {
    const QString text = vendor->currentText();
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
    if (!ascii || text.size() > 4) {
      Problem = QStringLiteral("Identification: \"%1\" is not up to four printable ASCII characters.").arg(text);
      return vendor;
    }
  }
  return nullptr;
}

// Looks the text up by its Latin-1 bytes. An ID with no listed vendor shows the ID itself as the
// name.
void TFontSettingsForm::ShowVendorName() {
  const QString text = Choice(QStringLiteral("achVendID"))->currentText();
  const QByteArray latin = text.toLatin1();
  const TFontVendor* vendor = FindFontVendor(std::string_view(latin.constData(), size_t(latin.size())));
  Label(QStringLiteral("VendorName"))->setText(vendor ? QString::fromLatin1(vendor->Name) : text);
}

// The dialog edits a copy of FFsType. Cancel leaves it as it was, while OK keeps the new bits
// until StoreGeneralPage writes them and refreshes the bit strings now.
void TFontSettingsForm::EditEmbedding() {
  TFontEmbeddingLicensingRightsForm dialog(FFsType, this);
  if (RunBitDialog(dialog) != QDialog::Accepted) return;
  FFsType = dialog.Bits();
  ShowBitStrings();
}

}  // namespace tsy
