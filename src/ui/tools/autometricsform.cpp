#include "tools/autometricsform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/manualpage.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/os2.h"
#include "fontfile/truetypefont.h"
#include "widgets/glyphpicker.h"

namespace tsy {

namespace {

TAutoMetricsPrompts& Prompts() {
  static TAutoMetricsPrompts prompts;
  return prompts;
}

TvnxExtendedSpinEdit* NumberField(QWidget* Parent, double Min, double Max, double Value) {
  auto* f = new TvnxExtendedSpinEdit(Parent);
  f->SetDigits(0);
  f->SetMinValue(Min);
  f->SetMaxValue(Max);
  f->SetValue(Value);
  f->setMaximumWidth(100);
  return f;
}

}  // namespace

TAutoMetricsPrompts SetAutoMetricsPrompts(TAutoMetricsPrompts NewPrompts) {
  TAutoMetricsPrompts previous = std::move(Prompts());
  Prompts() = std::move(NewPrompts);
  return previous;
}

TAutoMetricsForm::TAutoMetricsForm(const TTrueTypeFont& Font, QWidget* Parent) : QDialog(Parent), FFont(Font) {
  setWindowTitle(QStringLiteral("Automatic Metrics Wizard"));
  FPages = new QStackedWidget(this);

  auto* select = new QWidget(FPages);
  auto* selectLayout = new QVBoxLayout(select);
  selectLayout->addWidget(new QLabel(QStringLiteral("Select glyphs you want to generate metrics for"), select));
  FPicker = new TGlyphPicker(&Font, select);
  selectLayout->addWidget(FPicker, 1);
  FPages->addWidget(select);

  auto* parameters = new QWidget(FPages);
  auto* grid = new QGridLayout(parameters);
  FCalculated = new QRadioButton(QStringLiteral("&Calculated"), parameters);
  FFixed = new QRadioButton(QStringLiteral("&Fixed"), parameters);
  auto* modes = new QButtonGroup(parameters);
  modes->addButton(FCalculated);
  modes->addButton(FFixed);
  FCalculated->setChecked(true);
  // White space is never negative; both limits as the fields have always had.
  FBefore = NumberField(parameters, 0, 5000, 40);
  FAfter = NumberField(parameters, 0, 5000, 40);
  auto* beforeLabel = new QLabel(QStringLiteral("White space &before characters:"), parameters);
  auto* afterLabel = new QLabel(QStringLiteral("White space &after characters:"), parameters);
  beforeLabel->setBuddy(FBefore);
  afterLabel->setBuddy(FAfter);
  FChangeLsb = new QCheckBox(QStringLiteral("Change &Left Side Bearing"), parameters);
  FLsb = NumberField(parameters, -32768, 32767, 0);
  FChangeAdvance = new QCheckBox(QStringLiteral("Change Advance &Width"), parameters);
  FChangeAdvance->setChecked(true);
  const TTableOS_2* os2 = Font.OS2();
  FAdvance = NumberField(parameters, 0, 65535, Font.CalcAverageCharWidth(os2 ? os2->Version() : 3));
  grid->addWidget(FCalculated, 0, 0, 1, 3);
  grid->addWidget(beforeLabel, 1, 1);
  grid->addWidget(FBefore, 1, 2);
  grid->addWidget(afterLabel, 2, 1);
  grid->addWidget(FAfter, 2, 2);
  grid->addWidget(FFixed, 3, 0, 1, 3);
  grid->addWidget(FChangeLsb, 4, 1);
  grid->addWidget(FLsb, 4, 2);
  grid->addWidget(FChangeAdvance, 5, 1);
  grid->addWidget(FAdvance, 5, 2);
  FFollowNote = new QLabel(parameters);
  FFollowNote->setWordWrap(true);
  grid->addWidget(FFollowNote, 6, 0, 1, 4);
  grid->setColumnMinimumWidth(0, 20);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(7, 1);
  FPages->addWidget(parameters);

  auto* buttons = new QDialogButtonBox(this);
  FBack = buttons->addButton(QStringLiteral("< &Back"), QDialogButtonBox::ActionRole);
  FNext = buttons->addButton(QStringLiteral("&Next >"), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  AddHelpButton(buttons, QStringLiteral("autometrics"));
  FNext->setDefault(true);
  connect(FNext, &QPushButton::clicked, this, &TAutoMetricsForm::NextClick);
  connect(FBack, &QPushButton::clicked, this, &TAutoMetricsForm::BackClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FPicker, &TGlyphPicker::Changed, this, &TAutoMetricsForm::UpdateState);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(FCalculated), static_cast<QAbstractButton*>(FFixed),
                             static_cast<QAbstractButton*>(FChangeLsb), static_cast<QAbstractButton*>(FChangeAdvance)})
    connect(b, &QAbstractButton::toggled, this, &TAutoMetricsForm::UpdateState);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FPages, 1);
  layout->addWidget(buttons);
  resize(560, 460);
  UpdateState();
}

int TAutoMetricsForm::Page() const { return FPages->currentIndex(); }

std::vector<int> TAutoMetricsForm::Glyphs() const { return FPicker->Selected(); }

TAutoMetricsParameters TAutoMetricsForm::Parameters() const {
  TAutoMetricsParameters p;
  p.Calculated = FCalculated->isChecked();
  p.Before = double(FBefore->Value());
  p.After = double(FAfter->Value());
  p.ChangeLeftSideBearing = FChangeLsb->isChecked();
  p.LeftSideBearing = double(FLsb->Value());
  p.ChangeAdvanceWidth = FChangeAdvance->isChecked();
  p.AdvanceWidth = double(FAdvance->Value());
  return p;
}

void TAutoMetricsForm::NextClick() {
  if (RefuseFieldOutOfRange(FPages->currentWidget())) return;
  if (Page() == 0) {
    if (FPicker->Selected().empty()) return;
    FPages->setCurrentIndex(1);
    ShowFollowers();
    UpdateState();
    return;
  }
  // Finish: every value is worked out before anything is applied.
  const TAutoMetricsResult r = ComputeAutomaticMetrics(FFont, Glyphs(), Parameters());
  if (!r.Error.empty()) {
    TTsyApplication::ShowError(QString::fromStdString(r.Error));
    return;
  }
  accept();
}

void TAutoMetricsForm::ShowFollowers() {
  int followers = 0;
  for (int g : FPicker->Selected()) followers += MetricsGlyph(FFont, g) != g;
  FFollowNote->setText(
      followers == 1
          ? QStringLiteral("1 chosen glyph is a composite that takes a member's metrics: it keeps that member's "
                           "advance and origin, as programs that show the font place it.")
          : QStringLiteral("%1 chosen glyphs are composites that take a member's metrics: they keep that member's "
                           "advance and origin, as programs that show the font place them.")
                .arg(followers));
  FFollowNote->setVisible(followers > 0);
}

void TAutoMetricsForm::BackClick() {
  FPages->setCurrentIndex(0);
  UpdateState();
}

void TAutoMetricsForm::UpdateState() {
  const bool last = Page() == 1;
  FBack->setVisible(last);
  FNext->setText(last ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
  FNext->setEnabled(!FPicker->Selected().empty());
  const bool calculated = FCalculated->isChecked();
  FBefore->setEnabled(calculated);
  FAfter->setEnabled(calculated);
  for (QLabel* w : FPages->widget(1)->findChildren<QLabel*>())
    if (w != FFollowNote) w->setEnabled(calculated);
  FChangeLsb->setEnabled(!calculated);
  FChangeAdvance->setEnabled(!calculated);
  FLsb->setEnabled(!calculated && FChangeLsb->isChecked());
  FAdvance->setEnabled(!calculated && FChangeAdvance->isChecked());
}

bool RunAutoMetrics(TTrueTypeFontManager& Manager, QWidget* Parent) {
  TAutoMetricsForm form(Manager.Font(), Parent);
  if (Manager.SelectedGlyphs().Count() > 0) form.Picker()->StartAt(Manager.SelectedGlyphs().Items(0));
  const int result = Prompts().Run ? Prompts().Run(form) : form.exec();
  if (result != QDialog::Accepted) return false;
  AutomaticMetrics(Manager, form.Glyphs(), form.Parameters());
  return true;
}

}  // namespace tsy
