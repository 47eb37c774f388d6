#pragma once
// The platform list of the table dialogs and the Find window: one line per
// platform/encoding pair of a font, sorted by caption without regard to case
// (the list itself never sorts: Qt would sort with case), each line keeping
// its pair. It starts at the pair chosen last anywhere in the program and
// stores the choice when asked.
#include <QListWidget>
#include <optional>

#include "settings/platforminformation.h"

namespace tsy {

class TRegistrySettings;
class TTableCmap;
class TTableName;

class TPlatformList : public QListWidget {
  Q_OBJECT
 public:
  explicit TPlatformList(QWidget* Parent = nullptr);

  // Fills Info and the lines from the tables (either may be missing); the
  // selection is kept on the same row when there still is one.
  void Fill(TPlatformInformation& Info, const TTableName* Name, const TTableCmap* Cmap);
  void SetLines(const TPlatformStrings& Lines);
  const TPlatformStrings& Lines() const { return FLines; }
  // Selects DefaultPlatformIndex of the lines.
  void SelectDefault(TRegistrySettings& Settings);
  void SelectEntry(TEncodingEntry Entry);
  std::optional<TEncodingEntry> SelectedEntry() const;
  // FindPlatformID and FindPlatformSpecificEncodingID of the selected line.
  void SaveChoice(TRegistrySettings& Settings) const;

 private:
  TPlatformStrings FLines;
};

}  // namespace tsy
