/*
 * Adapts a gasp table to a row-per-range editor, where each row is one range. A range is read
 * through FTable's Range and changed by copying it, editing the copy and handing it back through
 * SetRange. A limit may only move strictly between its neighbours, and the last row's limit cannot
 * be edited. Behaviour bits are toggled one at a time, and setting a symmetric bit lifts the table
 * version. Insert either rewrites the two rendering bits of a range with the same limit or adds a
 * new range and then finds its row. CheckOrder reports the first pair of limits that fails to
 * rise.
 */
#include "document/gaspeditor.h"

#include <cstdio>

#include "fontfile/fontexception.h"
#include "fontfile/tables/gasp.h"

namespace tsy {

int TGaspEditor::RowCount() const { return int(FTable.RangeCount()); }

// Rows outside the table, including -1 for no selection, give empty text rather than failing.
std::string TGaspEditor::LimitText(int Row) const {
  return Valid(Row) ? Format("%5d", int(FTable.Range(size_t(Row)).MaxPPEM)) : std::string();
}

std::string TGaspEditor::FlagsText(int Row) const {
  return Valid(Row) ? BehaviorText(FTable.Range(size_t(Row)).Behavior) : std::string();
}

// Bits 0 and 1 pick one of three phrases, bits 2 and 3 add symmetric phrases after a semicolon
// (capitalised when they come first), and any higher bits are shown in hex. Example: 6 gives
// "Grayscale rendering; symmetric gridfitting", 4 alone gives "Symmetric gridfitting" and 0 gives
// an empty string.
std::string TGaspEditor::BehaviorText(uint16_t Behavior) {
  std::string text;
  switch (Behavior & 3) {
    case 1:
      text = "Gridfitting";
      break;
    case 2:
      text = "Grayscale rendering";
      break;
    case 3:
      text = "Gridfitting and grayscale rendering";
      break;
    default:
      break;
  }
  std::string symmetric;
  if (Behavior & 4) symmetric = "symmetric gridfitting";
  if (Behavior & 8) symmetric += std::string(symmetric.empty() ? "" : ", ") + "symmetric smoothing";
  if (!symmetric.empty()) {
    if (text.empty()) symmetric[0] = 'S';
    text += (text.empty() ? "" : "; ") + symmetric;
  }
  if (Behavior & 0xFFF0) text += Format("%sother bits $%.4x", text.empty() ? "" : "; ", Behavior & 0xFFF0);
  return text;
}

// Example: with three rows, rows 0 and 1 can be deleted but row 2 cannot; with a single row, row 0
// can.
bool TGaspEditor::CanDelete(int Row) const {
  // The closing range stays while others rely on it.
  return Valid(Row) && (Row < RowCount() - 1 || RowCount() == 1);
}

// The limit must lie strictly between its neighbours, from one above the previous limit (or 0 for
// the first row) to one below the next. Example: neighbours 8 and 12 give 9 to 11. Neighbours 8
// and 10 give 9 to 9, so Min equals Max and the field stays disabled. The last row and invalid
// rows keep the default disabled bounds.
TGaspEditor::TLimitBounds TGaspEditor::LimitBounds(int Row) const {
  TLimitBounds b;
  if (!Valid(Row) || Row == RowCount() - 1) return b;
  b.Min = Row == 0 ? 0 : FTable.Range(size_t(Row - 1)).MaxPPEM + 1;
  b.Max = FTable.Range(size_t(Row + 1)).MaxPPEM - 1;
  b.Enabled = b.Min < b.Max;
  return b;
}

bool TGaspEditor::SetLimit(int Row, int Limit) {
  const TLimitBounds b = LimitBounds(Row);
  // Disabled bounds already cover invalid rows and the last row, so no separate row check is
  // needed here.
  if (!b.Enabled || Limit < b.Min || Limit > b.Max) return false;
  TGaspRange r = FTable.Range(size_t(Row));
  r.MaxPPEM = uint16_t(Limit);
  FTable.SetRange(size_t(Row), r);
  return true;
}

bool TGaspEditor::BehaviorBit(int Row, int Bit) const {
  // Bits beyond the four editable ones always read as off.
  return Valid(Row) && Bit >= 0 && Bit < kBitCount && (FTable.Range(size_t(Row)).Behavior >> Bit & 1) != 0;
}

void TGaspEditor::SetBehaviorBit(int Row, int Bit, bool On) {
  // Nothing is written when the bit already has the requested state.
  if (!Valid(Row) || Bit < 0 || Bit >= kBitCount || BehaviorBit(Row, Bit) == On) return;
  TGaspRange r = FTable.Range(size_t(Row));
  r.Behavior = uint16_t(On ? r.Behavior | (1u << Bit) : r.Behavior & ~(1u << Bit));
  FTable.SetRange(size_t(Row), r);
  // Only setting bit 2 or 3 raises the version; clearing them leaves the version as it is.
  if (On && Bit >= bSymmetricGridfit && FTable.Version < 1) FTable.Version = 1;
}

int TGaspEditor::Insert(int Limit, bool Gridfit, bool Grayscale) {
  // The first range of an empty table is forced to 65535, whatever limit the caller passed.
  if (InsertLimitFixed()) Limit = 0xFFFF;
  if (Limit < 0 || Limit > 0xFFFF) throw ERangeError(Format("Upper limit %d is not from 0 to 65535", Limit));
  const uint16_t bits = uint16_t((Gridfit ? 1 : 0) | (Grayscale ? 2 : 0));
  // A range that already has this limit is reused: only its two low bits are replaced, and the
  // symmetric and higher bits stay.
  for (int i = 0; i < RowCount(); ++i) {
    TGaspRange r = FTable.Range(size_t(i));
    if (r.MaxPPEM != Limit) continue;
    r.Behavior = uint16_t((r.Behavior & ~3u) | bits);
    FTable.SetRange(size_t(i), r);
    return i;
  }
  // The new range's row is looked up by its limit after adding rather than assumed; -1 results
  // only if no range carries that limit afterwards.
  FTable.AddRange({uint16_t(Limit), bits});
  for (int i = 0; i < RowCount(); ++i)
    if (FTable.Range(size_t(i)).MaxPPEM == Limit) return i;
  return -1;
}

void TGaspEditor::Delete(int Row) {
  // A row that CanDelete refuses is silently ignored.
  if (CanDelete(Row)) FTable.DeleteRange(size_t(Row));
}

void TGaspEditor::DeleteAll() { FTable.Clear(); }

std::string TGaspEditor::CheckOrder() const {
  // Equal neighbouring limits are reported too, because the limits must rise strictly.
  for (int i = 1; i < RowCount(); ++i)
    if (FTable.Range(size_t(i)).MaxPPEM <= FTable.Range(size_t(i - 1)).MaxPPEM)
      return Format("The upper limits must rise from range to range: %d follows %d.",
                    int(FTable.Range(size_t(i)).MaxPPEM), int(FTable.Range(size_t(i - 1)).MaxPPEM));
  return {};
}

}  // namespace tsy
