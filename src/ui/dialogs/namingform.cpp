/*
 * Shows the working name table as a dialog: a platform/encoding list, the languages of the chosen
 * pair, and a grid of include rows for name IDs 0 to 7 kept by TNamingRows. A change of selection
 * runs FillLanguages, then ShowLanguageFields, then FRows->Load. Edits go back through
 * UpdateNaming and FRows->Store into the selected language group of FName. FFilling is set around
 * every change the code makes to the lists and fields, so the choice handlers and UpdateNaming
 * ignore the signals those changes raise. On OK, accept stores the rows and checks record sizes,
 * offers to carry a family or style rename into the other records (compared with the snapshot
 * FOriginal), and builds the table bytes before it closes.
 */
#include "dialogs/namingform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/listchoice.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "dialogs/addlocallanguagedataform.h"
#include "dialogs/advancededitform.h"
#include "dialogs/advancednamingform.h"
#include "dialogs/namingfieldedit.h"
#include "dialogs/namingrows.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/name.h"
#include "naming/familyrename.h"
#include "naming/languagechoice.h"
#include "naming/nametext.h"
#include "settings/registrysettings.h"

namespace tsy {

namespace {

// Builds the eight core row layouts once, in a function-local static, and returns them in grid
// order, name IDs 0 to 7. Only rows 0 and 7 have a memo title, so only they get a "..." button.
// Row 6 has a typing limit of 63; the others have 0, which means no limit.
const std::vector<TNamingRowLayout>& CoreRows() {
  static const std::vector<TNamingRowLayout> rows = {
      {0, "Include &copyright notice:", "Copyright Notice", 0},
      {1, "Include &font family name:", nullptr, 0},
      {2, "Include f&ont subfamily name:", nullptr, 0},
      {3, "Include &unique font identifier:", nullptr, 0},
      {4, "Include full fo&nt name:", nullptr, 0},
      {5, "Include ver&sion string:", nullptr, 0},
      {6, "Include postscript na&me:", nullptr, 63},
      {7, "Include &trademark:", "Trademark", 0},
  };
  return rows;
}

// The item data role under which each language entry stores its language ID as an unsigned number.
// SelectedGroup, SelectInitialPlatform and SaveSelection read it back.
constexpr int kLanguageRole = Qt::UserRole;

}  // namespace

TNamingForm::TNamingForm(TTableName& Working, const TTableCmap* Cmap, TPlatformInformation& Info,
                         TRegistrySettings& Settings, QWidget* Parent)
    : QDialog(Parent), FName(Working), FSettings(Settings), FOriginal(std::make_unique<TTableName>()) {
  // A deep snapshot of the table taken before any edit. accept compares it with FName to find
  // renamed families and styles.
  FOriginal->Assign(Working);
  setWindowTitle(QStringLiteral("Naming"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  FPlatformGroup = new QGroupBox(QStringLiteral(" &Platform "), this);
  auto* pl = new QVBoxLayout(FPlatformGroup);
  FPlatforms = new TPlatformList(FPlatformGroup);
  pl->addWidget(FPlatforms);
  FLanguageGroup = new QGroupBox(QStringLiteral(" &Language "), this);
  auto* ll = new QVBoxLayout(FLanguageGroup);
  FLanguages = new QListWidget(FLanguageGroup);
  FLanguages->setSelectionMode(QAbstractItemView::SingleSelection);
  ll->addWidget(FLanguages, 1);
  auto* lb = new QHBoxLayout;
  FAdd = new QPushButton(QStringLiteral("&Add..."), FLanguageGroup);
  FDelete = new QPushButton(QStringLiteral("&Delete"), FLanguageGroup);
  lb->addWidget(FAdd);
  lb->addWidget(FDelete);
  lb->addStretch(1);
  ll->addLayout(lb);
  left->addWidget(FPlatformGroup, 1);
  left->addWidget(FLanguageGroup, 1);
  top->addLayout(left, 2);

  FNamingGroup = new QGroupBox(QStringLiteral(" Naming "), this);
  auto* nl = new QVBoxLayout(FNamingGroup);
  auto* grid = new QGridLayout;
  // The rows are added to the grid in CoreRows order. FRows owns the row records, while their
  // widgets are children of FNamingGroup.
  FRows = std::make_unique<TNamingRows>(CoreRows(), FNamingGroup, grid);
  nl->addLayout(grid);
  nl->addStretch(1);
  auto* ab = new QHBoxLayout;
  ab->addStretch(1);
  FAdvanced = new QPushButton(QStringLiteral("Ad&vanced..."), FNamingGroup);
  ab->addWidget(FAdvanced);
  nl->addLayout(ab);
  top->addWidget(FNamingGroup, 5);
  outer->addLayout(top, 1);
  FButtons = OkCancel(this, QStringLiteral("naming"));
  outer->addWidget(FButtons);

  for (TNamingRow& row : FRows->Rows()) {
    // A click on an include box first enables or disables that row's field and then stores the
    // rows, so unchecking deletes the record at once.
    connect(row.Box, &QCheckBox::clicked, this, [this] {
      FRows->UpdateEnabled();
      UpdateNaming();
    });
    // editingFinished stores the text when the field loses focus or Enter is pressed, not on every
    // keystroke.
    connect(row.Field, &QLineEdit::editingFinished, this, &TNamingForm::UpdateNaming);
    if (row.More) {
      // The name ID is captured by value, so each "..." button opens the memo editor for its own
      // row.
      const uint16_t id = row.Layout.NameID;
      connect(row.More, &QToolButton::clicked, this, [this, id] { EditMemo(id); });
    }
  }
  // Both handlers do nothing while FFilling is set, so selecting items from code does not start a
  // second refill.
  OnChoiceChanged(FPlatforms, this, [this] {
    if (!FFilling) FillLanguages();
  });
  OnChoiceChanged(FLanguages, this, [this] {
    if (!FFilling) ShowLanguageFields();
  });
  connect(FAdd, &QPushButton::clicked, this, &TNamingForm::AddLanguage);
  connect(FDelete, &QPushButton::clicked, this, &TNamingForm::DeleteLanguage);
  connect(FAdvanced, &QPushButton::clicked, this, &TNamingForm::EditAdvanced);

  // Filling the platform list may move its selection. FFilling stops that from running
  // FillLanguages before SelectInitialPlatform makes the real first choice.
  FFilling = true;
  FPlatforms->Fill(Info, &FName, Cmap);
  FFilling = false;
  SelectInitialPlatform();
  resize(900, 460);
}

TNamingForm::~TNamingForm() = default;

std::optional<TEncodingEntry> TNamingForm::SelectedPair() const { return FPlatforms->SelectedEntry(); }

// Finds the pair's platform record in FName, then the language whose ID is stored on the chosen
// list item. Returns null when there is no pair, no chosen item, or no matching platform or
// language.
TNameLanguageList* TNamingForm::SelectedGroup() const {
  const std::optional<TEncodingEntry> pair = SelectedPair();
  QListWidgetItem* item = ChosenItem(FLanguages);
  if (!pair || !item) return nullptr;
  const TNamePlatformList* p = FName.FindPlatform(pair->PlatformID, pair->EncodingID);
  return p ? p->FindLanguage(uint16_t(item->data(kLanguageRole).toUInt())) : nullptr;
}

void TNamingForm::SelectInitialPlatform() {
  // With no pair to choose, all three groups are disabled and the rows are loaded from a null
  // group, so they show as unchecked and cannot be edited.
  if (FPlatforms->count() == 0) {
    for (QWidget* w : std::initializer_list<QWidget*>{FPlatformGroup, FLanguageGroup, FNamingGroup})
      w->setEnabled(false);
    ShowLanguageFields();
    return;
  }
  FFilling = true;
  // SelectDefault picks the pair remembered in FSettings. The handler is suppressed because
  // FillLanguages is called directly on the next line.
  FPlatforms->SelectDefault(FSettings);
  FFilling = false;
  FillLanguages();
  // The remembered language is selected only if the chosen pair has it; otherwise the first row
  // chosen by FillLanguages stays selected.
  const int language = FSettings.FindLanguageID();
  for (int i = 0; i < FLanguages->count(); ++i)
    if (FLanguages->item(i)->data(kLanguageRole).toInt() == language) {
      FFilling = true;
      FLanguages->setCurrentRow(i);
      FFilling = false;
      break;
    }
  ShowLanguageFields();
}

// Rebuilds the language list for the selected pair, sorted by caption without regard to case,
// selects the first row and loads its fields. For example, captions "german" and "English" are
// listed as "English", "german". stable_sort keeps table order for captions that differ only in
// case.
void TNamingForm::FillLanguages() {
  const std::optional<TEncodingEntry> pair = SelectedPair();
  if (!pair) return;
  FFilling = true;
  FLanguages->clear();
  // A pair with no platform record in FName, such as one that only comes from the cmap, gives an
  // empty list.
  if (const TNamePlatformList* p = FName.FindPlatform(pair->PlatformID, pair->EncodingID)) {
    std::vector<std::pair<QString, uint16_t>> lines;
    for (const auto& l : p->Languages)
      lines.emplace_back(QString::fromStdString(LanguageCaption(pair->PlatformID, l->LanguageID)), l->LanguageID);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
      return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [caption, id] : lines) {
      auto* item = new QListWidgetItem(caption, FLanguages);
      item->setData(kLanguageRole, uint32_t(id));
    }
  }
  if (FLanguages->count() > 0) FLanguages->setCurrentRow(0);
  FFilling = false;
  ShowLanguageFields();
}

// Loads the selected group into the rows; a null group gives unchecked "not included." rows.
// Delete and Advanced need a selected group. Add needs only a pair, because AddLanguage can create
// the platform record. Platform ID 3 is passed for text conversion when no pair is chosen.
void TNamingForm::ShowLanguageFields() {
  // FFilling makes UpdateNaming return at once if a signal raised while the fields are reloaded
  // reaches it.
  FFilling = true;
  TNameLanguageList* group = SelectedGroup();
  const bool on = group != nullptr;
  const std::optional<TEncodingEntry> pair = SelectedPair();
  FRows->Load(group, pair ? pair->PlatformID : 3);
  FNamingGroup->setEnabled(on);
  FDelete->setEnabled(on);
  FAdvanced->setEnabled(on);
  FAdd->setEnabled(pair.has_value());
  FRows->UpdateEnabled();
  FFilling = false;
}

// Writes the rows into the selected group. Returns without doing anything while filling or when no
// group is selected.
void TNamingForm::UpdateNaming() {
  if (FFilling) return;
  TNameLanguageList* group = SelectedGroup();
  if (!group) return;
  // SelectedPair cannot be empty here, because SelectedGroup returns non-null only when a pair is
  // chosen.
  const uint16_t platform = SelectedPair()->PlatformID;
  // The family name is cut to 31 characters, but only when the user edited
  // it: a longer name read from the font stays as it is.
  TNamingRow* family = FRows->Find(1);
  // Example: a typed family name of 40 UTF-16 units is cut to its first 31 and turned back into
  // escaped field text. The field is updated only if that text differs, so the field and the
  // stored record agree.
  if (family->Field->Edited()) {
    const std::u16string t = EscapedToNameText(family->Field->Escaped(), platform);
    if (t.size() > 31) {
      const QString back = EscapedToField(NameTextToEscaped(CutUtf16(t, 31), platform));
      if (back != family->Field->text()) family->Field->setText(back);
    }
  }
  // Store rewrites only edited or newly included rows and deletes the records of unchecked ones.
  FRows->Store(*group);
}

// Opens the long-text editor for the row with NameID. When the user accepts, the field holds the
// new text, marked edited if it changed, and UpdateNaming stores it. Cancelling changes nothing.
void TNamingForm::EditMemo(uint16_t NameID) {
  TNamingRow* row = FRows->Find(NameID);
  const std::optional<TEncodingEntry> pair = SelectedPair();
  if (!row || !pair) return;
  if (!EditRowInMemo(this, *row, pair->PlatformID, FSettings)) return;
  UpdateNaming();
}

// Appends an item for the new language and selects it with FFilling set, then loads the new
// group's fields once. The item goes at the end of the list, not in sorted place, until the list
// is next filled.
void TNamingForm::AddLanguageLine(uint16_t PlatformID, uint16_t LanguageID) {
  FFilling = true;
  auto* item = new QListWidgetItem(QString::fromStdString(LanguageCaption(PlatformID, LanguageID)), FLanguages);
  item->setData(kLanguageRole, uint32_t(LanguageID));
  FLanguages->setCurrentItem(item);
  FFilling = false;
  ShowLanguageFields();
}

void TNamingForm::AddLanguage() {
  const std::optional<TEncodingEntry> pair = SelectedPair();
  if (!pair) return;
  // Pending edits of the current group are stored before the add dialog opens, because the
  // selection then moves to the new language.
  UpdateNaming();
  // The platform record passed may be null when the pair is not in the table yet.
  TAddLocalLanguageDataForm add(AddableLanguages(pair->PlatformID, FName.FindPlatform(pair->PlatformID,
                                                                                      pair->EncodingID)),
                                this);
  if (TNamingHooks::Run(add) != QDialog::Accepted || !add.Choice()) return;
  const uint16_t id = add.Choice()->LanguageID;
  TNamePlatformList* p = FName.FindPlatform(pair->PlatformID, pair->EncodingID);
  // A pair without a platform record gets one before the language is added to it.
  if (!p) p = FName.AddPlatform(pair->PlatformID, pair->EncodingID);
  p->AddLanguage(id);
  AddLanguageLine(pair->PlatformID, id);
}

// Removes the selected group from its platform record and from the list, selects the entry now at
// the same row (or the last one), and reloads the fields. Example: deleting row 0 of three selects
// the new row 0; deleting row 2 of three selects row 1.
void TNamingForm::DeleteLanguage() {
  const std::optional<TEncodingEntry> pair = SelectedPair();
  TNameLanguageList* group = SelectedGroup();
  if (!pair || !group) return;
  // p is non-null here, because SelectedGroup found group through the same lookup.
  TNamePlatformList* p = FName.FindPlatform(pair->PlatformID, pair->EncodingID);
  for (size_t i = 0; i < p->Languages.size(); ++i)
    if (p->Languages[i].get() == group) {
      p->DeleteLanguage(i);
      break;
    }
  const int row = ChosenRow(FLanguages);
  FFilling = true;
  delete FLanguages->takeItem(row);
  if (FLanguages->count() > 0) FLanguages->setCurrentRow(std::min(row, FLanguages->count() - 1));
  else FLanguages->setCurrentRow(-1);
  FFilling = false;
  ShowLanguageFields();
}

// The core rows are stored first, so the advanced dialog works on the group as currently edited.
// Its fields are written into the group only when it is accepted.
void TNamingForm::EditAdvanced() {
  TNameLanguageList* group = SelectedGroup();
  if (!group) return;
  UpdateNaming();
  TAdvancedNamingForm advanced(*group, SelectedPair()->PlatformID, FSettings, this);
  if (TNamingHooks::Run(advanced) == QDialog::Accepted) advanced.StoreAdvancedFields();
}

// Runs four steps in order: store the rows, check record sizes, offer rename propagation, and
// build the table bytes. A size or build failure warns and returns, so the dialog stays open.
void TNamingForm::accept() {
  UpdateNaming();
  // Only rows that are checked and either edited or newly included are measured, so an unchanged
  // record already in the font never blocks OK.
  const int bad = FRows->OversizedRow();
  if (bad >= 0) {
    const TNamingRow& row = FRows->Rows()[size_t(bad)];
    TNamingHooks::Warn(this, QStringLiteral("The text of \"%1\" is longer than a name string can hold (65535 bytes).")
                                 .arg(row.Box->text().remove(QLatin1Char('&'))));
    row.Field->setFocus();
    return;
  }
  // Every other limit of the table (its whole string storage) shows here,
  // beside its cause, rather than when the font is saved.
  // A family or style renamed in one record: the typographic names and the
  // other platforms and languages that still say the old text are offered
  // the same change, or fontconfig and FreeType keep finding the old name.
  for (const TNameChange& c : FamilyAndStyleChanges(*FOriginal, FName)) {
    // A rename that no other record still gives is skipped without asking.
    const size_t others = RecordsStillSaying(FName, c);
    if (others == 0) continue;
    const QString question =
        QStringLiteral("%1 other name record(s) still give the %2 \"%3\" (typographic names, other languages or "
                       "platforms). Change them to \"%4\" as well?")
            .arg(others)
            .arg(c.Style ? QStringLiteral("style") : QStringLiteral("family"))
            .arg(QString::fromStdU16String(c.From), QString::fromStdU16String(c.To));
    // Declining leaves the other records as they are, and OK still goes on.
    if (TNamingHooks::Ask(this, question)) FollowChange(FName, c);
  }
  try {
    // The serialized bytes are thrown away. Only a thrown exception matters here: its message is
    // shown and the dialog stays open.
    TableBytes(FName);
  } catch (const std::exception& e) {
    TNamingHooks::Warn(this, QString::fromStdString(e.what()));
    return;
  }
  QDialog::accept();
}

// Stores the chosen pair and language for the next SelectInitialPlatform. Language groups left
// without records are removed from the working table.
void TNamingForm::SaveSelection() {
  FPlatforms->SaveChoice(FSettings);
  if (QListWidgetItem* item = ChosenItem(FLanguages))
    FSettings.SetFindLanguageID(int32_t(item->data(kLanguageRole).toUInt()));
  FName.RemoveEmptyLanguages();
}

}  // namespace tsy
