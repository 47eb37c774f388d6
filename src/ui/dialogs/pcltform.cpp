/*
 * Edits the PCLT table as the fields of a TPCLTFields split from it when the dialog opens. A check
 * box says whether the data is included and enables the panel of number fields, choice boxes and
 * text edits. Every editor carries one of the object names below and is found again by that name,
 * so Fields() reads the panel back into a new TPCLTFields. OK runs the accept() override, which,
 * when the data is included, checks those fields against the table's limits and the opening
 * values, then either shows the problem and stays open or stores the fields into the table.
 */
#include "dialogs/pcltform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>

#include "controls/extendedspinedit.h"
#include "controls/manualpage.h"
#include "controls/numbertext.h"
#include "fontfile/tables/pclt.h"

namespace tsy {

namespace {

// Object names of the fields, for Fields() and the tests.
const char* const kFormat = "FontFormat";
const char* const kVendor = "VendorCode";
const char* const kUnique = "UniqueNumber";
const char* const kPitch = "Pitch";
const char* const kXHeight = "XHeight";
const char* const kCapHeight = "CapHeight";
const char* const kStructure = "Structure";
const char* const kWidth = "Width";
const char* const kPosture = "Posture";
const char* const kTypeVendor = "TypeVendor";
const char* const kFamily = "FamilyCode";
const char* const kSymbolNumber = "SymbolNumber";
const char* const kSymbolID = "SymbolID";
const char* const kTypeface = "TypeFace";
const char* const kComplement = "CharacterComplement";
const char* const kFileName = "FileName";
const char* const kStroke = "StrokeWeight";
const char* const kWidthType = "WidthType";
const char* const kSerif = "SerifStyle";

// The typed number, unlimited: a value beyond the field's part must reach
// the check rather than be cut to fit. Unreadable text reads as out of any
// range.
int64_t TypedNumber(const TvnxExtendedSpinEdit* Field) {
  const std::optional<long double> v = ParseNumberText(Field->ContentText().toStdString());
  // Returns INT64_MIN for empty or unreadable text, for infinities and for anything beyond 1e15,
  // which keeps llround inside int64; for example "70000" in a word field comes back as 70000, not
  // clamped, so the check can refuse it.
  if (!v || !std::isfinite(double(*v)) || std::fabs(double(*v)) > 1e15) return INT64_MIN;
  // Fractions round half away from zero: "2.5" gives 3.
  return int64_t(std::llround(double(*v)));
}

}  // namespace

TPCLTForm::TPCLTForm(TTablePCLT& Table, bool Include, QWidget* Parent)
    : QDialog(Parent), FTable(Table), FOriginal(SplitPCLT(Table)) {
  setWindowTitle(QStringLiteral("PCL5"));
  auto* layout = new QVBoxLayout(this);
  FInclude = new QCheckBox(QStringLiteral("&Include PCL5 Data"), this);
  FInclude->setChecked(Include);
  layout->addWidget(FInclude);
  FPanel = new QWidget(this);
  auto* grid = new QGridLayout(FPanel);
  grid->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FPanel, 1);
  const TPCLTFields& f = FOriginal;

  // Adds a titled group to the grid at Row and Column and hands back its form layout; RowSpan lets
  // the SymbolSet group fill all three rows of the second column.
  auto group = [&](const QString& Title, int Row, int Column, int RowSpan = 1) {
    auto* box = new QGroupBox(Title, FPanel);
    auto* form = new QFormLayout(box);
    grid->addWidget(box, Row, Column, RowSpan, 1);
    return form;
  };

  QFormLayout* number = group(QStringLiteral("Font Number"), 0, 0);
  number->addRow(QStringLiteral("Font Fo&rmat:"), AddChoice(kFormat, {"Native", "Converted"}, f.Format));
  auto* vendor = AddNumber(kVendor, kPCLTVendorCode, f.VendorCode);
  FVendorLabel = new QLabel(FPanel);
  auto* vendorRow = new QHBoxLayout;
  vendorRow->addWidget(vendor);
  vendorRow->addWidget(FVendorLabel, 1);
  // A row of a layout gets no buddy by itself: the mnemonic needs one.
  auto* vendorCaption = new QLabel(QStringLiteral("&Vendor code:"), FPanel);
  vendorCaption->setBuddy(vendor);
  number->addRow(vendorCaption, vendorRow);
  number->addRow(QStringLiteral("&Unique Number:"), AddNumber(kUnique, kPCLTUniqueNumber, f.UniqueNumber));
  number->addRow(QStringLiteral("Pit&ch:"), AddNumber(kPitch, kPCLTWord, f.Pitch));
  number->addRow(QStringLiteral("&XHeight:"), AddNumber(kXHeight, kPCLTWord, f.XHeight));
  number->addRow(QStringLiteral("CapHeigh&t:"), AddNumber(kCapHeight, kPCLTWord, f.CapHeight));

  QFormLayout* style = group(QStringLiteral("Style"), 1, 0);
  style->addRow(QStringLiteral("&Structure:"), AddChoice(kStructure, PCLTStructureItems(), f.Structure));
  style->addRow(QStringLiteral("&Width:"), AddChoice(kWidth, PCLTWidthItems(), f.Width));
  style->addRow(QStringLiteral("&Posture:"), AddChoice(kPosture, PCLTPostureItems(), f.Posture));

  QFormLayout* family = group(QStringLiteral("TypeFamily"), 2, 0);
  family->addRow(QStringLiteral("Vend&or code:"), AddChoice(kTypeVendor, PCLTTypeVendorItems(), f.TypeVendor));
  family->addRow(QStringLiteral("Typef&ace family code:"), AddNumber(kFamily, kPCLTFamilyCode, f.FamilyCode));

  QFormLayout* symbol = group(QStringLiteral("SymbolSet"), 0, 1, 3);
  symbol->addRow(QStringLiteral("Number Fie&ld:"), AddNumber(kSymbolNumber, kPCLTSymbolNumber, f.SymbolNumber));
  symbol->addRow(QStringLiteral("ID Fiel&d:"), AddNumber(kSymbolID, kPCLTSymbolID, f.SymbolID));
  symbol->addRow(QStringLiteral("Type&Face:"), AddText(kTypeface, f.Typeface, 16));
  QLineEdit* complement = AddText(kComplement, f.CharacterComplement, 16);
  // Allows up to 16 hex digits, empty text included, matching the length limit set in AddText.
  complement->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,16}")), complement));
  symbol->addRow(QStringLiteral("CharacterComple&ment:"), complement);
  symbol->addRow(QStringLiteral("File&Name:"), AddText(kFileName, f.FileName, 6));
  symbol->addRow(QStringLiteral("Stro&keWeight:"), AddNumber(kStroke, kPCLTSignedByte, f.StrokeWeight));
  symbol->addRow(QStringLiteral("WidthTyp&e:"), AddNumber(kWidthType, kPCLTSignedByte, f.WidthType));
  symbol->addRow(QStringLiteral("SerifSt&yle:"), AddNumber(kSerif, kPCLTUnsignedByte, f.SerifStyle));

  FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(FButtons, QStringLiteral("pcl5"));
  // OK checks every field against the table's own limits (a number beyond
  // its field is refused there with the field's message).
  connect(FButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Cancel only closes: the table is written in accept() alone.
  connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(FButtons);

  // Both columns share the width; the texts get room for their longest value.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  for (const char* text : {kTypeface, kComplement, kFileName})
    TextField(text)->setMinimumWidth(TextField(text)->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('0'))) +
                                     12);
  // Room for "-00000", a sign and five digits, plus the spin buttons.
  for (const char* number : {kSymbolNumber, kSymbolID, kStroke, kWidthType, kSerif})
    NumberField(number)->setMinimumWidth(
        NumberField(number)->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) +
        TvnxExtendedSpinEdit::ButtonWidth + 8);
  // The panel follows the Include box, first from the given flag and then on every toggle.
  FPanel->setEnabled(Include);
  connect(FInclude, &QCheckBox::toggled, FPanel, &QWidget::setEnabled);
  // The vendor name is redrawn on every keystroke, and the call below shows it for the opening
  // value.
  connect(vendor, &QLineEdit::textChanged, this, &TPCLTForm::ShowVendorLabel);
  ShowVendorLabel();
}

TvnxExtendedSpinEdit* TPCLTForm::AddNumber(const char* Name, const TPCLTRange& Range, int64_t Value) {
  auto* field = new TvnxExtendedSpinEdit(FPanel);
  field->setObjectName(QString::fromLatin1(Name));
  // Min and max go to the field, but Fields() reads the raw text through TypedNumber, so these
  // limits do not cut what OK checks.
  field->SetDigits(0);
  field->SetMinValue(Range.Min);
  field->SetMaxValue(Range.Max);
  field->SetValue(Value);
  return field;
}

QComboBox* TPCLTForm::AddChoice(const char* Name, const std::vector<std::string>& Items, int64_t Value) {
  auto* box = new QComboBox(FPanel);
  box->setObjectName(QString::fromLatin1(Name));
  for (size_t i = 0; i < Items.size(); ++i)
    box->addItem(QString::fromStdString(Items[i]));
  // The stored value is used as the item index, and Fields() reads the index back as the value, so
  // each item list must keep the order of the values.
  box->setCurrentIndex(int(Value));
  return box;
}

QLineEdit* TPCLTForm::AddText(const char* Name, const std::string& Text, int MaxLength) {
  auto* edit = new QLineEdit(FPanel);
  edit->setObjectName(QString::fromLatin1(Name));
  // Latin-1 keeps every byte of the table visible as one character.
  edit->setText(QString::fromLatin1(Text.data(), qsizetype(Text.size())));
  // Set after the text, so a table string longer than MaxLength is cut when it is shown.
  edit->setMaxLength(MaxLength);
  return edit;
}

TvnxExtendedSpinEdit* TPCLTForm::NumberField(const char* Name) const {
  // findChild searches recursively, so it finds editors that the form layouts moved into group
  // boxes; Name must be one given to an editor, since an unknown name gives nullptr.
  return FPanel->findChild<TvnxExtendedSpinEdit*>(QString::fromLatin1(Name));
}
QComboBox* TPCLTForm::ChoiceField(const char* Name) const {
  return FPanel->findChild<QComboBox*>(QString::fromLatin1(Name));
}
QLineEdit* TPCLTForm::TextField(const char* Name) const {
  return FPanel->findChild<QLineEdit*>(QString::fromLatin1(Name));
}

void TPCLTForm::ShowVendorLabel() {
  // Unreadable text reaches PCLTVendorLabel as INT64_MIN.
  FVendorLabel->setText(QString::fromStdString(PCLTVendorLabel(TypedNumber(NumberField(kVendor)))));
}

bool TPCLTForm::Include() const { return FInclude->isChecked(); }

TPCLTFields TPCLTForm::Fields() const {
  TPCLTFields f;
  // Turns a text edit back into bytes, one per character, the reverse of AddText.
  auto text = [this](const char* Name) {
    const QString t = TextField(Name)->text();
    // Characters beyond Latin-1 become '?' and fail the printable check.
    const QByteArray bytes = t.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
  };
  f.Format = ChoiceField(kFormat)->currentIndex();
  f.VendorCode = TypedNumber(NumberField(kVendor));
  f.UniqueNumber = TypedNumber(NumberField(kUnique));
  f.Pitch = TypedNumber(NumberField(kPitch));
  f.XHeight = TypedNumber(NumberField(kXHeight));
  f.CapHeight = TypedNumber(NumberField(kCapHeight));
  f.Structure = ChoiceField(kStructure)->currentIndex();
  f.Width = ChoiceField(kWidth)->currentIndex();
  f.Posture = ChoiceField(kPosture)->currentIndex();
  f.TypeVendor = ChoiceField(kTypeVendor)->currentIndex();
  f.FamilyCode = TypedNumber(NumberField(kFamily));
  f.SymbolNumber = TypedNumber(NumberField(kSymbolNumber));
  f.SymbolID = TypedNumber(NumberField(kSymbolID));
  f.Typeface = text(kTypeface);
  f.CharacterComplement = text(kComplement);
  f.FileName = text(kFileName);
  f.StrokeWeight = TypedNumber(NumberField(kStroke));
  f.WidthType = TypedNumber(NumberField(kWidthType));
  f.SerifStyle = TypedNumber(NumberField(kSerif));
  return f;
}

void TPCLTForm::accept() {
  // With the box unchecked nothing is checked or stored and the dialog still closes as accepted.
  if (Include()) {
    const TPCLTFields f = Fields();
    // The opening fields go along with the edited ones; an empty message means the fields pass.
    const std::string problem = CheckPCLTFields(f, &FOriginal);
    if (!problem.empty()) {
      QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
      // Returning before QDialog::accept keeps the dialog open so the field can be corrected.
      return;
    }
    // The table changes only here, after the check has passed.
    StorePCLTFields(f, FOriginal, FTable);
  }
  QDialog::accept();
}

}  // namespace tsy
