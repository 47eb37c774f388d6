#include "dialogs/compositeglyphpropertiesform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "application/tsyapplication.h"
#include "common/numeric.h"
#include "controls/extendedspinedit.h"
#include "controls/glyphdrawing.h"
#include "controls/manualpage.h"
#include "controls/numbertext.h"
#include "dialogs/dialogtableeditor.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/hmtx.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

constexpr int kPreviewWidth = 117, kPreviewHeight = 113;

class TMemberPreviewBox : public QWidget {
 public:
  TMemberPreviewBox(TCompositeGlyphPropertiesForm& Form, bool Composite, QWidget* Parent)
      : QWidget(Parent), FForm(Form), FComposite(Composite) {
    setFixedSize(kPreviewWidth, kPreviewHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override { FForm.PaintPreview(*this, FComposite); }

 private:
  TCompositeGlyphPropertiesForm& FForm;
  bool FComposite;
};

// The flags in the order of their check boxes.
struct TFlag {
  const char* Caption;
  bool TCompositeMember::*Field;
};
const TFlag kFlags[6] = {
    {"&Use this glyphs metrics", &TCompositeMember::UseMyMetrics},
    {"&Round xy to grid", &TCompositeMember::RoundXYToGrid},
    {"N&o overlap", &TCompositeMember::NoOverlap},
    {"O&verlap compound", &TCompositeMember::OverlapCompound},
    {"&Scaled component offset", &TCompositeMember::ScaledComponentOffset},
    {"Uns&caled component offset", &TCompositeMember::UnscaledComponentOffset},
};

}  // namespace

TCompositeGlyphPropertiesForm::TCompositeGlyphPropertiesForm(TTrueTypeFontManager& Manager, int G,
                                                             TOutlineComposite& Copy, int Member, QWidget* Parent)
    : QDialog(Parent), FManager(Manager), FGlyph(G), FCopy(Copy), FCurrent(std::max(0, Member)) {
  setWindowTitle(QStringLiteral("Composite Glyph Properties"));
  auto* layout = new QVBoxLayout(this);
  FPanel = new QGroupBox(this);
  auto* panel = new QGridLayout(FPanel);

  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel(QStringLiteral("Composite Member Glyph Index:"), FPanel));
  FIndexLabel = new QLabel(FPanel);
  header->addWidget(FIndexLabel);
  header->addStretch(1);
  FCountLabel = new QLabel(FPanel);
  header->addWidget(FCountLabel);
  panel->addLayout(header, 0, 0, 1, 2);

  auto number = [this](QFormLayout* Form, const QString& Caption, long double Min, long double Max, int Digits,
                       long double Step) {
    auto* field = new TvnxExtendedSpinEdit(Form->parentWidget());
    field->SetDigits(Digits);
    field->SetMinValue(Min);
    field->SetMaxValue(Max);
    field->SetIncrement(Step);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-32768.0000")) +
                           TvnxExtendedSpinEdit::ButtonWidth + 12);
    Form->addRow(Caption, field);
    connect(field, &QLineEdit::textChanged, this, &TCompositeGlyphPropertiesForm::FieldChanged);
    return field;
  };
  auto* position = new QGroupBox(QStringLiteral(" Position "), FPanel);
  auto* positionForm = new QFormLayout(position);
  // The glyph record holds 16-bit offsets.
  FOffsetX = number(positionForm, QStringLiteral("&x offset:"), -32768, 32767, 0, 100);
  FOffsetY = number(positionForm, QStringLiteral("y o&ffset:"), -32768, 32767, 0, 100);
  panel->addWidget(position, 1, 0);
  auto* scale = new QGroupBox(QStringLiteral(" Scale "), FPanel);
  auto* scaleForm = new QFormLayout(scale);
  FScaleX = number(scaleForm, QStringLiteral("x di&rection:"), -2, 1.9999L, 4, 0.1L);
  FScaleY = number(scaleForm, QStringLiteral("y dir&ection:"), -2, 1.9999L, 4, 0.1L);
  panel->addWidget(scale, 2, 0);

  auto* flags = new QGroupBox(QStringLiteral(" Flags "), FPanel);
  auto* flagsLayout = new QVBoxLayout(flags);
  for (int i = 0; i < 6; ++i) {
    FFlags[i] = new QCheckBox(QString::fromLatin1(kFlags[i].Caption), flags);
    flagsLayout->addWidget(FFlags[i]);
  }
  // The metrics box decides which member places the composite: stored at
  // once so the composite picture follows.
  connect(FFlags[0], &QCheckBox::clicked, this, [this] {
    if (!FReady) return;
    StoreMember();
    FCompositePreview->update();
  });
  panel->addWidget(flags, 1, 1, 2, 1);

  auto* rotation = new QGroupBox(QStringLiteral(" Ro&tation "), FPanel);
  auto* rotationLayout = new QGridLayout(rotation);
  FRotationGroup = new QButtonGroup(this);
  const char* const kRotations[5] = {"None", "90 degrees", "180 degrees", "270 degrees", "Other matrix"};
  for (int i = 0; i < 5; ++i) {
    FRotations[i] = new QRadioButton(QString::fromLatin1(kRotations[i]), rotation);
    FRotationGroup->addButton(FRotations[i], i);
    rotationLayout->addWidget(FRotations[i], i / 2, i % 2);
  }
  // A matrix that is none of the four rotations is shown, never chosen: a
  // click elsewhere replaces it.
  FRotations[roOther]->setEnabled(false);
  FRotations[roOther]->setToolTip(QStringLiteral("The member has a transformation matrix of its own"));
  connect(FRotationGroup, &QButtonGroup::idClicked, this, &TCompositeGlyphPropertiesForm::RotationClick);
  panel->addWidget(rotation, 3, 0, 1, 2);

  auto* previews = new QHBoxLayout;
  FMemberPreview = new TMemberPreviewBox(*this, false, FPanel);
  FCompositePreview = new TMemberPreviewBox(*this, true, FPanel);
  FMemberPreview->setToolTip(QStringLiteral("The member's glyph"));
  FCompositePreview->setToolTip(QStringLiteral("The composite glyph"));
  previews->addWidget(FMemberPreview);
  previews->addWidget(FCompositePreview);
  previews->addStretch(1);
  auto* stepButtons = new QVBoxLayout;
  FPrevious = new QPushButton(QStringLiteral("&Previous"), FPanel);
  FNext = new QPushButton(QStringLiteral("&Next"), FPanel);
  stepButtons->addWidget(FPrevious);
  stepButtons->addWidget(FNext);
  stepButtons->addStretch(1);
  previews->addLayout(stepButtons);
  panel->addLayout(previews, 4, 0, 1, 2);
  layout->addWidget(FPanel, 1);

  QDialogButtonBox* buttons = OkCancel(this, QStringLiteral("compositeglyphproperties"));
  FApply = buttons->addButton(QDialogButtonBox::Apply);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  layout->addWidget(buttons);
  connect(FApply, &QPushButton::clicked, this, &TCompositeGlyphPropertiesForm::btnApplyClick);
  connect(FPrevious, &QPushButton::clicked, this, &TCompositeGlyphPropertiesForm::btnPreviousClick);
  connect(FNext, &QPushButton::clicked, this, &TCompositeGlyphPropertiesForm::btnNextClick);

  if (!FCopy.Members.empty()) FCurrent = std::min(FCurrent, int(FCopy.Members.size()) - 1);
  ShowMember();
  // The glyph as it is now, for whatever Apply does.
  if (const auto* live = dynamic_cast<const TOutlineComposite*>(Manager.Font().Outlines.Items(size_t(G)))) {
    FBackup.Members = live->Members;
    FBackup.Bounds = live->Bounds;
  }
}

TCompositeGlyphPropertiesForm::~TCompositeGlyphPropertiesForm() {
  // A dialog closed by other means than done() still gives the glyph back.
  try {
    Restore();
  } catch (...) {
  }
}

QString TCompositeGlyphPropertiesForm::FormatNumber(int Value) const {
  return QString::fromStdString(FormatOverviewNumber(Value, TRegistrySettings::Instance().ValueHexadecimal()));
}

TCompositeGlyphPropertiesForm::TRotation TCompositeGlyphPropertiesForm::RotationOf(const TCompositeMember& M) {
  if (M.Scale01 == 0 && M.Scale10 == 0) return M.ScaleX == -1 && M.ScaleY == -1 ? ro180 : roNone;
  if (M.ScaleX == 0 && M.ScaleY == 0) {
    if (M.Scale01 == 1 && M.Scale10 == -1) return ro90;
    if (M.Scale01 == -1 && M.Scale10 == 1) return ro270;
  }
  return roOther;
}

void TCompositeGlyphPropertiesForm::UpdateScaleFields(TRotation Rotation) {
  FScaleX->setEnabled(Rotation == roNone);
  FScaleY->setEnabled(Rotation == roNone);
}

void TCompositeGlyphPropertiesForm::ShowMember() {
  FReady = false;
  struct TReadyAfter {
    bool& Flag;
    ~TReadyAfter() { Flag = true; }
  } ready{FReady};
  const int count = int(FCopy.Members.size());
  if (count == 0) {
    FPanel->setEnabled(false);
    FCountLabel->setText(QStringLiteral("0 glyphs"));
    FIndexLabel->clear();
    return;
  }
  FPanel->setEnabled(true);
  FPrevious->setEnabled(FCurrent > 0);
  FNext->setEnabled(FCurrent < count - 1);
  const TCompositeMember& m = FCopy.Members[size_t(FCurrent)];
  FCountLabel->setText(QStringLiteral("%1 of %2 glyphs").arg(FCurrent + 1).arg(count));
  FIndexLabel->setText(FormatNumber(m.GlyphIndex));
  FOffsetX->SetValue(m.OffsetX);
  FOffsetY->SetValue(m.OffsetY);
  const TRotation rotation = RotationOf(m);
  FRotations[rotation]->setChecked(true);
  TCompositeMember& edited = FCopy.Members[size_t(FCurrent)];
  if (rotation == ro90 || rotation == ro270) edited.HasTwoByTwo = true;
  if (rotation == roNone || rotation == ro180) edited.HasTwoByTwo = false;
  UpdateScaleFields(rotation);
  FScaleX->SetValue(m.ScaleX);
  FScaleY->SetValue(m.ScaleY);
  for (int i = 0; i < 6; ++i) FFlags[i]->setChecked(m.*kFlags[i].Field);
}

bool TCompositeGlyphPropertiesForm::FieldsReadAsNumbers() const {
  auto reads = [](const TvnxExtendedSpinEdit* Field) {
    QString text = Field->ContentText();
    text.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const std::optional<long double> v = ParseNumberText(text.toStdString());
    return v && std::isfinite(double(*v));
  };
  return reads(FOffsetX) && reads(FOffsetY) && (!FScaleX->isEnabled() || reads(FScaleX)) &&
         (!FScaleY->isEnabled() || reads(FScaleY));
}

void TCompositeGlyphPropertiesForm::FieldChanged() {
  if (!FReady || !FieldsReadAsNumbers()) return;
  StoreMember();
  FCompositePreview->update();
}

void TCompositeGlyphPropertiesForm::StoreMember() {
  if (FCopy.Members.empty() || FCurrent < 0 || size_t(FCurrent) >= FCopy.Members.size()) return;
  TCompositeMember& m = FCopy.Members[size_t(FCurrent)];
  m.OffsetX = RoundHalfUp(FOffsetX->ValueDouble());
  m.OffsetY = RoundHalfUp(FOffsetY->ValueDouble());
  // The fields of a rotation or another matrix show the member's own
  // values; only "None" lets them be edited.
  if (FScaleX->isEnabled()) {
    m.ScaleX = FScaleX->ValueDouble();
    m.ScaleY = FScaleY->ValueDouble();
  }
  for (int i = 0; i < 6; ++i) m.*kFlags[i].Field = FFlags[i]->isChecked();
  if (m.UseMyMetrics)
    for (size_t i = 0; i < FCopy.Members.size(); ++i)
      if (int(i) != FCurrent) FCopy.Members[i].UseMyMetrics = false;
}

void TCompositeGlyphPropertiesForm::RotationClick(int Choice) {
  if (FCopy.Members.empty() || Choice < roNone || Choice > ro270) return;
  TCompositeMember& m = FCopy.Members[size_t(FCurrent)];
  struct TMatrix {
    bool TwoByTwo;
    double Scale, S01, S10;
  };
  const TMatrix kMatrices[4] = {{false, 1, 0, 0}, {true, 0, 1, -1}, {false, -1, 0, 0}, {true, 0, -1, 1}};
  const TMatrix& t = kMatrices[Choice];
  m.HasTwoByTwo = t.TwoByTwo;
  m.ScaleX = m.ScaleY = t.Scale;
  m.Scale01 = t.S01;
  m.Scale10 = t.S10;
  const bool ready = FReady;
  FReady = false;
  FRotations[Choice]->setChecked(true);
  UpdateScaleFields(TRotation(Choice));
  FScaleX->SetValue(t.Scale);
  FScaleY->SetValue(t.Scale);
  FReady = ready;
  if (FReady) {
    StoreMember();
    FCompositePreview->update();
  }
}

void TCompositeGlyphPropertiesForm::btnPreviousClick() {
  if (FCopy.Members.empty()) return;
  StoreMember();
  if (FCurrent > 0) --FCurrent;
  ShowMember();
  FMemberPreview->update();
  if (FReady) {
    StoreMember();
    FCompositePreview->update();
  }
}

void TCompositeGlyphPropertiesForm::btnNextClick() {
  if (FCopy.Members.empty()) return;
  StoreMember();
  if (FCurrent < int(FCopy.Members.size()) - 1) ++FCurrent;
  ShowMember();
  FMemberPreview->update();
  if (FReady) {
    StoreMember();
    FCompositePreview->update();
  }
}

void TCompositeGlyphPropertiesForm::btnApplyClick() {
  if (FieldsReadAsNumbers()) StoreMember();
  try {
    // Members the glyph cannot hold are refused before anything changes.
    FManager.PreviewCompositeMembers(FGlyph, FCopy.Members, FCurrent, this);
  } catch (...) {
    TTsyApplication::ShowException(std::current_exception());
    return;
  }
  FApplied = true;
}

void TCompositeGlyphPropertiesForm::Restore() {
  if (!FApplied || FRestored) return;
  FRestored = true;
  FManager.RestoreCompositeMembers(FGlyph, FBackup);
}

void TCompositeGlyphPropertiesForm::done(int Result) {
  if (Result == QDialog::Accepted && !FCopy.Members.empty()) {
    // What Apply would leave behind once the glyph is put back: the current
    // member alone selected. The command then records the copy.
    if (FieldsReadAsNumbers()) StoreMember();
    FManager.EditWindows().ClearMembers(this, FGlyph);
    FManager.EditWindows().SelectMember(this, FGlyph, FCurrent);
  }
  Restore();
  QDialog::done(Result);
}

void TCompositeGlyphPropertiesForm::PaintPreview(QWidget& Preview, bool Composite) {
  QPainter p(&Preview);
  const QPalette& palette = Preview.palette();
  const int w = Preview.width(), h = Preview.height();
  p.fillRect(Preview.rect(), palette.color(QPalette::Base));
  const int baseline = h - RoundHalfUp(h * 0.5);
  p.setPen(palette.color(QPalette::Light));
  p.drawLine(48, 0, 48, h);
  p.drawLine(0, baseline, w, baseline);
  if (FCurrent < 0 || size_t(FCurrent) >= FCopy.Members.size()) return;
  const TTrueTypeFont& font = FManager.Font();
  // No usable em size: no picture rather than a division by zero.
  const double s = GlyphScale(font, 71.5 / 2);
  if (s <= 0) return;
  const QColor ink = palette.color(QPalette::Text);
  if (!Composite) {
    const int g = FCopy.Members[size_t(FCurrent)].GlyphIndex;
    if (size_t(g) >= font.GlyphCount()) return;
    const TOutlineBase* member = font.Outlines.Items(size_t(g));
    const double origin = 48;  // every glyph's origin is x = 0 of its points
    DrawGlyphOutline(p, *member, s, origin, baseline, ink);
    return;
  }
  const double origin = 48;
  DrawGlyphOutline(p, FCopy, s, origin, baseline, ink);
}

bool EditCompositeGlyphProperties(TTrueTypeFontManager& Manager, int G, int Member, QWidget* Parent) {
  if (G < 0 || size_t(G) >= Manager.Font().GlyphCount()) return false;
  const auto* composite = dynamic_cast<const TOutlineComposite*>(Manager.Font().Outlines.Items(size_t(G)));
  if (!composite) return false;
  TOutlineComposite copy;
  copy.Members = composite->Members;
  copy.Bounds = composite->Bounds;
  int current = Member;
  bool accepted = false;
  {
    TCompositeGlyphPropertiesForm dialog(Manager, G, copy, Member, Parent);
    accepted = TDialogTableEditor::RunModal(dialog) == QDialog::Accepted;
    if (accepted) dialog.StoreMember();
    current = dialog.CurrentMember();
  }
  if (!accepted) {
    Manager.UpdateSelectionFrame(G);
    return false;
  }
  return Manager.CommitCompositeGlyphProperties(G, current, copy);
}

}  // namespace tsy
