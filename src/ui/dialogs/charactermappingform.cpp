#include "dialogs/charactermappingform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/checkednumber.h"
#include "controls/glyphlist.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "controls/spinbutton.h"
#include "dialogs/addcharacterform.h"
#include "dialogs/glyphalreadymappedform.h"
#include "document/glyphoverview.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/truetypefont.h"
#include "settings/registrysettings.h"
#include "unicode/unicodedata.h"

namespace tsy {

namespace {

TMappingPrompts& Prompts() {
  static TMappingPrompts prompts;
  return prompts;
}

void Inform(QWidget* Parent, const QString& Text) {
  if (Prompts().Inform)
    Prompts().Inform(Parent, Text);
  else
    QMessageBox::information(Parent, QStringLiteral("Information"), Text);
}

bool Ask(QWidget* Parent, const QString& Text) {
  if (Prompts().Ask) return Prompts().Ask(Parent, Text);
  return QMessageBox::information(Parent, QStringLiteral("Information"), Text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
}

int RunDialog(QDialog& Dialog) { return Prompts().Run ? Prompts().Run(Dialog) : Dialog.exec(); }

// A glyph row of the mapping dialog: the glyph, its index at x = 64 and the
// names of its characters from x = 108, with rules at x = 60 and 104.
class TMappingGlyphDelegate : public TGlyphItemDelegate {
 public:
  TMappingGlyphDelegate(const TCharacterToGlyphIndexMappingForm& Form, QObject* Parent)
      : TGlyphItemDelegate(Parent), FForm(Form) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    TGlyphItemDelegate::paint(Painter, Option, Index);
    const int glyph = Index.data(TGlyphListModel::GlyphRole).toInt();
    const bool selected = Option.state & QStyle::State_Selected;
    Painter->save();
    Painter->setPen(selected ? Option.palette.color(QPalette::HighlightedText) : Option.palette.color(QPalette::Text));
    const QRect r = Option.rect;
    Painter->drawLine(r.left() + 60, r.top(), r.left() + 60, r.bottom());
    Painter->drawLine(r.left() + 104, r.top(), r.left() + 104, r.bottom());
    const QFontMetrics metrics(Painter->font());
    const int baseline = r.top() + 16 + metrics.ascent() / 2;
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

TMappingPrompts SetMappingPrompts(TMappingPrompts NewPrompts) {
  TMappingPrompts previous = std::move(Prompts());
  Prompts() = std::move(NewPrompts);
  return previous;
}

const TMappingPrompts& MappingPrompts() { return Prompts(); }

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
  auto* platforms = new QGroupBox(QStringLiteral(" &Platforms "), this);
  auto* platformsLayout = new QVBoxLayout(platforms);
  FPlatforms = new TPlatformList(platforms);
  platformsLayout->addWidget(FPlatforms);
  left->addWidget(platforms, 1);
  FEncodingGroup = new QGroupBox(QStringLiteral(" Encoding "), this);
  auto* encodingLayout = new QVBoxLayout(FEncodingGroup);
  auto* formatRow = new QFormLayout;
  FFormat = new QComboBox(FEncodingGroup);
  for (const TCmapFormatName& f : kCmapFormatNames) FFormat->addItem(QString::fromLatin1(f.Name), int(f.Format));
  formatRow->addRow(QStringLiteral("&Format"), FFormat);
  encodingLayout->addLayout(formatRow);
  FUCS4 = new QPushButton(QStringLiteral("Include Microsoft Unicode mappings in Microsoft UCS-4"), FEncodingGroup);
  encodingLayout->addWidget(FUCS4);
  left->addWidget(FEncodingGroup);
  columns->addLayout(left, 2);

  auto* glyphs = new QGroupBox(QStringLiteral(" &Glyphs "), this);
  auto* glyphsLayout = new QVBoxLayout(glyphs);
  FGlyphModel = new TGlyphListModel(&Font, this);
  std::vector<int> all(Font.GlyphCount());
  for (size_t g = 0; g < all.size(); ++g) all[g] = int(g);
  FGlyphModel->SetGlyphs(std::move(all));
  FGlyphs = new TGlyphListView(FGlyphModel, glyphs);
  FGlyphs->setSelectionMode(QAbstractItemView::SingleSelection);
  FGlyphs->setItemDelegate(new TMappingGlyphDelegate(*this, FGlyphs));
  glyphsLayout->addWidget(FGlyphs);
  columns->addWidget(glyphs, 3);

  FMappingsGroup = new QGroupBox(QStringLiteral(" &Mappings "), this);
  auto* mappingsLayout = new QVBoxLayout(FMappingsGroup);
  FMappings = new QTreeWidget(FMappingsGroup);
  FMappings->setHeaderLabels({QStringLiteral("Value"), QStringLiteral("Character Name")});
  FMappings->setRootIsDecorated(false);
  FMappings->setUniformRowHeights(true);
  FMappings->setSelectionMode(QAbstractItemView::SingleSelection);
  FMappings->setColumnWidth(0, 70);
  mappingsLayout->addWidget(FMappings, 1);
  auto* valueRow = new QHBoxLayout;
  auto* valueLabel = new QLabel(QStringLiteral("&Value"), FMappingsGroup);
  FValue = new QLineEdit(QStringLiteral("0"), FMappingsGroup);
  valueLabel->setBuddy(FValue);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  FUp = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arUp, FMappingsGroup);
  FDown = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arDown, FMappingsGroup);
  FUp->setFixedSize(16, 11);
  FDown->setFixedSize(16, 11);
  spin->addWidget(FUp);
  spin->addWidget(FDown);
  valueRow->addWidget(valueLabel);
  valueRow->addWidget(FValue, 1);
  valueRow->addLayout(spin);
  mappingsLayout->addLayout(valueRow);
  auto* buttonsRow = new QHBoxLayout;
  FAdd = new QPushButton(QStringLiteral("&Add"), FMappingsGroup);
  FSelect = new QPushButton(QStringLiteral("&Select..."), FMappingsGroup);
  FDelete = new QPushButton(QStringLiteral("&Delete"), FMappingsGroup);
  buttonsRow->addWidget(FAdd);
  buttonsRow->addWidget(FSelect);
  buttonsRow->addWidget(FDelete);
  mappingsLayout->addLayout(buttonsRow);
  columns->addWidget(FMappingsGroup, 2);

  FButtons = OkCancel(this, QStringLiteral("mappings"));
  layout->addWidget(FButtons);

  connect(FPlatforms, &QListWidget::currentRowChanged, this, [this] {
    if (!FUpdating) ShowSubtable();
  });
  connect(FGlyphs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!FUpdating) ShowGlyphMappings();
  });
  connect(FFormat, &QComboBox::activated, this, &TCharacterToGlyphIndexMappingForm::cbEncodingFormatChange);
  connect(FUCS4, &QPushButton::clicked, this, &TCharacterToGlyphIndexMappingForm::btnUCS4Click);
  connect(FAdd, &QPushButton::clicked, this, &TCharacterToGlyphIndexMappingForm::btnAddSimpleClick);
  connect(FSelect, &QPushButton::clicked, this, &TCharacterToGlyphIndexMappingForm::btnAddAdvancedClick);
  connect(FDelete, &QPushButton::clicked, this, &TCharacterToGlyphIndexMappingForm::btnDeleteClick);
  connect(FUp, &TvnxTimerSpeedButton::clicked, this, &TCharacterToGlyphIndexMappingForm::SpinUp);
  connect(FDown, &TvnxTimerSpeedButton::clicked, this, &TCharacterToGlyphIndexMappingForm::SpinDown);
  connect(FMappings, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!FUpdating) MappingSelected();
  });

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
  return QString::fromStdString(FEditor.FormatNumber(Value));
}

QString TCharacterToGlyphIndexMappingForm::CharacterName(uint32_t Code) const {
  uint32_t unicode = Code;
  bool known = true;
  if (FEditor.UsesMacCharacterSet()) {
    const int u = MacRomanToUnicode(int(Code));
    known = u > 0;
    unicode = uint32_t(u);
  }
  const std::string name = known ? UnicodeNameOf(unicode) : std::string();
  if (name.empty()) return QStringLiteral("<%1>").arg(FormatNumber(Code));
  return QString::fromStdString(name);
}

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
    if (!same || before != FEditor.Subtable()) RefillMappings(0);
  }
  UpdateEnabling();
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::ShowGlyphMappings() {
  const QModelIndex current = FGlyphs->currentIndex();
  const int glyph = current.isValid() ? current.row() : -1;
  if (glyph != FShownGlyph) {
    FShownGlyph = glyph;
    RefillMappings(0);
  }
  UpdateEnabling();
}

void TCharacterToGlyphIndexMappingForm::RefillMappings(int SelectRow) {
  FUpdating = true;
  FMappings->clear();
  if (FShownGlyph >= 0 && FEditor.Subtable())
    for (uint32_t code : FEditor.CodesOfGlyph(uint16_t(FShownGlyph))) {
      auto* item = new QTreeWidgetItem(FMappings, {FormatNumber(code), CharacterName(code)});
      item->setData(0, Qt::UserRole, code);
    }
  const int rows = FMappings->topLevelItemCount();
  if (rows > 0) FMappings->setCurrentItem(FMappings->topLevelItem(std::clamp(SelectRow, 0, rows - 1)));
  FUpdating = false;
  MappingSelected();
}

void TCharacterToGlyphIndexMappingForm::MappingSelected() {
  QTreeWidgetItem* item = FMappings->currentItem();
  const bool selected = item && item->isSelected();
  FValue->setText(selected ? item->text(0) : QStringLiteral("0"));
  UpdateEnabling();
}

void TCharacterToGlyphIndexMappingForm::UpdateEnabling() {
  const bool hasPair = FPlatforms->count() > 0 && FEditor.HasSelection();
  const bool editable = hasPair && !FEditor.IsReadOnly();
  const bool hasGlyph = FFont.GlyphCount() > 0 && FShownGlyph >= 0;
  FEncodingGroup->setEnabled(hasPair);
  FFormat->setEnabled(editable);
  FMappingsGroup->setEnabled(hasPair && hasGlyph);
  FValue->setEnabled(editable);
  FUp->setEnabled(editable);
  FDown->setEnabled(editable);
  FAdd->setEnabled(editable);
  FSelect->setEnabled(editable);
  QTreeWidgetItem* item = FMappings->currentItem();
  FDelete->setEnabled(editable && item && item->isSelected());
  FUCS4->setEnabled(FEditor.CanCopyToUcs4());
  // The format box shows the subtable's format; a subtable kept as bytes
  // shows its number.
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  const int index = t ? FFormat->findData(int(t->Format)) : -1;
  if (index >= 0) {
    FFormat->setCurrentIndex(index);
    FFormat->setEditable(false);
  } else if (t) {
    FFormat->setCurrentIndex(-1);
    FFormat->setPlaceholderText(QStringLiteral("Format %1 (kept as it is)").arg(t->Format));
  }
}

void TCharacterToGlyphIndexMappingForm::RepaintGlyphs() { FGlyphs->viewport()->update(); }

void TCharacterToGlyphIndexMappingForm::AddCharacter(int64_t Code) {
  if (Code < 0 || FShownGlyph < 0) return;
  using TStatus = TCharacterMappingEditor::TAddStatus;
  const uint16_t glyph = uint16_t(FShownGlyph);
  const TCharacterMappingEditor::TAddCheck check = FEditor.CheckAdd(glyph, Code);
  switch (check.Status) {
    case TStatus::Ignored:
      return;
    case TStatus::Refused:
    case TStatus::AlreadyThisGlyph:
      Inform(this, QString::fromStdString(check.Message));
      return;
    case TStatus::MappedElsewhere: {
      TGlyphAlreadyMappedForm ask(QString::fromStdString(check.Message), FFont, check.OtherGlyph, this);
      if (RunDialog(ask) != QDialog::Accepted) return;
      break;
    }
    case TStatus::Ok:
      break;
  }
  const TCharacterMappingEditor::TAddCheck added = FEditor.Add(glyph, uint32_t(Code));
  if (added.Status != TStatus::Ok) {
    Inform(this, QString::fromStdString(added.Message));
    return;
  }
  const std::vector<uint32_t>& codes = FEditor.CodesOfGlyph(glyph);
  const int row = int(std::lower_bound(codes.begin(), codes.end(), uint32_t(Code)) - codes.begin());
  RefillMappings(row);
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::btnAddSimpleClick() {
  const std::optional<uint32_t> code = ParseCheckedNumber(FValue->text().toStdString());
  if (!code) {
    Inform(this, QStringLiteral("\"%1\" is not a character value. Type a decimal number, or a hexadecimal one "
                                "after \"$\", \"0x\" or \"U+\".")
                     .arg(FValue->text()));
    return;
  }
  AddCharacter(int64_t(*code));
}

void TCharacterToGlyphIndexMappingForm::btnAddAdvancedClick() {
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  if (!t || FShownGlyph < 0) return;
  TAddCharacterToGlyphIndexMappingForm pick(*t, FEditor.UsesMacCharacterSet(), FEditor.Hexadecimal(), this);
  if (RunDialog(pick) != QDialog::Accepted) return;
  AddCharacter(pick.ChosenCode());
}

void TCharacterToGlyphIndexMappingForm::btnDeleteClick() {
  QTreeWidgetItem* item = FMappings->currentItem();
  if (!item || !item->isSelected() || FShownGlyph < 0) return;
  const int row = FMappings->indexOfTopLevelItem(item);
  FEditor.Delete(uint16_t(FShownGlyph), item->data(0, Qt::UserRole).toUInt());
  RefillMappings(row);
  if (FMappings->topLevelItemCount() > 0) FDelete->setFocus();
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::btnUCS4Click() {
  FEditor.CopyToUcs4();
  RefillMappings(0);
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::cbEncodingFormatChange(int Index) {
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  if (!t || Index < 0) return;
  const uint16_t format = uint16_t(FFormat->itemData(Index).toInt());
  const TCharacterMappingEditor::TFormatPlan plan = FEditor.PlanFormatChange(format);
  if (!plan.Possible) {
    Inform(this, QString::fromStdString(plan.Message));
  } else if (plan.Removed == 0 || Ask(this, QString::fromStdString(plan.Message))) {
    FEditor.ChangeFormat(format);
    RefillMappings(0);
  }
  UpdateEnabling();
  RepaintGlyphs();
}

void TCharacterToGlyphIndexMappingForm::SpinUp() {
  const std::optional<uint32_t> v = ParseCheckedNumber(FValue->text().toStdString());
  uint32_t value = v.value_or(0);
  if (value < 0x10FFFF) ++value;
  FValue->setText(FormatNumber(value));
}

void TCharacterToGlyphIndexMappingForm::SpinDown() {
  const std::optional<uint32_t> v = ParseCheckedNumber(FValue->text().toStdString());
  uint32_t value = v.value_or(0);
  if (value > 0) value = std::min<uint32_t>(value - 1, 0x10FFFF);
  FValue->setText(FormatNumber(value));
}

void TCharacterToGlyphIndexMappingForm::SavePlatformChoice() { FPlatforms->SaveChoice(FSettings); }

}  // namespace tsy
