#include "dialogs/glyphpropertiesform.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/numeric.h"
#include "controls/extendedspinedit.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/glyphmappingsgroup.h"
#include "document/fontmanager.h"
#include "document/glyphoverview.h"
#include "document/postscriptnames.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/hmtx.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/tables/post.h"
#include "fontfile/truetypefont.h"
#include "outline/contour.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

// Only characters a PostScript name may have, at most 63 of them.
class TGlyphNameValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& Input, int&) const override {
    return IsValidPostScriptName(Input.toStdString()) ? Acceptable : Invalid;
  }
};

QString TypeText(int Type) {
  QString name = QString::fromLatin1(GlyphTypeName(Type));
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

// trunc of a field's value: the dialog's metrics are whole numbers toward 0.
int Trunc(long double Value) { return int(std::trunc(double(Value))); }

}  // namespace

TGlyphPropertyValues GlyphPropertyValuesOf(const TTrueTypeFont& Font, int G) {
  TGlyphPropertyValues v;
  if (const TTableHmtx* hmtx = Font.Hmtx(); hmtx && size_t(G) < hmtx->Metrics.size()) {
    v.LeftSideBearing = hmtx->LeftSideBearing(G);
    v.AdvanceWidth = hmtx->AdvanceWidth(G);
  }
  if (const TTablePost* post = Font.Post(); post && post->HasGlyphNames()) {
    v.HasNames = size_t(G) < post->NameCount();
    v.Name = post->GetName(size_t(G));
  }
  // The bounds as the outline stands now, worked out on the side: the
  // dialog only reads the font.
  const TOutlineBase* outline = Font.Outlines.Items(size_t(G));
  if (outline->GetKind() != okEmpty) {
    TOutlineContours flat;
    outline->AddTransformedContours(flat, TOutlineTransform{});
    if (!flat.empty()) {
      const TFloatRect b = GetPointBounds(flat);
      v.XMin = RoundHalfUp(b.XMin);
      v.YMin = RoundHalfUp(b.YMin);
      v.XMax = RoundHalfUp(b.XMax);
      v.YMax = RoundHalfUp(b.YMax);
    }
  }
  return v;
}

TGlyphPropertiesForm::TGlyphPropertiesForm(const TTrueTypeFont& Font, int Glyph, TTableCmap& Cmap,
                                           const TGlyphPropertyValues& Values, TPlatformInformation& Info,
                                           TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent),
      FFont(Font),
      FGlyph(Glyph),
      FCmap(Cmap),
      FValues(Values),
      FInfo(Info),
      FSettings(Settings),
      FEditor(Cmap) {
  setWindowTitle(QStringLiteral("Properties"));
  FEditor.SetHexadecimal(Settings.ValueHexadecimal());
  auto* layout = new QVBoxLayout(this);
  FPages = new QTabWidget(this);
  FPages->addTab(BuildGeneralPage(), QStringLiteral("General"));
  FPages->addTab(BuildMappingsPage(), QStringLiteral("Mappings"));
  layout->addWidget(FPages, 1);
  layout->addWidget(OkCancel(this, QStringLiteral("glyphproperties")));

  // The platform chosen last anywhere in the program.
  FUpdating = true;
  FPlatforms->Fill(FInfo, Font.Name(), Font.Cmap());
  FPlatforms->SelectDefault(FSettings);
  FUpdating = false;
  OnChoiceChanged(FPlatforms, this, [this] {
    if (!FUpdating) ShowSubtable();
  });
  ShowSubtable();
  UpdateWhiteSpace();
}

QWidget* TGlyphPropertiesForm::BuildGeneralPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);

  auto* postscript = new QGroupBox(QStringLiteral(" Postscript "), page);
  auto* postscriptLayout = new QFormLayout(postscript);
  FName = new QComboBox(postscript);
  FName->setEditable(true);
  FName->setInsertPolicy(QComboBox::NoInsert);
  // Glyph names differ by case ("a" and "A"): completion keeps the case typed.
  FName->completer()->setCaseSensitivity(Qt::CaseSensitive);
  for (int i = 0; i < kStandardMacGlyphCount; ++i) FName->addItem(QString::fromLatin1(StandardMacGlyph(i).Name));
  FName->lineEdit()->setValidator(new TGlyphNameValidator(FName));
  FName->lineEdit()->setMaxLength(int(kMaxPostScriptNameLength));
  FName->setEditText(QString::fromStdString(FValues.Name));
  FName->setEnabled(FValues.HasNames);
  postscriptLayout->addRow(QStringLiteral("&Name"), FName);
  grid->addWidget(postscript, 0, 0, 1, 2);

  // The box as a diamond: YMax above, XMin left, XMax right, YMin below.
  auto* bounds = new QGroupBox(QStringLiteral(" Glyph Boundings "), page);
  auto* diamond = new QGridLayout(bounds);
  const int values[4] = {FValues.XMin, FValues.YMin, FValues.XMax, FValues.YMax};
  const char* const tips[4] = {"XMin", "YMin", "XMax", "YMax"};
  const int cells[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    FBounds[i] = new QLabel(QString::number(values[i]), bounds);
    FBounds[i]->setToolTip(QString::fromLatin1(tips[i]));
    FBounds[i]->setAlignment(Qt::AlignCenter);
    FBounds[i]->setFrameShape(QFrame::StyledPanel);
    FBounds[i]->setMinimumWidth(60);
    diamond->addWidget(FBounds[i], cells[i][0], cells[i][1]);
  }
  grid->addWidget(bounds, 1, 0);

  auto* metrics = new QGroupBox(QStringLiteral(" Glyph Metrics "), page);
  auto* metricsLayout = new QFormLayout(metrics);
  auto makeField = [&](const QString& Caption, long double Min, long double Max, int Value) {
    auto* field = new TvnxExtendedSpinEdit(metrics);
    field->SetDigits(0);
    field->SetMinValue(Min);
    field->SetMaxValue(Max);
    field->SetValue(Value);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-327680")) +
                           TvnxExtendedSpinEdit::ButtonWidth + 12);
    metricsLayout->addRow(Caption, field);
    connect(field, &QLineEdit::textChanged, this, &TGlyphPropertiesForm::UpdateWhiteSpace);
    return field;
  };
  FLsb = makeField(QStringLiteral("&Left Side Bearing"), -32768, 32767, FValues.LeftSideBearing);
  FAdvance = makeField(QStringLiteral("&Advance Width"), 0, 65535, FValues.AdvanceWidth);
  grid->addWidget(metrics, 1, 1);

  auto* information = new QGroupBox(QStringLiteral(" Glyph Information "), page);
  auto* info = new QGridLayout(information);
  info->addWidget(new QLabel(QStringLiteral("Type"), information), 0, 0);
  const int type = FFont.Outlines.Items(size_t(FGlyph))->GetKind() * 2 + (FValues.UsedByComposites ? 1 : 0);
  FType = new QLabel(TypeText(type), information);
  info->addWidget(FType, 0, 1, 1, 2);
  info->addWidget(new QLabel(QStringLiteral("White space before character:"), information), 1, 0);
  FBefore = new QLabel(information);
  FBeforeX = new QLabel(information);
  info->addWidget(FBefore, 1, 1);
  info->addWidget(FBeforeX, 1, 2);
  info->addWidget(new QLabel(QStringLiteral("White space after character:"), information), 2, 0);
  FAfter = new QLabel(information);
  FAfterX = new QLabel(information);
  info->addWidget(FAfter, 2, 1);
  info->addWidget(FAfterX, 2, 2);
  info->setColumnStretch(2, 1);
  grid->addWidget(information, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return page;
}

QWidget* TGlyphPropertiesForm::BuildMappingsPage() {
  auto* page = new QWidget(this);
  auto* columns = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  FPlatforms = AddPlatformsGroup(left, page);
  FEncodingGroup = new QGroupBox(QStringLiteral(" Encoding "), page);
  auto* encodingLayout = new QFormLayout(FEncodingGroup);
  FFormat = NewCmapFormatBox(FEncodingGroup);
  encodingLayout->addRow(QStringLiteral("&Format"), FFormat);
  left->addWidget(FEncodingGroup);
  columns->addLayout(left, 3);

  FMappingsGroup = new TGlyphMappingsGroup(FEditor, FFont, page);
  FMappingsGroup->SetGlyph(FGlyph);
  columns->addWidget(FMappingsGroup, 4);

  connect(FFormat, &QComboBox::activated, this, &TGlyphPropertiesForm::cbEncodingFormatChange);
  connect(FMappingsGroup, &TGlyphMappingsGroup::listChanged, this, &TGlyphPropertiesForm::UpdateEnabling);
  return page;
}

void TGlyphPropertiesForm::UpdateWhiteSpace() {
  const long double l = FLsb->Value(), a = FAdvance->Value();
  const bool empty = FFont.Outlines.Items(size_t(FGlyph))->GetKind() == okEmpty;
  if (empty) {
    FBefore->setText(QStringLiteral("-"));
    FAfter->setText(QStringLiteral("-"));
  } else {
    FBefore->setText(QString::asprintf("%d", Trunc(l)));
    FAfter->setText(QString::asprintf("%d", Trunc(a - l - FValues.XMax + FValues.XMin)));
  }
  FBeforeX->setText(QString::asprintf("( x = %d )", Trunc(FValues.XMin - l)));
  FAfterX->setText(QString::asprintf("( x = %d) ", Trunc(a - l + FValues.XMin)));
}

TGlyphPropertyValues TGlyphPropertiesForm::Result() const {
  TGlyphPropertyValues r = FValues;
  r.LeftSideBearing = Trunc(FLsb->Value());
  r.AdvanceWidth = Trunc(FAdvance->Value());
  if (r.HasNames) r.Name = FName->currentText().toStdString();
  return r;
}

void TGlyphPropertiesForm::accept() {
  // An unchanged name is accepted as the font has it: the user did not touch it.
  const std::string name = FName->currentText().toStdString();
  if (FValues.HasNames && name != FValues.Name) {
    if (name.empty()) {
      MappingInform(this, QStringLiteral("The glyph needs a name: the name field is empty."));
      return;
    }
    if (const TTablePost* post = FFont.Post())
      for (size_t g = 0; g < post->NameCount(); ++g)
        if (g != size_t(FGlyph) && post->GetName(g) == name) {
          MappingInform(this, QStringLiteral("The name \"%1\" is already the name of glyph %2. Every glyph needs a "
                                             "name of its own.")
                                  .arg(QString::fromStdString(name))
                                  .arg(g));
          return;
        }
  }
  QDialog::accept();
}

void TGlyphPropertiesForm::SavePlatformChoice() { FPlatforms->SaveChoice(FSettings); }

void TGlyphPropertiesForm::ShowSubtable() {
  // Showing a pair without a subtable only shows the subtable it would get:
  // the working copy changes with the first mapping added.
  if (const std::optional<TEncodingEntry> entry = FPlatforms->SelectedEntry())
    FEditor.SelectSubtable(entry->PlatformID, entry->EncodingID);
  FMappingsGroup->Refill(0);
}

void TGlyphPropertiesForm::UpdateEnabling() {
  const bool hasPair = FPlatforms->count() > 0 && FEditor.HasSelection();
  const bool editable = hasPair && !FEditor.IsReadOnly();
  FEncodingGroup->setEnabled(hasPair);
  FFormat->setEnabled(editable);
  FMappingsGroup->setEnabled(hasPair);
  FMappingsGroup->EnableEditing(editable);
  ShowCmapFormat(FFormat, FEditor.Subtable());
}

QGroupBox* TGlyphPropertiesForm::MappingsGroup() const { return FMappingsGroup; }
QTreeWidget* TGlyphPropertiesForm::MappingList() const { return FMappingsGroup->List(); }
QLineEdit* TGlyphPropertiesForm::ValueField() const { return FMappingsGroup->ValueField(); }
QPushButton* TGlyphPropertiesForm::AddButton() const { return FMappingsGroup->AddButton(); }
QPushButton* TGlyphPropertiesForm::DeleteButton() const { return FMappingsGroup->DeleteButton(); }

void TGlyphPropertiesForm::AddCharacter(int64_t Code) { FMappingsGroup->AddCharacter(Code); }
void TGlyphPropertiesForm::btnAddSimpleClick() { FMappingsGroup->AddTyped(); }
void TGlyphPropertiesForm::btnAddAdvancedClick() { FMappingsGroup->AddPicked(); }
void TGlyphPropertiesForm::btnDeleteClick() { FMappingsGroup->DeleteSelected(); }
void TGlyphPropertiesForm::SpinUp() { FMappingsGroup->SpinUp(); }
void TGlyphPropertiesForm::SpinDown() { FMappingsGroup->SpinDown(); }

void TGlyphPropertiesForm::cbEncodingFormatChange(int Index) {
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  if (!t || Index < 0) return;
  const uint16_t format = uint16_t(FFormat->itemData(Index).toInt());
  if (format == t->Format) return;
  ChangeCmapFormat(this, FEditor, format);
  FMappingsGroup->Refill(0);
}

bool EditGlyphProperties(TTrueTypeFontManager& Manager, int G, TRegistrySettings& Settings, QWidget* Parent) {
  const TTrueTypeFont& font = Manager.Font();
  if (G < 0 || size_t(G) >= font.GlyphCount()) return false;
  // The working copy: a font without a cmap table edits a new one, which
  // the commit leaves out (it changes a cmap only where there is one).
  TTableCmap cmap;
  if (const TTableCmap* live = font.Cmap()) cmap.Assign(*live);
  TGlyphPropertyValues values = GlyphPropertyValuesOf(font, G);
  values.UsedByComposites = !Manager.MemberIndex().DirectUsers(G).empty();
  TPlatformInformation info = Manager.PlatformInformation();
  TGlyphPropertiesForm dialog(font, G, cmap, values, info, Settings, Parent);
  if (TDialogTableEditor::RunModal(dialog) != QDialog::Accepted) return false;
  dialog.SavePlatformChoice();
  const TGlyphPropertyValues result = dialog.Result();
  return Manager.CommitGlyphProperties(G, &cmap, result.LeftSideBearing, result.AdvanceWidth, result.Name);
}

}  // namespace tsy
