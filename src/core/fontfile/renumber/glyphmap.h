#pragma once
// Where every glyph goes when the glyph order changes: inserting, deleting,
// exchanging or reordering glyphs is one map from old indices to new ones,
// applied to each table in one pass whatever the number of glyphs moved.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsy {

class TGlyphMap {
public:
  // An old glyph without a new index: deleted.
  static constexpr int32_t kDeleted = -1;

  TGlyphMap() = default;
  // OldToNew[old] is the new index or kDeleted; NewCount the glyph count
  // after the change. New indices must be distinct and below NewCount; the
  // new indices no old glyph maps to are the inserted glyphs.
  TGlyphMap(std::vector<int32_t> OldToNew, size_t NewCount);

  // Count empty glyphs inserted at each position of At (old indices, sorted
  // or not, repeats allowed; OldCount means after the last glyph). A glyph
  // at or above an insertion point moves up by the glyphs inserted below it.
  static TGlyphMap Insertion(size_t OldCount, const std::vector<int32_t>& At, int Count = 1);
  // The glyphs of Deleted (duplicates and out-of-range indices ignored) go,
  // the others close up.
  static TGlyphMap Deletion(size_t OldCount, const std::vector<int32_t>& Deleted);
  // Glyphs A and B exchange their indices.
  static TGlyphMap Exchange(size_t Count, int32_t A, int32_t B);
  // NewOrder[new] is the old glyph placed at index new: a permutation of
  // 0 .. NewOrder.size() - 1.
  static TGlyphMap Permutation(const std::vector<int32_t>& NewOrder);

  size_t OldCount() const { return FOldToNew.size(); }
  size_t NewCount() const { return FNewCount; }
  // The new index of Old; kDeleted for a deleted glyph and for an index the
  // font never had (a reference past the last glyph points nowhere).
  int32_t New(int64_t Old) const {
    return Old >= 0 && uint64_t(Old) < FOldToNew.size() ? FOldToNew[size_t(Old)] : kDeleted;
  }
  // The old index that lands on New, or kDeleted for an inserted glyph.
  int32_t Old(int64_t New) const {
    return New >= 0 && uint64_t(New) < FNewToOld.size() ? FNewToOld[size_t(New)] : kDeleted;
  }
  // No glyph of the old font changes its number (glyphs appended at the end
  // at most): every table keeps its bytes.
  bool KeepsNumbers() const { return FKeepsNumbers; }
  // The old glyphs keep their relative order (insertions and deletions only):
  // sorted lists stay sorted.
  bool KeepsOrder() const { return FKeepsOrder; }
  bool DeletesAny() const { return FDeletesAny; }
  const std::vector<int32_t>& OldToNew() const { return FOldToNew; }
  const std::vector<int32_t>& NewToOld() const { return FNewToOld; }
  // The map that undoes this one on the surviving glyphs: new -> old.
  TGlyphMap Inverse() const;

private:
  std::vector<int32_t> FOldToNew;
  std::vector<int32_t> FNewToOld;
  size_t FNewCount = 0;
  bool FKeepsNumbers = true;
  bool FKeepsOrder = true;
  bool FDeletesAny = false;
};

// Values indexed by glyph, moved to their new indices in one pass; inserted
// glyphs get Fill. A vector shorter than the glyph count (a table that covers
// only the first glyphs) stays short: it ends after the last value it held.
template <class T>
std::vector<T> MapGlyphVector(const std::vector<T>& Values, const TGlyphMap& Map, const T& Fill) {
  size_t size = Map.NewCount();
  if (Values.size() < Map.OldCount()) {
    size = 0;
    for (size_t n = Map.NewCount(); n-- > 0;)
      if (const int32_t old = Map.Old(int64_t(n)); old != TGlyphMap::kDeleted && size_t(old) < Values.size()) {
        size = n + 1;
        break;
      }
  }
  std::vector<T> result(size, Fill);
  for (size_t n = 0; n < size; ++n)
    if (const int32_t old = Map.Old(int64_t(n)); old != TGlyphMap::kDeleted && size_t(old) < Values.size())
      result[n] = Values[size_t(old)];
  return result;
}

// A table that cannot be read well enough to be renumbered, or whose
// renumbered form cannot be written (a 16-bit offset that overflows). The
// caller drops the table and names it to the user.
class ERenumberError : public std::runtime_error {
public:
  explicit ERenumberError(const std::string& Message) : std::runtime_error(Message) {}
};

// A table that was read but whose renumbered form cannot be written without
// breaking it (an offset no repair brings within reach). Dropping a table
// the font could keep would lose what the user made, so the change of the
// glyph order is refused instead.
class EUnwritableTable : public ERenumberError {
public:
  using ERenumberError::ERenumberError;
};

}  // namespace tsy
