#include <cstdio>
#include <exception>

#include "cli/commands.h"
#include "fontfile/collection.h"

namespace tsytool {

int RunExtract(const std::vector<std::string>& Args) {
  std::vector<std::string> positional;
  std::string prefix;
  std::vector<bool> members;
  bool someMembers = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    if (Args[i] == "--prefix" || Args[i] == "--members") {
      if (i + 1 >= Args.size()) throw UsageError("extract: " + Args[i] + " needs a value");
      if (Args[i] == "--prefix") prefix = Args[++i];
      else members = ParseIndexList(Args[++i], "extract: --members", "member"), someMembers = true;
    } else {
      positional.push_back(Args[i]);
    }
  }
  if (positional.size() != 2) throw UsageError("extract needs COLLECTION and DIR");
  tsy::TTrueTypeCollection collection;
  try {
    collection.ReadFontNames(positional[0]);
    if (someMembers) {
      // Members the list does not name stay in the collection.
      members.resize(std::max(members.size(), collection.Names.size()), false);
      for (size_t i = collection.Names.size(); i < members.size(); ++i)
        if (members[i]) return Fail(positional[0], "the collection has no font " + std::to_string(i));
      collection.Selected = members;
    }
    collection.Extract(positional[0], positional[1], prefix);
  } catch (const std::exception& e) {
    for (const std::string& f : collection.Written) std::printf("%s\n", f.c_str());
    return Fail(positional[0], e.what());
  }
  for (const std::string& f : collection.Written) std::printf("%s\n", f.c_str());
  return 0;
}

}  // namespace tsytool
