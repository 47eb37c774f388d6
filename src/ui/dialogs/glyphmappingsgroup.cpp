#include "dialogs/glyphmappingsgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/checkednumber.h"
#include "controls/listchoice.h"
#include "controls/platformlist.h"
#include "controls/spinbutton.h"
#include "dialogs/addcharacterform.h"
#include "dialogs/glyphalreadymappedform.h"
#include "document/charactermappings.h"
#include "fontfile/tables/macglyphs.h"
#include "fontfile/truetypefont.h"
#include "unicode/unicodedata.h"

namespace tsy {

namespace {

TMappingPrompts& Prompts() {
  static TMappingPrompts prompts;
  return prompts;
}

}  // namespace

TMappingPrompts SetMappingPrompts(TMappingPrompts NewPrompts) {
  TMappingPrompts previous = std::move(Prompts());
  Prompts() = std::move(NewPrompts);
  return previous;
}

const TMappingPrompts& MappingPrompts() { return Prompts(); }

TPlatformList* AddPlatformsGroup(QBoxLayout* Column, QWidget* Parent) {
  auto* platforms = new QGroupBox(QStringLiteral(" &Platforms "), Parent);
  auto* platformsLayout = new QVBoxLayout(platforms);
  auto* list = new TPlatformList(platforms);
  platformsLayout->addWidget(list);
  Column->addWidget(platforms, 1);
  return list;
}

QComboBox* NewCmapFormatBox(QWidget* Parent) {
  auto* box = new QComboBox(Parent);
  for (const TCmapFormatName& f : kCmapFormatNames) box->addItem(QString::fromLatin1(f.Name), int(f.Format));
  return box;
}

void ShowCmapFormat(QComboBox* Box, const TCmapEncodingSubTable* Subtable) {
  const int index = Subtable ? Box->findData(int(Subtable->Format)) : -1;
  if (index >= 0) {
    Box->setCurrentIndex(index);
    Box->setEditable(false);
  } else if (Subtable) {
    Box->setCurrentIndex(-1);
    Box->setPlaceholderText(QStringLiteral("Format %1 (kept as it is)").arg(Subtable->Format));
  }
}

bool ChangeCmapFormat(QWidget* Parent, TCharacterMappingEditor& Editor, uint16_t Format) {
  const TCharacterMappingEditor::TFormatPlan plan = Editor.PlanFormatChange(Format);
  if (!plan.Possible) {
    MappingInform(Parent, QString::fromStdString(plan.Message));
    return false;
  }
  if (plan.Removed != 0 && !MappingAsk(Parent, QString::fromStdString(plan.Message))) return false;
  Editor.ChangeFormat(Format);
  return true;
}

void MappingInform(QWidget* Parent, const QString& Text) {
  if (Prompts().Inform)
    Prompts().Inform(Parent, Text);
  else
    QMessageBox::information(Parent, QStringLiteral("Information"), Text);
}

bool MappingAsk(QWidget* Parent, const QString& Text) {
  if (Prompts().Ask) return Prompts().Ask(Parent, Text);
  return QMessageBox::information(Parent, QStringLiteral("Information"), Text, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
}

int RunMappingDialog(QDialog& Dialog) { return Prompts().Run ? Prompts().Run(Dialog) : Dialog.exec(); }

TGlyphMappingsGroup::TGlyphMappingsGroup(TCharacterMappingEditor& Editor, const TTrueTypeFont& Font, QWidget* Parent)
    : QGroupBox(QStringLiteral(" &Mappings "), Parent), FEditor(Editor), FFont(Font) {
  auto* layout = new QVBoxLayout(this);
  FList = new QTreeWidget(this);
  FList->setHeaderLabels({QStringLiteral("Value"), QStringLiteral("Character Name")});
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setColumnWidth(0, 70);
  layout->addWidget(FList, 1);
  auto* valueRow = new QHBoxLayout;
  auto* valueLabel = new QLabel(QStringLiteral("&Value"), this);
  FValue = new QLineEdit(QStringLiteral("0"), this);
  valueLabel->setBuddy(FValue);
  auto* spin = new QVBoxLayout;
  spin->setSpacing(0);
  FUp = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arUp, this);
  FDown = new TvnxTimerSpeedButton(TvnxTimerSpeedButton::arDown, this);
  FUp->setFixedSize(16, 11);
  FDown->setFixedSize(16, 11);
  spin->addWidget(FUp);
  spin->addWidget(FDown);
  valueRow->addWidget(valueLabel);
  valueRow->addWidget(FValue, 1);
  valueRow->addLayout(spin);
  layout->addLayout(valueRow);
  auto* buttonsRow = new QHBoxLayout;
  FAdd = new QPushButton(QStringLiteral("&Add"), this);
  FSelect = new QPushButton(QStringLiteral("&Select..."), this);
  FDelete = new QPushButton(QStringLiteral("&Delete"), this);
  buttonsRow->addWidget(FAdd);
  buttonsRow->addWidget(FSelect);
  buttonsRow->addWidget(FDelete);
  layout->addLayout(buttonsRow);
  // Which other subtables an edit reaches, and the way to keep it to one.
  FSameInOthers = new QCheckBox(this);
  FSameInOthers->setChecked(FEditor.SameInOtherUnicodeSubtables());
  FSameInOthers->setVisible(false);
  layout->addWidget(FSameInOthers);
  connect(FSameInOthers, &QCheckBox::toggled, this,
          [this](bool On) { FEditor.SetSameInOtherUnicodeSubtables(On); });

  connect(FAdd, &QPushButton::clicked, this, &TGlyphMappingsGroup::AddTyped);
  connect(FSelect, &QPushButton::clicked, this, &TGlyphMappingsGroup::AddPicked);
  connect(FDelete, &QPushButton::clicked, this, &TGlyphMappingsGroup::DeleteSelected);
  connect(FUp, &TvnxTimerSpeedButton::clicked, this, &TGlyphMappingsGroup::SpinUp);
  connect(FDown, &TvnxTimerSpeedButton::clicked, this, &TGlyphMappingsGroup::SpinDown);
  connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!FUpdating) LineSelected();
  });
}

QString TGlyphMappingsGroup::FormatNumber(int64_t Value) const {
  return QString::fromStdString(FEditor.FormatNumber(Value));
}

QString TGlyphMappingsGroup::CharacterName(uint32_t Code) const {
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

void TGlyphMappingsGroup::Refill(int SelectRow) {
  QStringList others;
  for (auto [platform, encoding] : FEditor.OtherUnicodeSubtables())
    others << QStringLiteral("(%1, %2)").arg(platform).arg(encoding);
  // The subtables on a line of their own: on one line the box would widen
  // the dialog's column when it appears, and move the lists beside it from
  // under the user's next click.
  FSameInOthers->setText(
      QStringLiteral("Also &in the other Unicode subtables:\n%1").arg(others.join(QStringLiteral(", "))));
  FSameInOthers->setVisible(!others.isEmpty());
  FUpdating = true;
  FList->clear();
  if (FGlyph >= 0 && FEditor.HasSelection() && FEditor.Subtable())
    for (uint32_t code : FEditor.CodesOfGlyph(uint16_t(FGlyph))) {
      auto* item = new QTreeWidgetItem(FList, {FormatNumber(code), CharacterName(code)});
      item->setData(0, Qt::UserRole, code);
    }
  const int rows = FList->topLevelItemCount();
  if (rows > 0) FList->setCurrentItem(FList->topLevelItem(std::clamp(SelectRow, 0, rows - 1)));
  FUpdating = false;
  LineSelected();
}

void TGlyphMappingsGroup::LineSelected() {
  QTreeWidgetItem* item = ChosenItem(FList);
  FValue->setText(item ? item->text(0) : QStringLiteral("0"));
  emit listChanged();
}

void TGlyphMappingsGroup::EnableEditing(bool Editable) {
  for (QWidget* w : std::initializer_list<QWidget*>{FValue, FUp, FDown, FAdd, FSelect}) w->setEnabled(Editable);
  FDelete->setEnabled(Editable && ChosenItem(FList));
}

void TGlyphMappingsGroup::AddCharacter(int64_t Code) {
  if (Code < 0 || FGlyph < 0) return;
  using TStatus = TCharacterMappingEditor::TAddStatus;
  const uint16_t glyph = uint16_t(FGlyph);
  const TCharacterMappingEditor::TAddCheck check = FEditor.CheckAdd(glyph, Code);
  switch (check.Status) {
    case TStatus::Ignored:
      return;
    case TStatus::Refused:
    case TStatus::AlreadyThisGlyph:
      MappingInform(window(), QString::fromStdString(check.Message));
      return;
    case TStatus::MappedElsewhere: {
      TGlyphAlreadyMappedForm ask(QString::fromStdString(check.Message), FFont, check.OtherGlyph, window());
      if (RunMappingDialog(ask) != QDialog::Accepted) return;
      break;
    }
    case TStatus::Ok:
      break;
  }
  const TCharacterMappingEditor::TAddCheck added = FEditor.Add(glyph, uint32_t(Code));
  if (added.Status != TStatus::Ok) {
    MappingInform(window(), QString::fromStdString(added.Message));
    return;
  }
  const std::vector<uint32_t>& codes = FEditor.CodesOfGlyph(glyph);
  Refill(int(std::lower_bound(codes.begin(), codes.end(), uint32_t(Code)) - codes.begin()));
  emit mappingsChanged();
}

void TGlyphMappingsGroup::AddTyped() {
  const std::optional<uint32_t> code = ParseCheckedNumber(FValue->text().toStdString());
  if (!code) {
    MappingInform(window(), QStringLiteral("\"%1\" is not a character value. Type a decimal number, or a "
                                           "hexadecimal one after \"$\", \"0x\" or \"U+\".")
                                .arg(FValue->text()));
    return;
  }
  AddCharacter(int64_t(*code));
}

void TGlyphMappingsGroup::AddPicked() {
  const TCmapEncodingSubTable* t = FEditor.Subtable();
  if (!t || FGlyph < 0) return;
  TAddCharacterToGlyphIndexMappingForm pick(*t, FEditor.UsesMacCharacterSet(), FEditor.Hexadecimal(), window());
  if (RunMappingDialog(pick) != QDialog::Accepted) return;
  AddCharacter(pick.ChosenCode());
}

void TGlyphMappingsGroup::DeleteSelected() {
  QTreeWidgetItem* item = ChosenItem(FList);
  if (!item || FGlyph < 0) return;
  const int row = FList->indexOfTopLevelItem(item);
  FEditor.Delete(uint16_t(FGlyph), item->data(0, Qt::UserRole).toUInt());
  Refill(row);
  if (FList->topLevelItemCount() > 0) FDelete->setFocus();
  emit mappingsChanged();
}

void TGlyphMappingsGroup::SpinUp() {
  uint32_t value = ParseCheckedNumber(FValue->text().toStdString()).value_or(0);
  if (value < 0x10FFFF) ++value;
  FValue->setText(FormatNumber(value));
}

void TGlyphMappingsGroup::SpinDown() {
  uint32_t value = ParseCheckedNumber(FValue->text().toStdString()).value_or(0);
  if (value > 0) value = std::min<uint32_t>(value - 1, 0x10FFFF);
  FValue->setText(FormatNumber(value));
}

}  // namespace tsy
