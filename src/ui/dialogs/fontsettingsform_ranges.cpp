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

QWidget* TFontSettingsForm::BuildRangesPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);

  auto* unicode = Group(page, QStringLiteral(" Unicode Character Ranges "));
  auto* unicodeForm = new QFormLayout(unicode);
  for (int w = 0; w < 4; ++w)
    AddBitString(unicodeForm, QStringLiteral("%1").arg(w * 32),
                 QStringLiteral("ulUnicodeRange%1").arg(w + 1).toLatin1().constData());
  auto* unicodeButtons = new QHBoxLayout;
  auto* editUnicode = new QPushButton(QStringLiteral("&Edit..."), unicode);
  editUnicode->setObjectName(QStringLiteral("EditUnicode"));
  auto* calcUnicode = new QPushButton(QStringLiteral("Calc&ulate"), unicode);
  calcUnicode->setObjectName(QStringLiteral("CalculateUnicode"));
  unicodeButtons->addWidget(editUnicode);
  unicodeButtons->addWidget(calcUnicode);
  unicodeButtons->addStretch(1);
  unicodeForm->addRow(unicodeButtons);
  connect(editUnicode, &QPushButton::clicked, this, &TFontSettingsForm::EditUnicodeRanges);
  connect(calcUnicode, &QPushButton::clicked, this, &TFontSettingsForm::CalculateUnicodeRanges);
  grid->addWidget(unicode, 0, 0, 1, 2);

  auto* pages = Group(page, QStringLiteral(" Code Page Character Ranges "));
  auto* pagesForm = new QFormLayout(pages);
  for (int w = 0; w < 2; ++w)
    AddBitString(pagesForm, QStringLiteral("%1").arg(w * 32),
                 QStringLiteral("ulCodePageRange%1").arg(w + 1).toLatin1().constData());
  auto* pageButtons = new QHBoxLayout;
  auto* editPages = new QPushButton(QStringLiteral("E&dit..."), pages);
  editPages->setObjectName(QStringLiteral("EditCodePages"));
  auto* calcPages = new QPushButton(QStringLiteral("Calcula&te"), pages);
  calcPages->setObjectName(QStringLiteral("CalculateCodePages"));
  pageButtons->addWidget(editPages);
  pageButtons->addWidget(calcPages);
  pageButtons->addStretch(1);
  pagesForm->addRow(pageButtons);
  connect(editPages, &QPushButton::clicked, this, &TFontSettingsForm::EditCodePageRanges);
  connect(calcPages, &QPushButton::clicked, this, &TFontSettingsForm::CalculateCodePageRanges);
  grid->addWidget(pages, 1, 0, 1, 2);

  auto* contents = Group(page, QStringLiteral(" Contents and Layout "));
  auto* contentsForm = new QFormLayout(contents);
  auto* version = new QComboBox(contents);
  version->setObjectName(QStringLiteral("version"));
  for (int v = 0; v <= 5; ++v) version->addItem(QStringLiteral("Version %1").arg(v), v);
  auto* versionLabel = new QLabel(QStringLiteral("&Version"), contents);
  versionLabel->setBuddy(version);
  contentsForm->addRow(versionLabel, version);
  connect(version, &QComboBox::currentIndexChanged, this, &TFontSettingsForm::VersionChanged);
  auto* average = Group(page, QStringLiteral(" Average weighted escapement "));
  auto* averageForm = new QFormLayout(average);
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
  grid->setRowStretch(3, 1);
  return page;
}

void TFontSettingsForm::LoadRangesPage() {
  QComboBox* version = Choice(QStringLiteral("version"));
  if (version->findData(FLoadedVersion) < 0) version->addItem(QStringLiteral("Version %1").arg(FLoadedVersion),
                                                              FLoadedVersion);
  version->setCurrentIndex(version->findData(FLoadedVersion));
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
      const int32_t glyph = cmap ? cmap->UnicodeGlyph(Char) : -1;
      if (glyph < 0 || size_t(glyph) >= FFont.Outlines.Count()) return 0;
      return RoundHalfUp(FFont.Outlines.Items(size_t(glyph))->Bounds.YMax);
    };
    SetNumber("sxHeight", top(0x78));
    SetNumber("sCapHeight", top(0x48));
    SetNumber("usMaxContext", 0);
    SetNumber("usDefaultChar", 0);
    SetNumber("usBreakChar", 32);
  }
  SetNumber("usLowerOpticalPointSize", FLoadedVersion >= 5 ? FOS2.usLowerOpticalPointSize() : 0);
  SetNumber("usUpperOpticalPointSize", FLoadedVersion >= 5 ? FOS2.usUpperOpticalPointSize() : 65535);
  SetNumber("xAvgCharWidth", FOS2.xAvgCharWidth);
}

void TFontSettingsForm::StoreRangesPage(int Version) {
  FOS2.ulUnicodeRange1 = FUnicode[0];
  FOS2.ulUnicodeRange2 = FUnicode[1];
  FOS2.ulUnicodeRange3 = FUnicode[2];
  FOS2.ulUnicodeRange4 = FUnicode[3];
  if (Version >= 1) {
    FOS2.SetulCodePageRange1(FCodePage[0]);
    FOS2.SetulCodePageRange2(FCodePage[1]);
  }
}

int TFontSettingsForm::ChosenVersion() const { return Choice(QStringLiteral("version"))->currentData().toInt(); }

void TFontSettingsForm::VersionChanged() {
  const int version = ChosenVersion();
  for (const char* name : {"ulCodePageRange1", "ulCodePageRange2"}) Label(QString::fromLatin1(name))->setEnabled(version >= 1);
  Button(QStringLiteral("EditCodePages"))->setEnabled(version >= 1);
  Button(QStringLiteral("CalculateCodePages"))->setEnabled(version >= 1);
  for (const TNumber& n : FNumbers)
    if (n.MinVersion > 0) n.Field->setEnabled(version >= n.MinVersion);
}

void TFontSettingsForm::EditUnicodeRanges() {
  TUnicodeRangeForm dialog({FUnicode[0], FUnicode[1], FUnicode[2], FUnicode[3]}, ChosenVersion(), this);
  if (RunBitDialog(dialog) != QDialog::Accepted) return;
  const std::vector<uint32_t> words = dialog.Words();
  for (int w = 0; w < 4; ++w) FUnicode[w] = words.at(size_t(w));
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
  const TCmapMappingTable& table = cmap ? cmap->SubTables : none;
  const int version = ChosenVersion();
  FUnicode[0] = TTableOS_2::UnicodeRange1(table, version);
  FUnicode[1] = TTableOS_2::UnicodeRange2(table, version);
  FUnicode[2] = TTableOS_2::UnicodeRange3(table, version);
  FUnicode[3] = 0;
  ShowBitStrings();
}

void TFontSettingsForm::CalculateCodePageRanges() {
  const TTableCmap* cmap = FFont.Cmap();
  const TCmapMappingTable none;
  const TCodePageRanges r = CalcCodePageRanges(cmap ? cmap->SubTables : none, FCodePage[0]);
  FCodePage[0] = r.Range1;
  FCodePage[1] = r.Range2;
  ShowBitStrings();
}

void TFontSettingsForm::CalculateAverageWidth() {
  NumberField(QStringLiteral("xAvgCharWidth"))->SetValue(FFont.CalcAverageCharWidth(ChosenVersion()));
}

}  // namespace tsy
