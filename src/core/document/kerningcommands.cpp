// Kerning pairs set or deleted one by one, where the Metrics window and
// tsytool put them: in the GPOS kerning applications apply, or in the kern
// table.
#include <vector>

#include "common/numeric.h"
#include "document/fontmanager.h"
#include "document/tablesnapshot.h"
#include "fontfile/fontexception.h"
#include "fontfile/tables/kern.h"
#include "kerning/gposkerning.h"

namespace tsy {

bool TTrueTypeFontManager::EditGposKerningPairs(const std::vector<TGposPairEdit>& Edits) {
  if (Edits.empty()) return false;
  const std::vector<uint8_t> now = GposBytes(FFont);
  if (now.empty()) throw FontException("The font has no GPOS table.");
  // Nothing to do leaves the table's bytes as they are: the rewrite would
  // repack them even when no pair changes.
  const std::optional<TGposKerning> kerning = ReadGposKerning(now);
  bool changes = false;
  for (const TGposPairEdit& e : Edits) {
    int16_t v = 0;
    const bool explicitPair = kerning && kerning->IsException(e.Left, e.Right);
    if (e.Value) changes |= !explicitPair || !kerning->PairValue(e.Left, e.Right, v) || v != *e.Value;
    else changes |= explicitPair;
  }
  for (const TGposPairEdit& e : Edits)
    if (e.Value && (*e.Value < -32768 || *e.Value > 32767))
      throw ERangeError(Format("The kerning value %lld is out of range (-32768 to 32767).", (long long)*e.Value));
  if (!changes) return false;
  return CommitState(TSnapshotKind::Table, "GPOS", "Edit Kerning", EditGposKerning(now, Edits), TNotify::Changed);
}

bool TTrueTypeFontManager::EditKernTablePairs(const std::vector<TGposPairEdit>& Edits) {
  for (const TGposPairEdit& e : Edits)
    if (e.Value && (*e.Value < -32768 || *e.Value > 32767))
      throw ERangeError(Format("The kerning value %lld is out of range (-32768 to 32767).", (long long)*e.Value));
  TTableKern copy;
  if (const TFontTable* live = FFont.FindTable("kern")) copy.Assign(*live);
  for (const TGposPairEdit& e : Edits) {
    const int k = copy.FindPair(e.Left, e.Right);
    if (!e.Value) {
      if (k >= 0) copy.DeletePair(size_t(k));
    } else if (k >= 0) {
      if (copy.Pair(size_t(k)).Value != *e.Value) copy.Pair(size_t(k)).Value = int16_t(*e.Value);
    } else {
      TKerningPair p;
      p.Left = e.Left;
      p.Right = e.Right;
      p.Value = int16_t(*e.Value);
      copy.AddPair(p);
    }
  }
  const std::vector<uint8_t> target = copy.IsEmpty() ? std::vector<uint8_t>{} : TableBytes(copy);
  return CommitState(TSnapshotKind::Table, "kern", "Edit Kerning", target, TNotify::Changed);
}

}  // namespace tsy

namespace tsy {

int TTrueTypeFontManager::KerningPairValue(int Left, int Right) const {
  if (Left < 0 || Right < 0 || Left > 0xFFFF || Right > 0xFFFF) return 0;
  if (KerningInGpos()) {
    const std::optional<TGposKerning> kerning = ReadGposKerning(FFont);
    int16_t v = 0;
    return kerning && kerning->PairValue(uint16_t(Left), uint16_t(Right), v) ? v : 0;
  }
  const TFontTable* live = FFont.FindTable("kern");
  if (!live) return 0;
  // A kern table kept as raw bytes reads through its typed form.
  const auto* typed = dynamic_cast<const TTableKern*>(live);
  TTableKern copy;
  if (!typed) {
    copy.Assign(*live);
    typed = &copy;
  }
  const int k = typed->FindPair(uint16_t(Left), uint16_t(Right));
  return k >= 0 ? typed->Pair(size_t(k)).Value : 0;
}

bool TTrueTypeFontManager::SetKerningPair(int Left, int Right, int64_t Value) {
  const std::vector<TGposPairEdit> edit{{uint16_t(Left), uint16_t(Right), Value}};
  return KerningInGpos() ? EditGposKerningPairs(edit) : EditKernTablePairs(edit);
}

}  // namespace tsy
