#include "dialogs/charactermappingform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/glyphlist.h"
#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "document/glyphoverview.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "widgets/glyphlistsetup.h"

namespace tsy {

namespace {

// A glyph row of the mapping dialog: the glyph, its index at x = 64 and the
// names of its characters from x = 108, with rules at x = 60 and 104.
class TMappingGlyphDelegate : public TGlyphItemDelegate {
 public:
  TMappingGlyphDelegate(const TCharacterToGlyphIndexMappingForm& Form, QObject* Parent)
      : TGlyphItemDelegate(Parent), FForm(Form) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TGlyphItemDelegate::paint(Painter, Option, Index);
    const int glyph = Index.data(TGlyphListModel::GlyphRole).toInt();
    Painter->save();
    Painter->setPen(TextInk(Option));
    const QRect r = Option.rect;
    const int baseline = DrawColumnRules(Painter, r, 104);
    const QFontMetrics metrics(Painter->font());
    Painter->drawText(r.left() + 64, baseline, FForm.FormatNumber(glyph));
    int offset = 0;
    for (uint32_t code : FForm.Editor().CodesOfGlyph(uint16_t(glyph))) {
      if (offset >= r.width()) break;
      const QString text = FForm.CharacterName(code) + QLatin1Char(';');
      Painter->drawText(r.left() + 108 + offset, baseline, text);
      offset += metrics.horizontalAdvance(text) + 8;
    }
    Painter->restore();
  }

 private:
  const TCharacterToGlyphIndexMappingForm& FForm;
};

}  // namespace

TCharacterToGlyphIndexMappingForm::TCharacterToGlyphIndexMappingForm(TTableCmap& Cmap, const TTrueTypeFont& Font,
                                                                     TPlatformInformation& Info,
                                                                     TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FCmap(Cmap), FFont(Font), FInfo(Info), FSettings(Settings), FEditor(Cmap) {
  setWindowTitle(QStringLiteral("Character to Glyph Index Mappings"));
  FEditor.SetHexadecimal(Settings.ValueHexadecimal());
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);

  auto* left = new QVBoxLayout;
  FPlatforms = AddPlatformsGroup(left, this);
  FEncodingGroup = new QGroupBox(QStringLiteral(" Encoding "), this);
  auto* encodingLayout = new QVBoxLayout(FEncodingGroup);
  auto* formatRow = new QFormLayout;
  FFormat = NewCmapFormatBox(FEncodingGroup);
  formatRow->addRow(QStringLiteral("&Format"), FFormat);
  encodingLayout->addLayout(formatRow);
  FUCS4 = new QPushButton(QStringLiteral("Include Microsoft Unicode mappings in Microsoft UCS-4"), FEncodingGroup);
  encodingLayout->addWidget(FUCS4);
  left->addWidget(FEncodingGroup);
  columns->addLayout(left, 2);

  auto* glyphs = new QGroupBox(QStringLiteral(" &Glyphs "), this);
  auto* glyphsLayout = new QVBoxLayout(glyphs);
  FGlyphs = NewSingleGlyphList(Font, AllGlyphs(Font), glyphs);
  FGlyphModel = FGlyphs->GlyphModel();
  FGlyphs->setItemDelegate(new TMappingGlyphDelegate(*this, FGlyphs));
  glyphsLayout->addWidget(FGlyphs);
  columns->addWidget(glyphs, 3);

  FMappingsGroup = new TGlyphMappingsGroup(FEditor, Font, this);
  columns->addWidget(FMappingsGroup, 2);

  FButtons = OkCancel(this, QStringLiteral("mappings"));
  layout->addWidget(FButtons);

  OnChoiceChanged(FPlatforms, this, [this] {
    if (!FUpdating) ShowSubtable();
  });
  OnChoiceChanged(FGlyphs, this, [this] {
    if (!FUpdating) ShowGlyphMappings();
  });
  connect(FFormat, &QComboBox::activated, this, &TCharacterToGlyphIndexMappingForm::cbEncodingFormatChange);
  connect(FUCS4, &QPushButton::clicked, this, &TCharacterToGlyphIndexMappingForm::btnUCS4Click);
  connect(FMappingsGroup, &TGlyphMappingsGroup::listChanged, this, &TCharacterToGlyphIndexMappingForm::UpdateEnabling);
  connect(FMappingsGroup, &TGlyphMappingsGroup::mappingsChanged, this,
          &TCharacterToGlyphIndexMappingForm::RepaintGlyphs);

  // PrepareMappings: the platform chosen last, the first glyph.
  FUpdating = true;
  FPlatforms->Fill(FInfo, Font.Name(), Font.Cmap());
  FPlatforms->SelectDefault(FSettings);
  if (Font.GlyphCount() > 0) FGlyphs->setCurrentIndex(FGlyphModel->index(0));
  FUpdating = false;
  FPlatforms->setFocus();
  ShowSubtable();
  ShowGlyphMappings();
  resize(1000, 560);
}

QString TCharacterToGlyphIndexMappingForm::FormatNumber(int64_t Value) const {
  return FMappingsGroup->FormatNumber(Value);
}

QString TCharacterToGlyphIndexMappingForm::CharacterName(uint32_t Code) const {
  return FMappingsGroup->CharacterName(Code);
}

int TCharacterToGlyphIndexMappingForm::ShownGlyph() const { return FMappingsGroup->Glyph(); }
QTreeWidget* TCharacterToGlyphIndexMappingForm::MappingList() const { return FMappingsGroup->List(); }
QLineEdit* TCharacterToGlyphIndexMappingForm::ValueField() const { return FMappingsGroup->ValueField(); }
QPushButton* TCharacterToGlyphIndexMappingForm::AddButton() const { return FMappingsGroup->AddButton(); }
QPushButton* TCharacterToGlyphIndexMappingForm::SelectButton() const { return FMappingsGroup->SelectButton(); }
QPushButton* TCharacterToGlyphIndexMappingForm::DeleteButton() const { return FMappingsGroup->DeleteButton(); }
QGroupBox* TCharacterToGlyphIndexMappingForm::MappingsGroup() const { return FMappingsGroup; }

void TCharacterToGlyphIndexMappingForm::SelectGlyph(int Glyph) {
  if (Glyph >= 0 && Glyph < FGlyphModel->rowCount()) FGlyphs->setCurrentIndex(FGlyphModel->index(Glyph));
}

void TCharacterToGlyphIndexMappingForm::ShowSubtable() {
  const std::optional<TEncodingEntry> entry = FPlatforms->SelectedEntry();
  if (entry) {
    const TCmapEncodingSubTable* before = FEditor.HasSelection() ? FEditor.Subtable() : nullptr;
    const bool same = FEditor.HasSelection() && FEditor.PlatformID() == entry->PlatformID &&
                      FEditor.EncodingID() == entry->EncodingID;
    FEditor.SelectSubtable(entry->PlatformID, entry->EncodingID);
    if (!same || before != FEditor.Subtable()) FMappingsGroup->Refill(0);
  }
  UpdateEnabling();
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::ShowGlyphMappings() {
  const int glyph = ChosenRow(FGlyphs);
  if (glyph != FMappingsGroup->Glyph()) {
    FMappingsGroup->SetGlyph(glyph);
    FMappingsGroup->Refill(0);
  }
  UpdateEnabling();
}

void TCharacterToGlyphIndexMappingForm::UpdateEnabling() {
  const bool hasPair = FPlatforms->count() > 0 && FEditor.HasSelection();
  const bool editable = hasPair && !FEditor.IsReadOnly();
  const bool hasGlyph = FFont.GlyphCount() > 0 && FMappingsGroup->Glyph() >= 0;
  FEncodingGroup->setEnabled(hasPair);
  FFormat->setEnabled(editable);
  FMappingsGroup->setEnabled(hasPair && hasGlyph);
  FMappingsGroup->EnableEditing(editable);
  FUCS4->setEnabled(FEditor.CanCopyToUcs4());
  ShowCmapFormat(FFormat, FEditor.Subtable());
}

void TCharacterToGlyphIndexMappingForm::RepaintGlyphs() { FGlyphs->viewport()->update(); }

void TCharacterToGlyphIndexMappingForm::AddCharacter(int64_t Code) { FMappingsGroup->AddCharacter(Code); }
void TCharacterToGlyphIndexMappingForm::btnAddSimpleClick() { FMappingsGroup->AddTyped(); }
void TCharacterToGlyphIndexMappingForm::btnAddAdvancedClick() { FMappingsGroup->AddPicked(); }
void TCharacterToGlyphIndexMappingForm::btnDeleteClick() { FMappingsGroup->DeleteSelected(); }
void TCharacterToGlyphIndexMappingForm::SpinUp() { FMappingsGroup->SpinUp(); }
void TCharacterToGlyphIndexMappingForm::SpinDown() { FMappingsGroup->SpinDown(); }

void TCharacterToGlyphIndexMappingForm::btnUCS4Click() {
  FEditor.CopyToUcs4();
  FMappingsGroup->Refill(0);
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::cbEncodingFormatChange(int Index) {
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  if (!t || Index < 0) return;
  if (ChangeCmapFormat(this, FEditor, uint16_t(FFormat->itemData(Index).toInt()))) FMappingsGroup->Refill(0);
  UpdateEnabling();
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::SavePlatformChoice() { FPlatforms->SaveChoice(FSettings); }

}  // namespace tsy
