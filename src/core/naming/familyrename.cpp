/*
 * Detects family and style renames by comparing two name tables, and carries them to records that
 * still hold the old text. FamilyAndStyleChanges compares IDs 1 and 2 language by language.
 * RecordsStillSaying counts the records that match a change, and FollowChange rewrites them; both
 * go through Follow, so they handle the same set of records. Texts are compared as Unicode,
 * decoded from each platform's stored form.
 */
#include "naming/familyrename.h"

#include <algorithm>

#include "fontfile/tables/name.h"
#include "naming/nametext.h"

namespace tsy {

namespace {

constexpr uint16_t kFamilyIDs[] = {1, 16, 21};
constexpr uint16_t kStyleIDs[] = {2, 17, 22};

// Picks the style IDs or the family IDs according to the change's kind.
bool HasID(bool Style, uint16_t NameID) {
  const auto& ids = Style ? kStyleIDs : kFamilyIDs;
  return std::find(std::begin(ids), std::end(ids), NameID) != std::end(ids);
}

// The record's text after the change, or nothing when the change does not
// reach it: a family or style record saying From, or (for a family) a full
// name that is From or starts with From and a blank.
bool Follow(const TNameChange& C, uint16_t NameID, const std::u16string& Text, std::u16string* Out) {
  if (HasID(C.Style, NameID) && Text == C.From) {
    if (Out) *Out = C.To;
    return true;
  }
  // A full name matches only when From is followed by a blank or the end. From "Acme" turns "Acme
  // Bold" into To plus " Bold", but "Acmeon" is left alone.
  if (!C.Style && NameID == 4 && Text.compare(0, C.From.size(), C.From) == 0 &&
      (Text.size() == C.From.size() || Text[C.From.size()] == u' ')) {
    if (Out) *Out = C.To + Text.substr(C.From.size());
    return true;
  }
  return false;
}

}  // namespace

std::vector<TNameChange> FamilyAndStyleChanges(const TTableName& Before, const TTableName& After) {
  std::vector<TNameChange> changes;
  for (size_t i = 0; i < Before.PlatformCount(); ++i) {
    const TNamePlatformList& p = Before.Platform(i);
    const TNamePlatformList* now = After.FindPlatform(p.PlatformID, p.EncodingID);
    if (!now) continue;
    for (const auto& g : p.Languages)
      for (uint16_t id : {uint16_t(1), uint16_t(2)}) {
        std::u16string was, is;
        // Skipped when the record is missing on either side or its text is unchanged. After is
        // searched by the same platform, encoding and language.
        if (!g->GetName(id, was) || !now->GetName(g->LanguageID, id, is) || was == is) continue;
        TNameChange c{id == 2, StoredToUnicode(was, p.PlatformID), StoredToUnicode(is, p.PlatformID)};
        // The first rename of a given old text wins; a later record renaming it differently is
        // ignored, as is any rename to empty text.
        const bool known = std::any_of(changes.begin(), changes.end(), [&](const TNameChange& k) {
          return k.Style == c.Style && k.From == c.From;
        });
        if (!known && !c.To.empty()) changes.push_back(std::move(c));
      }
  }
  return changes;
}

size_t RecordsStillSaying(const TTableName& Table, const TNameChange& Change) {
  size_t n = 0;
  for (size_t i = 0; i < Table.PlatformCount(); ++i) {
    const TNamePlatformList& p = Table.Platform(i);
    for (const auto& g : p.Languages)
      for (const auto& f : g->Fields)
        n += Follow(Change, f->NameID, StoredToUnicode(f->Text, p.PlatformID), nullptr);
  }
  return n;
}

void FollowChange(TTableName& Table, const TNameChange& Change) {
  for (size_t i = 0; i < Table.PlatformCount(); ++i) {
    TNamePlatformList& p = Table.Platform(i);
    for (auto& g : p.Languages)
      for (auto& f : g->Fields) {
        std::u16string to;
        // The new text is stored back in the platform's own encoding.
        if (Follow(Change, f->NameID, StoredToUnicode(f->Text, p.PlatformID), &to))
          f->Text = UnicodeToStored(to, p.PlatformID);
      }
  }
}

}  // namespace tsy
