// The Header page of Font Settings: head and hhea, the font's revision,
// flags, vertical layout, direction hint, dates and Mac style.
#include "dialogs/fontsettingsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "dialogs/fontheaderflagsform.h"
#include "dialogs/fontsettingsform_internal.h"
#include "fontfile/primitives.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/hhea.h"
#include "fontsettings/settingslists.h"

namespace tsy {

using namespace fontsettings;

namespace {

// Dates count seconds from the start of 1904.
const QDate kEpoch(1904, 1, 1);

}  // namespace

// Builds the Header page. Number fields go through AddNumber, and the direction, dates, Mac style
// and flags are stored by StoreHeaderPage.
QWidget* TFontSettingsForm::BuildHeaderPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* revision = Group(page, QStringLiteral(" Font revision "));
  auto* revisionForm = new QFormLayout(revision);
  // fontRevision is a 16.16 value edited with five decimals. It ranges from -32768 up to kFixedMax
  // and is turned back into fixed point by DoubleToFixed on store.
  AddNumber(revisionForm, QStringLiteral("&Version"), "fontRevision", kInt16Min, kFixedMax,
            [this](long double V) { FHead.fontRevision = DoubleToFixed(double(V)); }, 5);
  grid->addWidget(revision, 0, 0);

  auto* flags = Group(page, QStringLiteral(" Font Header Flags "));
  auto* flagsForm = new QFormLayout(flags);
  AddBitString(flagsForm, QString(), "flagsBits");
  auto* edit = new QPushButton(QStringLiteral("&Edit..."), flags);
  edit->setObjectName(QStringLiteral("EditFlags"));
  flagsForm->addRow(QString(), edit);
  connect(edit, &QPushButton::clicked, this, &TFontSettingsForm::EditHeadFlags);
  grid->addWidget(flags, 1, 0);

  auto* layoutBox = Group(page, QStringLiteral(" Layout "));
  auto* layoutForm = new QFormLayout(layoutBox);
  // unitsPerEm accepts only 16 to 16384, which is narrower than what its uint16 field could hold.
  AddNumber(layoutForm, QStringLiteral("&Units per em"), "unitsPerEm", 16, 16384,
            [this](long double V) { FHead.unitsPerEm = uint16_t(V); });
  AddNumber(layoutForm, QStringLiteral("Smalles&t read. size"), "lowestRecPPEM", 0, kUInt16Max,
            [this](long double V) { FHead.lowestRecPPEM = uint16_t(V); });
  AddNumber(layoutForm, QStringLiteral("&Ascender"), "ascender", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.ascender = int16_t(V); });
  AddNumber(layoutForm, QStringLiteral("&Descender"), "descender", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.descender = int16_t(V); });
  AddNumber(layoutForm, QStringLiteral("Line &gap"), "lineGap", kInt16Min, kInt16Max,
            [this](long double V) { FHhea.lineGap = int16_t(V); });
  grid->addWidget(layoutBox, 2, 0);

  auto* direction = Group(page, QStringLiteral(" Font di&rection hint "));
  auto* directionLayout = new QVBoxLayout(direction);
  // Button ids equal positions in DirectionHints, so checkedId indexes that list directly in
  // StoreHeaderPage.
  FDirection = new QButtonGroup(this);
  for (size_t i = 0; i < DirectionHints().size(); ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(DirectionHints()[i].Caption), direction);
    FDirection->addButton(radio, int(i));
    directionLayout->addWidget(radio);
  }
  grid->addWidget(direction, 0, 1, 2, 1);

  auto* dates = Group(page, QStringLiteral(" Date and Time "));
  auto* datesGrid = new QGridLayout(dates);
  int row = 0;
  // The date and time widgets of one row share an object name. DateField and TimeField are the
  // lookups used for each of them.
  for (auto [caption, name] : {std::pair{"&Created", "created"}, std::pair{"&Modified", "modified"}}) {
    auto* date = new QDateEdit(dates);
    date->setObjectName(QString::fromLatin1(name));
    // Zone-less: a time in a daylight-saving gap of the local zone is as
    // good as any other.
    date->setTimeSpec(Qt::UTC);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The date range runs from year 100 to 9999. Stored dates outside it cannot be shown as they
    // are, so the loaded values are recorded from the widgets themselves.
    date->setMinimumDate(QDate(100, 1, 1));
    date->setMaximumDate(QDate(9999, 12, 31));
    auto* time = new QTimeEdit(dates);
    time->setObjectName(QString::fromLatin1(name));
    time->setTimeSpec(Qt::UTC);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* now = new QPushButton(QStringLiteral("Now"), dates);
    now->setObjectName(QStringLiteral("Now") + QString::fromLatin1(name));
    // "Now" enters the local wall-clock time, whole seconds only, into widgets that are set to
    // UTC, so the local reading is stored unchanged.
    connect(now, &QPushButton::clicked, this, [date, time] {
      const QDateTime local = QDateTime::currentDateTime();
      date->setDate(local.date());
      time->setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    });
    auto* label = new QLabel(QString::fromLatin1(caption), dates);
    label->setBuddy(date);
    datesGrid->addWidget(label, row, 0);
    datesGrid->addWidget(date, row, 1);
    datesGrid->addWidget(time, row, 2);
    datesGrid->addWidget(now, row, 3);
    ++row;
  }
  grid->addWidget(dates, 2, 1);

  auto* mac = Group(page, QStringLiteral(" Mac style "));
  auto* macLayout = new QGridLayout(mac);
  const char* macCaptions[] = {"&Bold", "&Italic", "Under&line", "&Outline", "&Shadow", "Co&ndensed", "E&xtended"};
  // Seven boxes in a grid four wide: bits 0 to 3 fill row 0 and bits 4 to 6 fill row 1.
  for (int bit = 0; bit < 7; ++bit)
    macLayout->addWidget(AddBox(mac, QString::fromLatin1(macCaptions[bit]),
                                QStringLiteral("macStyle%1").arg(bit).toLatin1().constData()),
                         bit / 4, bit % 4);
  grid->addWidget(mac, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  return page;
}

void TFontSettingsForm::LoadHeaderPage() {
  SetNumber("fontRevision", FixedToDouble(FHead.fontRevision));
  SetNumber("unitsPerEm", FHead.unitsPerEm);
  SetNumber("lowestRecPPEM", FHead.lowestRecPPEM);
  SetNumber("ascender", FHhea.ascender);
  SetNumber("descender", FHhea.descender);
  SetNumber("lineGap", FHhea.lineGap);
  // DirectionItemOf gives the list position of the stored hint. At -1 no button is checked, and
  // the hint is then written only if the user picks one.
  FDirectionShown = DirectionItemOf(FHead.fontDirectionHint);
  if (FDirectionShown >= 0) FDirection->button(FDirectionShown)->setChecked(true);
  for (auto [name, seconds, shown] : {std::tuple{"created", FHead.created, &FCreatedShown},
                                      std::tuple{"modified", FHead.modified, &FModifiedShown}}) {
    // 64-bit seconds since 1904, split into days and the time of day.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    // Floor division keeps rest between 0 and 86399. For example, -1 gives days = -1 and rest =
    // 86399, which is 1903-12-31 23:59:59, and 90000 gives days 1 and rest 3600.
    const int64_t rest = seconds - days * 86400;
    DateField(QString::fromLatin1(name))->setDate(kEpoch.addDays(days));
    TimeField(QString::fromLatin1(name))->setTime(QTime(0, 0).addSecs(int(rest)));
    // What the widgets show (they cannot show every year): unchanged, it is
    // not written back.
    *shown = {DateField(QString::fromLatin1(name))->date(), TimeField(QString::fromLatin1(name))->time()};
  }
  // Each of bits 0 to 6 of macStyle sets its own box.
  for (int bit = 0; bit < 7; ++bit) Box(QStringLiteral("macStyle%1").arg(bit))->setChecked(FHead.macStyle >> bit & 1);
}

// The hint is written only when a button is checked and it differs from the loaded one.
void TFontSettingsForm::StoreHeaderPage() {
  if (FDirection->checkedId() >= 0 && FDirection->checkedId() != FDirectionShown)
    FHead.fontDirectionHint = DirectionHints()[size_t(FDirection->checkedId())].Value;
  if (DateField(QStringLiteral("created"))->date() != FCreatedShown.Date ||
      TimeField(QStringLiteral("created"))->time() != FCreatedShown.Time)
    FHead.created = DateTimeSeconds("created");
  if (DateField(QStringLiteral("modified"))->date() != FModifiedShown.Date ||
      TimeField(QStringLiteral("modified"))->time() != FModifiedShown.Time)
    FHead.modified = DateTimeSeconds("modified");
  // Bits 7 to 15 are kept as stored and bits 0 to 6 are rebuilt from the boxes. For example,
  // 0x0101 with Bold cleared becomes 0x0100.
  uint16_t mac = FHead.macStyle & ~0x7Fu;
  for (int bit = 0; bit < 7; ++bit)
    if (Box(QStringLiteral("macStyle%1").arg(bit))->isChecked()) mac |= uint16_t(1u << bit);
  FHead.macStyle = mac;
  // flags is written from FHeadFlags on every store, holding whatever the flags dialog last
  // accepted.
  FHead.flags = FHeadFlags;
}

// The dialog edits a copy. Only OK replaces FHeadFlags and refreshes the shown bits.
void TFontSettingsForm::EditHeadFlags() {
  TFontHeaderFlagsForm dialog(FHeadFlags, this);
  if (RunBitDialog(dialog) != QDialog::Accepted) return;
  FHeadFlags = dialog.Bits();
  ShowBitStrings();
}

// The inverse of the split in LoadHeaderPage: days since 1904-01-01 times 86400, plus the whole
// seconds of the time. For example, 1904-01-02 01:00:00 gives 86400 + 3600 = 90000.
int64_t TFontSettingsForm::DateTimeSeconds(const char* Name) const {
  const QDate date = DateField(QString::fromLatin1(Name))->date();
  const QTime time = TimeField(QString::fromLatin1(Name))->time();
  return kEpoch.daysTo(date) * 86400 + time.msecsSinceStartOfDay() / 1000;
}

}  // namespace tsy
