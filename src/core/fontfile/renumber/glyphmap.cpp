/*
 * Builds the glyph map and checks it. Every factory only fills an old-to-new vector and hands it
 * to the constructor. The constructor derives the new-to-old vector, rejects repeated or
 * out-of-range new indices and sets the flags renumberers use to skip work. Inverse reuses the
 * constructor with the two vectors swapped.
 */
#include "fontfile/renumber/glyphmap.h"

#include <algorithm>

namespace tsy {

TGlyphMap::TGlyphMap(std::vector<int32_t> OldToNew, size_t NewCount)
    : FOldToNew(std::move(OldToNew)), FNewToOld(NewCount, kDeleted), FNewCount(NewCount) {
  // Holds the last surviving new index; a smaller one after it means the old order is broken.
  int32_t last = -1;
  for (size_t old = 0; old < FOldToNew.size(); ++old) {
    const int32_t n = FOldToNew[old];
    if (n == kDeleted) {
      FDeletesAny = true;
      continue;
    }
    // A slot of FNewToOld that no longer holds kDeleted reveals a repeated new index; slots still
    // kDeleted after the loop are the inserted glyphs.
    if (n < 0 || size_t(n) >= NewCount || FNewToOld[size_t(n)] != kDeleted)
      throw std::invalid_argument("TGlyphMap: new glyph indices must be distinct and below the new count");
    FNewToOld[size_t(n)] = int32_t(old);
    if (size_t(n) != old) FKeepsNumbers = false;
    if (n < last) FKeepsOrder = false;
    last = n;
  }
}

TGlyphMap TGlyphMap::Insertion(size_t OldCount, const std::vector<int32_t>& At, int Count) {
  // below[i]: glyphs inserted at positions <= i, by a prefix sum over the
  // positions, so any number of insertions costs one pass.
  std::vector<int64_t> inserts(OldCount + 1, 0);
  int64_t total = 0;
  for (int32_t a : At) {
    if (a < 0 || size_t(a) > OldCount) throw std::out_of_range("TGlyphMap: insertion point out of range");
    inserts[size_t(a)] += std::max(Count, 0);
    total += std::max(Count, 0);
  }
  std::vector<int32_t> oldToNew(OldCount);
  int64_t shift = 0;
  // Example: OldCount 3, At {1, 1, 3}. inserts is 2 at index 1 and 1 at index 3, so the map is 0,
  // 3, 4 and NewCount is 6. The count at index OldCount only adds to the total, as glyphs after
  // the last one.
  for (size_t old = 0; old < OldCount; ++old) {
    shift += inserts[old];
    oldToNew[old] = int32_t(int64_t(old) + shift);
  }
  return TGlyphMap(std::move(oldToNew), size_t(int64_t(OldCount) + total));
}

TGlyphMap TGlyphMap::Deletion(size_t OldCount, const std::vector<int32_t>& Deleted) {
  std::vector<int32_t> oldToNew(OldCount, 0);
  for (int32_t d : Deleted)
    if (d >= 0 && size_t(d) < OldCount) oldToNew[size_t(d)] = kDeleted;
  // Survivors are numbered in old order, so marking an index kDeleted twice changes nothing.
  // Example: deleting {1} of four glyphs gives 0, deleted, 1, 2.
  int32_t next = 0;
  for (int32_t& n : oldToNew)
    if (n != kDeleted) n = next++;
  return TGlyphMap(std::move(oldToNew), size_t(next));
}

TGlyphMap TGlyphMap::Exchange(size_t Count, int32_t A, int32_t B) {
  if (A < 0 || B < 0 || size_t(A) >= Count || size_t(B) >= Count)
    throw std::out_of_range("TGlyphMap: exchanged glyph out of range");
  std::vector<int32_t> oldToNew(Count);
  for (size_t i = 0; i < Count; ++i) oldToNew[i] = int32_t(i);
  std::swap(oldToNew[size_t(A)], oldToNew[size_t(B)]);
  return TGlyphMap(std::move(oldToNew), Count);
}

TGlyphMap TGlyphMap::Permutation(const std::vector<int32_t>& NewOrder) {
  std::vector<int32_t> oldToNew(NewOrder.size(), kDeleted);
  for (size_t n = 0; n < NewOrder.size(); ++n) {
    const int32_t old = NewOrder[n];
    if (old < 0 || size_t(old) >= NewOrder.size() || oldToNew[size_t(old)] != kDeleted)
      throw std::invalid_argument("TGlyphMap: not a permutation");
    oldToNew[size_t(old)] = int32_t(n);
  }
  return TGlyphMap(std::move(oldToNew), NewOrder.size());
}

TGlyphMap TGlyphMap::Inverse() const {
  // Inserted glyphs, kDeleted in FNewToOld, become deleted glyphs of the inverse.
  return TGlyphMap(FNewToOld, FOldToNew.size());
}

}  // namespace tsy
