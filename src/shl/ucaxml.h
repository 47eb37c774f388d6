#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Thunar keeps its custom actions in one uca.xml. We change only our own
// <action> element in it and leave every other byte as it was, so we read
// just enough XML to find the top-level actions and their unique-ids.
namespace tsy::shl {

struct TUcaAction {
  std::size_t Begin = 0;  // the '<' of <action>
  std::size_t End = 0;    // one past the '>' of </action> (or of <action/>)
  std::string UniqueId;   // text of the <unique-id> child, entities left as written
};

struct TUcaDocument {
  std::vector<TUcaAction> Actions;
  std::size_t RootBegin = 0;       // the '<' of <actions>
  std::size_t RootOpenEnd = 0;     // one past the '>' of the start tag <actions> (or of <actions/>)
  std::size_t RootCloseBegin = 0;  // the '<' of </actions>; equals RootBegin for <actions/>
  std::size_t RootEnd = 0;         // one past the root element
  bool RootEmpty = false;          // written as <actions/>
};

// Throws TShlError with the reason when Text is not a well-formed uca.xml
// (a root other than <actions>, an unclosed element, a stray '<', ...).
TUcaDocument ReadUcaXml(std::string_view Text);

// Text with the action ActionText (one element with our unique-id, ending
// in a line break) in place of our earlier one, or added as the last action.
// A root written <actions/> is opened for it with a note, so that removing
// the action gives back the very same bytes.
std::string AddUcaAction(std::string_view Text, std::string_view ActionText, std::string_view UniqueId);
// Text without the actions of that unique-id, each removed with its own line.
std::string RemoveUcaAction(std::string_view Text, std::string_view UniqueId);
// The file Thunar would start from when there is no uca.xml at all.
std::string EmptyUcaXml();

}  // namespace tsy::shl
