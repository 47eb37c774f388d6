#include "dialogs/fontsettingsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/manualpage.h"
#include "controls/numbertext.h"
#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/os2.h"
#include "fontsettings/bitstring.h"

namespace tsy {

using namespace fontsettings;

namespace {

TFontSettingsForm::TMessage& MessageHandler() {
  static TFontSettingsForm::TMessage handler;
  return handler;
}

TFontSettingsForm::TRunner& BitDialogRunner() {
  static TFontSettingsForm::TRunner runner;
  return runner;
}

QString Plain(QString Caption) { return Caption.remove(QLatin1Char('&')); }

// The value a number field's text stands for, unlimited; nothing when the
// text is not a number.
std::optional<long double> Typed(const TvnxExtendedSpinEdit* Field, int Digits) {
  QString text = Field->ContentText();
  text.replace(QLocale().decimalPoint(), QStringLiteral("."));
  std::optional<long double> v = ParseNumberText(text.toStdString());
  if (!v || !std::isfinite(double(*v))) return std::nullopt;
  // Whole-number fields store the nearest whole number, halves to even.
  if (Digits == 0) v = std::nearbyint(*v);
  return v;
}

}  // namespace

TFontSettingsForm::TMessage TFontSettingsForm::SetMessageHandler(TMessage Handler) {
  TMessage previous = std::move(MessageHandler());
  MessageHandler() = std::move(Handler);
  return previous;
}

TFontSettingsForm::TRunner TFontSettingsForm::SetBitDialogRunner(TRunner Runner) {
  TRunner previous = std::move(BitDialogRunner());
  BitDialogRunner() = std::move(Runner);
  return previous;
}

TFontSettingsForm::TFontSettingsForm(const TTrueTypeFont& Font, TTableOS_2& OS2, TTableHead& Head, TTableHhea& Hhea,
                                     TTablePost& Post, QWidget* Parent)
    : QDialog(Parent), FFont(Font), FOS2(OS2), FHead(Head), FHhea(Hhea), FPost(Post) {
  setWindowTitle(QStringLiteral("Font Settings"));
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  layout->addWidget(FPages, 1);
  FPages->addTab(BuildHeaderPage(), QStringLiteral("Header"));
  FPages->addTab(BuildGeneralPage(), QStringLiteral("General"));
  FPages->addTab(BuildClassificationPage(), QStringLiteral("Classification"));
  FPages->addTab(BuildWindowsPage(), QStringLiteral("Windows"));
  FPages->addTab(BuildRangesPage(), QStringLiteral("Ranges"));
  FPages->addTab(BuildPostPage(), QStringLiteral("Post"));
  FButtons = OkCancel(this, QStringLiteral("fontsettings"));
  // Its fields are checked on OK against each table field's own range.
  SetChecksOwnFieldRanges(this);
  layout->addWidget(FButtons);
  LoadSettings();
  FPages->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Building the pages

TvnxExtendedSpinEdit* TFontSettingsForm::AddNumber(QFormLayout* Form, const QString& Caption, const char* Name,
                                                   long double Min, long double Max,
                                                   std::function<void(long double)> Store, int Digits,
                                                   int MinVersion) {
  auto* field = new TvnxExtendedSpinEdit(Form->parentWidget());
  field->setObjectName(QString::fromLatin1(Name));
  field->SetDigits(Digits);
  field->SetMinValue(Min);
  field->SetMaxValue(Max);
  if (Digits > 0) field->SetIncrement(1);
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(Digits > 0 ? QStringLiteral("-32768.000000")
                                                                            : QStringLiteral("4294967295")) +
                         TvnxExtendedSpinEdit::ButtonWidth + 12);
  auto* label = new QLabel(Caption, Form->parentWidget());
  label->setBuddy(field);
  Form->addRow(label, field);
  FNumbers.push_back({field, Plain(Caption), Min, Max, Digits, MinVersion, std::move(Store), {}});
  return field;
}

QCheckBox* TFontSettingsForm::AddBox(QWidget* Parent, const QString& Caption, const char* Name) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(QString::fromLatin1(Name));
  return box;
}

QLabel* TFontSettingsForm::AddBitString(QFormLayout* Form, const QString& Caption, const char* Name) {
  auto* label = new QLabel(Form->parentWidget());
  label->setObjectName(QString::fromLatin1(Name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  label->setFont(mono);
  Form->addRow(Caption, label);
  return label;
}

// ---------------------------------------------------------------------------
// Loading

void TFontSettingsForm::SetNumber(const char* Name, long double Value) {
  TvnxExtendedSpinEdit* field = NumberField(QString::fromLatin1(Name));
  // SetValue shows the value limited; a stored value beyond the limits (a
  // damaged font) still shows as it is, so nothing is lost unseen.
  field->SetValue(Value);
  if (Value < field->MinValue() || Value > field->MaxValue())
    field->setText(QString::fromStdString(FormatNumberText(Value, field->Digits())));
}

void TFontSettingsForm::LoadSettings() {
  FLoadedVersion = FOS2.Version();
  FUnicode[0] = FOS2.ulUnicodeRange1;
  FUnicode[1] = FOS2.ulUnicodeRange2;
  FUnicode[2] = FOS2.ulUnicodeRange3;
  FUnicode[3] = FOS2.ulUnicodeRange4;
  FCodePage[0] = FLoadedVersion >= 1 ? FOS2.ulCodePageRange1() : 0;
  FCodePage[1] = FLoadedVersion >= 1 ? FOS2.ulCodePageRange2() : 0;
  FFsType = FOS2.fsType;
  FHeadFlags = FHead.flags;
  LoadHeaderPage();
  LoadGeneralPage();
  LoadClassificationPage();
  LoadWindowsPage();
  LoadRangesPage();
  LoadPostPage();
  for (TNumber& n : FNumbers) n.Shown = n.Field->text();
  ShowBitStrings();
  VersionChanged();
}

void TFontSettingsForm::ShowBitStrings() {
  Label(QStringLiteral("flagsBits"))->setText(QString::fromStdString(BitString(FHeadFlags, 16)));
  Label(QStringLiteral("fsTypeBits"))->setText(QString::fromStdString(BitString(FFsType, 16)));
  for (int w = 0; w < 4; ++w)
    Label(QStringLiteral("ulUnicodeRange%1").arg(w + 1))->setText(QString::fromStdString(BitString(FUnicode[w])));
  for (int w = 0; w < 2; ++w)
    Label(QStringLiteral("ulCodePageRange%1").arg(w + 1))->setText(QString::fromStdString(BitString(FCodePage[w])));
}

// ---------------------------------------------------------------------------
// Bit dialogs and calculations

int TFontSettingsForm::RunBitDialog(QDialog& Dialog) {
  return BitDialogRunner() ? BitDialogRunner()(Dialog) : Dialog.exec();
}

// ---------------------------------------------------------------------------
// Checking and storing

bool TFontSettingsForm::Writes(const TNumber& Number, int Version) const {
  if (Number.MinVersion > Version) return false;
  // Fields the stored version lacked are new: what they show is written.
  return Number.MinVersion > FLoadedVersion || Number.Field->text() != Number.Shown;
}

QWidget* TFontSettingsForm::CheckFields(QString& Problem) const {
  const int version = ChosenVersion();
  for (const TNumber& n : FNumbers) {
    if (!Writes(n, version)) continue;
    const std::optional<long double> v = Typed(n.Field, n.Digits);
    if (!v) {
      Problem = QStringLiteral("%1: \"%2\" is not a number.").arg(n.Caption, n.Field->ContentText());
      return n.Field;
    }
    if (*v < n.Min || *v > n.Max) {
      Problem = QStringLiteral("%1: %2 is not a value from %3 to %4.")
                    .arg(n.Caption, n.Field->ContentText(),
                         QString::fromStdString(FormatNumberText(n.Min, n.Digits)),
                         QString::fromStdString(FormatNumberText(n.Max, n.Digits)));
      return n.Field;
    }
  }
  return CheckVendor(Problem);
}

void TFontSettingsForm::StoreSettings() {
  const int version = ChosenVersion();
  // The version first: the fields of a version can only be set once the
  // table has it.
  FOS2.SetVersion(uint16_t(version));
  for (const TNumber& n : FNumbers) {
    if (!Writes(n, version)) continue;
    const std::optional<long double> v = Typed(n.Field, n.Digits);
    if (!v || *v < n.Min || *v > n.Max)
      throw ERangeError(QStringLiteral("%1: %2 does not fit").arg(n.Caption, n.Field->ContentText()).toStdString());
    n.Store(*v);
  }
  StoreHeaderPage();
  StoreGeneralPage();
  StoreClassificationPage();
  StoreWindowsPage();
  StoreRangesPage(version);
}

void TFontSettingsForm::Message(const QString& Text) {
  if (MessageHandler()) {
    MessageHandler()(this, Text);
    return;
  }
  QMessageBox::warning(this, windowTitle(), Text);
}

void TFontSettingsForm::accept() {
  QString problem;
  if (QWidget* bad = CheckFields(problem)) {
    for (int i = 0; i < FPages->count(); ++i)
      if (FPages->widget(i)->isAncestorOf(bad)) FPages->setCurrentIndex(i);
    Message(problem);
    bad->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(bad)) edit->selectAll();
    return;
  }
  StoreSettings();
  QDialog::accept();
}

// ---------------------------------------------------------------------------
// Access for the tests

TvnxExtendedSpinEdit* TFontSettingsForm::NumberField(const QString& Name) const {
  return findChild<TvnxExtendedSpinEdit*>(Name);
}
QComboBox* TFontSettingsForm::Choice(const QString& Name) const { return findChild<QComboBox*>(Name); }
QCheckBox* TFontSettingsForm::Box(const QString& Name) const { return findChild<QCheckBox*>(Name); }
QPushButton* TFontSettingsForm::Button(const QString& Name) const { return findChild<QPushButton*>(Name); }
QLabel* TFontSettingsForm::Label(const QString& Name) const { return findChild<QLabel*>(Name); }
QDateEdit* TFontSettingsForm::DateField(const QString& Name) const { return findChild<QDateEdit*>(Name); }
QTimeEdit* TFontSettingsForm::TimeField(const QString& Name) const { return findChild<QTimeEdit*>(Name); }

}  // namespace tsy
