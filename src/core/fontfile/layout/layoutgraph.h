#pragma once
// A layout table being written: a graph of small objects (subtables, coverage
// tables, anchors...) whose offsets are links, packed into bytes at the end.
// Identical objects are stored once; the packer places each object after all
// the objects that point to it and resolves 16-bit offsets that overflow by
// turning lookups into Extension lookups, by giving a far parent its own
// copy of a shared object, and by splitting a subtable too large for its
// own offsets into several subtables of the same lookup that mean the same.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tsy {

constexpr uint32_t kNoObject = UINT32_MAX;

// A glyph's class in a class definition (class 0 is never listed).
struct TGlyphClass {
  uint16_t Glyph;
  uint16_t Class;
};

// Where an object goes in the packed table: the header and the small tables
// every lookup reaches first, then the lookups' subtables, then whatever a
// 32-bit offset reaches (the targets of Extension subtables).
enum class TLayoutRegion : uint8_t { Header = 0, Subtable = 1, Far = 2 };

struct TLayoutLink {
  uint32_t Pos;     // of the offset field inside its object
  uint8_t Width;    // 2 or 4 bytes
  uint32_t Target;  // object the offset points to, counted from the start of the holder
};

struct TLayoutObject {
  std::vector<uint8_t> Bytes;
  std::vector<TLayoutLink> Links;
  TLayoutRegion Region = TLayoutRegion::Header;  // the least region; parents may push it further
};

// Raised when a count or value does not fit the field it is written to.
class ELayoutWriteError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Builds one object's bytes and links.
class TObjectWriter {
public:
  void U8(uint32_t V) { FObject.Bytes.push_back(uint8_t(V)); }
  void U16(uint64_t V, const char* What = "a count") {
    if (V > 0xFFFF) throw ELayoutWriteError(std::string(What) + " of " + std::to_string(V) + " does not fit 16 bits");
    FObject.Bytes.push_back(uint8_t(V >> 8));
    FObject.Bytes.push_back(uint8_t(V));
  }
  void U32(uint32_t V) {
    U16(V >> 16);
    U16(V & 0xFFFF);
  }
  void Raw(const uint8_t* Data, size_t Count) { FObject.Bytes.insert(FObject.Bytes.end(), Data, Data + Count); }
  // An offset to Target (kNoObject: a null offset).
  void Off16(uint32_t Target) { Link(Target, 2); }
  void Off32(uint32_t Target) { Link(Target, 4); }
  size_t Size() const { return FObject.Bytes.size(); }
  void SetU16(size_t Pos, uint16_t V) {
    FObject.Bytes[Pos] = uint8_t(V >> 8);
    FObject.Bytes[Pos + 1] = uint8_t(V);
  }
  TLayoutObject Take() { return std::move(FObject); }

private:
  void Link(uint32_t Target, uint8_t Width) {
    if (Target != kNoObject) FObject.Links.push_back({uint32_t(FObject.Bytes.size()), Width, Target});
    FObject.Bytes.insert(FObject.Bytes.end(), Width, 0);
  }
  TLayoutObject FObject;
};

// A coverage table of Glyphs (sorted, distinct) in its smaller format.
TObjectWriter CoverageObject(const std::vector<uint16_t>& Glyphs);
// A class definition of Classes (sorted by glyph, distinct, none of class 0)
// in its smaller format.
TObjectWriter ClassDefObject(const std::vector<TGlyphClass>& Classes);

// A lookup as the packer sees it: its object is rewritten when it becomes an
// Extension lookup.
struct TLayoutLookup {
  uint16_t Type = 0;
  uint16_t Flag = 0;
  uint16_t MarkFilteringSet = 0;  // written when Flag has bit 0x0010
  uint16_t ExtensionType = 0;     // 7 in GSUB, 9 in GPOS; 0 where the table has none
  bool Extension = false;         // written as Extension subtables pointing to the real ones
  std::vector<uint32_t> Subtables;
};

class TLayoutGraph {
public:
  // Adds an object, or returns an identical one added before when Share is set.
  uint32_t Add(TObjectWriter&& Writer, TLayoutRegion Region = TLayoutRegion::Header, bool Share = true);
  uint32_t AddLookup(TLayoutLookup Lookup);
  const TLayoutObject& Object(uint32_t Id) const { return FObjects[Id]; }
  size_t ObjectCount() const { return FObjects.size(); }

  // The table's bytes with Root first. Raises ELayoutWriteError when an
  // offset overflows beyond repair.
  std::vector<uint8_t> Pack(uint32_t Root);

  // Subtables Pack made by splitting larger ones; zero when none needed it.
  size_t SplitCount() const { return FSplits; }

private:
  struct TPlacement;
  void BuildLookup(uint32_t Id);
  // The subtable Id of a lookup of Lookup's type cut in two parts that,
  // in its place, mean what it meant; empty when it cannot be cut.
  std::vector<uint32_t> Split(const TLayoutLookup& Lookup, uint32_t Id);
  std::vector<uint32_t> SplitByCoverage(uint32_t Id, size_t CountAt, size_t RecordsAt, size_t RecordSize);
  std::vector<uint32_t> SplitPairClasses(uint32_t Id);
  TPlacement Place(uint32_t Root) const;
  std::vector<uint8_t> Serialize(const TPlacement& P) const;

  std::vector<TLayoutObject> FObjects;
  std::unordered_map<std::string, uint32_t> FShared;
  std::unordered_map<uint32_t, TLayoutLookup> FLookups;  // by object
  size_t FSplits = 0;
};

}  // namespace tsy
