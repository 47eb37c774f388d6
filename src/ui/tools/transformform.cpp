/*
 * Builds the Transform wizard: a tree of feature kinds, a list mirroring the script in FProgram,
 * and a stack with one settings page per feature type. Selecting a line runs Commit, which writes
 * back only fields marked Edited, then ShowFeature, which fills the page with FShowing set so the
 * signals this triggers mark nothing edited. Adding, removing, moving, opening and clearing go
 * through Commit first, then RebuildList and SelectLine. The error box, file dialog and warning
 * are function-local statics that the Set... methods swap.
 */
#include "tools/transformform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/numeric.h"
#include "controls/extendedspinedit.h"
#include "controls/fieldrange.h"
#include "controls/manualpage.h"
#include "dialogs/extendedwarningform.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

TTransformForm::TMessage& Message() {
  static TTransformForm::TMessage message = [](QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
  };
  return message;
}

TTransformForm::TFileDialog& FileDialog() {
  static TTransformForm::TFileDialog dialog = [](QWidget* Parent, bool Save, const QString& Folder) {
    const QString filter = QStringLiteral("Transform Script Files (*.xml)");
    if (!Save) return QFileDialog::getOpenFileName(Parent, QString(), Folder, filter);
    QString name = QFileDialog::getSaveFileName(Parent, QString(), Folder, filter);
    // Only a chosen save name with no suffix gets ".xml"; a cancelled dialog's empty name stays
    // empty.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".xml");
    return name;
  };
  return dialog;
}

TTransformForm::TWarning& Warning() {
  static TTransformForm::TWarning warning = [](QWidget* Parent, const QString& Text, bool& DontShowAgain) {
    return TExtendedWarningForm::Ask(Parent, Text, DontShowAgain);
  };
  return warning;
}

// Entries of the feature tree (Bearings only comes from script files).
struct TTreeGroup {
  const char* Name;
  std::vector<std::pair<const char*, int32_t>> Kinds;
};
// The number after each name is the feature type put in the item's UserRole data; group items
// carry none, and that is how the Add button and double-click tell them apart.
const TTreeGroup kTree[] = {
    {"Outlines",
     {{"Move", 1}, {"Rotate", 2}, {"Scale", 3}, {"Mirror", 4}, {"Skew", 5}, {"On/ Off Curve", 6},
      {"Decompose Composite", 7}}},
    {"Metrics", {{"Left Side Bearing Point at x=0", 8}, {"Width", 9}, {"Center Glyph", 11}}},
    {"Effects",
     {{"Bold", 12}, {"Thin", 13}, {"Hollow", 14}, {"Random Point Movement", 15}, {"Random On/ Off Curve", 16}}},
};

// Values the user typed keep the file's precision: hundredths for angles
// and shears, whole units elsewhere.
double Hundredths(double V) { return RoundHalfUp(V * 100) / 100.0; }

}  // namespace

// One settings page: its fields, each remembering whether the user changed
// it since the page was filled, so that passing through a feature rewrites
// nothing.
struct TTransformForm::TPage {
  // Get and Set carry a value between one feature and one field; Edited is set by the field's
  // signal outside FShowing and cleared by ShowFeature.
  struct TNumber {
    QString Label;
    TvnxExtendedSpinEdit* Edit;
    std::function<double(const TBaseTransformFeature&)> Get;
    std::function<void(TBaseTransformFeature&, double)> Set;
    bool Edited = false;
  };
  struct TChoice {
    QString Label;
    QComboBox* Box;
    std::function<int(const TBaseTransformFeature&)> Get;
    std::function<void(TBaseTransformFeature&, int)> Set;
    bool Edited = false;
  };
  struct TFlag {
    QCheckBox* Box;
    std::function<bool(const TBaseTransformFeature&)> Get;
    std::function<void(TBaseTransformFeature&, bool)> Set;
    bool Edited = false;
  };
  QWidget* Widget = nullptr;
  QFormLayout* Form = nullptr;
  std::vector<TNumber> Numbers;
  std::vector<TChoice> Choices;
  std::vector<TFlag> Flags;
  // Nine buttons with ids 0 to 8, row by row; null on pages without an Around choice.
  QButtonGroup* Corners = nullptr;
  bool CornersEdited = false;
};

TTransformForm::TTransformForm(bool HasSelection, QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("Transform wizard"));
  auto* layout = new QVBoxLayout(this);

  FRange = new QGroupBox(QStringLiteral(" &Range "), this);
  auto* rangeLayout = new QHBoxLayout(FRange);
  FAll = new QRadioButton(QStringLiteral("All"), FRange);
  FSelected = new QRadioButton(QStringLiteral("Selected"), FRange);
  rangeLayout->addWidget(FAll);
  rangeLayout->addWidget(FSelected);
  rangeLayout->addStretch();
  // All is checked first so a radio is set even when the range group is disabled, in which case
  // SelectedOnly returns false whatever is checked.
  FAll->setChecked(true);
  if (HasSelection)
    FSelected->setChecked(true);
  else
    FRange->setEnabled(false);
  layout->addWidget(FRange);

  auto* compose = new QGroupBox(QStringLiteral(" Compose a Script "), this);
  auto* composeLayout = new QGridLayout(compose);
  composeLayout->addWidget(new QLabel(QStringLiteral("Available Features"), compose), 0, 0);
  FProgramLabel = new QLabel(QStringLiteral("Script"), compose);
  composeLayout->addWidget(FProgramLabel, 0, 2);
  FTree = new QTreeWidget(compose);
  FTree->setHeaderHidden(true);
  for (const TTreeGroup& group : kTree) {
    auto* item = new QTreeWidgetItem(FTree, {QString::fromLatin1(group.Name)});
    for (const auto& [name, type] : group.Kinds) {
      auto* kind = new QTreeWidgetItem(item, {QString::fromLatin1(name)});
      kind->setData(0, Qt::UserRole, type);
    }
    item->setExpanded(true);
  }
  // Wide enough for the longest feature name, which is otherwise cut short.
  FTree->resizeColumnToContents(0);
  // Column width plus both frame edges plus a vertical scroll bar, so the column stays whole when
  // the bar appears.
  FTree->setMinimumWidth(FTree->columnWidth(0) + 2 * FTree->frameWidth() +
                         FTree->verticalScrollBar()->sizeHint().width());
  composeLayout->addWidget(FTree, 1, 0);
  auto* buttons = new QVBoxLayout;
  const char* hints[] = {"Add feature to script", "Remove feature from script", "Move feature up",
                         "Move feature down",     "Open script",                "Save script",
                         "Clear script"};
  const char* glyphs[] = {">", "<", "\u2191", "\u2193", "\u2026", "\u2193\u25A1", "\u00D7"};
  // FButtons is indexed below by kAdd, kRemove, kUp, kDown, kOpen, kSave and kClear, so the order
  // of hints and glyphs decides which button each index reaches.
  for (int i = 0; i < 7; ++i) {
    auto* b = new QToolButton(compose);
    b->setText(QString::fromUtf8(glyphs[i]));
    b->setToolTip(QString::fromLatin1(hints[i]));
    b->setAccessibleName(b->toolTip());
    FButtons.push_back(b);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  composeLayout->addLayout(buttons, 1, 1);
  FList = new QListWidget(compose);
  composeLayout->addWidget(FList, 1, 2);
  layout->addWidget(compose);

  FPages = new QStackedWidget(this);
  layout->addWidget(FPages);
  BuildPages();

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(box, QStringLiteral("transformwizard"));
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    // Accept is attempted only when RefuseFieldOutOfRange returns false.
    if (!RefuseFieldOutOfRange(this)) accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &TTransformForm::reject);

  connect(FButtons[kAdd], &QToolButton::clicked, this, [this] {
    if (QTreeWidgetItem* item = FTree->currentItem(); item && item->data(0, Qt::UserRole).isValid())
      AddFeature(item->data(0, Qt::UserRole).toInt());
  });
  connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
    if (Item->data(0, Qt::UserRole).isValid()) AddFeature(Item->data(0, Qt::UserRole).toInt());
  });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
  connect(FButtons[kRemove], &QToolButton::clicked, this, [this] { RemoveFeature(); });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { RemoveFeature(); });
  connect(FButtons[kUp], &QToolButton::clicked, this, [this] { MoveFeature(-1); });
  connect(FButtons[kDown], &QToolButton::clicked, this, [this] { MoveFeature(1); });
  connect(FButtons[kClear], &QToolButton::clicked, this, [this] { ClearScript(); });
  connect(FButtons[kOpen], &QToolButton::clicked, this, [this] {
    TRegistrySettings& s = TRegistrySettings::Instance();
    // Opening starts in the remembered folder and stores the chosen file's folder; saving passes
    // an empty folder.
    const QString name = FileDialog()(this, false, QString::fromStdString(s.OpenDialogInitialDirTransform()));
    if (name.isEmpty()) return;
    s.SetOpenDialogInitialDirTransform(QFileInfo(name).absolutePath().toStdString());
    OpenScript(name);
  });
  connect(FButtons[kSave], &QToolButton::clicked, this, [this] {
    const QString name = FileDialog()(this, true, QString());
    if (!name.isEmpty()) SaveScript(name);
  });
  // Row changes made by RebuildList and SelectLine happen with FShowing set and are ignored here;
  // only the user's own selection commits and shows.
  connect(FList, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (FShowing) return;
    Commit();
    ShowFeature(Row);
  });
  UpdateButtons();
}

TTransformForm::~TTransformForm() = default;

TTransformForm::TMessage TTransformForm::SetMessage(TMessage NewMessage) {
  TMessage previous = std::move(Message());
  Message() = std::move(NewMessage);
  return previous;
}

TTransformForm::TFileDialog TTransformForm::SetFileDialog(TFileDialog Dialog) {
  TFileDialog previous = std::move(FileDialog());
  FileDialog() = std::move(Dialog);
  return previous;
}

TTransformForm::TWarning TTransformForm::SetWarning(TWarning NewWarning) {
  TWarning previous = std::move(Warning());
  Warning() = std::move(NewWarning);
  return previous;
}

bool TTransformForm::SelectedOnly() const { return FRange->isEnabled() && FSelected->isChecked(); }

void TTransformForm::BuildPages() {
  // Each page is a group box in FPages, held as a heap TPage so that pointers to it stay valid
  // after the move into FKindPages.
  auto page = [this](const QString& Title) {
    auto p = std::make_unique<TPage>();
    auto* group = new QGroupBox(Title, FPages);
    p->Widget = group;
    p->Form = new QFormLayout(group);
    FPages->addWidget(group);
    return p;
  };
  auto number = [this](TPage& P, const QString& Label, double Min, double Max, int Digits, auto Get, auto Set) {
    auto* edit = new TvnxExtendedSpinEdit(P.Widget);
    edit->SetMinValue(Min);
    edit->SetMaxValue(Max);
    edit->SetDigits(Digits);
    P.Form->addRow(Label, edit);
    // The handler captures the index, not an element pointer, because later push_backs may move
    // the vector's elements.
    const size_t index = P.Numbers.size();
    P.Numbers.push_back({Label, edit, Get, Set});
    TPage* target = &P;
    connect(edit, &QLineEdit::textChanged, this, [this, target, index] {
      if (!FShowing) target->Numbers[index].Edited = true;
    });
  };
  auto choice = [this](TPage& P, const QString& Label, const QStringList& Items, auto Get, auto Set) {
    auto* box = new QComboBox(P.Widget);
    box->addItems(Items);
    P.Form->addRow(Label, box);
    const size_t index = P.Choices.size();
    P.Choices.push_back({Label, box, Get, Set});
    TPage* target = &P;
    connect(box, &QComboBox::currentIndexChanged, this, [this, target, index] {
      if (!FShowing) target->Choices[index].Edited = true;
      // Enabling is updated on every change, even while FShowing, so the page matches the shown
      // values.
      UpdatePageState();
    });
  };
  auto flag = [this](TPage& P, const QString& Text, auto Get, auto Set) {
    auto* box = new QCheckBox(Text, P.Widget);
    P.Form->addRow(box);
    const size_t index = P.Flags.size();
    P.Flags.push_back({box, Get, Set});
    TPage* target = &P;
    connect(box, &QCheckBox::toggled, this, [this, target, index] {
      if (!FShowing) target->Flags[index].Edited = true;
    });
  };
  auto corners = [this](TPage& P) {
    auto* grid = new QGridLayout;
    P.Corners = new QButtonGroup(P.Widget);
    for (int c = 0; c < 9; ++c) {
      auto* b = new QToolButton(P.Widget);
      b->setCheckable(true);
      b->setFixedSize(18, 18);
      P.Corners->addButton(b, c);
      grid->addWidget(b, c / 3, c % 3);
    }
    // Id 4 is the middle of the 3x3 grid.
    P.Corners->button(4)->setChecked(true);
    P.Form->addRow(QString(), grid);
    TPage* target = &P;
    connect(P.Corners, &QButtonGroup::idClicked, this, [this, target] {
      if (!FShowing) target->CornersEdited = true;
    });
  };
  using F = TBaseTransformFeature;
  using Move = TTransformFeatureOutlineMove;
  using Rotate = TTransformFeatureOutlineRotate;
  using Scale = TTransformFeatureOutlineScale;
  using Around = TTransformFeatureAround;
  using Mirror = TTransformFeatureOutlineMirror;
  using Skew = TTransformFeatureOutlineSkew;
  using OnOff = TTransformFeatureOutlineOnOffCurve;
  using Width = TTransformFeatureMetricsWidth;
  using Bearings = TTransformFeatureMetricsBearings;
  using Thick = TTransformFeatureEffectsThickness;

  // Indexed by feature type; slot 0 is the " None " page shown when no line is selected.
  FKindPages.resize(kLastFeatureType + 1);
  FKindPages[0] = page(QStringLiteral(" None "));
  // The Around choice is added before the positions, and the pages built here have no other
  // choice, so UpdatePageState can read Choices[0] as the Around choice.
  auto aroundFields = [&](TPage& P, const QString& Corner) {
    choice(P, QStringLiteral("Around:"), {QStringLiteral("Center of bearings"), Corner, QStringLiteral("Fixed Point")},
           [](const F& f) { return static_cast<const Around&>(f).AroundType; },
           [](F& f, int v) { static_cast<Around&>(f).AroundType = v; });
    corners(P);
    number(P, QStringLiteral("X Position:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Around&>(f).AroundXPos); },
           [](F& f, double v) { static_cast<Around&>(f).AroundXPos = RoundHalfUp(v); });
    number(P, QStringLiteral("Y Position:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Around&>(f).AroundYPos); },
           [](F& f, double v) { static_cast<Around&>(f).AroundYPos = RoundHalfUp(v); });
  };
  {
    auto p = page(QStringLiteral(" Outlines - Move "));
    number(*p, QStringLiteral("Horizontal:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Move&>(f).Horizontal); },
           [](F& f, double v) { static_cast<Move&>(f).Horizontal = RoundHalfUp(v); });
    number(*p, QStringLiteral("Vertical:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Move&>(f).Vertical); },
           [](F& f, double v) { static_cast<Move&>(f).Vertical = RoundHalfUp(v); });
    FKindPages[tfOutlineMove] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Outlines - Rotate "));
    // Hundredths keeps two decimals: 12.345 becomes RoundHalfUp(1234.5) / 100.
    number(*p, QStringLiteral("Angle (degrees):"), -360, 360, 2,
           [](const F& f) { return static_cast<const Rotate&>(f).Angle; },
           [](F& f, double v) { static_cast<Rotate&>(f).Angle = Hundredths(v); });
    aroundFields(*p, QStringLiteral("Corner or middle"));
    FKindPages[tfOutlineRotate] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Outlines - Scale "));
    // Two digits are shown, but Set stores RoundHalfUp of the value, a whole number.
    number(*p, QStringLiteral("Horizontal (%):"), 0.01, 1000, 2,
           [](const F& f) { return double(static_cast<const Scale&>(f).Horizontal); },
           [](F& f, double v) { static_cast<Scale&>(f).Horizontal = RoundHalfUp(v); });
    number(*p, QStringLiteral("Vertical (%):"), 0.01, 1000, 2,
           [](const F& f) { return double(static_cast<const Scale&>(f).Vertical); },
           [](F& f, double v) { static_cast<Scale&>(f).Vertical = RoundHalfUp(v); });
    aroundFields(*p, QStringLiteral("Corner or middle of glyph"));
    FKindPages[tfOutlineScale] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Outlines - Mirror "));
    flag(*p, QStringLiteral("Horizontal"), [](const F& f) { return static_cast<const Mirror&>(f).Horizontal; },
         [](F& f, bool v) { static_cast<Mirror&>(f).Horizontal = v; });
    flag(*p, QStringLiteral("Vertical"), [](const F& f) { return static_cast<const Mirror&>(f).Vertical; },
         [](F& f, bool v) { static_cast<Mirror&>(f).Vertical = v; });
    FKindPages[tfOutlineMirror] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Outlines - Skew "));
    number(*p, QStringLiteral("Horizontal:"), -1000, 1000, 2,
           [](const F& f) { return static_cast<const Skew&>(f).Horizontal; },
           [](F& f, double v) { static_cast<Skew&>(f).Horizontal = Hundredths(v); });
    number(*p, QStringLiteral("Vertical:"), -1000, 1000, 2,
           [](const F& f) { return static_cast<const Skew&>(f).Vertical; },
           [](F& f, double v) { static_cast<Skew&>(f).Vertical = Hundredths(v); });
    FKindPages[tfOutlineSkew] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Outlines - On Off Curve "));
    flag(*p, QStringLiteral("On Curve"), [](const F& f) { return static_cast<const OnOff&>(f).OnCurve; },
         [](F& f, bool v) { static_cast<OnOff&>(f).OnCurve = v; });
    FKindPages[tfOutlineOnOffCurve] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Metrics - Width "));
    number(*p, QStringLiteral("Width:"), 0, 65535, 0,
           [](const F& f) { return double(static_cast<const Width&>(f).Width); },
           [](F& f, double v) { static_cast<Width&>(f).Width = RoundHalfUp(v); });
    choice(*p, QStringLiteral("Adjust:"),
           {QStringLiteral("Both Sides"), QStringLiteral("Left Side"), QStringLiteral("Right Side")},
           [](const F& f) { return static_cast<const Width&>(f).Adjust; },
           [](F& f, int v) { static_cast<Width&>(f).Adjust = v; });
    FKindPages[tfMetricsWidth] = std::move(p);
  }
  {
    auto p = page(QStringLiteral(" Metrics - Bearings "));
    // The combo index is stored as the side type and compared with bcDoNothing in UpdatePageState.
    const QStringList types = {QStringLiteral("Set To"), QStringLiteral("Increase By"), QStringLiteral("Decrease By"),
                               QStringLiteral("Do  Nothing")};
    choice(*p, QStringLiteral("Left side:"), types,
           [](const F& f) { return static_cast<const Bearings&>(f).LeftSideType; },
           [](F& f, int v) { static_cast<Bearings&>(f).LeftSideType = v; });
    number(*p, QStringLiteral("Left Side Bearing:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Bearings&>(f).LeftSideValue); },
           [](F& f, double v) { static_cast<Bearings&>(f).LeftSideValue = RoundHalfUp(v); });
    choice(*p, QStringLiteral("Right side:"), types,
           [](const F& f) { return static_cast<const Bearings&>(f).RightSideType; },
           [](F& f, int v) { static_cast<Bearings&>(f).RightSideType = v; });
    number(*p, QStringLiteral("Right Side Bearing:"), -32768, 32767, 0,
           [](const F& f) { return double(static_cast<const Bearings&>(f).RightSideValue); },
           [](F& f, double v) { static_cast<Bearings&>(f).RightSideValue = RoundHalfUp(v); });
    FKindPages[tfMetricsBearings] = std::move(p);
  }
  // The three effects share the same two fields but each gets its own page.
  for (const auto& [type, title] : std::vector<std::pair<int, const char*>>{
           {tfEffectsBold, " Effects - Bold "}, {tfEffectsThin, " Effects - Thin "}, {tfEffectsHollow, " Effects - Hollow "}}) {
    auto p = page(QString::fromLatin1(title));
    number(*p, QStringLiteral("Horizontal:"), 0, 65535, 0,
           [](const F& f) { return double(static_cast<const Thick&>(f).Horizontal); },
           [](F& f, double v) { static_cast<Thick&>(f).Horizontal = RoundHalfUp(v); });
    number(*p, QStringLiteral("Vertical:"), 0, 65535, 0,
           [](const F& f) { return double(static_cast<const Thick&>(f).Vertical); },
           [](F& f, double v) { static_cast<Thick&>(f).Vertical = RoundHalfUp(v); });
    FKindPages[size_t(type)] = std::move(p);
  }
  // Every remaining type gets a "<No Settings>" page titled with a temporary feature's Name, so no
  // slot from kFirstFeatureType to kLastFeatureType is left null.
  for (int type = kFirstFeatureType; type <= kLastFeatureType; ++type)
    if (!FKindPages[size_t(type)]) {
      auto p = page(QStringLiteral(" %1 ").arg(QString::fromStdString(CreateTransformFeature(type)->Name)));
      p->Form->addRow(new QLabel(QStringLiteral("<No Settings>"), p->Widget));
      FKindPages[size_t(type)] = std::move(p);
    }
  FPages->setCurrentWidget(FKindPages[0]->Widget);
}

void TTransformForm::Commit() {
  // No current line, or one past the end, leaves nothing to write.
  if (FCurrent < 0 || size_t(FCurrent) >= FProgram.Count()) return;
  TBaseTransformFeature& f = FProgram.Items(size_t(FCurrent));
  TPage& p = *FKindPages[size_t(f.FeatureType)];
  // Only edited fields are written, so viewing a feature leaves its stored values as they were.
  for (auto& n : p.Numbers)
    if (n.Edited) n.Set(f, double(n.Edit->Value()));
  for (auto& c : p.Choices)
    if (c.Edited) c.Set(f, c.Box->currentIndex());
  for (auto& b : p.Flags)
    if (b.Edited) b.Set(f, b.Box->isChecked());
  // Only pages built by aroundFields have Corners, and only their features are cast to
  // TTransformFeatureAround.
  if (p.Corners && p.CornersEdited) static_cast<TTransformFeatureAround&>(f).AroundCorner = uint8_t(p.Corners->checkedId());
  // The line's description may depend on the values just written.
  RefreshLine(FCurrent);
}

void TTransformForm::ShowFeature(int Row) {
  FShowing = true;
  // An out-of-range row, such as -1 from an empty list, shows the None page.
  FCurrent = Row >= 0 && size_t(Row) < FProgram.Count() ? Row : -1;
  if (FCurrent < 0) {
    FPages->setCurrentWidget(FKindPages[0]->Widget);
  } else {
    const TBaseTransformFeature& f = FProgram.Items(size_t(FCurrent));
    TPage& p = *FKindPages[size_t(f.FeatureType)];
    for (auto& n : p.Numbers) {
      n.Edit->SetValue(n.Get(f));
      n.Edited = false;
    }
    for (auto& c : p.Choices) {
      c.Box->setCurrentIndex(c.Get(f));
      c.Edited = false;
    }
    for (auto& b : p.Flags) {
      b.Box->setChecked(b.Get(f));
      b.Edited = false;
    }
    if (p.Corners) {
      const int corner = static_cast<const TTransformFeatureAround&>(f).AroundCorner;
      // An id with no button leaves the previous corner checked.
      if (QAbstractButton* b = p.Corners->button(corner)) b->setChecked(true);
      p.CornersEdited = false;
    }
    FPages->setCurrentWidget(p.Widget);
  }
  FShowing = false;
  // Run after FShowing is cleared, so enabling follows the values just shown.
  UpdatePageState();
  UpdateButtons();
}

void TTransformForm::UpdatePageState() {
  if (FCurrent < 0) return;
  TPage& p = *FKindPages[size_t(FProgram.Items(size_t(FCurrent)).FeatureType)];
  if (p.Corners && !p.Choices.empty()) {
    // Around index 1 (corner) enables the corner buttons, 2 (Fixed Point) the X and Y positions, 0
    // neither.
    const int around = p.Choices[0].Box->currentIndex();
    for (QAbstractButton* b : p.Corners->buttons()) b->setEnabled(around == 1);
    for (auto& n : p.Numbers)
      if (n.Label.endsWith(QStringLiteral("Position:"))) n.Edit->setEnabled(around == 2);
  }
  // The Bearings page is recognised by its two choices, two numbers and the first choice's label.
  if (p.Choices.size() == 2 && p.Numbers.size() == 2 && p.Choices[0].Label == QStringLiteral("Left side:")) {
    p.Numbers[0].Edit->setEnabled(p.Choices[0].Box->currentIndex() != bcDoNothing);
    p.Numbers[1].Edit->setEnabled(p.Choices[1].Box->currentIndex() != bcDoNothing);
  }
}

void TTransformForm::RefreshLine(int Row) {
  if (QListWidgetItem* item = FList->item(Row))
    item->setText(QString::fromStdString(FProgram.Items(size_t(Row)).GetDescription()));
}

void TTransformForm::RebuildList() {
  FShowing = true;
  // FShowing covers the row changes that clear and addItem emit.
  FList->clear();
  for (size_t i = 0; i < FProgram.Count(); ++i)
    FList->addItem(QString::fromStdString(FProgram.Items(i).GetDescription()));
  FShowing = false;
}

void TTransformForm::SelectLine(int Row) {
  // The shown feature is saved before the row moves; setting the row under FShowing keeps the
  // row-change handler from committing and showing a second time.
  Commit();
  FShowing = true;
  FList->setCurrentRow(Row);
  FShowing = false;
  ShowFeature(Row);
}

void TTransformForm::AddFeature(int32_t FeatureType) {
  std::unique_ptr<TBaseTransformFeature> f = CreateTransformFeature(FeatureType);
  if (!f) return;
  Commit();
  // The list line is added before FProgram.Add, so list rows and program indexes stay equal.
  FList->addItem(QString::fromStdString(f->GetDescription()));
  FProgram.Add(std::move(f));
  SelectLine(int(FProgram.Count()) - 1);
}

void TTransformForm::RemoveFeature() {
  const int row = FCurrent;
  if (row < 0) return;
  Commit();
  FProgram.Remove(&FProgram.Items(size_t(row)));
  // Reset before SelectLine so its Commit does not write the page into whatever feature now sits
  // at the old index.
  FCurrent = -1;
  RebuildList();
  // Keeps the same row, or the last one: removing index 2 of 3 leaves 2 lines and selects min(2,
  // 1) = 1.
  SelectLine(FProgram.Count() == 0 ? -1 : std::min(row, int(FProgram.Count()) - 1));
}

void TTransformForm::MoveFeature(int Delta) {
  const int row = FCurrent, target = FCurrent + Delta;
  // Up on the first line or Down on the last does nothing.
  if (row < 0 || target < 0 || size_t(target) >= FProgram.Count()) return;
  Commit();
  FProgram.Move(size_t(row), size_t(target));
  FCurrent = -1;
  RebuildList();
  SelectLine(target);
}

void TTransformForm::ClearScript() {
  // No Commit: the page's edits are dropped with the script.
  FCurrent = -1;
  FProgram.Clear();
  RebuildList();
  ShowFeature(-1);
}

bool TTransformForm::OpenScript(const QString& FileName) {
  Commit();
  try {
    FProgram.LoadFromFile(FileName.toStdString());
  } catch (const std::exception& e) {
    // On a load error only the message shows; the list, label and selection are not touched.
    Message()(this, QString::fromStdString(e.what()));
    return false;
  }
  FProgramLabel->setText(QStringLiteral("Program (%1)").arg(QFileInfo(FileName).fileName()));
  FCurrent = -1;
  RebuildList();
  SelectLine(FProgram.Count() ? 0 : -1);
  return true;
}

bool TTransformForm::SaveScript(const QString& FileName) {
  Commit();
  try {
    FProgram.SaveToFile(FileName.toStdString());
  } catch (const std::exception& e) {
    Message()(this, QString::fromStdString(e.what()));
    return false;
  }
  FProgramLabel->setText(QStringLiteral("Program (%1)").arg(QFileInfo(FileName).fileName()));
  return true;
}

// Unlike OpenScript, nothing is committed, a failure shows no message and the label keeps its
// text.
void TTransformForm::LoadCurrentProgram(const QString& FileName) {
  try {
    FProgram.LoadFromFile(FileName.toStdString());
  } catch (const std::exception&) {
    return;  // a missing or damaged last program is not worth a message
  }
  FCurrent = -1;
  RebuildList();
  SelectLine(FProgram.Count() ? 0 : -1);
}

void TTransformForm::UpdateButtons() {
  QTreeWidgetItem* item = FTree->currentItem();
  FButtons[kAdd]->setEnabled(item && item->data(0, Qt::UserRole).isValid());
  FButtons[kRemove]->setEnabled(FCurrent >= 0);
  FButtons[kUp]->setEnabled(FCurrent > 0);
  FButtons[kDown]->setEnabled(FCurrent >= 0 && size_t(FCurrent) + 1 < FProgram.Count());
  FButtons[kSave]->setEnabled(FProgram.Count() > 0);
}

// The number field of the shown page with this label; null when no line is selected or no label
// matches.
TvnxExtendedSpinEdit* TTransformForm::Field(const QString& Label) const {
  if (FCurrent < 0) return nullptr;
  for (auto& n : FKindPages[size_t(FProgram.Items(size_t(FCurrent)).FeatureType)]->Numbers)
    if (n.Label == Label) return n.Edit;
  return nullptr;
}

QComboBox* TTransformForm::Choice(const QString& Label) const {
  if (FCurrent < 0) return nullptr;
  for (auto& c : FKindPages[size_t(FProgram.Items(size_t(FCurrent)).FeatureType)]->Choices)
    if (c.Label == Label) return c.Box;
  return nullptr;
}

QCheckBox* TTransformForm::Check(const QString& Text) const {
  if (FCurrent < 0) return nullptr;
  for (auto& b : FKindPages[size_t(FProgram.Items(size_t(FCurrent)).FeatureType)]->Flags)
    if (b.Box->text() == Text) return b.Box;
  return nullptr;
}

void TTransformForm::accept() {
  // Committed first so CheckSettings sees the values in the fields.
  Commit();
  // Refused here, before a run deletes tables and hinting.
  if (const std::string problem = FProgram.CheckSettings(); !problem.empty()) {
    Message()(this, QString::fromStdString(problem));
    return;
  }
  TRegistrySettings& s = TRegistrySettings::Instance();
  if (s.WarnBeforeExecutingGlyphTransformProgram()) {
    bool dontShowAgain = false;
    if (!Warning()(this, QStringLiteral("This operation is not undoable. Do you want to continue?"), dontShowAgain))
      return;
    // The "don't show again" choice is stored only after Yes.
    if (dontShowAgain) s.SetWarnBeforeExecutingGlyphTransformProgram(false);
  }
  QDialog::accept();
}

}  // namespace tsy
