/*
 * Builds the Transform window's seven tab pages. Each page is a column of numeric or check fields
 * with an Apply button, and four of the pages also hold a grid of anchor radio buttons. Refresh
 * points the window at a glyph editor and fills every field, and each page's enabled state, from
 * TransformPanelState. Apply reads one tab's fields and passes them, with the editor's manager,
 * glyph and edit mode, to that tab's Apply function. It then refreshes so the fields show the
 * result. All pages must exist before the first Refresh, because ShowState touches every page.
 */
#include "glyphedit/transformwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "application/tsyapplication.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "document/editwindowlist.h"
#include "glyphedit/glypheditform.h"

namespace tsy {

namespace {

// Names by button id in row-major order: id a sits in row a / 3 and column a % 3, so id 4,
// "middle", is the centre of the three by three grid.
const char* const kAnchorNames[9] = {"left-top", "top",         "right-top", "left",        "middle",
                                     "right",    "left-bottom", "bottom",    "right-bottom"};

// Keep leaves whatever the field holds, Blank empties it, and Number writes Value.Value.
void ShowField(TvnxExtendedSpinEdit* Field, const TPanelField& Value) {
  switch (Value.Kind) {
    case TPanelField::Keep: break;
    case TPanelField::Blank: Field->setText(QString()); break;
    case TPanelField::Number: Field->SetValue(Value.Value); break;
  }
}

// A blank field (or a lone sign) stands for "leave this coordinate alone".
std::optional<double> OptionalValue(TvnxExtendedSpinEdit* Field) {
  const QString text = Field->ContentText().trimmed();
  if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+")) return std::nullopt;
  return Field->ValueDouble();
}

}  // namespace

// Each radio's id is its index into kAnchorNames, and that id is what Anchor returns and
// anchorChanged carries.
TAnchorPanel::TAnchorPanel(QWidget* Parent) : QWidget(Parent), FGroup(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  for (int a = 0; a < 9; ++a) {
    auto* radio = new QRadioButton(this);
    radio->setToolTip(QString::fromLatin1(kAnchorNames[a]));
    radio->setObjectName(QString::fromLatin1(kAnchorNames[a]));
    FGroup->addButton(radio, a);
    grid->addWidget(radio, a / 3, a % 3);
  }
  // Only a user click (idClicked) reports a change; SetAnchor, here or later, checks a button
  // without emitting anchorChanged.
  SetAnchor(kDefaultAnchor);
  connect(FGroup, &QButtonGroup::idClicked, this, &TAnchorPanel::anchorChanged);
}

int TAnchorPanel::Anchor() const {
  const int id = FGroup->checkedId();
  // checkedId is -1 when no button is checked, and the default anchor stands in then.
  return id < 0 ? kDefaultAnchor : id;
}

void TAnchorPanel::SetAnchor(int Anchor) {
  // An id outside 0..8 finds no button and leaves the checked one as it was.
  if (QAbstractButton* b = FGroup->button(Anchor)) b->setChecked(true);
}

TTransformWindow::TTransformWindow(QWidget* Parent)
    : TToolWindow(QStringLiteral("Transform"), QStringLiteral("ToolbarWindowTransformation"), Parent) {
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  FTabs = new QTabWidget(body);
  // Every tab's title in view, none behind scroll arrows.
  FTabs->setUsesScrollButtons(false);
  layout->addWidget(FTabs);

  using T = TTransformTab;
  // The position fields run from -32768 to 32767 with one decimal. They may be left blank, and
  // Apply turns a blank into "no value" for that coordinate through OptionalValue.
  PositionX = MakeField(T::Position, QStringLiteral("X"), -32768, 32767, 1);
  PositionY = MakeField(T::Position, QStringLiteral("Y"), -32768, 32767, 1);
  PositionX->SetAllowEmpty(true);
  PositionY->SetAllowEmpty(true);
  OnCurve = new QCheckBox(QStringLiteral("On curve"));
  // Tristate, so the box can show a mixed state; Apply passes that middle state on as Grayed.
  OnCurve->setTristate(true);
  FPositionAnchors = new TAnchorPanel;
  MakePage(T::Position, QStringLiteral("Position"),
           {{QStringLiteral("X:"), PositionX}, {QStringLiteral("Y:"), PositionY}, {QString(), OnCurve}},
           FPositionAnchors);
  // TransformPanelState takes FPositionAnchors->Anchor(), so the Position fields are shown
  // relative to the chosen anchor and must refresh when it changes. The other anchor panels are
  // read only when Apply runs.
  connect(FPositionAnchors, &TAnchorPanel::anchorChanged, this, [this] { Refresh(FEditor); });

  MoveX = MakeField(T::Movement, QStringLiteral("Horizontal"), -32768, 32767, 0);
  MoveY = MakeField(T::Movement, QStringLiteral("Vertical"), -32768, 32767, 0);
  MakePage(T::Movement, QStringLiteral("Movement"),
           {{QStringLiteral("Horizontal:"), MoveX}, {QStringLiteral("Vertical:"), MoveY}}, nullptr);

  // The angle runs from -360 to 360 with one decimal and steps by 5.
  Angle = MakeField(T::Rotation, QStringLiteral("Angle"), -360, 360, 1, 5);
  FRotationAnchors = new TAnchorPanel;
  MakePage(T::Rotation, QStringLiteral("Rotation"), {{QStringLiteral("Angle:"), Angle}}, FRotationAnchors);

  // Percent fields from 0.01 to 1000, set to 100 right after creation.
  ScaleX = MakeField(T::Scale, QStringLiteral("Horizontal"), 0.01, 1000, 2);
  ScaleY = MakeField(T::Scale, QStringLiteral("Vertical"), 0.01, 1000, 2);
  ScaleX->SetValue(100);
  ScaleY->SetValue(100);
  FScaleAnchors = new TAnchorPanel;
  MakePage(T::Scale, QStringLiteral("Scale"),
           {{QStringLiteral("Horizontal %:"), ScaleX}, {QStringLiteral("Vertical %:"), ScaleY}}, FScaleAnchors);

  MirrorHorizontal = new QCheckBox(QStringLiteral("Horizontal"));
  MirrorVertical = new QCheckBox(QStringLiteral("Vertical"));
  MakePage(T::Mirror, QStringLiteral("Mirror"), {{QString(), MirrorHorizontal}, {QString(), MirrorVertical}},
           nullptr);

  // Whole units from 1 to 32767, set to 100 right after creation.
  SizeWidth = MakeField(T::Size, QStringLiteral("Width"), 1, 32767, 0);
  SizeHeight = MakeField(T::Size, QStringLiteral("Height"), 1, 32767, 0);
  SizeWidth->SetValue(100);
  SizeHeight->SetValue(100);
  FSizeAnchors = new TAnchorPanel;
  MakePage(T::Size, QStringLiteral("Size"),
           {{QStringLiteral("Width:"), SizeWidth}, {QStringLiteral("Height:"), SizeHeight}}, FSizeAnchors);

  SkewX = MakeField(T::Skew, QStringLiteral("Horizontal"), -1000, 1000, 1);
  SkewY = MakeField(T::Skew, QStringLiteral("Vertical"), -1000, 1000, 1);
  MakePage(T::Skew, QStringLiteral("Skew"),
           {{QStringLiteral("Horizontal %:"), SkewX}, {QStringLiteral("Vertical %:"), SkewY}}, nullptr);
  // Set once complete: the dock measures its content when it gets it.
  setWidget(body);
  // Runs last, once every page exists, because ShowState sets the enabled state of FPages for
  // every tab.
  Refresh(nullptr);
}

TvnxExtendedSpinEdit* TTransformWindow::MakeField(TTransformTab Tab, const QString& Name, double Min, double Max,
                                                  int Digits, double Increment) {
  // Every field starts at 0 with the given range, digits and step; callers set other start values
  // afterwards.
  auto* field = new TvnxExtendedSpinEdit;
  field->setObjectName(Name);
  field->SetMinValue(Min);
  field->SetMaxValue(Max);
  field->SetDigits(Digits);
  field->SetIncrement(Increment);
  field->SetValue(0);
  // Enter in any field of a tab applies that tab.
  connect(field, &QLineEdit::returnPressed, this, Guarded([this, Tab] { Apply(Tab); }));
  return field;
}

QWidget* TTransformWindow::MakePage(TTransformTab Tab, const QString& Title,
                                    const QList<QPair<QString, QWidget*>>& Rows, TAnchorPanel* Anchors) {
  // Builds one tab. Column 0 holds the label, left out when it is empty as for the check boxes,
  // and column 1 holds the widget. Column 2 holds the anchor grid at the top and the Apply button
  // lower down.
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  int row = 0;
  for (const auto& [label, widget] : Rows) {
    if (!label.isEmpty()) grid->addWidget(new QLabel(label, page), row, 0);
    grid->addWidget(widget, row, 1);
    ++row;
  }
  // The anchor grid spans from row 0 over at least two rows, or over as many rows as there are
  // fields when there are more.
  if (Anchors) grid->addWidget(Anchors, 0, 2, std::max(row, 2), 1, Qt::AlignTop | Qt::AlignRight);
  auto* apply = new QPushButton(QStringLiteral("Apply"), page);
  connect(apply, &QPushButton::clicked, this, Guarded([this, Tab] { Apply(Tab); }));
  // Apply goes in row max(field count, 3), and the row after it takes the stretch so the content
  // stays at the top. Example: Rotation has one field row, so its anchors span rows 0-1, Apply
  // sits in row 3 and row 4 stretches.
  grid->addWidget(apply, std::max(row, 3), 2, Qt::AlignRight);
  grid->setRowStretch(std::max(row, 3) + 1, 1);
  FTabs->addTab(page, Title);
  // Indexed by the tab's value. ShowState, Apply and the accessors all read both arrays, so each
  // tab needs its MakePage call.
  FPages[int(Tab)] = page;
  FApply[int(Tab)] = apply;
  return page;
}

// Only the four pages built with an anchor grid have one; every other tab gives null.
TAnchorPanel* TTransformWindow::Anchors(TTransformTab Tab) const {
  switch (Tab) {
    case TTransformTab::Position: return FPositionAnchors;
    case TTransformTab::Rotation: return FRotationAnchors;
    case TTransformTab::Scale: return FScaleAnchors;
    case TTransformTab::Size: return FSizeAnchors;
    default: return nullptr;
  }
}

void TTransformWindow::Refresh(TGlyphEditForm* Editor) {
  FEditor = Editor;
  // Without an initialised editor the window shows a default-constructed state.
  if (!Editor || !Editor->IsInitialised()) {
    ShowState(TTransformPanelState{});
    return;
  }
  // The position anchor decides which point of the selection the Position fields show.
  ShowState(TransformPanelState(Editor->Manager(), Editor->Glyph(), Editor->EditMode(), FPositionAnchors->Anchor()));
}

void TTransformWindow::ShowState(const TTransformPanelState& S) {
  // A page disabled here makes Apply for its tab return false at once.
  for (int t = 0; t < kTransformTabCount; ++t) FPages[t]->setEnabled(S.TabEnabled[t]);
  OnCurve->setEnabled(S.OnCurveEnabled);
  // Keep leaves the box as the user set it; Grayed shows the partially checked state.
  switch (S.OnCurve) {
    case TCheckState::Keep: break;
    case TCheckState::Unchecked: OnCurve->setCheckState(Qt::Unchecked); break;
    case TCheckState::Checked: OnCurve->setCheckState(Qt::Checked); break;
    case TCheckState::Grayed: OnCurve->setCheckState(Qt::PartiallyChecked); break;
  }
  ShowField(PositionX, S.X);
  ShowField(PositionY, S.Y);
  ShowField(SizeWidth, S.Width);
  ShowField(SizeHeight, S.Height);
  ShowField(MoveX, S.MoveX);
  ShowField(MoveY, S.MoveY);
  ShowField(Angle, S.Angle);
  ShowField(ScaleX, S.ScaleX);
  ShowField(ScaleY, S.ScaleY);
  ShowField(SkewX, S.SkewX);
  ShowField(SkewY, S.SkewY);
}

bool TTransformWindow::Apply(TTransformTab Tab) {
  TGlyphEditForm* e = FEditor;
  // Nothing runs without an initialised editor, or when the tab's page is disabled.
  if (!e || !e->IsInitialised() || !FPages[int(Tab)]->isEnabled()) return false;
  // A number typed beyond its field is refused, not applied limited.
  if (RefuseFieldOutOfRange(FPages[int(Tab)])) return false;
  TTrueTypeFontManager& m = e->Manager();
  const int g = e->Glyph();
  const uint8_t mode = e->EditMode();
  bool ran = false;
  switch (Tab) {
    case TTransformTab::Position: {
      // Grayed is sent when the box is disabled or partly checked; otherwise the box's checked
      // state is sent.
      TCheckState flag = TCheckState::Grayed;
      if (OnCurve->isEnabled() && OnCurve->checkState() != Qt::PartiallyChecked)
        flag = OnCurve->checkState() == Qt::Checked ? TCheckState::Checked : TCheckState::Unchecked;
      // A blank X or Y, or one holding a lone sign, arrives as nullopt.
      ran = ApplyPosition(m, g, mode, FPositionAnchors->Anchor(), OptionalValue(PositionX), OptionalValue(PositionY),
                          flag);
      break;
    }
    case TTransformTab::Movement: ran = ApplyMovement(m, g, mode, MoveX->ValueDouble(), MoveY->ValueDouble()); break;
    case TTransformTab::Rotation: ran = ApplyRotation(m, g, FRotationAnchors->Anchor(), Angle->ValueDouble()); break;
    case TTransformTab::Scale:
      ran = ApplyScale(m, g, FScaleAnchors->Anchor(), ScaleX->ValueDouble(), ScaleY->ValueDouble());
      break;
    case TTransformTab::Mirror:
      ran = ApplyMirror(m, g, MirrorHorizontal->isChecked(), MirrorVertical->isChecked());
      break;
    case TTransformTab::Size:
      ran = ApplySize(m, g, FSizeAnchors->Anchor(), SizeWidth->ValueDouble(), SizeHeight->ValueDouble());
      break;
    case TTransformTab::Skew: ran = ApplySkew(m, g, SkewX->ValueDouble(), SkewY->ValueDouble()); break;
  }
  // FEditor is a QPointer, so it reads null if the editor was destroyed while the command ran; the
  // fields are then left as they are.
  if (FEditor) Refresh(FEditor);
  return ran;
}

}  // namespace tsy
