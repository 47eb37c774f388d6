#pragma once
// A map from 32-bit keys to 32-bit values in one open-addressed array. The
// character index of a cmap subtable holds one entry per mapping, tens of
// thousands in a CJK font (and in a damaged one); a node-based map spent
// most of the load allocating and freeing those entries one by one.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsy {

class TFlatU32Map {
public:
  // No value may be kNone: it marks an empty slot.
  static constexpr uint32_t kNone = UINT32_MAX;

  void Clear() {
    FSlots.clear();
    FSlots.shrink_to_fit();
    FCount = 0;
    FShift = 64;
  }
  // Room for Count keys without growing.
  void Reserve(size_t Count) {
    if (Count * 2 > FSlots.size()) Rehash(Count * 2);
  }
  size_t Size() const { return FCount; }
  // The value of Key, kNone when absent.
  uint32_t Find(uint32_t Key) const {
    if (FCount == 0) return kNone;
    for (size_t i = Home(Key);; i = (i + 1) & (FSlots.size() - 1)) {
      const TSlot& s = FSlots[i];
      if (s.Value == kNone) return kNone;
      if (s.Key == Key) return s.Value;
    }
  }
  void Assign(uint32_t Key, uint32_t Value) { *Slot(Key) = Value; }
  // Sets Key only when it is absent.
  void AssignIfAbsent(uint32_t Key, uint32_t Value) {
    uint32_t* v = Slot(Key);
    if (*v == kNone) *v = Value;
  }

private:
  struct TSlot {
    uint32_t Key = 0;
    uint32_t Value = kNone;
  };
  size_t Home(uint32_t Key) const { return size_t((uint64_t(Key) * 0x9E3779B97F4A7C15ull) >> FShift); }
  // The value slot of Key, inserted as kNone when absent. At most half the
  // slots are used, so a probe always ends.
  uint32_t* Slot(uint32_t Key) {
    if ((FCount + 1) * 2 > FSlots.size()) Rehash((FCount + 1) * 2);
    for (size_t i = Home(Key);; i = (i + 1) & (FSlots.size() - 1)) {
      TSlot& s = FSlots[i];
      if (s.Value == kNone) {
        s.Key = Key;
        ++FCount;
        return &s.Value;
      }
      if (s.Key == Key) return &s.Value;
    }
  }
  void Rehash(size_t AtLeast) {
    size_t size = 16;
    unsigned bits = 4;
    while (size < AtLeast) size <<= 1, ++bits;
    std::vector<TSlot> old(size);
    old.swap(FSlots);
    FShift = 64 - bits;
    FCount = 0;
    for (const TSlot& s : old)
      if (s.Value != kNone) Assign(s.Key, s.Value);
  }

  std::vector<TSlot> FSlots;
  size_t FCount = 0;
  unsigned FShift = 64;
};

}  // namespace tsy
