#pragma once
// The rows of the two naming dialogs: a check box ("Include ..."), an
// escaped text field and, for long texts, a "..." button, one row a name ID.
// Loading and storing follow one rule: a record the user did not touch is
// never rewritten, so that OK without an edit changes no byte.
#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QCheckBox;
class QGridLayout;
class QToolButton;
class QWidget;

namespace tsy {

class TNameLanguageList;
class TNamingFieldEdit;
class TRegistrySettings;

struct TNamingRowLayout {
  uint16_t NameID;
  const char* Caption;
  const char* MemoTitle;  // nullptr: no "..." button
  int TypingLimit;        // 0: none
};

struct TNamingRow {
  TNamingRowLayout Layout;
  QCheckBox* Box = nullptr;
  TNamingFieldEdit* Field = nullptr;
  QToolButton* More = nullptr;
  bool WasIncluded = false;
};

class TNamingRows {
 public:
  // Adds one grid row per layout to Grid, children of Parent.
  TNamingRows(const std::vector<TNamingRowLayout>& Layouts, QWidget* Parent, QGridLayout* Grid);
  // Shows Group's records as escaped text of Platform ("not included." for
  // missing ones); Group may be null (all rows empty and unchecked).
  void Load(const TNameLanguageList* Group, uint16_t Platform);
  // Enables each field and "..." button exactly when its box is checked.
  void UpdateEnabled();
  // The first row whose text would not fit a record, or -1.
  int OversizedRow() const;
  // Writes edited and newly included rows into Group and deletes the
  // records of unchecked rows.
  void Store(TNameLanguageList& Group) const;
  TNamingRow* Find(uint16_t NameID);
  std::vector<TNamingRow>& Rows() { return FRows; }

 private:
  std::vector<TNamingRow> FRows;
  uint16_t FPlatform = 3;
};

// The "..." button of Row: runs the memo dialog on the row's text, and a
// changed text goes back into the field, marked edited. False when the user
// cancelled.
bool EditRowInMemo(QWidget* Parent, TNamingRow& Row, uint16_t PlatformID, TRegistrySettings& Settings);

extern const char* const kNotIncluded;  // "not included."

}  // namespace tsy
