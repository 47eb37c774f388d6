/*
 * The list is built from TPlatformStrings, either computed by FillPlatformLines or given directly.
 * FLines stays parallel to the items, so row i is FLines[i]. Selection goes through the listchoice
 * helpers, and settings are read by DefaultPlatformIndex and written by SaveChoice.
 */
#include "controls/platformlist.h"

#include "controls/listchoice.h"

#include <QScrollBar>
#include <algorithm>

#include "document/platformlines.h"
#include "settings/registrysettings.h"

namespace tsy {

TPlatformList::TPlatformList(QWidget* Parent) : QListWidget(Parent) {
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TPlatformList::Fill(TPlatformInformation& Info, const TTableName* Name, const TTableCmap* Cmap) {
  TPlatformStrings lines;
  FillPlatformLines(Info, lines, Name, Cmap);
  SetLines(lines);
}

void TPlatformList::SetLines(const TPlatformStrings& Lines) {
  // The row is taken before clear(), since clearing drops both the selection and the current row.
  const int chosen = ChosenRow(this);
  const int row = chosen >= 0 ? chosen : currentRow();
  FLines = Lines;
  clear();
  for (const TPlatformLine& line : FLines) addItem(QString::fromStdString(line.Text));
  // The old row is clamped to the new count, so row 5 with 3 lines becomes row 2. Nothing is set
  // when the list is empty or when no row was chosen or current before.
  if (row >= 0 && count() > 0) setCurrentRow(std::min(row, count() - 1));
  // Wide enough for its longest line ("Unicode 2.0 and onwards semantics,
  // full") beside a vertical scroll bar, so no line hides behind a
  // horizontal one.
  setMinimumWidth(sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}

void TPlatformList::SelectDefault(TRegistrySettings& Settings) {
  const int index = DefaultPlatformIndex(Settings, FLines);
  // A negative index leaves the selection as it is.
  if (index >= 0) setCurrentRow(index);
}

void TPlatformList::SelectEntry(TEncodingEntry Entry) {
  // The first line with an equal entry is chosen. When no line matches, the selection stays.
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].Entry == Entry) {
      setCurrentRow(int(i));
      return;
    }
}

std::optional<TEncodingEntry> TPlatformList::SelectedEntry() const {
  const int row = ChosenRow(this);
  // With nothing selected, or a row beyond FLines, there is no entry.
  if (row < 0 || size_t(row) >= FLines.size()) return std::nullopt;
  return FLines[size_t(row)].Entry;
}

void TPlatformList::SaveChoice(TRegistrySettings& Settings) const {
  // Without a selected line, nothing is written.
  if (const auto entry = SelectedEntry()) {
    Settings.SetFindPlatformID(entry->PlatformID);
    Settings.SetFindPlatformSpecificEncodingID(entry->EncodingID);
  }
}

}  // namespace tsy
