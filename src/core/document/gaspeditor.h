#pragma once
// What the Grayscale dialog does to its working gasp table, without a
// widget: the rows, which controls a row enables, the bounds of its limit
// and every edit. The dialog shows this state and calls these edits, so the
// rules can be exercised (and fuzzed) without a window.
//
// Two rules go beyond the plain row list. A limit can only move between its
// neighbours; when the neighbours leave no room the limit cannot be edited at
// all (a field whose bounds meet would accept anything). And each check box
// owns exactly one behaviour bit: the symmetric flags of version 1 tables
// (bits 2 and 3) have boxes of their own and other bits are kept as loaded.
#include <cstdint>
#include <string>

namespace tsy {

class TTableGasp;

class TGaspEditor {
 public:
  enum TBit : int { bGridfit = 0, bGrayscale = 1, bSymmetricGridfit = 2, bSymmetricSmoothing = 3 };
  static constexpr int kBitCount = 4;
  struct TLimitBounds {
    bool Enabled = false;
    int Min = 0, Max = 0;
  };

  explicit TGaspEditor(TTableGasp& Table) : FTable(Table) {}

  int RowCount() const;
  // "%5d" of the limit, and the words for the behaviour.
  std::string LimitText(int Row) const;
  std::string FlagsText(int Row) const;
  static std::string BehaviorText(uint16_t Behavior);

  // Row -1 stands for no selection throughout.
  bool CanDelete(int Row) const;
  TLimitBounds LimitBounds(int Row) const;
  // False (and nothing changed) outside the bounds or for a fixed limit.
  bool SetLimit(int Row, int Limit);
  bool BehaviorBit(int Row, int Bit) const;
  // A symmetric bit makes the table version 1, which is where those bits
  // are defined.
  void SetBehaviorBit(int Row, int Bit, bool On);

  // With no range yet the first one must be the closing 65535.
  bool InsertLimitFixed() const { return RowCount() == 0; }
  // A range of that limit gets the two bits (its other bits stay); a new
  // limit is added in order. Returns the row of the range.
  int Insert(int Limit, bool Gridfit, bool Grayscale);
  void Delete(int Row);
  void DeleteAll();
  bool CanDeleteAll() const { return RowCount() > 0; }

  // Empty when the limits rise strictly, else the message for the user.
  std::string CheckOrder() const;

 private:
  bool Valid(int Row) const { return Row >= 0 && Row < RowCount(); }
  TTableGasp& FTable;
};

}  // namespace tsy
