#include "ucaxml.h"

#include <optional>

#include "quoting.h"

namespace tsy::shl {
namespace {

struct TTag {
  std::string_view Name;
  std::size_t Begin = 0;
  std::size_t End = 0;
  bool Closing = false;
  bool SelfClosing = false;
};

// Walks the markup of a uca.xml. It knows comments, processing
// instructions, CDATA sections and a DOCTYPE with an internal subset
// (Debian's default file carries one); entities are left alone, since we
// never change text we did not write.
class TUcaScanner {
public:
  explicit TUcaScanner(std::string_view Text) : T(Text) {}

  TUcaDocument Read() {
    TUcaDocument Doc;
    std::optional<TTag> Root = SkipToElement(/*InProlog=*/true);
    if (!Root) Fail("no <actions> element");
    if (Root->Closing || Root->Name != "actions") Fail("the top element is not <actions>", Root->Begin);
    Doc.RootBegin = Root->Begin;
    Doc.RootOpenEnd = Root->End;
    if (Root->SelfClosing) {
      Doc.RootEmpty = true;
      Doc.RootCloseBegin = Root->Begin;
      Doc.RootEnd = Root->End;
    } else {
      ReadContent(Doc);
    }
    // After the root only comments, instructions and blanks may follow.
    if (SkipToElement(/*InProlog=*/false)) Fail("a second top element");
    return Doc;
  }

private:
  std::string_view T;
  std::size_t P = 0;

  [[noreturn]] void Fail(const std::string& Why, std::optional<std::size_t> At = std::nullopt) const {
    throw TShlError("uca.xml is not well-formed (" + Why + " at byte " + std::to_string(At.value_or(P)) + ")");
  }

  bool At(std::string_view S) const { return T.substr(P, S.size()) == S; }

  void SkipPast(std::string_view Terminator, const char* What) {
    std::size_t Start = P;
    std::size_t Found = T.find(Terminator, P);
    if (Found == std::string_view::npos) Fail(std::string("an unclosed ") + What, Start);
    P = Found + Terminator.size();
  }

  void SkipQuoted() {
    char Quote = T[P];
    std::size_t Start = P;
    std::size_t Found = T.find(Quote, P + 1);
    if (Found == std::string_view::npos) Fail("an unclosed quoted value", Start);
    P = Found + 1;
  }

  void SkipDoctype() {
    std::size_t Start = P;
    P += 9;  // "<!DOCTYPE"
    int Subset = 0;
    while (P < T.size()) {
      char C = T[P];
      if (C == '"' || C == '\'') {
        SkipQuoted();
      } else if (Subset > 0 && At("<!--")) {
        SkipPast("-->", "comment");
      } else if (C == '[') {
        ++Subset, ++P;
      } else if (C == ']') {
        if (Subset == 0) Fail("a stray ']' in the DOCTYPE");
        --Subset, ++P;
      } else if (C == '>' && Subset == 0) {
        ++P;
        return;
      } else {
        ++P;
      }
    }
    Fail("an unclosed DOCTYPE", Start);
  }

  // Skips comments, instructions and (in the prolog) the DOCTYPE; returns
  // the next element tag, or nothing at the end of the text. Text other than
  // blanks is an error outside the root.
  std::optional<TTag> SkipToElement(bool InProlog) {
    while (P < T.size()) {
      char C = T[P];
      if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
        ++P;
      } else if (At("<?")) {
        SkipPast("?>", "processing instruction");
      } else if (At("<!--")) {
        SkipPast("-->", "comment");
      } else if (InProlog && At("<!DOCTYPE")) {
        SkipDoctype();
      } else if (C == '<') {
        return ReadTag();
      } else if (P == 0 && At("\xEF\xBB\xBF")) {
        P += 3;  // a byte-order mark
      } else {
        Fail("text outside the <actions> element");
      }
    }
    return std::nullopt;
  }

  TTag ReadTag() {
    TTag Tag;
    Tag.Begin = P++;
    if (P < T.size() && T[P] == '/') Tag.Closing = true, ++P;
    std::size_t NameStart = P;
    while (P < T.size() && std::string_view(" \t\r\n/>").find(T[P]) == std::string_view::npos) {
      if (T[P] == '<') Fail("a '<' inside a tag", Tag.Begin);
      ++P;
    }
    Tag.Name = T.substr(NameStart, P - NameStart);
    if (Tag.Name.empty()) Fail("a tag without a name", Tag.Begin);
    while (P < T.size()) {
      char C = T[P];
      if (C == '"' || C == '\'') {
        SkipQuoted();
      } else if (C == '<') {
        Fail("a '<' inside a tag", Tag.Begin);
      } else if (C == '>') {
        Tag.End = ++P;
        return Tag;
      } else if (C == '/' && P + 1 < T.size() && T[P + 1] == '>') {
        if (Tag.Closing) Fail("a malformed end tag", Tag.Begin);
        Tag.SelfClosing = true;
        P += 2;
        Tag.End = P;
        return Tag;
      } else {
        ++P;
      }
    }
    Fail("an unclosed tag", Tag.Begin);
  }

  // The root's content: element nesting is checked by name; actions are
  // recorded with the text of their unique-id.
  void ReadContent(TUcaDocument& Doc) {
    std::vector<std::string_view> Open{"actions"};
    std::optional<TUcaAction> Current;
    bool InUniqueId = false;
    while (true) {
      if (P >= T.size()) Fail("an unclosed <" + std::string(Open.back()) + ">");
      if (T[P] != '<') {
        std::size_t Next = T.find('<', P);
        if (Next == std::string_view::npos) Next = T.size();
        if (InUniqueId) Current->UniqueId.append(T.substr(P, Next - P));
        P = Next;
        continue;
      }
      if (At("<!--")) {
        SkipPast("-->", "comment");
        continue;
      }
      if (At("<?")) {
        SkipPast("?>", "processing instruction");
        continue;
      }
      if (At("<![CDATA[")) {
        std::size_t Start = P + 9;
        SkipPast("]]>", "CDATA section");
        if (InUniqueId) Current->UniqueId.append(T.substr(Start, P - 3 - Start));
        continue;
      }
      if (At("<!")) Fail("a declaration inside <actions>");
      TTag Tag = ReadTag();
      if (Tag.Closing) {
        if (Tag.Name != Open.back()) Fail("</" + std::string(Tag.Name) + "> closes <" + std::string(Open.back()) + ">", Tag.Begin);
        Open.pop_back();
        if (Open.size() == 2) InUniqueId = false;
        if (Open.size() == 1 && Current) {
          Current->End = Tag.End;
          Doc.Actions.push_back(std::move(*Current));
          Current.reset();
        }
        if (Open.empty()) {
          Doc.RootCloseBegin = Tag.Begin;
          Doc.RootEnd = Tag.End;
          return;
        }
        continue;
      }
      if (Open.size() == 1 && Tag.Name == "action") {
        if (Tag.SelfClosing) {
          Doc.Actions.push_back({Tag.Begin, Tag.End, {}});
          continue;
        }
        Current = TUcaAction{Tag.Begin, 0, {}};
      }
      if (Tag.SelfClosing) continue;
      if (Open.size() == 2 && Current && Tag.Name == "unique-id") InUniqueId = true;
      Open.push_back(Tag.Name);
    }
  }
};

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// The span of an element grown to its whole line(s) when nothing else
// shares them, so that removing it leaves no empty line behind.
std::pair<std::size_t, std::size_t> LineSpan(std::string_view Text, std::size_t Begin, std::size_t End) {
  std::size_t B = Begin;
  while (B > 0 && IsBlank(Text[B - 1])) --B;
  std::size_t E = End;
  while (E < Text.size() && IsBlank(Text[E])) ++E;
  if (E < Text.size() && Text[E] == '\r' && E + 1 < Text.size() && Text[E + 1] == '\n') ++E;
  bool LineStart = B == 0 || Text[B - 1] == '\n';
  bool LineEnd = E < Text.size() && Text[E] == '\n';
  if (LineStart && LineEnd) return {B, E + 1};
  return {Begin, End};
}

// Our element without its indentation and final line break, for a file
// whose actions share lines.
std::string_view Inline(std::string_view ActionText) {
  std::size_t B = ActionText.find_first_not_of(" \t");
  std::size_t E = ActionText.find_last_not_of("\r\n");
  if (B == std::string_view::npos || E == std::string_view::npos) return {};
  return ActionText.substr(B, E + 1 - B);
}

// Stands inside a root we opened from <actions/>; while it is the only
// thing left there, the root closes itself again.
constexpr std::string_view SelfClosedNote = "<!-- tsyshl-register: this was <actions/> -->";

}  // namespace

TUcaDocument ReadUcaXml(std::string_view Text) { return TUcaScanner(Text).Read(); }

std::string EmptyUcaXml() { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n"; }

std::string RemoveUcaAction(std::string_view Text, std::string_view UniqueId) {
  TUcaDocument Doc = ReadUcaXml(Text);
  std::string Out(Text);
  std::size_t Removed = 0;
  // Our note counts only right behind our action, where we put it.
  bool NoteFollowsOurs = false;
  for (auto It = Doc.Actions.rbegin(); It != Doc.Actions.rend(); ++It) {
    if (It->UniqueId != UniqueId) continue;
    NoteFollowsOurs |= Text.substr(It->End, SelfClosedNote.size() + 2) == std::string(SelfClosedNote) + "</";
    auto [B, E] = LineSpan(Out, It->Begin, It->End);
    Out.erase(B, E - B);
    Removed += E - B;
  }
  if (!NoteFollowsOurs) return Out;
  std::size_t ContentBegin = Doc.RootOpenEnd;
  std::size_t ContentEnd = Doc.RootCloseBegin - Removed;
  if (std::string_view(Out).substr(ContentBegin, ContentEnd - ContentBegin) == SelfClosedNote) {
    // The start tag as it was, less its '>', closed as it was written.
    std::string Closed = Out.substr(Doc.RootBegin, ContentBegin - 1 - Doc.RootBegin) + "/>";
    Out.replace(Doc.RootBegin, Doc.RootEnd - Removed - Doc.RootBegin, Closed);
  }
  return Out;
}

std::string AddUcaAction(std::string_view Text, std::string_view ActionText, std::string_view UniqueId) {
  TUcaDocument Doc = ReadUcaXml(Text);
  const TUcaAction* Ours = nullptr;
  for (const TUcaAction& Action : Doc.Actions) {
    if (Action.UniqueId == UniqueId) {
      Ours = &Action;
      break;
    }
  }
  if (Ours) {
    // Our earlier entry is replaced where it stands; any further copies go.
    auto [B, E] = LineSpan(Text, Ours->Begin, Ours->End);
    bool WholeLines = B != Ours->Begin || E != Ours->End;
    std::string Result(Text.substr(0, B));
    Result += WholeLines ? ActionText : Inline(ActionText);
    std::size_t Kept = E;
    for (const TUcaAction& Action : Doc.Actions) {
      if (&Action == Ours || Action.UniqueId != UniqueId || Action.Begin < E) continue;
      auto [CB, CE] = LineSpan(Text, Action.Begin, Action.End);
      Result += Text.substr(Kept, CB - Kept);
      Kept = CE;
    }
    Result += Text.substr(Kept);
    return Result;
  }
  std::string Out(Text);
  if (Doc.RootEmpty) {
    // "<actions/>" (or "<actions />") opens as "<actions>" ("<actions >").
    std::string Root = std::string(Text.substr(Doc.RootBegin, Doc.RootEnd - 2 - Doc.RootBegin)) + ">" +
                       std::string(Inline(ActionText)) + std::string(SelfClosedNote) + "</actions>";
    Out.replace(Doc.RootBegin, Doc.RootEnd - Doc.RootBegin, Root);
    return Out;
  }
  std::size_t LineBegin = Doc.RootCloseBegin;
  while (LineBegin > 0 && IsBlank(Text[LineBegin - 1])) --LineBegin;
  if (LineBegin > 0 && Text[LineBegin - 1] == '\n')
    Out.insert(LineBegin, ActionText);
  else
    Out.insert(Doc.RootCloseBegin, Inline(ActionText));
  return Out;
}

}  // namespace tsy::shl
