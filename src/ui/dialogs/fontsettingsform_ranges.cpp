// The Ranges page of Font Settings: the OS/2 version, which decides the
// fields the table has, the Unicode and code page range bits, the average
// character width and the metrics of later versions.
#include "dialogs/fontsettingsform.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/numeric.h"
#include "controls/extendedspinedit.h"
#include "dialogs/codepagerangeform.h"
#include "dialogs/fontsettingsform_internal.h"
#include "dialogs/unicoderangeform.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "fontsettings/codepages.h"

namespace tsy {

using namespace fontsettings;

// Lays the page out on a grid: the Unicode group across row 0, the code page group across row 1,
// the version and average-width groups on the left of row 2, and the later-version metrics on the
// right. The object names given to fields and buttons here are the keys that LoadRangesPage,
// VersionChanged and the Calculate slots use to look them up.
QWidget* TFontSettingsForm::BuildRangesPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  // Range words shown as bit strings, with a button that edits them bit by
  // bit and one that calculates them from the font's characters.
  using TSlot = void (TFontSettingsForm::*)();
  // Builds one group of Words bit-string rows plus its Edit and Calculate buttons. Each row is
  // labelled with the first bit number its word holds and is named Word plus a 1-based index. For
  // the code page call (Words 2) that gives rows "0" and "32", named ulCodePageRange1 and
  // ulCodePageRange2, which are the names VersionChanged looks up.
  auto ranges = [&](const QString& Title, const char* Word, int Words, const QString& EditCaption, const char* EditName,
                    TSlot Edit, const QString& CalculateCaption, const char* CalculateName, TSlot Calculate) {
    auto* group = Group(page, Title);
    auto* form = new QFormLayout(group);
    for (int w = 0; w < Words; ++w)
      AddBitString(form, QStringLiteral("%1").arg(w * 32),
                   QStringLiteral("%1%2").arg(QLatin1String(Word)).arg(w + 1).toLatin1().constData());
    auto* buttons = new QHBoxLayout;
    auto* edit = new QPushButton(EditCaption, group);
    edit->setObjectName(QLatin1String(EditName));
    auto* calculate = new QPushButton(CalculateCaption, group);
    calculate->setObjectName(QLatin1String(CalculateName));
    buttons->addWidget(edit);
    buttons->addWidget(calculate);
    buttons->addStretch(1);
    form->addRow(buttons);
    // The member-function pointers passed in connect directly as slots, so each group's buttons
    // call the Edit and Calculate handlers given for that group.
    connect(edit, &QPushButton::clicked, this, Edit);
    connect(calculate, &QPushButton::clicked, this, Calculate);
    return group;
  };
  grid->addWidget(ranges(QStringLiteral(" Unicode Character Ranges "), "ulUnicodeRange", 4, QStringLiteral("&Edit..."),
                         "EditUnicode", &TFontSettingsForm::EditUnicodeRanges, QStringLiteral("Calc&ulate"),
                         "CalculateUnicode", &TFontSettingsForm::CalculateUnicodeRanges),
                  0, 0, 1, 2);
  grid->addWidget(ranges(QStringLiteral(" Code Page Character Ranges "), "ulCodePageRange", 2,
                         QStringLiteral("E&dit..."), "EditCodePages", &TFontSettingsForm::EditCodePageRanges,
                         QStringLiteral("Calcula&te"), "CalculateCodePages", &TFontSettingsForm::CalculateCodePageRanges),
                  1, 0, 1, 2);

  auto* contents = Group(page, QStringLiteral(" Contents and Layout "));
  auto* contentsForm = new QFormLayout(contents);
  auto* version = new QComboBox(contents);
  version->setObjectName(QStringLiteral("version"));
  // Each item carries its version as data. ChosenVersion reads that data rather than the index,
  // because LoadRangesPage may append a version beyond 5.
  for (int v = 0; v <= 5; ++v) version->addItem(QStringLiteral("Version %1").arg(v), v);
  auto* versionLabel = new QLabel(QStringLiteral("&Version"), contents);
  versionLabel->setBuddy(version);
  contentsForm->addRow(versionLabel, version);
  // Every version change re-runs VersionChanged, which enables only the fields the chosen version
  // has.
  connect(version, &QComboBox::currentIndexChanged, this, &TFontSettingsForm::VersionChanged);
  auto* average = Group(page, QStringLiteral(" Average weighted escapement "));
  auto* averageForm = new QFormLayout(average);
  // Edits reach FOS2 through this callback rather than through StoreRangesPage, which copies only
  // the range words.
  AddNumber(averageForm, QStringLiteral("&Average Character Width"), "xAvgCharWidth", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.xAvgCharWidth = int16_t(V); });
  auto* calcAverage = new QPushButton(QStringLiteral("Ca&lculate"), average);
  calcAverage->setObjectName(QStringLiteral("CalculateAverage"));
  averageForm->addRow(QString(), calcAverage);
  connect(calcAverage, &QPushButton::clicked, this, &TFontSettingsForm::CalculateAverageWidth);
  auto* left = new QVBoxLayout;
  left->addWidget(contents);
  left->addWidget(average);
  left->addStretch(1);
  grid->addLayout(left, 2, 0);

  auto* metrics = Group(page, QStringLiteral(" Additional Metrics "));
  auto* metricsForm = new QFormLayout(metrics);
  // The trailing numbers are 2 for these five fields and 5 for the two optical sizes, the same
  // versions LoadRangesPage tests before reading each value from FOS2.
  AddNumber(metricsForm, QStringLiteral("&Height"), "sxHeight", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.SetsxHeight(int16_t(V)); }, 0, 2);
  AddNumber(metricsForm, QStringLiteral("&Cap Height"), "sCapHeight", kInt16Min, kInt16Max,
            [this](long double V) { FOS2.SetsCapHeight(int16_t(V)); }, 0, 2);
  AddNumber(metricsForm, QStringLiteral("&Max Context"), "usMaxContext", 0, kUInt16Max,
            [this](long double V) { FOS2.SetusMaxContext(uint16_t(V)); }, 0, 2);
  AddNumber(metricsForm, QStringLiteral("De&fault Char"), "usDefaultChar", 0, kUInt16Max,
            [this](long double V) { FOS2.SetusDefaultChar(uint16_t(V)); }, 0, 2);
  AddNumber(metricsForm, QStringLiteral("&Break Char"), "usBreakChar", 0, kUInt16Max,
            [this](long double V) { FOS2.SetusBreakChar(uint16_t(V)); }, 0, 2);
  AddNumber(metricsForm, QStringLiteral("Lowe&r optical size"), "usLowerOpticalPointSize", 0, kUInt16Max,
            [this](long double V) { FOS2.SetusLowerOpticalPointSize(uint16_t(V)); }, 0, 5);
  AddNumber(metricsForm, QStringLiteral("U&pper optical size"), "usUpperOpticalPointSize", 0, kUInt16Max,
            [this](long double V) { FOS2.SetusUpperOpticalPointSize(uint16_t(V)); }, 0, 5);
  grid->addWidget(metrics, 2, 1);
  // Row 3 holds no widget; stretching it keeps the groups packed at the top when the page is
  // taller than they need.
  grid->setRowStretch(3, 1);
  return page;
}

void TFontSettingsForm::LoadRangesPage() {
  QComboBox* version = Choice(QStringLiteral("version"));
  // A version outside 0 to 5, say 6, gets its own item. Without it, findData returns -1 and
  // setCurrentIndex(-1) would leave the combo box empty.
  if (version->findData(FLoadedVersion) < 0) version->addItem(QStringLiteral("Version %1").arg(FLoadedVersion),
                                                              FLoadedVersion);
  version->setCurrentIndex(version->findData(FLoadedVersion));
  // Only version 2 and later tables hold these five values, so older ones get derived or
  // conventional defaults below.
  if (FLoadedVersion >= 2) {
    SetNumber("sxHeight", FOS2.sxHeight());
    SetNumber("sCapHeight", FOS2.sCapHeight());
    SetNumber("usMaxContext", FOS2.usMaxContext());
    SetNumber("usDefaultChar", FOS2.usDefaultChar());
    SetNumber("usBreakChar", FOS2.usBreakChar());
  } else {
    // What a newer version would hold: the heights of "x" and "H".
    auto top = [this](uint32_t Char) -> long double {
      const TTableCmap* cmap = FFont.Cmap();
      // No cmap, an unmapped character, or a glyph index past the outline count all give 0.
      // Otherwise the glyph's top is rounded half up, so a YMax of 499.5 becomes 500.
      const int32_t glyph = cmap ? cmap->UnicodeGlyph(Char) : -1;
      if (glyph < 0 || size_t(glyph) >= FFont.Outlines.Count()) return 0;
      return RoundHalfUp(FFont.Outlines.Items(size_t(glyph))->Bounds.YMax);
    };
    SetNumber("sxHeight", top(0x78));
    SetNumber("sCapHeight", top(0x48));
    SetNumber("usMaxContext", 0);
    SetNumber("usDefaultChar", 0);
    // A default char of 0 and a break char of 32, the space, fill the fields when the table has
    // neither.
    SetNumber("usBreakChar", 32);
  }
  // Before version 5 the optical sizes show the widest range, 0 to 65535.
  SetNumber("usLowerOpticalPointSize", FLoadedVersion >= 5 ? FOS2.usLowerOpticalPointSize() : 0);
  SetNumber("usUpperOpticalPointSize", FLoadedVersion >= 5 ? FOS2.usUpperOpticalPointSize() : 65535);
  SetNumber("xAvgCharWidth", FOS2.xAvgCharWidth);
}

void TFontSettingsForm::StoreRangesPage(int Version) {
  // The four Unicode words exist in every version and are always copied. The two code page words
  // are copied only from version 1 on, matching the fields VersionChanged disables below 1.
  FOS2.ulUnicodeRange1 = FUnicode[0];
  FOS2.ulUnicodeRange2 = FUnicode[1];
  FOS2.ulUnicodeRange3 = FUnicode[2];
  FOS2.ulUnicodeRange4 = FUnicode[3];
  if (Version >= 1) {
    FOS2.SetulCodePageRange1(FCodePage[0]);
    FOS2.SetulCodePageRange2(FCodePage[1]);
  }
}

// Reads the item data; an item without data, or an empty selection, converts to 0.
int TFontSettingsForm::ChosenVersion() const { return Choice(QStringLiteral("version"))->currentData().toInt(); }

void TFontSettingsForm::VersionChanged() {
  const int version = ChosenVersion();
  for (const char* name : {"ulCodePageRange1", "ulCodePageRange2"}) Label(QString::fromLatin1(name))->setEnabled(version >= 1);
  Button(QStringLiteral("EditCodePages"))->setEnabled(version >= 1);
  Button(QStringLiteral("CalculateCodePages"))->setEnabled(version >= 1);
  // Fields registered with MinVersion 0 stay enabled for any version. The others follow the
  // choice, so a field with MinVersion 5 is disabled at version 4 and enabled at 5.
  for (const TNumber& n : FNumbers)
    if (n.MinVersion > 0) n.Field->setEnabled(version >= n.MinVersion);
}

void TFontSettingsForm::EditUnicodeRanges() {
  // The dialog works on a copy of the four words; FUnicode changes only if the dialog is accepted.
  TUnicodeRangeForm dialog({FUnicode[0], FUnicode[1], FUnicode[2], FUnicode[3]}, ChosenVersion(), this);
  if (RunBitDialog(dialog) != QDialog::Accepted) return;
  const std::vector<uint32_t> words = dialog.Words();
  // at() throws rather than reading past the end if the dialog returns fewer than four words.
  for (int w = 0; w < 4; ++w) FUnicode[w] = words.at(size_t(w));
  // The shown bit strings are redrawn from FUnicode, which StoreRangesPage later writes to FOS2.
  ShowBitStrings();
}

void TFontSettingsForm::EditCodePageRanges() {
  TCodePageRangeForm dialog({FCodePage[0], FCodePage[1]}, this);
  if (RunBitDialog(dialog) != QDialog::Accepted) return;
  const std::vector<uint32_t> words = dialog.Words();
  FCodePage[0] = words.at(0);
  FCodePage[1] = words.at(1);
  ShowBitStrings();
}

void TFontSettingsForm::CalculateUnicodeRanges() {
  const TTableCmap* cmap = FFont.Cmap();
  const TCmapMappingTable none;
  // Without a cmap the calculation runs on an empty mapping table.
  const TCmapMappingTable& table = cmap ? cmap->SubTables : none;
  const int version = ChosenVersion();
  FUnicode[0] = TTableOS_2::UnicodeRange1(table, version);
  FUnicode[1] = TTableOS_2::UnicodeRange2(table, version);
  FUnicode[2] = TTableOS_2::UnicodeRange3(table, version);
  // The fourth word is cleared instead of calculated.
  FUnicode[3] = 0;
  ShowBitStrings();
}

void TFontSettingsForm::CalculateCodePageRanges() {
  const TTableCmap* cmap = FFont.Cmap();
  const TCmapMappingTable none;
  // The current first code page word goes into the calculation along with the mapping.
  const TCodePageRanges r = CalcCodePageRanges(cmap ? cmap->SubTables : none, FCodePage[0]);
  FCodePage[0] = r.Range1;
  FCodePage[1] = r.Range2;
  ShowBitStrings();
}

void TFontSettingsForm::CalculateAverageWidth() {
  // The result goes into the field, like a typed value, rather than into FOS2 directly.
  NumberField(QStringLiteral("xAvgCharWidth"))->SetValue(FFont.CalcAverageCharWidth(ChosenVersion()));
}

}  // namespace tsy
