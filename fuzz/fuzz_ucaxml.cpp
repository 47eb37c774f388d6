// Reads arbitrary bytes as Thunar's uca.xml, as tsyshl-register does with a
// user's file: either it is refused with an error, or our action goes in
// once and comes out leaving the bytes as they were.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fileactions.h"
#include "quoting.h"
#include "ucaxml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace tsy::shl;
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  try {
    TUcaDocument Doc = ReadUcaXml(Text);
    for (const TUcaAction& A : Doc.Actions)
      if (A.Begin >= A.End || A.End > Text.size()) std::abort();
    const std::string Ours = ThunarActionText("/usr/bin/tsy4");
    std::string Added = AddUcaAction(Text, Ours, ThunarActionId);
    int Count = 0;
    for (const TUcaAction& A : ReadUcaXml(Added).Actions) Count += A.UniqueId == ThunarActionId;
    if (Count != 1) std::abort();
    if (AddUcaAction(Added, Ours, ThunarActionId) != Added) std::abort();
    std::string Removed = RemoveUcaAction(Added, ThunarActionId);
    if (ReadUcaXml(Removed).Actions.size() + 1 != ReadUcaXml(Added).Actions.size()) std::abort();
    bool HadOurs = false;
    for (const TUcaAction& A : Doc.Actions) HadOurs |= A.UniqueId == ThunarActionId;
    // Every file without our action comes back byte for byte, "<actions/>"
    // included.
    if (!HadOurs && Removed != Text) std::abort();
  } catch (const TShlError&) {
  }
  return 0;
}
