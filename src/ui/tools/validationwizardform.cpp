#include "tools/validationwizardform.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "controls/manualpage.h"
#include "dialogs/extendedwarningform.h"
#include "document/fontmanager.h"
#include "settings/registrysettings.h"
#include "tools/problemreportform.h"
#include "tools/problemreportmodel.h"
#include "tools/problemreportthread.h"
#include "validation/summary.h"

namespace tsy {

namespace {

TValidationWizardForm::TFixWarning& FixWarning() {
  static TValidationWizardForm::TFixWarning warning;
  return warning;
}

// The nine tests in the order of the settings page: caption, the setting,
// and the builder's switch.
struct TTestRow {
  const char* Caption;
  bool (TRegistrySettings::*Get)();
  void (TRegistrySettings::*Set)(bool);
  bool TProblemReportBuilder::*Switch;
};
const TTestRow kTests[TValidationWizardForm::kTestCount] = {
    {"Duplicate components", &TRegistrySettings::TestDuplicateComponents,
     &TRegistrySettings::SetTestDuplicateComponents, &TProblemReportBuilder::TestDuplicateComponents},
    {"Empty components", &TRegistrySettings::TestEmptyComponents, &TRegistrySettings::SetTestEmptyComponents,
     &TProblemReportBuilder::TestEmptyComponents},
    {"Duplicate contours", &TRegistrySettings::TestDuplicateContours, &TRegistrySettings::SetTestDuplicateContours,
     &TProblemReportBuilder::TestDuplicateContours},
    {"Contours with one or two points", &TRegistrySettings::TestContoursWithOneOrTwoPoints,
     &TRegistrySettings::SetTestContoursWithOneOrTwoPoints, &TProblemReportBuilder::TestContoursWithOneOrTwoPoints},
    {"Off-curve extreme coordinates", &TRegistrySettings::TestOffCurveExtremeCoordinates,
     &TRegistrySettings::SetTestOffCurveExtremeCoordinates, &TProblemReportBuilder::TestOffCurveExtremeCoordinates},
    {"Redundant points", &TRegistrySettings::TestRedundantPoints, &TRegistrySettings::SetTestRedundantPoints,
     &TProblemReportBuilder::TestRedundantPoints},
    {"Duplicate knots *", &TRegistrySettings::TestDuplicateKnots, &TRegistrySettings::SetTestDuplicateKnots,
     &TProblemReportBuilder::TestDuplicateKnots},
    {"Intersecting coordinates *", &TRegistrySettings::TestIntersectingCoordinates,
     &TRegistrySettings::SetTestIntersectingCoordinates, &TProblemReportBuilder::TestIntersectingCoordinates},
    {"Contours with incorrect direction", &TRegistrySettings::TestContoursWithIncorrectDirection,
     &TRegistrySettings::SetTestContoursWithIncorrectDirection,
     &TProblemReportBuilder::TestContoursWithIncorrectDirection},
};

QLabel* WrappedLabel(const QString& Text, QWidget* Parent) {
  auto* label = new QLabel(Text, Parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

TValidationWizardForm::TFixWarning TValidationWizardForm::SetFixWarning(TFixWarning Warning) {
  TFixWarning previous = std::move(FixWarning());
  FixWarning() = std::move(Warning);
  return previous;
}

QString TValidationWizardForm::FixWarningText() {
  return QStringLiteral(
      "With this feature selected, the Font Validation operation is not undoable. Are you sure you want to "
      "activate this feature?");
}

TValidationWizardForm::TValidationWizardForm(TTrueTypeFontManager& Manager, const QString& FileName, QWidget* Parent,
                                             TRegistrySettings* Settings)
    : QDialog(Parent),
      FManager(Manager),
      FSettings(Settings ? *Settings : TRegistrySettings::Instance()),
      FFileName(FileName) {
  setWindowTitle(QStringLiteral("Font Validation Wizard"));
  FPages = new QStackedWidget(this);

  // Validation: the introduction.
  auto* intro = new QWidget(FPages);
  auto* introLayout = new QVBoxLayout(intro);
  introLayout->addWidget(WrappedLabel(QStringLiteral("<b>Validation</b>"), intro));
  auto* introText = new QPlainTextEdit(intro);
  introText->setReadOnly(true);
  introText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  introText->setPlainText(QStringLiteral(
      "This wizard identifies common potential problems and is able to fix almost all detected problems.\n\n"
      "However not all detected problems are in fact errors, you have to decide whether you want to fix a "
      "problem or not."));
  introLayout->addWidget(introText, 1);
  introLayout->addWidget(WrappedLabel(QStringLiteral("Click Next to continue or click Cancel to exit this Wizard."),
                                      intro));
  FPages->addWidget(intro);

  // Settings: the tests and the fixing.
  auto* settings = new QWidget(FPages);
  auto* settingsLayout = new QVBoxLayout(settings);
  settingsLayout->addWidget(WrappedLabel(QStringLiteral("<b>Settings</b>"), settings));
  settingsLayout->addWidget(WrappedLabel(
      QStringLiteral("Specify which tests you want to perform and whether detected problems should be fixed during "
                     "the validation process."),
      settings));
  auto* group = new QGroupBox(QStringLiteral(" Validation Tests "), settings);
  auto* groupLayout = new QVBoxLayout(group);
  for (int i = 0; i < kTestCount; ++i) {
    FTests[size_t(i)] = new QCheckBox(QString::fromLatin1(kTests[i].Caption), group);
    groupLayout->addWidget(FTests[size_t(i)]);
    connect(FTests[size_t(i)], &QCheckBox::clicked, this, &TValidationWizardForm::UpdateNext);
  }
  groupLayout->addWidget(WrappedLabel(QStringLiteral("* This wizard is not able fix these potential problems."), group));
  groupLayout->addWidget(WrappedLabel(
      QStringLiteral("In order to fix these problems open the specific glyph in a Glyph Edit window and manually "
                     "adjust the specific outlines. Avoid crossing contours whenever possible."),
      group));
  settingsLayout->addWidget(group);
  FFix = new QCheckBox(QStringLiteral("Fix detected problems"), settings);
  connect(FFix, &QCheckBox::toggled, this, &TValidationWizardForm::FixToggled);
  settingsLayout->addWidget(FFix);
  FHinting = WrappedLabel(
      QStringLiteral("A glyph's specific hinting data will be removed if a detected problem is fixed during the "
                     "validation process."),
      settings);
  settingsLayout->addWidget(FHinting);
  settingsLayout->addStretch(1);
  FPages->addWidget(settings);

  // Report.
  auto* report = new QWidget(FPages);
  auto* reportLayout = new QVBoxLayout(report);
  reportLayout->addWidget(WrappedLabel(QStringLiteral("<b>Report</b>"), report));
  FInfo = WrappedLabel(QString(), report);
  reportLayout->addWidget(FInfo);
  FModel = new TProblemReportModel(this);
  FView = new QTreeView(report);
  FView->setHeaderHidden(true);
  FView->setUniformRowHeights(true);
  FView->setModel(FModel);
  connect(FView, &QTreeView::doubleClicked, this, &TValidationWizardForm::OpenGlyph);
  reportLayout->addWidget(FView, 1);
  FSave = new QPushButton(QStringLiteral("&Save as Text..."), report);
  connect(FSave, &QPushButton::clicked, this, &TValidationWizardForm::SaveAsText);
  reportLayout->addWidget(FSave, 0, Qt::AlignLeft);
  FPages->addWidget(report);

  FBack = new QPushButton(QStringLiteral("< &Back"), this);
  FNext = new QPushButton(QStringLiteral("&Next >"), this);
  FNext->setDefault(true);
  FCancel = new QPushButton(QStringLiteral("Cancel"), this);
  FHelp = new QPushButton(QStringLiteral("&Help"), this);
  FHelp->setVisible(!ManualPageFile(QStringLiteral("validationwizard")).isEmpty());
  connect(FBack, &QPushButton::clicked, this, &TValidationWizardForm::BackClicked);
  connect(FNext, &QPushButton::clicked, this, &TValidationWizardForm::NextClicked);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FHelp, &QPushButton::clicked, this, [] { OpenManualPage(QStringLiteral("validationwizard")); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {FBack, FNext, FCancel, FHelp}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages, 1);
  layout->addLayout(buttons);
  resize(520, 520);

  // Opening: the boxes as the settings hold them, without the warning.
  FLoading = true;
  // The member pointer is taken out of its row before the call: GCC 12 under
  // the sanitizers miscompiles a call through `(object.*table[i].Member)()`
  // (the index is read from a register never loaded), which corrupted this
  // loop's counter.
  for (int i = 0; i < kTestCount; ++i) {
    const TTestRow& row = kTests[i];
    FTests[size_t(i)]->setChecked((FSettings.*row.Get)());
  }
  FFix->setChecked(FSettings.TestFixDetectedProblems());
  FLoading = false;
  bool hinted = false;
  const TFontOutlines& outlines = FManager.Font().Outlines;
  for (size_t g = 0; g < outlines.Count() && !hinted; ++g) hinted = outlines.Items(g)->HasInstructions();
  FHinting->setVisible(hinted);
  ShowPage(pgValidation);
}

TValidationWizardForm::~TValidationWizardForm() {
  // The view reads the report tree, which goes with this window.
  FModel->SetRoot(nullptr);
}

TValidationWizardForm::TPage TValidationWizardForm::Page() const { return TPage(FPages->currentIndex()); }

void TValidationWizardForm::ShowPage(TPage Page) {
  FPages->setCurrentIndex(int(Page));
  FBack->setEnabled(Page == pgSettings);
  UpdateNext();
}

void TValidationWizardForm::UpdateNext() {
  if (Page() != pgSettings) {
    FNext->setEnabled(true);
    return;
  }
  bool any = false;
  for (QCheckBox* box : FTests) any = any || box->isChecked();
  FNext->setEnabled(any);
}

void TValidationWizardForm::FixToggled(bool On) {
  if (!On || FLoading || Page() != pgSettings || !FSettings.WarnBeforeActivatingFixFeature()) return;
  bool dontShow = false;
  const bool yes = FixWarning() ? FixWarning()(this, FixWarningText(), dontShow)
                                : TExtendedWarningForm::Ask(this, FixWarningText(), dontShow);
  if (!yes) {
    const QSignalBlocker block(FFix);
    FFix->setChecked(false);
    return;
  }
  if (dontShow) FSettings.SetWarnBeforeActivatingFixFeature(false);
}

void TValidationWizardForm::NextClicked() {
  switch (Page()) {
    case pgValidation: ShowPage(pgSettings); break;
    case pgSettings:
      if (Generate()) {
        ShowPage(pgReport);
        FBack->setEnabled(false);
        FCancel->setEnabled(false);
        FNext->setText(QStringLiteral("&Close"));
      }
      break;
    case pgReport: accept(); break;
  }
}

void TValidationWizardForm::BackClicked() {
  if (Page() == pgSettings) ShowPage(pgValidation);
}

bool TValidationWizardForm::Generate() {
  FFixRequested = FFix->isChecked();
  for (size_t i = 0; i < FTests.size(); ++i) {
    const TTestRow& row = kTests[i];  // see the constructor: never call through table[i] directly
    (FSettings.*row.Set)(FTests[i]->isChecked());
  }
  FSettings.SetTestFixDetectedProblems(FFixRequested);
  FModel->SetRoot(nullptr);
  FRoot.Clear();

  TGenerateProblemReportForm progress(FManager, FRoot, this, &FSettings);
  TProblemReportBuilder& builder = progress.Thread().Builder();
  for (int i = 0; i < kTestCount; ++i) builder.*kTests[i].Switch = FTests[size_t(i)]->isChecked();
  builder.FixProblems = FFixRequested;
  if (progress.exec() != QDialog::Accepted) return false;

  FInfo->setText(QString::fromStdString(ValidationSummary(FFixRequested, progress.FixedCount(), FRoot.Count())));
  FReportName = QStringLiteral("Validation Report ") + QFileInfo(FFileName).completeBaseName() +
                QStringLiteral(".txt");
  FModel->SetRoot(&FRoot);
  ExpandGlyphNodes(FView);
  return true;
}

void TValidationWizardForm::SaveAsText() { SaveReportAsText(this, FReportName, FRoot); }

void TValidationWizardForm::OpenGlyph(const QModelIndex& Index) {
  const int glyph = Index.data(TProblemReportModel::GlyphIndexRole).toInt();
  if (glyph < 0) return;
  FGlyphToOpen = glyph;
  accept();
}

void TValidationWizardForm::reject() {
  // After a run the report page has only Close; Esc closes it the same way.
  if (Page() == pgReport) {
    accept();
    return;
  }
  QDialog::reject();
}

int RunValidationWizard(TTrueTypeFontManager& Manager, QWidget* Parent, TRegistrySettings* Settings) {
  TValidationWizardForm wizard(Manager, QString::fromStdString(Manager.FileName()), Parent, Settings);
  wizard.exec();
  // Whatever the runs repaired has already left the history with them (the
  // progress window saw to it when each run ended), so nothing is left to
  // clear here.
  return wizard.GlyphToOpen();
}

}  // namespace tsy
