// Thunar's uca.xml: our action goes in once, comes out cleanly, and every
// other byte of the file stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileactions.h"
#include "quoting.h"
#include "ucaxml.h"

namespace tsy::shl {
namespace {

// The test reads this file only when it exists; otherwise it records a failure and still runs the
// other starting texts.
const char* const DebianDefault = "/etc/xdg/Thunar/uca.xml";

// A user's own file as Thunar writes it, with two actions of their own, one
// of them using characters that need entities.
const char* const UserFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<actions>\n"
    "<action>\n"
    "\t<icon>gimp</icon>\n"
    "\t<name>Edit in GIMP</name>\n"
    "\t<submenu></submenu>\n"
    "\t<unique-id>1697541330581811-1</unique-id>\n"
    "\t<command>gimp %F &amp;&amp; echo &quot;done&quot;</command>\n"
    "\t<description></description>\n"
    "\t<range></range>\n"
    "\t<patterns>*.png;*.jpg</patterns>\n"
    "\t<image-files/>\n"
    "</action>\n"
    "<!-- a note the user keeps <action> -->\n"
    "<action>\n"
    "\t<icon></icon>\n"
    "\t<name>Checksum</name>\n"
    "\t<unique-id><![CDATA[1697541330581811-2]]></unique-id>\n"
    "\t<command>sha256sum %f</command>\n"
    "\t<patterns>*</patterns>\n"
    "\t<other-files/>\n"
    "</action>\n"
    "</actions>\n";

// Callers check that the file exists first, so an empty result here would mean an empty file.
std::string ReadFile(const char* Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream S;
  S << In.rdbuf();
  return S.str();
}

// The bool comparison adds 0 or 1 per action. ReadUcaXml throws TShlError on damaged text, so a
// count also fails the test when the output no longer parses.
int CountOurs(const std::string& Text) {
  int N = 0;
  for (const TUcaAction& A : ReadUcaXml(Text).Actions) N += A.UniqueId == ThunarActionId;
  return N;
}

TEST(UcaXml, AddsOnceAndRemovesToTheSameBytes) {
  // Each starting text must round-trip: one add gives exactly one more action, a second add
  // changes nothing, and removal restores the original bytes.
  std::vector<std::pair<std::string, std::string>> Starts{{"user file", UserFile}, {"empty", EmptyUcaXml()}};
  if (std::filesystem::exists(DebianDefault)) Starts.emplace_back("Debian default", ReadFile(DebianDefault));
  else ADD_FAILURE() << DebianDefault << " is missing (package thunar)";
  const std::string Ours = ThunarActionText("/usr/bin/tsy4");
  for (const auto& [Label, Original] : Starts) {
    SCOPED_TRACE(Label);
    const std::size_t OthersBefore = ReadUcaXml(Original).Actions.size();
    std::string Once = AddUcaAction(Original, Ours, ThunarActionId);
    EXPECT_EQ(CountOurs(Once), 1);
    EXPECT_EQ(ReadUcaXml(Once).Actions.size(), OthersBefore + 1);
    // Ours is the full text from ThunarActionText, so finding it verbatim shows the adder inserted
    // it unaltered.
    EXPECT_NE(Once.find(Ours), std::string::npos) << "our action stands as whole lines";
    EXPECT_EQ(AddUcaAction(Once, Ours, ThunarActionId), Once) << "a second registration changes nothing";
    EXPECT_EQ(RemoveUcaAction(Once, ThunarActionId), Original);
    // A file without our action must come back from removal byte for byte.
    EXPECT_EQ(RemoveUcaAction(Original, ThunarActionId), Original);
  }
}

TEST(UcaXml, ANewProgramPathReplacesOurActionWhereItStands) {
  std::string Old = AddUcaAction(UserFile, ThunarActionText("/usr/bin/tsy4"), ThunarActionId);
  // The user added an action after ours meanwhile.
  std::string WithLater = Old;
  // rfind finds the root's closing tag, so the extra action lands after ours and before the end of
  // the root.
  WithLater.insert(WithLater.rfind("</actions>"), "<action><name>Later</name><unique-id>9</unique-id></action>\n");
  std::string New = AddUcaAction(WithLater, ThunarActionText("/opt/tessary/bin/tsy4"), ThunarActionId);
  EXPECT_EQ(CountOurs(New), 1);
  EXPECT_EQ(New.find("/usr/bin/tsy4"), std::string::npos);
  // The new path must appear before Later, which shows the old element was replaced in place
  // rather than removed and appended at the end.
  EXPECT_LT(New.find("/opt/tessary/bin/tsy4"), New.find("<name>Later</name>"));
  // Removing ours from both texts must give the same bytes, which shows the replacement touched
  // nothing else.
  EXPECT_EQ(RemoveUcaAction(New, ThunarActionId), RemoveUcaAction(WithLater, ThunarActionId));
}

TEST(UcaXml, CopiesOfOurActionCollapseToOne) {
  const std::string Ours = ThunarActionText("/usr/bin/tsy4");
  std::string Twice = AddUcaAction(UserFile, Ours, ThunarActionId);
  // Pasting Ours before the closing tag makes a duplicate without going through AddUcaAction.
  Twice.insert(Twice.rfind("</actions>"), Ours);
  // ASSERT stops here, because the later checks mean nothing unless both copies parse.
  ASSERT_EQ(CountOurs(Twice), 2);
  std::string Merged = AddUcaAction(Twice, Ours, ThunarActionId);
  EXPECT_EQ(CountOurs(Merged), 1);
  EXPECT_EQ(RemoveUcaAction(Merged, ThunarActionId), UserFile);
  // Removal alone drops every copy, not just the first.
  EXPECT_EQ(RemoveUcaAction(Twice, ThunarActionId), UserFile);
}

TEST(UcaXml, CompactFilesKeepTheirLayout) {
  const std::string Ours = ThunarActionText("/usr/bin/tsy4");
  const std::vector<std::string> Compact{
      "<actions><action><name>A</name><unique-id>a</unique-id></action></actions>",
      "<?xml version=\"1.0\"?><actions/>",
      "<?xml version=\"1.0\"?>\n<actions />\n",
      "<actions></actions>",
  };
  for (const std::string& Original : Compact) {
    SCOPED_TRACE(Original);
    std::string Added = AddUcaAction(Original, Ours, ThunarActionId);
    EXPECT_EQ(CountOurs(Added), 1);
    // Ours must start directly after the preceding '>' on the same line, and its first child must
    // be indented on a new line.
    EXPECT_NE(Added.find("><action>\n    <icon>tessary</icon>"), std::string::npos)
        << "our element follows the one before it on its line";
    std::string Removed = RemoveUcaAction(Added, ThunarActionId);
    EXPECT_EQ(CountOurs(Removed), 0);
    EXPECT_EQ(Removed, Original) << "the same bytes come back, a self-closed root included";
    // A user who added an action of their own meanwhile keeps an open root.
    std::string WithMine = Added;
    // After this the root can no longer be folded back into a self-closed tag, so only the action
    // count is checked.
    WithMine.insert(WithMine.rfind("</actions>"), "<action><name>M</name><unique-id>m</unique-id></action>");
    std::string MineLeft = RemoveUcaAction(WithMine, ThunarActionId);
    EXPECT_EQ(CountOurs(MineLeft), 0);
    EXPECT_EQ(ReadUcaXml(MineLeft).Actions.size(), ReadUcaXml(Original).Actions.size() + 1);
  }
}

TEST(UcaXml, DamagedFilesAreRefused) {
  // Each text must throw from both reading and adding, so AddUcaAction never writes into a file it
  // cannot parse: empty, no root, wrong root, unclosed or misnested elements, two roots,
  // unterminated attribute, comment or CDATA, trailing text, a DOCTYPE, and a stray '<'.
  const std::vector<std::string> Damaged{
      "",
      "<?xml version=\"1.0\"?>\n",
      "<menu></menu>",
      "<actions><action></actions>",
      "<actions><action><name>A</action></name></actions>",
      "<actions><action><name>A</name></action>",
      "<actions></actions><actions></actions>",
      "<actions><action><name a=\"1></name></action></actions>",
      "<!-- never closed <actions></actions>",
      "<actions>text after</actions> stray",
      "<!DOCTYPE actions [ <!ELEMENT actions (action)+> <actions></actions>",
      "<actions><action><unique-id><![CDATA[x</unique-id></action></actions>",
      "<actions><</actions>",
  };
  for (const std::string& Text : Damaged) {
    SCOPED_TRACE(Text);
    EXPECT_THROW(ReadUcaXml(Text), TShlError);
    EXPECT_THROW(AddUcaAction(Text, ThunarActionText("/usr/bin/tsy4"), ThunarActionId), TShlError);
  }
}

TEST(UcaXml, OurCommandSurvivesAnyProgramPath) {
  // The program path is shell-quoted for Thunar's command parser, then
  // escaped for XML; the element must still be found and removed.
  const std::string Path = "/opt/Font & <Tools>/it's $HOME/tsy4";
  std::string Added = AddUcaAction(UserFile, ThunarActionText(Path), ThunarActionId);
  // Expected: single quotes around the path, with ' written as '\'' and $HOME left literal; then
  // &, < and > become entities.
  EXPECT_NE(Added.find("<command>'/opt/Font &amp; &lt;Tools&gt;/it'\\''s $HOME/tsy4' %F</command>"),
            std::string::npos);
  EXPECT_EQ(RemoveUcaAction(Added, ThunarActionId), UserFile);
  // ThunarActionText throws TShlError for a relative path, a path containing %, and a path
  // containing a newline.
  EXPECT_THROW(ThunarActionText("relative/tsy4"), TShlError);
  EXPECT_THROW(ThunarActionText("/opt/100%/tsy4"), TShlError);
  EXPECT_THROW(ThunarActionText("/opt/a\nb/tsy4"), TShlError);
}

}  // namespace
}  // namespace tsy::shl
