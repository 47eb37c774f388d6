#include "tools/autokerningform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/glyphlist.h"
#include "controls/manualpage.h"
#include "document/fontmanager.h"
#include "fontfile/truetypefont.h"
#include "kerning/gposkern.h"
#include "kerning/gposkerning.h"
#include "settings/registrysettings.h"
#include "widgets/glyphpicker.h"

namespace tsy {

namespace {

TAutoKerningPrompts& Prompts() {
  static TAutoKerningPrompts prompts;
  return prompts;
}

TvnxExtendedSpinEdit* WholeField(QWidget* Parent, double Max, double Value) {
  auto* f = new TvnxExtendedSpinEdit(Parent);
  f->SetDigits(0);
  f->SetMinValue(0);
  f->SetMaxValue(Max);
  f->SetValue(Value);
  f->setMaximumWidth(90);
  return f;
}

std::vector<TGlyphPairItem> PairItems(const TTableKern& Kern) {
  std::vector<TGlyphPairItem> items;
  for (size_t i = 0; i < Kern.PairCount(); ++i) items.push_back({Kern.Pair(i).Left, Kern.Pair(i).Right, Kern.Pair(i).Value});
  return items;
}

}  // namespace

TAutoKerningPrompts SetAutoKerningPrompts(TAutoKerningPrompts NewPrompts) {
  TAutoKerningPrompts previous = std::move(Prompts());
  Prompts() = std::move(NewPrompts);
  return previous;
}

TAutoKerningForm::TAutoKerningForm(const TTrueTypeFont& Font, const TTableKern* FontKern,
                                   TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FFont(Font), FFontKern(FontKern), FSettings(Settings) {
  setWindowTitle(QStringLiteral("Automatic Kerning Wizard"));
  FPages = new QStackedWidget(this);

  // Setup
  auto* setup = new QWidget(FPages);
  auto* setupLayout = new QVBoxLayout(setup);
  auto* source = new QGroupBox(QStringLiteral(" Kerning pair selection "), setup);
  auto* sourceLayout = new QVBoxLayout(source);
  FSelectGlyphs = new QRadioButton(QStringLiteral("&Select glyphs"), source);
  FImport = new QRadioButton(QStringLiteral("&Import kerning pairs from file"), source);
  FSelectGlyphs->setChecked(true);
  sourceLayout->addWidget(FSelectGlyphs);
  sourceLayout->addWidget(FImport);
  auto* existing = new QGroupBox(QStringLiteral(" Existing kerning pairs "), setup);
  auto* existingLayout = new QVBoxLayout(existing);
  FDontInclude = new QRadioButton(QStringLiteral("&Don't include existing kerning pairs"), existing);
  FAdd = new QRadioButton(QStringLiteral("&Add new kerning pairs to existing kerning pairs"), existing);
  FDontInclude->setChecked(true);
  existingLayout->addWidget(FDontInclude);
  existingLayout->addWidget(FAdd);
  FGposNotice = new QLabel(QString::fromLatin1(kGposKernNotice), setup);
  FGposNotice->setWordWrap(true);
  FGposNotice->setFrameShape(QFrame::StyledPanel);
  FGposNotice->setMargin(4);
  FGposNotice->setVisible(HasGposKernFeature(Font));
  setupLayout->addWidget(source);
  setupLayout->addWidget(existing);
  setupLayout->addWidget(FGposNotice);
  setupLayout->addStretch(1);
  FPages->addWidget(setup);

  // Select
  auto* select = new QWidget(FPages);
  auto* selectLayout = new QVBoxLayout(select);
  selectLayout->addWidget(new QLabel(QStringLiteral("Select glyphs you want to generate kerning for"), select));
  FPicker = new TGlyphPicker(&Font, select);
  // Every ordered pair of the chosen glyphs is a candidate: 128 glyphs give
  // 16,384, more than one table of pairs holds.
  FPicker->SetLimit(128);
  selectLayout->addWidget(FPicker, 1);
  FPages->addWidget(select);

  // Import
  auto* import = new QWidget(FPages);
  auto* importLayout = new QVBoxLayout(import);
  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel(QStringLiteral("&Filename"), import);
  FFileName = new QLineEdit(import);
  FFileName->setReadOnly(true);
  fileLabel->setBuddy(FFileName);
  auto* browse = new QPushButton(QStringLiteral("..."), import);
  browse->setAutoDefault(false);
  browse->setFixedWidth(32);
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(FFileName, 1);
  fileRow->addWidget(browse);
  auto* countRow = new QHBoxLayout;
  auto* countLabel = new QLabel(QStringLiteral("&Kerning pairs:"), import);
  FImportCount = new QLabel(QStringLiteral("0"), import);
  FImportModel = new TGlyphListModel(&Font);
  FImportModel->SetPairs({});
  FImportList = new TGlyphListView(FImportModel, import);
  countLabel->setBuddy(FImportList);
  countRow->addWidget(countLabel);
  countRow->addWidget(FImportCount);
  countRow->addStretch(1);
  importLayout->addLayout(fileRow);
  importLayout->addLayout(countRow);
  importLayout->addWidget(FImportList, 1);
  connect(browse, &QPushButton::clicked, this, &TAutoKerningForm::BrowseClick);
  FPages->addWidget(import);

  // Parameters
  auto* parameters = new QWidget(FPages);
  auto* form = new QFormLayout(parameters);
  FWhite = WholeField(parameters, 5000, 100);
  FMinimum = WholeField(parameters, 5000, 50);
  FPositive = new QCheckBox(QStringLiteral("&Allow for positive kerning values"), parameters);
  FOptical = new QCheckBox(QStringLiteral("Measure the gap &optically (the three narrowest rows)"), parameters);
  FReplaceLabel = new QLabel(QStringLiteral("&Replace existing kerning"), parameters);
  FReplace = new QComboBox(parameters);
  FReplace->addItems(
      {QStringLiteral("Always"), QStringLiteral("Never"), QStringLiteral("When new value differs more than")});
  FReplace->setCurrentIndex(2);
  FReplaceLabel->setBuddy(FReplace);
  FPercent = WholeField(parameters, 100000, 25);
  FPercentLabel = new QLabel(QStringLiteral("%"), parameters);
  auto* replaceRow = new QHBoxLayout;
  replaceRow->addWidget(FReplace);
  replaceRow->addWidget(FPercent);
  replaceRow->addWidget(FPercentLabel);
  replaceRow->addStretch(1);
  form->addRow(QStringLiteral("&White space between characters:"), FWhite);
  form->addRow(QStringLiteral("&Minimum absolute kerning value:"), FMinimum);
  form->addRow(QString(), FPositive);
  form->addRow(QString(), FOptical);
  form->addRow(FReplaceLabel, replaceRow);
  connect(FReplace, &QComboBox::currentIndexChanged, this, &TAutoKerningForm::UpdateState);
  FPages->addWidget(parameters);

  // Finish
  auto* finish = new QWidget(FPages);
  auto* finishLayout = new QVBoxLayout(finish);
  auto* counts = new QFormLayout;
  FNewCount = new QLabel(finish);
  FTotalCount = new QLabel(finish);
  counts->addRow(QStringLiteral("New number of kerning pairs:"), FNewCount);
  counts->addRow(QStringLiteral("Total number of kerning pairs:"), FTotalCount);
  FNewModel = new TGlyphListModel(&Font);
  FNewModel->SetPairs({});
  FNewList = new TGlyphListView(FNewModel, finish);
  finishLayout->addLayout(counts);
  finishLayout->addWidget(FNewList, 1);
  FPages->addWidget(finish);

  auto* buttons = new QDialogButtonBox(this);
  FBack = buttons->addButton(QStringLiteral("< &Back"), QDialogButtonBox::ActionRole);
  FNext = buttons->addButton(QStringLiteral("&Next >"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons, QStringLiteral("autokerning"));
  FNext->setDefault(true);
  connect(FNext, &QPushButton::clicked, this, &TAutoKerningForm::NextClick);
  connect(FBack, &QPushButton::clicked, this, &TAutoKerningForm::BackClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FPicker, &TGlyphPicker::Changed, this, &TAutoKerningForm::UpdateState);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages, 1);
  layout->addWidget(buttons);
  resize(580, 480);
  ShowPage(SetupPage);
}

int TAutoKerningForm::Page() const { return FPages->currentIndex(); }

TAutoKerningParameters TAutoKerningForm::Parameters() const {
  TAutoKerningParameters p;
  p.WhiteSpace = int(FWhite->Value());
  p.MinimumValue = int(FMinimum->Value());
  p.AllowPositive = FPositive->isChecked();
  p.Gap = FOptical->isChecked() ? TKerningGap::Optical : TKerningGap::Narrowest;
  p.AddToExisting = FAdd->isChecked();
  p.Replace = TReplaceKerning(FReplace->currentIndex());
  p.ReplacePercent = double(FPercent->Value());
  return p;
}

void TAutoKerningForm::ShowPage(int Page) {
  FPages->setCurrentIndex(Page);
  UpdateState();
}

void TAutoKerningForm::UpdateState() {
  const int page = Page();
  FBack->setVisible(page != SetupPage);
  FNext->setText(page == FinishPage ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
  FNext->setEnabled(page != SelectPage || !FPicker->Selected().empty());
  const bool add = FAdd->isChecked();
  FReplaceLabel->setEnabled(add);
  FReplace->setEnabled(add);
  FPercentLabel->setEnabled(add);
  FPercent->setEnabled(add && FReplace->currentIndex() == int(TReplaceKerning::WhenDiffers));
}

void TAutoKerningForm::Compute() {
  std::vector<std::pair<uint16_t, uint16_t>> candidates;
  if (FSelectGlyphs->isChecked()) {
    std::vector<uint16_t> glyphs(FPicker->Selected().begin(), FPicker->Selected().end());
    candidates = AllPairsOf(glyphs);
  } else {
    for (const TImportedPair& p : FImported) candidates.push_back({p.Left, p.Right});
    // The import table keeps its pairs sorted, and that is their order here.
    std::sort(candidates.begin(), candidates.end());
  }
  ComputeKerningPairs(FAutomation, candidates, FFontKern, Parameters(), FResult);
  FNewCount->setText(QString::number(FResult.NewCount));
  FTotalCount->setText(QString::number(FResult.Result.PairCount()));
  FNewModel->SetPairs(PairItems(FResult.NewPairs));
}

void TAutoKerningForm::NextClick() {
  if (RefuseFieldOutOfRange(FPages->currentWidget())) return;
  try {
    switch (Page()) {
      case SetupPage:
        ShowPage(FSelectGlyphs->isChecked() ? SelectPage : ImportPage);
        return;
      case SelectPage: {
        if (FPicker->Selected().empty()) return;
        std::vector<uint16_t> glyphs(FPicker->Selected().begin(), FPicker->Selected().end());
        FAutomation.BuildProfiles(FFont, glyphs);
        ShowPage(ParametersPage);
        return;
      }
      case ImportPage: {
        std::vector<uint16_t> glyphs;
        for (const TImportedPair& p : FImported) {
          glyphs.push_back(p.Left);
          glyphs.push_back(p.Right);
        }
        std::sort(glyphs.begin(), glyphs.end());
        glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
        FAutomation.BuildProfiles(FFont, glyphs);
        ShowPage(ParametersPage);
        return;
      }
      case ParametersPage:
        Compute();
        ShowPage(FinishPage);
        return;
      case FinishPage:
        accept();
        return;
    }
  } catch (const std::exception& e) {
    // A value beyond 16 bits: the wizard stays where it is, the font is untouched.
    TTsyApplication::ShowError(QString::fromStdString(e.what()));
  }
}

void TAutoKerningForm::BackClick() {
  switch (Page()) {
    case SelectPage:
    case ImportPage:
      ShowPage(SetupPage);
      return;
    case ParametersPage:
      ShowPage(FSelectGlyphs->isChecked() ? SelectPage : ImportPage);
      return;
    case FinishPage:
      ShowPage(ParametersPage);
      return;
    default:
      return;
  }
}

void TAutoKerningForm::BrowseClick() {
  const QString folder = QString::fromStdString(FSettings.OpenDialogInitialDirAutoKerning());
  const QString name = Prompts().OpenFileName
                           ? Prompts().OpenFileName(this, folder)
                           : QFileDialog::getOpenFileName(this, QStringLiteral("Import Kerning Pairs"), folder,
                                                          QStringLiteral("Text Files (*.txt);;All Files (*)"));
  if (name.isEmpty()) return;
  FSettings.SetOpenDialogInitialDirAutoKerning(QFileInfo(name).absolutePath().toStdString());
  ImportFile(name);
}

bool TAutoKerningForm::ImportFile(const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    TTsyApplication::ShowError(file.errorString());
    return false;
  }
  const QByteArray data = file.readAll();
  try {
    FImported = ImportKerningPairs(FFont, std::vector<uint8_t>(data.begin(), data.end()));
  } catch (const std::exception& e) {
    TTsyApplication::ShowError(QString::fromStdString(e.what()));
    return false;
  }
  FFileName->setText(QFileInfo(FileName).fileName());
  FImportCount->setText(QString::number(FImported.size()));
  std::vector<TGlyphPairItem> items;
  items.reserve(FImported.size());
  for (const TImportedPair& p : FImported) items.push_back({p.Left, p.Right, 0});
  FImportModel->SetPairs(std::move(items));
  return true;
}

bool RunAutoKerning(TTrueTypeFontManager& Manager, TRegistrySettings& Settings, QWidget* Parent) {
  try {
    TKerningAutomation::ScaleOf(Manager.Font());
  } catch (const std::exception& e) {
    TTsyApplication::ShowError(QString::fromStdString(e.what()));
    return false;
  }
  // Where the Kerning dialog edits, the wizard writes: in GPOS the pairs
  // applications apply stand for the font's pairs, and the result goes in
  // as explicit pairs.
  std::optional<TGposKerning> gpos;
  if (Manager.KerningInGpos()) {
    try {
      gpos = ReadGposKerning(Manager.Font());
    } catch (const std::exception& e) {
      TTsyApplication::ShowError(QString::fromStdString(e.what()));
      return false;
    }
  }
  TTableKern applied;
  try {
    if (gpos)
      for (const auto& [l, r] : gpos->ListPairs()) {
        int16_t v = 0;
        gpos->PairValue(l, r, v);
        applied.AddPair({l, r, v});
      }
  } catch (const std::exception& e) {
    TTsyApplication::ShowError(QString::fromStdString(e.what()));
    return false;
  }
  TAutoKerningForm form(Manager.Font(), gpos ? &applied : Manager.Font().Kern(), Settings, Parent);
  if (Manager.SelectedGlyphs().Count() > 0) form.Picker()->StartAt(Manager.SelectedGlyphs().Items(0));
  const int result = Prompts().Run ? Prompts().Run(form) : form.exec();
  if (result != QDialog::Accepted) return false;
  if (!gpos) {
    AutomaticKerning(Manager, form.Result().Result);
    return true;
  }
  // Pairs the result drops lose their explicit value; a class pair stays,
  // as GPOS cannot drop one member of a class.
  const TTableKern& kept = form.Result().Result;
  std::vector<TGposPairEdit> edits;
  for (size_t i = 0; i < kept.PairCount(); ++i) {
    const TKerningPair& p = kept.Pair(i);
    int16_t v = 0;
    if (!gpos->PairValue(p.Left, p.Right, v) || v != p.Value) edits.push_back({p.Left, p.Right, p.Value});
  }
  for (const auto& [l, r] : gpos->ListPairs())
    if (gpos->IsException(l, r) && kept.FindPair(l, r) < 0) edits.push_back({l, r, std::nullopt});
  try {
    Manager.EditGposKerningPairs(edits);
  } catch (const std::exception& e) {
    TTsyApplication::ShowError(QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

}  // namespace tsy
