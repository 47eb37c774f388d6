// The character mapping and PostScript names dialogs through their widgets:
// OK without an edit on every installed TrueType font, added and copied
// mappings as FreeType, fontTools and OTS read them, the Macintosh picker,
// format changes, and generated and typed glyph names as FreeType reads them.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <set>
#include FT_FREETYPE_H

#include "controls/glyphlist.h"
#include "controls/platformlist.h"
#include "dialogs/addcharacterform.h"
#include "dialogs/charactermappingform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/glyphalreadymappedform.h"
#include "dialogs/glyphmappingsgroup.h"
#include "dialogs/postscriptnamesform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/postscriptnames.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/post.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "support/click.h"
#include "support/fontfixtures.h"
#include "support/user.h"

namespace tsy {
namespace {

using namespace test;

// Builds a per-process file name in the system temp directory, so two test runs at once never
// write the same file; for example "mappings" in process 4242 gives
// "<temp>/tsy-mappings-4242.ttf". Each caller removes its file when done.
QString TempFile(const char* Name) {
  return QDir::tempPath() + "/tsy-" + Name + "-" + QString::number(QCoreApplication::applicationPid()) + ".ttf";
}

// Runs Before on the dialog, then presses OK (or Cancel).
// Records the messages; questions and sub-dialogs answered by the test.
struct TPromptLog {
  // Text of each message the dialogs show through the message hook, in order; tests count these to
  // see how many inputs were refused.
  std::vector<std::string> Messages;
  // Text of each yes/no question asked, in order, so a test can check exactly which question came
  // up and how often.
  std::vector<std::string> Questions;
  // Returned for every question; a test sets it before the call that asks, as the format-change
  // test does to refuse first and accept after.
  bool Answer = true;
  // Runs each sub-dialog the form opens and returns its result; left empty, every sub-dialog
  // counts as rejected.
  std::function<int(QDialog&)> Run;
  // The hooks installed before this log, put back by the destructor; two logs alive at once must
  // therefore end in reverse order of creation.
  TMappingPrompts Previous;
  // Installs all three hooks with lambdas that capture this, so the log must stay in place and
  // alive for as long as the dialogs may call them.
  TPromptLog() {
    Previous = SetMappingPrompts({[this](QWidget*, const QString& T) { Messages.push_back(T.toStdString()); },
                                  [this](QWidget*, const QString& T) {
                                    Questions.push_back(T.toStdString());
                                    return Answer;
                                  },
                                  [this](QDialog& D) { return Run ? Run(D) : int(QDialog::Rejected); }});
  }
  ~TPromptLog() { SetMappingPrompts(Previous); }
};

// Returns the glyph FreeType finds for Code after selecting the Unicode charmap of face 0; 0 means
// FreeType has no mapping, and -1 means the library or the file could not be opened.
int FreeTypeGlyphOf(const QString& File, uint32_t Code) {
  FT_Library library;
  if (FT_Init_FreeType(&library)) return -1;
  FT_Face face;
  int glyph = -1;
  if (!FT_New_Face(library, File.toUtf8().constData(), 0, &face)) {
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    glyph = int(FT_Get_Char_Index(face, Code));
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return glyph;
}

// One entry per glyph in glyph order, as FreeType names them; the vector is empty when FreeType or
// the file cannot be opened.
std::vector<std::string> FreeTypeGlyphNames(const QString& File) {
  std::vector<std::string> names;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return names;
  FT_Face face;
  if (!FT_New_Face(library, File.toUtf8().constData(), 0, &face)) {
    char buf[256];
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      // Cleared before each call, so a glyph FreeType cannot name yields "" instead of the
      // previous glyph's name.
      buf[0] = 0;
      FT_Get_Glyph_Name(face, FT_UInt(g), buf, sizeof buf);
      names.push_back(buf);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return names;
}

// Merges stderr into stdout, so a failing tool's own output ends up in the assertion message.
// Waits at most five minutes.
QString RunProgram(const QString& Program, const QStringList& Args, int* Status = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(Program, Args);
  p.waitForFinished(300000);
  // Status gets the exit code only after a normal exit; a crash gives -1.
  if (Status) *Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromUtf8(p.readAll());
}

// ---------------------------------------------------------------------------
// The rule of both dialogs

TEST(MappingDialogs, OkAfterBrowsingRecordsNothingOnEveryInstalledFont) {
  const std::vector<std::string> files = InstalledTrueTypeFonts();
  // With fewer than ten fonts the every-font rule would prove little.
  ASSERT_GE(files.size(), 10u);
  // Every platform line is looked at, and some glyphs; the names dialog's
  // Include box goes off and on again.
  TPressing ok([](QDialog& D) {
    // Each platform line is made current and four glyphs are shown on it; only the view changes,
    // so OK must still record nothing.
    if (auto* form = dynamic_cast<TCharacterToGlyphIndexMappingForm*>(&D)) {
      for (int row = 0; row < form->Platforms()->count(); ++row) {
        form->Platforms()->setCurrentRow(row);
        for (int glyph : {0, 1, 3, 36}) form->SelectGlyph(glyph);
      }
    } else if (auto* names = dynamic_cast<TPostscriptNamesForm*>(&D)) {
      for (int glyph : {0, 1, 3, 36}) names->SelectGlyph(glyph);
      // Unticking and ticking again must bring back the same names, or the saved bytes would
      // differ from the reference.
      if (names->IncludeBox()->isChecked()) {
        names->IncludeBox()->click();
        names->IncludeBox()->click();
      }
      names->SelectGlyph(2);
    }
  });
  // An in-memory settings backend keeps the user's stored settings out of the result.
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TDialogTableEditor editor(nullptr, settings);
  int checked = 0;
  // Bytes saved straight after loading, before any dialog runs; they are the reference that each
  // font's bytes after both dialogs are compared with.
  auto reference = [](const std::string&, TTrueTypeFontManager& Loaded) { return SavedBytes(Loaded.Font()); };
  ForEachLoadedFont(files, reference, [&](TLoadedFont& l) {
    if (!l.Error.empty()) return;  // fonts the editor cannot open are the opening tests' business
    TTrueTypeFontManager& m = *l.Manager;
    // False from both editors means OK recorded no change.
    EXPECT_FALSE(m.EditCharacterMappings(editor)) << l.File;
    EXPECT_FALSE(m.EditPostscriptNames(editor)) << l.File;
    EXPECT_FALSE(m.History().CanUndo()) << l.File;
    EXPECT_TRUE(SavedBytes(m.Font()) == l.Reference) << l.File << ": saved bytes differ";
    ++checked;
  });
  // Checked against the count of fonts actually compared, so fonts skipped for load errors cannot
  // leave the rule untested.
  EXPECT_GE(checked, 10);
}

// ---------------------------------------------------------------------------
// Character to Glyph Index Mappings

TEST(CharacterMappingForm, MovedCharacterAndUcs4CopyAsFreeTypeFontToolsAndOtsRead) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  const int glyph = 100;
  // U+2603 must already map to some other glyph, so that adding it to glyph 100 raises the
  // already-mapped question.
  const int before = m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0x2603);
  ASSERT_GT(before, 0);
  ASSERT_NE(before, glyph);
  TPromptLog prompts;
  std::string asked;
  // The only sub-dialog expected is the already-mapped question: its text is kept, and Yes
  // overrules the old mapping.
  prompts.Run = [&](QDialog& D) {
    auto& ask = dynamic_cast<TGlyphAlreadyMappedForm&>(D);
    asked = ask.Message()->text().toStdString();
    ask.YesButton()->click();
    return D.result();
  };
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  // Decimal display, so the mapping list shows U+2603 as "9731".
  settings.SetValueHexadecimal(false);
  TPressing ok([&](QDialog& D) {
    auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
    form.Platforms()->SelectEntry({3, 1});
    form.SelectGlyph(glyph);
    EXPECT_EQ(form.ShownGlyph(), glyph);
    // "U+" has no digits, "A" is no decimal number, "65536x" has trailing text and "" is empty;
    // each gives one message.
    for (const char* typed : {"U+", "A", "65536x", ""}) {
      form.ValueField()->setText(QString::fromLatin1(typed));
      form.AddButton()->click();
    }
    EXPECT_EQ(prompts.Messages.size(), 4u) << "unreadable values must be refused";
    // The U+ form is read even with decimal display.
    form.ValueField()->setText(QStringLiteral("U+2603"));
    form.AddButton()->click();
    EXPECT_EQ(asked, "Character already mapped to glyph " + std::to_string(before) +
                         ".\nDo you want to overrule this mapping?");
    bool listed = false;
    // Looks for a list row with the decimal code and the Unicode name of U+2603.
    for (int r = 0; r < form.MappingList()->topLevelItemCount(); ++r)
      listed |= form.MappingList()->topLevelItem(r)->text(0) == "9731" &&
                form.MappingList()->topLevelItem(r)->text(1) == "SNOWMAN";
    EXPECT_TRUE(listed);
    // Its effect is checked through fontTools below: (3, 10) must equal (3, 1) for every code
    // under 0x10000.
    ASSERT_TRUE(form.UCS4Button()->isEnabled());
    form.UCS4Button()->click();
  });
  TDialogTableEditor editor(nullptr, settings);
  ASSERT_TRUE(m->EditCharacterMappings(editor));
  // A single undo level, with its caption, for the whole dialog.
  EXPECT_EQ(m->History().UndoCaption(), "Edit Character Mappings");
  const QString file = TempFile("mappings");
  m->SaveFontFile(file.toStdString(), settings);
  EXPECT_EQ(FreeTypeGlyphOf(file, 0x2603), glyph);
  // fontTools: the best cmap agrees, and (3, 10) below 0x10000 equals (3, 1).
  int status = -1;
  // Prints the glyph ID the best cmap gives U+2603, then whether (3, 10) limited to the BMP equals
  // (3, 1); "100 True" is expected.
  const QString out = RunProgram(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\nf=TTFont(sys.argv[1])\n"
                                          "c=f['cmap']\nb=c.getcmap(3,1).cmap\nu=c.getcmap(3,10).cmap\n"
                                          "print(f.getGlyphID(c.getBestCmap()[0x2603]), "
                                          "{k:v for k,v in u.items() if k<0x10000}==b)"),
                           file},
                          &status);
  EXPECT_EQ(status, 0) << out.toStdString();
  EXPECT_EQ(out.trimmed().toStdString(), std::to_string(glyph) + " True");
  // OTS writes its sanitized copy to a second file; exit status 0 means it accepted the font.
  const QString ots = RunProgram(QStringLiteral("ots-sanitize"), {file, file + ".ots"}, &status);
  EXPECT_EQ(status, 0) << ots.toStdString();
  QFile::remove(file);
  QFile::remove(file + ".ots");
}

// A character added in (3, 1) reaches the subtables applications read
// ((3, 10) for FreeType and HarfBuzz): the dialog names them, and unticked
// the edit stays in the shown subtable.
TEST(CharacterMappingForm, AddedCharacterReachesEveryUnicodeSubtableUnlessKeptToOne) {
  // Each choice by keyboard and by mouse.
  struct TCase {
    // Whether the "also in the other Unicode subtables" box stays ticked when the character is
    // added.
    bool Everywhere;
    TInput Way;
  };
  // Both choices, each made by keyboard and by mouse.
  for (const TCase c : {TCase{true, TInput::Keyboard}, TCase{true, TInput::Mouse}, TCase{false, TInput::Keyboard},
                        TCase{false, TInput::Mouse}}) {
    const bool everywhere = c.Everywhere;
    SCOPED_TRACE(testing::Message() << everywhere << " " << InputName(c.Way));
    const TUser user(c.Way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    // The glyph of '!' in (3, 1); it must exist, because it becomes the target of U+E000.
    const int exclam = m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf('!');
    ASSERT_GT(exclam, 0);
    TPromptLog prompts;
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    std::string shown;
    TUserRun run(user, [&](QDialog& D) {
      auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
      user.Choose(form.Platforms(), LineOf(form.Platforms(), {3, 1}));
      user.Choose(form.Glyphs(), exclam);
      ASSERT_EQ(form.ShownGlyph(), exclam);
      QCheckBox* same = form.findChild<TGlyphMappingsGroup*>()->SameInOthersBox();
      // Mnemonic ampersands are removed; a hidden box leaves the text empty, so the comparison
      // below fails instead of passing unseen.
      shown = same->isVisibleTo(&form) ? same->text().remove(QLatin1Char('&')).toStdString() : "";
      // The box starts ticked, so one press unticks it.
      if (!everywhere) user.Press(same);
      user.TypeOver(form.ValueField(), QStringLiteral("U+E000"));
      user.Press(form.AddButton());
    });
    TDialogTableEditor editor(nullptr, settings);
    ASSERT_TRUE(m->EditCharacterMappings(editor));
    EXPECT_TRUE(prompts.Messages.empty());
    EXPECT_EQ(shown, "Also in the other Unicode subtables:\n(0, 3), (0, 4), (3, 10)");
    // GlyphOf gives -1 for a code with no mapping, as here when the edit stayed in (3, 1).
    for (auto [p, e] : {std::pair<uint16_t, uint16_t>{0, 3}, {0, 4}, {3, 10}})
      EXPECT_EQ(m->Font().Cmap()->FindSubTable(p, e)->GlyphOf(0xE000), everywhere ? exclam : -1) << p << "," << e;
    // The shown subtable receives the character in either case.
    EXPECT_EQ(m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0xE000), exclam);
    const QString file = TempFile("everywhere");
    m->SaveFontFile(file.toStdString(), settings);
    // HarfBuzz shapes U+E000 with the saved font and prints glyph names; without a mapping in the
    // subtable it reads, the result is .notdef.
    const QString shaped =
        RunProgram(QStringLiteral("hb-shape"), {QStringLiteral("--no-positions"), QStringLiteral("--no-clusters"),
                                                file, QString::fromUtf16(u"\uE000")});
    EXPECT_EQ(shaped.trimmed().toStdString(), everywhere ? "[exclam]" : "[.notdef]");
    // More characters beyond U+FFFF are mapped: the last index stays 0xFFFF.
    const QString last = RunProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QStringLiteral("import sys\nfrom fontTools.ttLib import TTFont\n"
                                              "print(TTFont(sys.argv[1])['OS/2'].usLastCharIndex)"),
         file});
    EXPECT_EQ(last.trimmed().toStdString(), "65535");
    QFile::remove(file);
  }
}

// Clicking from Macintosh Roman to a Unicode subtable shows the choice of
// the other Unicode subtables; the glyph list keeps its width, so the next
// click lands on the glyph the user aimed at.
TEST(CharacterMappingForm, ChoosingAPlatformByClickKeepsTheGlyphListInPlace) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPressing cancel(
      [&](QDialog& D) {
        auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
        // The clicks need a shown, active window with real geometry.
        ASSERT_TRUE(test::ShowActive(&form));
        ASSERT_TRUE(test::ClickLine(form.Platforms(), QStringLiteral("Macintosh Roman")));
        // Lets the layout settle, so the width measured is the one the user sees.
        QApplication::processEvents();
        const QRect before = form.Glyphs()->geometry();
        ASSERT_TRUE(test::ClickLine(form.Platforms(), QStringLiteral("Microsoft Unicode BMP only")));
        QApplication::processEvents();
        EXPECT_TRUE(form.findChild<TGlyphMappingsGroup*>()->SameInOthersBox()->isVisibleTo(&form));
        // Only the width is compared; if it changed, the next click on the list would hit another
        // glyph.
        EXPECT_EQ(form.Glyphs()->geometry().width(), before.width());
      },
      true);
  TDialogTableEditor editor(nullptr, settings);
  EXPECT_FALSE(m->EditCharacterMappings(editor));
}

// By keyboard and by mouse: the subtable, the glyph, the character in the
// Select dialog and OK, each chosen as a user chooses it.
TEST(CharacterMappingForm, MacintoshSubtablesPickMacintoshCodes) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    // The Macintosh subtable is edited in its stored format 6.
    ASSERT_EQ(m->Font().Cmap()->FindSubTable(1, 0)->Format, 6);  // DejaVu keeps (1, 0) as format 6
    TPromptLog prompts;
    uint32_t picked = 0;
    bool overruled = false;
    // Two sub-dialogs come up: the already-mapped question, accepted to overrule, and the
    // character picker.
    prompts.Run = [&](QDialog& D) {
      if (dynamic_cast<TGlyphAlreadyMappedForm*>(&D)) {
        overruled = true;  // é has a glyph already
        return int(QDialog::Accepted);
      }
      auto& pick = dynamic_cast<TAddCharacterToGlyphIndexMappingForm&>(D);
      EXPECT_TRUE(ShowActive(&pick));
      // A Macintosh subtable offers a single block of Macintosh characters.
      EXPECT_EQ(pick.Blocks()->topLevelItemCount(), 1);
      EXPECT_EQ(pick.Blocks()->topLevelItem(0)->text(2), "Mac Characters");
      TCharacterRowsModel* rows = pick.Rows();
      // Finds the row of é, chooses it as the user does, and records its code so the check can
      // follow OK.
      for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, 2).data().toString() == "LATIN SMALL LETTER E WITH ACUTE") {
          user.Choose(pick.Characters(), rows->index(r, 0));
          picked = rows->Code(r);
        }
      user.Ok(pick);
      return pick.result();
    };
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TUserRun run(user, [&](QDialog& D) {
      auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
      user.Choose(form.Platforms(), LineOf(form.Platforms(), {1, 0}));
      user.Choose(form.Glyphs(), 200);
      ASSERT_EQ(form.ShownGlyph(), 200);
      // Opens the picker handled by prompts.Run; the overrule question comes up after the pick.
      user.Press(form.SelectButton());
      EXPECT_TRUE(overruled);
      // The list of glyph 200 holds only the picked character.
      ASSERT_EQ(form.MappingList()->topLevelItemCount(), 1);
      EXPECT_EQ(form.MappingList()->topLevelItem(0)->text(1), "LATIN SMALL LETTER E WITH ACUTE");
    });
    TDialogTableEditor editor(nullptr, settings);
    ASSERT_TRUE(m->EditCharacterMappings(editor));
    EXPECT_EQ(picked, 0x8Eu);  // é in Macintosh Roman
    EXPECT_EQ(m->Font().Cmap()->FindSubTable(1, 0)->GlyphOf(0x8E), 200);
    // The rest of the subtable is untouched: Macintosh Roman 0xE9 is È, U+00C8, and keeps the
    // glyph (3, 1) gives it.
    EXPECT_EQ(m->Font().Cmap()->FindSubTable(1, 0)->GlyphOf(0xE9),
              m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0xC8));
  }
}

TEST(CharacterMappingForm, FormatChangeAsksBeforeRemovingAndRefusalsKeepTheDialogOpen) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // Counts the (3, 10) mappings above 0xFFFF; format 4 cannot hold them, so switching to it must
  // ask before removing.
  const size_t wide = [&] {
    size_t n = 0;
    for (const auto& x : m->Font().Cmap()->FindSubTable(3, 10)->Mappings.All()) n += x.CharCode > 0xFFFF;
    return n;
  }();
  ASSERT_GT(wide, 0u);
  TPromptLog prompts;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPressing ok([&](QDialog& D) {
    auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
    form.Platforms()->SelectEntry({3, 10});
    // The combo index whose item carries format 4, passed straight to the change handler.
    const int format4 = form.FormatBox()->findData(4);
    prompts.Answer = false;
    form.cbEncodingFormatChange(format4);
    ASSERT_EQ(prompts.Questions.size(), 1u);
    EXPECT_EQ(prompts.Questions[0],
              "Some mappings aren't supported by this format, these will be removed. Do you really want to change "
              "the format?");
    // A refused question leaves both the combo box and the subtable at format 12.
    EXPECT_EQ(form.FormatBox()->currentData().toInt(), 12);
    EXPECT_EQ(form.Editor().Subtable()->Format, 12);
    // A code above 0xFFFF is refused as soon as the format cannot take it.
    prompts.Answer = true;
    form.cbEncodingFormatChange(format4);
    EXPECT_EQ(form.FormatBox()->currentData().toInt(), 4);
    form.SelectGlyph(5);
    // The $ prefix reads hexadecimal; 0x1F600 is above what format 4 holds and is refused by the
    // first message.
    form.ValueField()->setText(QStringLiteral("$1F600"));
    form.AddButton()->click();
    // 0xFFFF is also refused, with its own second message, although it does not exceed 65535.
    form.ValueField()->setText(QStringLiteral("$FFFF"));
    form.AddButton()->click();
    ASSERT_EQ(prompts.Messages.size(), 2u);
    // rfind at position 0 returning 0 checks that the message starts with this text.
    EXPECT_EQ(prompts.Messages[0].rfind("This encoding format can only handle character values up to 65535.", 0), 0u);
    EXPECT_EQ(prompts.Messages[1].rfind("This encoding format can not map the character value 65535", 0), 0u);
    // Up and down stop at the ends of Unicode.
    form.ValueField()->setText(QStringLiteral("$10FFFF"));
    form.SpinUp();
    // At the top of Unicode, up leaves the value where it is, shown in lowercase hex.
    EXPECT_EQ(form.ValueField()->text(), "$10ffff");
    form.ValueField()->setText(QStringLiteral("0"));
    // A decimal 0 is read, stays 0 going down, and is shown again as "$0000".
    form.SpinDown();
    EXPECT_EQ(form.ValueField()->text(), "$0000");
  });
  TDialogTableEditor editor(nullptr, settings);
  ASSERT_TRUE(m->EditCharacterMappings(editor));
  const TCmapEncodingSubTable& u = *m->Font().Cmap()->FindSubTable(3, 10);
  EXPECT_EQ(u.Format, 4);
  // After OK, neither the removed codes nor 0xFFFF are in the format 4 subtable.
  for (const auto& x : u.Mappings.All()) EXPECT_LE(x.CharCode, 0xFFFEu);
  // The changed subtable must still save.
  EXPECT_NO_THROW(SavedBytes(m->Font()));
}

TEST(CharacterMappingForm, DeleteKeepsThePositionAndUnicodeBlocksOfferWholeRanges) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  TPromptLog prompts;
  int cjkRows = -1;
  std::string cjkName;
  // The picker for a Unicode subtable lists 327 blocks; the CJK block is selected, its rows are
  // counted and the name of its second row is kept, and the picker is then rejected so nothing is
  // added.
  prompts.Run = [&](QDialog& D) {
    auto& pick = dynamic_cast<TAddCharacterToGlyphIndexMappingForm&>(D);
    EXPECT_EQ(pick.Blocks()->topLevelItemCount(), 327);
    for (int r = 0; r < pick.Blocks()->topLevelItemCount(); ++r)
      if (pick.Blocks()->topLevelItem(r)->text(2) == "CJK Unified Ideographs") pick.SelectBlock(r);
    cjkRows = pick.Rows()->rowCount();
    cjkName = pick.Rows()->index(1, 2).data().toString().toStdString();
    return int(QDialog::Rejected);
  };
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPressing ok([&](QDialog& D) {
    auto& form = dynamic_cast<TCharacterToGlyphIndexMappingForm&>(D);
    form.Platforms()->SelectEntry({3, 1});
    // The glyph of 'A', whose list starts with the single row $0041.
    const int glyph = m->Font().Cmap()->FindSubTable(3, 1)->GlyphOf(0x41);
    form.SelectGlyph(glyph);
    form.SelectButton()->click();
    for (const char* typed : {"57600", "0xE200"}) {  // U+E100 and U+E200, unmapped in DejaVu
      form.ValueField()->setText(QString::fromLatin1(typed));
      form.AddButton()->click();
    }
    EXPECT_TRUE(prompts.Messages.empty());
    // Rows are $0041, $e100 and $e200, sorted by code.
    ASSERT_EQ(form.MappingList()->topLevelItemCount(), 3);
    form.MappingList()->setCurrentItem(form.MappingList()->topLevelItem(1));
    // Deleting the middle row makes the row below it current, at the same position.
    form.DeleteButton()->click();
    ASSERT_EQ(form.MappingList()->topLevelItemCount(), 2);
    EXPECT_EQ(form.MappingList()->currentItem()->text(0), "$e200");
    // Deleting the last row moves the current row up to $0041.
    form.DeleteButton()->click();
    EXPECT_EQ(form.MappingList()->currentItem()->text(0), "$0041");
  });
  TDialogTableEditor editor(nullptr, settings);
  EXPECT_FALSE(m->EditCharacterMappings(editor)) << "two adds and two deletes are no change";
  // The whole block range U+4E00 to U+9FFF: 0x9FFF - 0x4E00 + 1 = 0x5200 = 20992 rows.
  EXPECT_EQ(cjkRows, 20992);
  EXPECT_EQ(cjkName, "CJK UNIFIED IDEOGRAPH-4E01");
}

// ---------------------------------------------------------------------------
// Postscript Names

TEST(PostscriptNamesForm, GeneratedNamesAreUniqueAndFreeTypeReadsThem) {
  for (const char* font : {kDejaVu, kLiberation, kFreeSerif}) {
    SCOPED_TRACE(font);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(font);
    std::vector<std::string> shown;
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TPressing ok([&](QDialog& D) {
      auto& form = dynamic_cast<TPostscriptNamesForm&>(D);
      form.GenerateButton()->click();
      // Names as the dialog holds them after generating, one per glyph, read before OK.
      for (size_t g = 0; g < m->Font().GlyphCount(); ++g) shown.push_back(form.Post().GetName(g));
      form.SelectGlyph(36);
      EXPECT_EQ(form.NameField()->currentText().toStdString(), shown[36]);
    });
    TDialogTableEditor editor(nullptr, settings);
    ASSERT_TRUE(m->EditPostscriptNames(editor));
    std::set<std::string> unique;
    // Only non-empty names must be unique; glyphs left unnamed may repeat the empty name.
    for (const std::string& n : shown) {
      if (!n.empty()) {
        EXPECT_TRUE(unique.insert(n).second) << n;
      }
    }
    const QString file = TempFile("names");
    m->SaveFontFile(file.toStdString(), settings);
    // FreeType must give the same number of glyphs and the same name for every glyph that has one.
    const std::vector<std::string> read = FreeTypeGlyphNames(file);
    ASSERT_EQ(read.size(), shown.size());
    for (size_t g = 0; g < read.size(); ++g) {
      if (!shown[g].empty()) {
        EXPECT_EQ(read[g], shown[g]) << g;
      }
    }
    QFile::remove(file);
  }
}

TEST(PostscriptNamesForm, OnlyTypedTextNamesAGlyphAndUntickingWaitsForOk) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kLiberation);
    const std::string name36 = m->Font().Post()->GetName(36);
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TUserRun run(user, [&](QDialog& D) {
      auto& form = dynamic_cast<TPostscriptNamesForm&>(D);
      // The font carries glyph names, so the Include box starts ticked.
      ASSERT_TRUE(form.IncludeBox()->isChecked());
      user.Choose(form.Glyphs(), 36);
      ASSERT_EQ(form.SelectedGlyph(), 36);
      EXPECT_EQ(form.NameField()->currentText().toStdString(), name36);
      // Text the dialog sets is not an edit; typing is, and only name
      // characters get in.
      form.NameField()->setEditText(QStringLiteral("shown"));
      EXPECT_EQ(form.Post().GetName(36), name36);
      // Space, parentheses and slash are not name characters and are dropped, giving "myAx".
      user.TypeOver(form.NameField()->lineEdit(), QStringLiteral("my (A)/x"));
      EXPECT_EQ(form.Post().GetName(36), "myAx");
      // Unticking disables the field but keeps every name until OK, so ticking again gets them
      // back.
      user.Press(form.IncludeBox());
      EXPECT_FALSE(form.NameField()->isEnabled());
      EXPECT_TRUE(form.Post().HasGlyphNames());
      EXPECT_EQ(form.Post().GetName(36), "myAx");
      user.Press(form.IncludeBox());
      EXPECT_EQ(form.Post().GetName(36), "myAx");
      // Clears every name; the loop checks each glyph.
      form.ClearAllAction()->trigger();
      for (size_t g = 0; g < m->Font().GlyphCount(); ++g) ASSERT_EQ(form.Post().GetName(g), "") << g;
      // Unticked at OK, the font is saved without glyph names.
      user.Press(form.IncludeBox());
    });
    TDialogTableEditor editor(nullptr, settings);
    ASSERT_TRUE(m->EditPostscriptNames(editor));
    EXPECT_FALSE(m->Font().Post()->HasGlyphNames());
    EXPECT_EQ(m->History().UndoCaption(), "Edit Postscript Names");
  }
}

TEST(PostscriptNamesForm, WarnsWhenTheFileCannotStoreEveryName) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDroid);
  ASSERT_FALSE(m->Font().Post()->HasGlyphNames());
  // The form edits this table directly, with no editor run around it.
  TTablePost post;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPostscriptNamesForm form(post, m->Font(), settings);
  EXPECT_FALSE(form.IncludeBox()->isChecked());
  // With Include unticked there are no names to generate.
  EXPECT_FALSE(form.GenerateButton()->isEnabled());
  form.IncludeBox()->click();
  // Ticking gives one name slot per glyph.
  ASSERT_EQ(post.NameCount(), m->Font().GlyphCount());
  form.btnGenerateNamesClick();
  // Generated names fit, so no warning is shown.
  EXPECT_FALSE(form.Warning()->isVisibleTo(&form));
  // Gives every glyph its own custom name, more than the file can store.
  for (size_t g = 0; g < post.NameCount(); ++g) post.SetName(g, "g" + std::to_string(g));
  form.SelectGlyph(0);
  // A typed key makes the form count the names again and show the warning.
  QTest::keyClicks(form.NameField()->lineEdit(), QStringLiteral("x"));
  EXPECT_TRUE(form.Warning()->isVisibleTo(&form));
  ASSERT_GT(CountCustomGlyphNames(post), kMaxCustomGlyphNames);
  // The excess count: with kMaxCustomGlyphNames + 3 custom names, the warning must contain 3.
  const size_t over = CountCustomGlyphNames(post) - kMaxCustomGlyphNames;
  EXPECT_TRUE(form.Warning()->text().contains(QString::number(over))) << form.Warning()->text().toStdString();
}

}  // namespace
}  // namespace tsy
