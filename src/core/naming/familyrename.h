#pragma once
// A family or style renamed in one record of the name table: the other
// records that still carry the old text (the typographic and WWS names of
// the language, the other languages and platforms). fontconfig lists every
// family a font names and FreeType prefers the typographic one, so a record
// left behind keeps the font findable under its old name.
#include <cstdint>
#include <string>
#include <vector>

namespace tsy {

class TTableName;

struct TNameChange {
  bool Style = false;  // false: a family (IDs 1, 16, 21); true: a style (2, 17, 22)
  std::u16string From, To;  // Unicode text
};

// The family and style texts that a record with ID 1 or 2 had in Before and
// has no longer in After, each old text once, in table order.
std::vector<TNameChange> FamilyAndStyleChanges(const TTableName& Before, const TTableName& After);

// The records of Table, on every platform and in every language, with an ID
// of the change's kind that still say From, and for a family the full names
// (ID 4) that begin with it.
size_t RecordsStillSaying(const TTableName& Table, const TNameChange& Change);

// Sets those records to To, a full name's beginning only (stored in each
// platform's own characters).
void FollowChange(TTableName& Table, const TNameChange& Change);

}  // namespace tsy
