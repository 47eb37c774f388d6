// Installing and removing the entries in a scratch home: other files and
// other actions stay, ours appear once and go again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fileactions.h"
#include "quoting.h"
#include "registration.h"
#include "ucaxml.h"

namespace fs = std::filesystem;

namespace tsy::shl {
namespace {

// Each test gets its own root, named after the process id and the test name, and it is removed
// before and after the test. Of the two system candidates, only the second is ever written, so
// finding the system file has to step past a path that does not exist.
class Registration : public ::testing::Test {
protected:
  fs::path Root;
  TRegistrationPlaces Places;

  void SetUp() override {
    Root = fs::temp_directory_path() / ("tsyshl-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    Places.DataDir = Root / "data";
    Places.ThunarUserFile = Root / "config/Thunar/uca.xml";
    Places.ThunarSystemFiles = {Root / "missing/Thunar/uca.xml", Root / "xdg/Thunar/uca.xml"};
  }
  void TearDown() override { fs::remove_all(Root); }

  // Creates the parent folders first and writes the bytes unchanged in binary mode.
  static void Write(const fs::path& File, const std::string& Text) {
    fs::create_directories(File.parent_path());
    std::ofstream(File, std::ios::binary) << Text;
  }
};

// Parses uca.xml text and counts the actions whose unique id is ThunarActionId. A result of 1
// means our action is there exactly once.
int CountIn(const std::string& Text) {
  int N = 0;
  for (const TUcaAction& A : ReadUcaXml(Text).Actions) N += A.UniqueId == ThunarActionId;
  return N;
}

// A small uca.xml holding one other action, with unique id "1-1". Tests use it as the system copy
// and as the user's file.
const char* const OwnActions =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n"
    "<action>\n\t<name>Mine</name>\n\t<unique-id>1-1</unique-id>\n\t<command>true %f</command>\n</action>\n"
    "</actions>\n";

// Only a system file exists here. Register writes every entry plus the Thunar user file, which is
// why the count is one more than EntryFiles(). The user file is seeded from the second system
// file, so its action comes first and ours second. Unregister removes our entries and the seeded
// copy, but leaves the other nemo action and the system file untouched.
TEST_F(Registration, SeedsThunarFromTheSystemCopyAndLeavesOtherFilesAlone) {
  Write(Places.ThunarSystemFiles[1], OwnActions);
  // A neighbour's action in the same folder must survive both directions.
  Write(Places.DataDir / "nemo/actions/other.nemo_action", "[Nemo Action]\nName=Other\n");

  auto Written = Register(Places, "/usr/bin/tsy4");
  EXPECT_EQ(Written.size(), EntryFiles().size() + 1);
  for (const fs::path& Entry : EntryFiles()) EXPECT_TRUE(fs::exists(Places.DataDir / Entry)) << Entry;
  std::string Thunar = ReadWholeFile(*Places.ThunarUserFile);
  TUcaDocument Seeded = ReadUcaXml(Thunar);
  ASSERT_EQ(Seeded.Actions.size(), 2u);
  EXPECT_EQ(Seeded.Actions[0].UniqueId, "1-1") << "the system's actions stay visible";
  // The second entry file must carry the owner's execute bit.
  struct stat Info {};
  ASSERT_EQ(::stat((Places.DataDir / EntryFiles()[1]).c_str(), &Info), 0);
  EXPECT_TRUE(Info.st_mode & S_IXUSR) << "Dolphin runs only executable service menus of a user";

  // Registering again returns an empty list, and the Thunar file is byte-identical to before.
  EXPECT_TRUE(Register(Places, "/usr/bin/tsy4").empty()) << "a second registration changes no file";
  EXPECT_EQ(ReadWholeFile(*Places.ThunarUserFile), Thunar);

  Unregister(Places);
  for (const fs::path& Entry : EntryFiles()) EXPECT_FALSE(fs::exists(Places.DataDir / Entry)) << Entry;
  EXPECT_FALSE(fs::exists(*Places.ThunarUserFile)) << "no frozen copy of the system's file is left";
  EXPECT_EQ(ReadWholeFile(Places.DataDir / "nemo/actions/other.nemo_action"), "[Nemo Action]\nName=Other\n");
  EXPECT_EQ(ReadWholeFile(Places.ThunarSystemFiles[1]), OwnActions);
}

// Covers three rounds. First, the system file changes after registration, and Unregister still
// deletes the seeded copy. Second, with no system file, the user file holds only our action and is
// deleted again. Third, after a hand-added action, Unregister keeps the file with only that action
// left.
TEST_F(Registration, TheCopyOfTheSystemFileGoesAgainUnlessTheUserChangedIt) {
  // A system update after the registration must show once we are gone.
  Write(Places.ThunarSystemFiles[1], OwnActions);
  Register(Places, "/usr/bin/tsy4");
  Write(Places.ThunarSystemFiles[1], std::string(OwnActions) + "<!-- updated -->\n");
  Unregister(Places);
  EXPECT_FALSE(fs::exists(*Places.ThunarUserFile));

  // Without a system file the list starts empty, and goes the same way.
  fs::remove(Places.ThunarSystemFiles[1]);
  Register(Places, "/usr/bin/tsy4");
  EXPECT_EQ(CountIn(ReadWholeFile(*Places.ThunarUserFile)), 1);
  Unregister(Places);
  EXPECT_FALSE(fs::exists(*Places.ThunarUserFile));

  // An action the user added by hand meanwhile makes the file theirs.
  Register(Places, "/usr/bin/tsy4");
  std::string Text = ReadWholeFile(*Places.ThunarUserFile);
  // Inserts before the last closing tag so the new action lands inside the root element.
  Text.insert(Text.rfind("</actions>"), "<action><name>Own</name><unique-id>own</unique-id></action>\n");
  Write(*Places.ThunarUserFile, Text);
  Unregister(Places);
  ASSERT_TRUE(fs::exists(*Places.ThunarUserFile));
  std::string Left = ReadWholeFile(*Places.ThunarUserFile);
  TUcaDocument Doc = ReadUcaXml(Left);
  ASSERT_EQ(Doc.Actions.size(), 1u);
  EXPECT_EQ(Doc.Actions[0].UniqueId, "own");
  EXPECT_EQ(Left.find("tsyshl-register"), std::string::npos) << "no claim on the user's file is left";
}

// A launcher already sits at the first entry path. Register leaves it byte-identical and writes
// the rest, and the count equals EntryFiles(): every entry but this one, plus Thunar's file. Both
// Register and Unregister add one note, and the note from Register names the path. The other
// entries are removed.
TEST_F(Registration, TheUsersOwnLauncherIsNeitherReplacedNorRemoved) {
  const std::string Launcher =
      "[Desktop Entry]\nType=Application\nName=Tessary\nExec=/opt/tessary/bin/tsy4 --my-flags %F\n";
  const fs::path Mine = Places.DataDir / EntryFiles()[0];
  Write(Mine, Launcher);
  std::vector<std::string> Notes;
  auto Written = Register(Places, "/usr/bin/tsy4", &Notes);
  EXPECT_EQ(ReadWholeFile(Mine), Launcher);
  EXPECT_EQ(Written.size(), EntryFiles().size()) << "the other entries and Thunar's are written";
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_NE(Notes[0].find(Mine.string()), std::string::npos) << Notes[0];

  Notes.clear();
  Unregister(Places, &Notes);
  EXPECT_EQ(ReadWholeFile(Mine), Launcher);
  EXPECT_EQ(Notes.size(), 1u);
  for (const fs::path& Entry : EntryFiles()) {
    if (Places.DataDir / Entry != Mine) EXPECT_FALSE(fs::exists(Places.DataDir / Entry)) << Entry;
  }
}

// Three user files, including self-closing roots with and without a trailing newline. After
// Register and Unregister, each must be restored exactly, not merely to an equivalent XML.
TEST_F(Registration, ThunarFilesComeBackByteForByte) {
  const std::vector<std::string> Files{
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions/>\n",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions />",
      OwnActions,
  };
  for (const std::string& Original : Files) {
    SCOPED_TRACE(Original);
    Write(*Places.ThunarUserFile, Original);
    Register(Places, "/usr/bin/tsy4");
    EXPECT_EQ(CountIn(ReadWholeFile(*Places.ThunarUserFile)), 1);
    Unregister(Places);
    EXPECT_EQ(ReadWholeFile(*Places.ThunarUserFile), Original);
  }
}

// An empty user file holds back only the Thunar action, with a note that mentions "empty", and the
// file stays zero bytes. Every entry file is still written, so both Register and Unregister report
// EntryFiles().size() paths.
TEST_F(Registration, AnEmptyThunarFileHoldsBackThunarsEntryOnly) {
  Write(*Places.ThunarUserFile, "");
  std::vector<std::string> Notes;
  auto Written = Register(Places, "/usr/bin/tsy4", &Notes);
  EXPECT_EQ(Written.size(), EntryFiles().size());
  for (const fs::path& Entry : EntryFiles()) EXPECT_TRUE(fs::exists(Places.DataDir / Entry)) << Entry;
  EXPECT_EQ(fs::file_size(*Places.ThunarUserFile), 0u);
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_NE(Notes[0].find("empty"), std::string::npos) << Notes[0];

  EXPECT_EQ(Unregister(Places).size(), EntryFiles().size());
  EXPECT_EQ(fs::file_size(*Places.ThunarUserFile), 0u);
}

// The user file is a link to a file readable and writable only by its owner. Register writes
// through the link, keeping both the link and the mode. Unregister restores the original bytes,
// and the real file's folder ends up holding just that one file.
TEST_F(Registration, KeepsTheUsersFileModeAndLink) {
  // The user's uca.xml lives in a dotfiles folder behind a link and is
  // private to them.
  fs::path Real = Root / "dotfiles/uca.xml";
  Write(Real, OwnActions);
  fs::permissions(Real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(Places.ThunarUserFile->parent_path());
  fs::create_symlink(Real, *Places.ThunarUserFile);

  Register(Places, "/usr/bin/tsy4");
  EXPECT_TRUE(fs::is_symlink(*Places.ThunarUserFile));
  EXPECT_EQ(fs::status(Real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(CountIn(ReadWholeFile(Real)), 1);
  Unregister(Places);
  EXPECT_EQ(ReadWholeFile(Real), OwnActions);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(Real.parent_path()), fs::directory_iterator()), 1);
}

// A malformed user file makes Register throw before anything is written; even the data directory
// is not created. Unregister throws as well, and the damaged text stays as it was.
TEST_F(Registration, ADamagedUserFileStopsEverythingAndIsKept) {
  const std::string Damaged = "<actions>\n<action><name>half written";
  Write(*Places.ThunarUserFile, Damaged);
  EXPECT_THROW(Register(Places, "/usr/bin/tsy4"), TShlError);
  EXPECT_EQ(ReadWholeFile(*Places.ThunarUserFile), Damaged);
  EXPECT_FALSE(fs::exists(Places.DataDir)) << "no entry is written when Thunar's file cannot be merged";
  EXPECT_THROW(Unregister(Places), TShlError);
  EXPECT_EQ(ReadWholeFile(*Places.ThunarUserFile), Damaged);
}

// A relative path, a path with a percent sign and a path with a line break each throw TShlError.
// SetUp removed Root, so finding it absent shows that nothing at all was created.
TEST_F(Registration, APathTheEntriesCannotCarryWritesNothing) {
  for (const char* Bad : {"tsy4", "/opt/50%/tsy4", "/opt/line\nbreak/tsy4"}) {
    EXPECT_THROW(Register(Places, Bad), TShlError) << Bad;
    EXPECT_FALSE(fs::exists(Root)) << Bad;
  }
}

}  // namespace
}  // namespace tsy::shl
