// The table dialogs through their widgets: OK without a change on every
// installed TrueType font, the Grayscale, Platform Manager, Font Tables, PCL 5
// and Font Information dialogs against what FreeType and fontTools read, the
// Find window, the Format menu of the frame, and the shared glyph list.
#include <ft2build.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <future>
#include <random>
#include <set>
#include FT_FREETYPE_H
#include FT_GASP_H

#include "controls/extendedspinedit.h"
#include "controls/glyphdrawing.h"
#include "controls/glyphlist.h"
#include "controls/manualpage.h"
#include "controls/platformlist.h"
#include "dialogs/bitchecklistform.h"
#include "dialogs/dialogtableeditor.h"
#include "dialogs/findform.h"
#include "dialogs/fontpropertiesform.h"
#include "dialogs/fonttablesform.h"
#include "dialogs/gaspform.h"
#include "dialogs/pcltform.h"
#include "dialogs/platformmanagerform.h"
#include "document/fontmanager.h"
#include "document/openfont.h"
#include "document/tablesnapshot.h"
#include "fontfile/tables/cmap.h"
#include "fontfile/tables/gasp.h"
#include "fontfile/tables/head.h"
#include "fontfile/tables/name.h"
#include "fontfile/tables/pclt.h"
#include "glyphgrid/glyphgrid.h"
#include "outline/outline.h"
#include "settings/registrysettings.h"
#include "settings/settingsbackend.h"
#include "shell/fontoverviewform.h"
#include "shell/mainformtsy4.h"
#include "support/fontfixtures.h"
#include "support/user.h"

namespace tsy {
namespace {

using namespace test;

// Version 1 gasp flags (bits 2 and 3), like most FreeFont files.
const char* const kFreeSansBold = "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf";

// ---------------------------------------------------------------------------
// The rule of every table dialog

TEST(TableDialogs, OkWithoutAChangeRecordsNothingOnEveryInstalledFont) {
  // Every TrueType font found on the machine. Ten is the least the test accepts, so a bare system
  // cannot pass it vacuously.
  const std::vector<std::string> files = InstalledTrueTypeFonts();
  ASSERT_GE(files.size(), 10u);
  // While ok lives, each dialog a command opens is answered with OK, which is the case this test's
  // name describes.
  TPressing ok;
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  using TCommand = bool (TTrueTypeFontManager::*)(TFontTableEditor&);
  // Each command returns whether it changed the font; OK without an edit must give false for all
  // six.
  const std::pair<const char*, TCommand> commands[] = {
      {"Grayscale", &TTrueTypeFontManager::EditGrayscale},
      {"Platform Manager", &TTrueTypeFontManager::EditPlatforms},
      {"Naming", &TTrueTypeFontManager::EditNaming},
      {"PCL 5", &TTrueTypeFontManager::EditPCL5},
      {"Font Tables", &TTrueTypeFontManager::EditFontTables},
      {"Kerning", &TTrueTypeFontManager::EditKerning},
  };
  // Counts only fonts that were opened and compared; skipped fonts do not count toward the minimum
  // below.
  int checked = 0;
  // Two copies of each font: one for the dialogs, one untouched for the
  // reference; the dialogs run here on the GUI thread.
  auto reference = [](const std::string& File, TTrueTypeFontManager&) { return SavedBytes(LoadManager(File)->Font()); };
  // Called once per font with its manager, any opening error, and the reference bytes made above.
  ForEachLoadedFont(files, reference, [&](TLoadedFont& l) {
    if (!l.Error.empty()) {
      // Fonts the editor cannot open are the opening tests' business.
      std::printf("skipped %s: %s\n", l.File.c_str(), l.Error.c_str());
      return;
    }
    TTrueTypeFontManager& m = *l.Manager;
    // Each command is called through its member pointer on the same editor.
    for (const auto& [name, command] : commands)
      EXPECT_FALSE((m.*command)(editor)) << l.File << ": " << name << " reported a change";
    // Font Information returns no change flag, so it is held to the rule through the undo history
    // and the modified flag below.
    m.ShowFontInformation(editor);
    EXPECT_FALSE(m.History().CanUndo()) << l.File;
    EXPECT_FALSE(m.IsModified()) << l.File;
    // The save runs on a worker thread, and get() waits for it before the bytes are compared.
    auto saved = std::async(std::launch::async, [&m] { return SavedBytes(m.Font()); });
    // The whole saved file must equal, byte for byte, the save of the untouched copy.
    EXPECT_TRUE(saved.get() == l.Reference) << l.File << ": saved bytes differ";
    ++checked;
  });
  // At least ten fonts must have been compared after the skips, not just found.
  EXPECT_GE(checked, 10);
}

// ---------------------------------------------------------------------------
// Grayscale

// By keyboard and by mouse: the line chosen is the range shown, a typed
// limit changes the range and its line, each box owns its bit, and OK
// stores what was done.
TEST(GaspForm, RowsAndEnablingFollowTheSelection) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    TTableGasp t;
    // Three ranges: up to 8 pixels with behavior 2, up to 16 with behavior 1, and the closing
    // 0xFFFF with behavior 3.
    for (TGaspRange r : {TGaspRange{8, 2}, TGaspRange{16, 1}, TGaspRange{0xFFFF, 3}}) t.AddRange(r);
    TGaspForm form(t);
    ASSERT_TRUE(ShowActive(&form));
    ASSERT_EQ(form.List()->topLevelItemCount(), 3);
    // Limits are right-aligned to five characters: "    8" here and "   12" after the edit below.
    EXPECT_EQ(form.List()->topLevelItem(0)->text(0), "    8");
    // Behavior 3 is gridfit plus grayscale, so the caption names both.
    EXPECT_EQ(form.List()->topLevelItem(2)->text(1), "Gridfitting and grayscale rendering");
    EXPECT_EQ(form.SelectedRow(), 0) << "the first row is selected on opening";
    user.Choose(form.List(), 1);
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_TRUE(form.LimitField()->isEnabled());
    // The limit must stay between its neighbours. Row 1 lies between 8 and 0xFFFF, so it may run
    // from 8 + 1 = 9 to 65535 - 1 = 65534.
    EXPECT_EQ(double(form.LimitField()->MinValue()), 9);
    EXPECT_EQ(double(form.LimitField()->MaxValue()), 65534);
    EXPECT_TRUE(form.DeleteButton()->isEnabled());
    user.Choose(form.List(), 2);
    // The closing 0xFFFF range can be neither edited nor deleted.
    EXPECT_FALSE(form.LimitField()->isEnabled());
    EXPECT_FALSE(form.DeleteButton()->isEnabled());
    // Typing a limit changes the range and its row at once.
    user.Choose(form.List(), 1);
    user.TypeOver(form.LimitField(), "12");
    // The typed limit reaches the table at once, before OK.
    EXPECT_EQ(t.Range(1).MaxPPEM, 12);
    EXPECT_EQ(form.List()->topLevelItem(1)->text(0), "   12");
    // Each box owns its bit.
    user.Press(form.BitBox(TGaspEditor::bSymmetricGridfit));
    // Symmetric gridfit is bit 2, worth 4, so behavior 1 becomes 1 | 4 = 5. The table's version is
    // 1, the version that defines that bit.
    EXPECT_EQ(t.Range(1).Behavior, 0x5);
    EXPECT_EQ(t.Version, 1);
    // 7 is below row 0's limit of 8, outside the 9 to 65534 range, so the table keeps 12.
    user.TypeOver(form.LimitField(), "7");  // below the neighbour: not taken
    EXPECT_EQ(t.Range(1).MaxPPEM, 12);
    user.TypeOver(form.LimitField(), "12");
    user.Ok(form);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(t.Range(1).MaxPPEM, 12);
    EXPECT_EQ(t.Range(1).Behavior, 0x5);
    // With no row selected, every bit box and the Delete button are disabled.
    form.SelectRow(-1);
    for (int bit = 0; bit < TGaspEditor::kBitCount; ++bit) EXPECT_FALSE(form.BitBox(bit)->isEnabled());
    EXPECT_FALSE(form.DeleteButton()->isEnabled());
  }
}

TEST(GaspForm, InsertIntoAnEmptyTableOffersOnlyTheClosingLimit) {
  TTableGasp t;
  TGaspForm form(t);
  // An empty table has no row to select, so the selection is -1.
  EXPECT_EQ(form.SelectedRow(), -1);
  EXPECT_FALSE(form.DeleteAllAction()->isEnabled());
  bool fixed = false;
  // The handler stands in for the Add dialog: it is called with the form, and its true return
  // counts as OK. The earlier handler comes back from the call for restoring.
  auto previous = TGaspForm::SetAddRangeHandler([&](TAddGaspForm& Add) {
    // In an empty table the only possible range is the closing one, so the limit is preset to
    // 65535 and cannot be edited.
    fixed = !Add.LimitField()->isEnabled() && Add.Limit() == 65535;
    // Ticking grayscale alone gives the new range behavior 2, checked below.
    Add.GrayscaleBox()->setChecked(true);
    return true;
  });
  form.InsertRange();
  TGaspForm::SetAddRangeHandler(previous);
  EXPECT_TRUE(fixed);
  ASSERT_EQ(t.RangeCount(), 1u);
  EXPECT_EQ(t.Range(0).MaxPPEM, 0xFFFF);
  EXPECT_EQ(t.Range(0).Behavior, 2);
  EXPECT_TRUE(form.DeleteButton()->isEnabled()) << "the only range can go";
}

TEST(GaspForm, FreeFontVersionOneTablesSurviveClicksAndOk) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kFreeSansBold);
  auto* gasp = FindTyped<TTableGasp>(m->Font(), "gasp");
  ASSERT_TRUE(gasp);
  // The gasp table's bytes before any dialog, for the comparison after each pass.
  const std::vector<uint8_t> before = TableBytes(*gasp);
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    bool symmetricShown = false;
    // The callback drives the dialog the command opens, with the same user input as the pass.
    TUserRun run(user, [&](QDialog& D) {
      auto& form = dynamic_cast<TGaspForm&>(D);
      for (int row = 0; row < form.List()->topLevelItemCount(); ++row) {
        user.Choose(form.List(), row);
        ASSERT_EQ(form.SelectedRow(), row);
        // Remembers whether any row showed one of the version 1 bits, which proves the font really
        // has them.
        symmetricShown = symmetricShown || form.BitBox(TGaspEditor::bSymmetricGridfit)->isChecked() ||
                         form.BitBox(TGaspEditor::bSymmetricSmoothing)->isChecked();
        // A click and a click back: the bit the box owns returns, the
        // others were never touched.
        user.Press(form.BitBox(TGaspEditor::bGridfit));
        user.Press(form.BitBox(TGaspEditor::bGridfit));
      }
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    // Two clicks on one box must leave no change, so the command reports false.
    EXPECT_FALSE(m->EditGrayscale(editor));
    EXPECT_TRUE(symmetricShown) << "FreeSans Bold has version 1 flags";
    // The saved table bytes must be identical, version 1 bits included.
    EXPECT_EQ(TableBytes(*FindTyped<TTableGasp>(m->Font(), "gasp")), before);
    EXPECT_FALSE(m->History().CanUndo());
  }
}

// Random edits through the dialog, then the saved table as FreeType reads it
// (each size's flags as the dialog showed them) and as OTS accepts it.
TEST(GaspForm, RandomEditsSaveATableFreeTypeAndOtsRead) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // A fixed seed, so a failing run repeats with the same edits.
  std::mt19937 random(22);
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // The folder name includes the process id, so parallel runs write to different places.
  const QString folder = QDir::tempPath() + "/tsy-gasp-" + QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(folder);
  // All twelve runs edit the same manager, so each run starts from the table the previous one
  // left.
  for (int run = 0; run < 12; ++run) {
    TPressing ok([&](QDialog& D) {
      auto& form = dynamic_cast<TGaspForm&>(D);
      auto previous = TGaspForm::SetAddRangeHandler([&](TAddGaspForm& Add) {
        // The limit is set only when the Add dialog allows it. For an empty table it stays the
        // fixed 65535.
        if (Add.LimitField()->isEnabled()) Add.LimitField()->setText(QString::number(random() % 80));
        Add.GridfitBox()->setChecked(random() & 1);
        Add.GrayscaleBox()->setChecked(random() & 1);
        return true;
      });
      for (int step = 0; step < 25; ++step) {
        const int rows = form.List()->topLevelItemCount();
        // Picks a random row, or clears the selection when the table has no rows.
        form.SelectRow(rows ? int(random() % unsigned(rows)) : -1);
        // Two of the five outcomes insert a range. Limits typed or added may fall outside the
        // allowed range, which the form refuses.
        switch (random() % 5) {
          case 0:
          case 1:
            form.InsertRange();
            break;
          case 2:
            form.LimitField()->setText(QString::number(random() % 100));
            break;
          case 3:
            // One of the first four bit boxes, chosen at random.
            form.BitBox(int(random() % 4))->click();
            break;
          default:
            form.DeleteRange();
            break;
        }
      }
      TGaspForm::SetAddRangeHandler(previous);
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    m->EditGrayscale(editor);
    const auto* gasp = FindTyped<TTableGasp>(m->Font(), "gasp");
    // A run that ends with no gasp table has nothing to check against FreeType and moves on.
    if (!gasp) continue;
    const QString file = folder + QStringLiteral("/run%1.ttf").arg(run);
    m->Font().SaveToFile(file.toStdString());
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file.toUtf8().constData(), 0, &face), 0);
    for (size_t i = 0; i < gasp->RangeCount(); ++i) {
      // The lowest size of range i is one above the previous limit, or 0 for the first. With
      // limits 8 and 16, range 1 is checked at 9 and at 16.
      const int low = i == 0 ? 0 : gasp->Range(i - 1).MaxPPEM + 1;
      for (int ppem : {low, int(gasp->Range(i).MaxPPEM)})
        EXPECT_EQ(FT_Get_Gasp(face, FT_UInt(ppem)), int(gasp->Range(i).Behavior & 0xF))
            << "run " << run << " range " << i << " ppem " << ppem;
    }
    FT_Done_Face(face);
    QProcess ots;
    // Any OTS output mentioning gasp fails the run, even when the process exits with 0.
    ots.start(QStringLiteral("ots-sanitize"), {file});
    ASSERT_TRUE(ots.waitForFinished(60000));
    const QString said = QString::fromUtf8(ots.readAllStandardError() + ots.readAllStandardOutput());
    EXPECT_FALSE(said.contains(QStringLiteral("gasp"))) << said.toStdString();
    EXPECT_EQ(ots.exitCode(), 0) << said.toStdString();
  }
  FT_Done_FreeType(library);
  QDir(folder).removeRecursively();
}

// ---------------------------------------------------------------------------
// Platform Manager

// FreeType's charmaps of a saved font as (platform, encoding) pairs.
std::set<std::pair<int, int>> FreeTypeCharmaps(const QString& File) {
  std::set<std::pair<int, int>> pairs;
  FT_Library library;
  if (FT_Init_FreeType(&library)) return pairs;
  FT_Face face;
  if (!FT_New_Face(library, File.toUtf8().constData(), 0, &face)) {
    for (int i = 0; i < face->num_charmaps; ++i)
      pairs.insert({face->charmaps[i]->platform_id, face->charmaps[i]->encoding_id});
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return pairs;
}

// Add (Macintosh Roman chosen in Add Platform) and Delete (Microsoft
// Unicode), by keyboard and by mouse, then the saved charmaps as FreeType
// lists them.
TEST(PlatformManagerForm, AddDeleteAndChangeAgreeWithFreeType) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    // A fresh font for each pass, since every pass adds and deletes a pair.
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    std::set<std::pair<int, int>> lines;
    TUserRun run(user, [&](QDialog& D) {
      auto& form = dynamic_cast<TPlatformManagerForm&>(D);
      auto previous = TPlatformManagerForm::SetAddPlatformHandler([&](TAddPlatformForm& Add) {
        EXPECT_TRUE(ShowActive(&Add));
        // Macintosh; Roman is the first one offered unless present.
        user.Choose(Add.PlatformList(), 1);
        EXPECT_TRUE(Add.Choice().has_value());
        user.Ok(Add);
        // The handler returns whether the Add dialog ended accepted, which decides whether the
        // pair is added.
        return Add.result() == QDialog::Accepted;
      });
      const int before = form.List()->count();
      user.Press(form.AddButton());
      // Restored right after the one Add it serves.
      TPlatformManagerForm::SetAddPlatformHandler(previous);
      EXPECT_EQ(form.List()->count(), before + 1);
      // Delete the Microsoft Unicode pair from both tables.
      user.Choose(form.List(), LineOf(form.List(), {3, 1}));
      ASSERT_TRUE(form.DeleteButton()->isEnabled());
      user.Press(form.DeleteButton());
      EXPECT_EQ(form.List()->count(), before);
      // The pairs left in the dialog when it closes, to compare with the saved font.
      for (const TPlatformLine& l : form.List()->Lines()) lines.insert({l.Entry.PlatformID, l.Entry.EncodingID});
      // Case-blind order: the captions as shown are sorted without case.
      for (int i = 1; i < form.List()->count(); ++i)
        EXPECT_LE(form.List()->item(i - 1)->text().compare(form.List()->item(i)->text(), Qt::CaseInsensitive), 0);
    });
    TDialogTableEditor editor(nullptr, settings);
    // True means the font changed, and the single undo step carries the caption checked next.
    ASSERT_TRUE(m->EditPlatforms(editor));
    EXPECT_EQ(m->History().UndoCaption(), "Edit Platforms");
    // Macintosh Roman (1, 0) is now a cmap subtable in the font, not just a line in the dialog.
    EXPECT_TRUE(m->Font().Cmap()->FindSubTable(1, 0));
    const QString file =
        QDir::tempPath() + "/tsy-platforms-" + QString::number(QCoreApplication::applicationPid()) + ".ttf";
    m->Font().SaveToFile(file.toStdString());
    // FreeType lists cmap subtables; the dialog also lists naming-only pairs.
    std::set<std::pair<int, int>> cmapLines;
    for (const auto& p : lines)
      if (m->Font().Cmap()->FindSubTable(uint16_t(p.first), uint16_t(p.second))) cmapLines.insert(p);
    EXPECT_EQ(FreeTypeCharmaps(file), cmapLines);
    // The deleted Microsoft Unicode pair is gone from what the dialog finally showed.
    EXPECT_FALSE(lines.count({3, 1}));
    QFile::remove(file);
  }
}

TEST(PlatformManagerForm, ChangeIsOfferedOnlyWhenItCannotBreakTheTables) {
  TTableCmap cmap;
  TTableName name;
  // Three subtables in the cmap, and a name record for (3, 1) only.
  cmap.CreateSubTable(3, 0);
  cmap.CreateSubTable(3, 1);
  cmap.CreateSubTable(1, 0);
  name.Names.SetName(3, 1, u"Family", 1, 0x409);
  TPlatformInformation info;
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  TPlatformManagerForm form(cmap, name, info, settings);
  // While all three subtables exist, Change is offered for none of them.
  for (TEncodingEntry e : {TEncodingEntry{3, 0}, TEncodingEntry{3, 1}, TEncodingEntry{1, 0}}) {
    form.List()->SelectEntry(e);
    EXPECT_FALSE(form.ChangeButton()->isEnabled()) << e.PlatformID << "," << e.EncodingID;
  }
  form.List()->SelectEntry({1, 0});
  // After (1, 0) and (3, 0) are removed, (3, 1) is the only pair left and Change is offered.
  form.RemovePlatformPair();
  form.List()->SelectEntry({3, 0});
  form.RemovePlatformPair();
  form.List()->SelectEntry({3, 1});
  ASSERT_TRUE(form.ChangeButton()->isEnabled());
  int asked = 0;
  // Counts the confirmations and answers yes to each.
  auto previous = TPlatformManagerForm::SetConfirmHandler([&](QWidget*, const QString& Text) {
    ++asked;
    EXPECT_TRUE(Text.startsWith("Converting between Microsoft Unicode and Microsoft Symbol"));
    return true;
  });
  // The one conversion turns (3, 1) into (3, 0) in both the cmap and the name table, and the
  // list's selection follows it to the new pair.
  form.ChangeWindowsEncoding();
  TPlatformManagerForm::SetConfirmHandler(previous);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cmap.FindSubTable(3, 0));
  EXPECT_FALSE(cmap.FindSubTable(3, 1));
  EXPECT_TRUE(name.FindPlatform(3, 0));
  ASSERT_TRUE(form.List()->SelectedEntry());
  EXPECT_EQ(*form.List()->SelectedEntry(), (TEncodingEntry{3, 0}));
}

TEST(AddPlatformForm, OffersWhatIsMissing) {
  // Only (3, 1) is present, so the dialog offers the remaining pairs.
  const TPlatformStrings only31 = {{"Microsoft Unicode BMP only", {3, 1}}};
  TAddPlatformForm add(only31);
  EXPECT_EQ(add.PlatformList()->currentRow(), 0) << "Unicode first";
  EXPECT_EQ(add.EncodingList()->count(), 5);
  add.SelectPlatform(3);
  // Platform 3 lists seven encodings, and the (3, 1) already present is not among them.
  EXPECT_EQ(add.EncodingList()->count(), 7);
  EXPECT_TRUE(add.EncodingList()->findItems("Microsoft Unicode BMP only", Qt::MatchExactly).isEmpty());
  TPlatformStrings everything;
  // Platform 2 with encodings 0, 1 and 2 all present leaves nothing to add, so OK is disabled.
  for (uint16_t e = 0; e < 3; ++e) everything.push_back({"", {2, e}});
  TAddPlatformForm full(everything);
  full.SelectPlatform(2);
  EXPECT_EQ(full.EncodingList()->count(), 0);
  EXPECT_FALSE(full.OkButton()->isEnabled());
}

// ---------------------------------------------------------------------------
// Font Tables

TEST(FontTablesForm, PagesListWhatFontToolsLists) {
  for (const char* file : {kLiberation, kDejaVu, kFreeSans}) {
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(file);
    TFontTablesForm form(m->Font(), m->HasGlyphInstructions());
    QStringList shown;
    for (QTreeWidget* list : {form.SupportedList(), form.UnsupportedList()})
      for (int i = 0; i < list->topLevelItemCount(); ++i) shown << list->topLevelItem(i)->text(0);
    QProcess ttx;
    // fontTools' ttx -l lists each table of the file on one line.
    ttx.start(QStringLiteral("/usr/bin/python3"), {"-m", "fontTools.ttx", "-l", QString::fromLatin1(file)});
    ASSERT_TRUE(ttx.waitForFinished(120000));
    QStringList listed;
    for (const QString& line : QString::fromUtf8(ttx.readAllStandardOutput()).split('\n')) {
      // "    tag  0xCHECKSUM  length  offset" rows; the tag may hold a blank.
      const QString tag = line.mid(4, 4);
      if (line.startsWith("    ") && line.mid(10).trimmed().startsWith("0x")) listed << tag;
    }
    ASSERT_FALSE(listed.isEmpty()) << file;
    // Both lists are sorted, so only the names are compared, not which list of the dialog showed
    // them.
    shown.sort();
    listed.sort();
    EXPECT_EQ(shown, listed) << file;
  }
}

TEST(FontTablesForm, DeleteAndRemoveHinting) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kLiberation);
  TFontTablesForm form(m->Font(), m->HasGlyphInstructions());
  // Nothing is selected yet, so Delete is disabled.
  EXPECT_FALSE(form.DeleteButton()->isEnabled());
  ASSERT_TRUE(form.RemoveHintingButton()->isEnabled());
  const int unsupported = form.UnsupportedList()->topLevelItemCount();
  ASSERT_GT(unsupported, 0);
  // Selects the last row of the unsupported list, which is what enables Delete.
  form.UnsupportedList()->topLevelItem(unsupported - 1)->setSelected(true);
  ASSERT_TRUE(form.DeleteButton()->isEnabled());
  const std::string tag = form.UnsupportedList()->topLevelItem(unsupported - 1)->text(0).toStdString();
  form.DeleteButton()->click();
  // The form records the tag to delete and drops its row from the list.
  EXPECT_EQ(form.DeleteTags(), std::vector<std::string>{tag});
  EXPECT_EQ(form.UnsupportedList()->topLevelItemCount(), unsupported - 1);
  if (unsupported > 1) {
    // The row before the deleted one becomes selected, if there is one.
    EXPECT_EQ(form.UnsupportedList()->selectedItems().size(), 1) << "the row before is selected";
  }
  form.RemoveHintingButton()->click();
  // The hinting removal is recorded, and its button cannot be pressed again.
  EXPECT_TRUE(form.RemoveHinting());
  EXPECT_FALSE(form.RemoveHintingButton()->isEnabled());
  for (int i = 0; i < form.SupportedList()->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = form.SupportedList()->topLevelItem(i);
    // After the hinting removal, no supported row's second column ends in " *".
    EXPECT_FALSE(item->text(1).endsWith(" *")) << item->text(0).toStdString();
  }
}

TEST(FontTablesForm, DeletingARawTableIsOneUndoableStep) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kLiberation);
  // The rows the form builds its unsupported list from. The dialog's row 0 below is this list's
  // first tag.
  const std::vector<TFontTableRow> unsupported = FontTableRows(m->Font(), false).Unsupported;
  ASSERT_FALSE(unsupported.empty());
  const std::string deleted = unsupported.front().Tag;
  TPressing ok([&](QDialog& D) {
    auto& form = dynamic_cast<TFontTablesForm&>(D);
    form.UnsupportedList()->topLevelItem(0)->setSelected(true);
    form.DeleteButton()->click();
  });
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  // The deleted table's bytes, to check that undo brings them back exactly.
  const std::vector<uint8_t> before = TableBytes(*m->Font().FindTable(deleted));
  ASSERT_TRUE(m->EditFontTables(editor));
  EXPECT_EQ(m->History().UndoCaption(), "Delete Tables");
  EXPECT_FALSE(m->Font().FindTable(deleted));
  // One undo restores the table byte for byte and empties the history, so the deletion was a
  // single step.
  m->Undo();
  ASSERT_TRUE(m->Font().FindTable(deleted));
  EXPECT_EQ(TableBytes(*m->Font().FindTable(deleted)), before);
  EXPECT_FALSE(m->History().CanUndo());
}

// ---------------------------------------------------------------------------
// PCL 5

TEST(PCLTForm, ShowsThePartsAndRefusesOutOfRangeValuesWithoutClosing) {
  TTablePCLT t;
  t.fontNumber = 0x80000000u | 77u << 24 | 4242u;
  t.style = 0x0025;
  // The form is built over t. The last argument is the same true the screenshot test passes.
  TPCLTForm form(t, true);
  EXPECT_EQ(form.ChoiceField("FontFormat")->currentIndex(), 1);
  EXPECT_EQ(form.VendorLabel()->text(), "M; Monotype Typography Ltd.");
  EXPECT_EQ(form.ChoiceField("Structure")->currentIndex(), 1);
  EXPECT_EQ(form.ChoiceField("Width")->currentIndex(), 1);
  EXPECT_EQ(form.ChoiceField("Posture")->currentIndex(), 1);
  // Typing a vendor code updates the vendor label at once.
  form.NumberField("VendorCode")->setText("65");
  EXPECT_EQ(form.VendorLabel()->text(), "A; Adobe Systems");
  QString warned;
  // The first button box child of the form, found without a name.
  auto* box = form.findChild<QDialogButtonBox*>();
  // An out-of-range number: OK does not close, nothing is stored.
  form.NumberField("SymbolID")->setText("40");
  // The zero timer is queued before the click. It then runs inside the message box's modal loop,
  // reading and closing the box.
  QTimer::singleShot(0, [&] {
    if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      warned = mb->text();
      mb->accept();
    }
  });
  box->button(QDialogButtonBox::Ok)->click();
  // 0 is the result of a dialog not accepted.
  EXPECT_EQ(form.result(), 0);
  // Worded as every other field's range message.
  EXPECT_EQ(warned, "ID Field: 40 is not a value from 0 to 31.");
  // The refused OK stored nothing into the table.
  EXPECT_EQ(t.fontNumber, 0x80000000u | 77u << 24 | 4242u);
  form.NumberField("SymbolID")->setText("3");
  box->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(form.result(), int(QDialog::Accepted));
  // Only the vendor part changed: 77 << 24 was replaced by 65 << 24, and the other bits were kept.
  EXPECT_EQ(t.fontNumber, 0x80000000u | 65u << 24 | 4242u);
  // The ID field holds the low five bits, which is why its range is 0 to 31.
  EXPECT_EQ(t.symbolSet & 31, 3);
  EXPECT_EQ(t.style, 0x0025);
  form.IncludeBox()->setChecked(false);
  // Unticking the include box disables the whole panel.
  EXPECT_FALSE(form.Panel()->isEnabled());
}

// No installed font has a PCLT table, so the rule of OK is shown here on
// one whose texts hold bytes a text field cannot give back as they were.
TEST(PCLTForm, OkWithoutAChangeKeepsEveryByte) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  auto pclt = std::make_unique<TTablePCLT>();
  pclt->fontNumber = 0xFFFFFFFFu;
  pclt->style = 0xFFFF;  // reserved bits set as well
  pclt->typeFamily = 0xFFFF;
  pclt->symbolSet = 0xFFFF;
  // The length 9 is given so the string keeps its leading NUL byte.
  pclt->SetTypeface(std::string("\0\x01\x7f\xff Name", 9));
  // The length 2 keeps the trailing NUL.
  pclt->SetFileName(std::string("\xe9\0", 2));
  pclt->SetCharacterComplementText("FFFFFFFE00000000");
  pclt->strokeWeight = -128;
  pclt->serifStyle = 255;
  m->Font().AddTable(std::move(pclt));
  const std::vector<uint8_t> before = TableBytes(*m->Font().FindTable("PCLT"));
  TPressing ok;
  TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
  // With no edit, the command must report no change.
  EXPECT_FALSE(m->EditPCL5(editor));
  EXPECT_EQ(TableBytes(*m->Font().FindTable("PCLT")), before);
  EXPECT_FALSE(m->History().CanUndo());
}

// ---------------------------------------------------------------------------
// Font Information

TEST(FontPropertiesForm, ListsTheRowsAndShortensTheFileName) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDejaVu);
  // The path repeated six times cannot fit in the label.
  const QString longName = QString(kDejaVu).repeated(6);
  TFontPropertiesForm form(m->Font(), longName, QString());
  form.resize(400, 500);
  form.show();
  QCoreApplication::processEvents();
  // The properties list has 24 rows, NumGlyphs first.
  EXPECT_EQ(form.List()->topLevelItemCount(), 24);
  EXPECT_EQ(form.List()->topLevelItem(0)->text(0), "NumGlyphs");
  EXPECT_EQ(form.List()->topLevelItem(0)->text(1), QString::number(m->Font().GlyphCount()));
  // The shortened path ends up with an ellipsis character in it.
  EXPECT_TRUE(form.FileLabel()->text().contains(QChar(0x2026)));
  // The elided text fits the dialog width less a 16-pixel margin.
  EXPECT_LE(form.FileLabel()->fontMetrics().horizontalAdvance(form.FileLabel()->text()), form.width() - 16);
}

// The dialog's values against fontTools' own recalculation of the saved file.
// A point of "H" is moved far out first: the dialog must show the new box
// without the font having been saved.
TEST(FontPropertiesForm, ValuesEqualFontToolsRecalculation) {
  for (const char* font : {kDejaVu, kLiberation}) {
    std::unique_ptr<TTrueTypeFontManager> m = LoadManager(font);
    // The glyph the cmap gives for "H", expected to be a simple outline.
    const int g = int(m->Font().Cmap()->UnicodeGlyph('H'));
    auto& h = dynamic_cast<TOutlineSimple&>(*m->Font().Outlines.Items(size_t(g)));
    // A point moved far out past the font's existing box, so the summary values must change.
    h.Contours[0].Points[0].X = 4321;
    h.Contours[0].Points[0].Y = 3210;
    // The glyph and the composites built on it, as an edit command leaves them.
    h.UpdateBounds();
    for (int32_t user : m->GlyphUsers(g)) m->Font().Outlines.Items(size_t(user))->UpdateBounds();
    // The font header's xMax before the dialog, for the last check.
    const int before = m->Font().Head()->xMax;
    QStringList shown;
    // Rows collected as "name=value", the format the script prints.
    TPressing ok([&](QDialog& D) {
      auto& form = dynamic_cast<TFontPropertiesForm&>(D);
      for (int i = 0; i < form.List()->topLevelItemCount(); ++i)
        shown << form.List()->topLevelItem(i)->text(0) + "=" + form.List()->topLevelItem(i)->text(1);
    });
    TDialogTableEditor editor(nullptr, TRegistrySettings::Instance());
    m->ShowFontInformation(editor);
    const QString file = QDir::tempPath() + "/tsy-info-" + QString::number(QCoreApplication::applicationPid()) + ".ttf";
    m->Font().SaveToFile(file.toStdString());
    // The script prints fifteen name=value lines computed by fontTools from the saved file.
    const QString script = QStringLiteral(
        "import sys\n"
        "from fontTools.ttLib import TTFont\n"
        "f = TTFont(sys.argv[1])\n"
        "f['maxp'].recalc(f); f['head'].recalc(f) if hasattr(f['head'],'recalc') else None\n"
        "glyf = f['glyf']; xs=[];\n"
        "boxes=[glyf[g] for g in f.getGlyphOrder()]\n"
        "for g in boxes: g.recalcBounds(glyf) if g.numberOfContours else None\n"
        "nz=[g for g in boxes if g.numberOfContours and hasattr(g,'xMin')]\n"
        "m=f['maxp']; h=f['hhea']; h.recalc(f)\n"
        "print('NumGlyphs=%d' % m.numGlyphs)\n"
        "print('MaxPoints=%d' % m.maxPoints)\n"
        "print('MaxContours=%d' % m.maxContours)\n"
        "print('MaxCompositePoints=%d' % m.maxCompositePoints)\n"
        "print('MaxCompositeContours=%d' % m.maxCompositeContours)\n"
        "print('MaxComponentElements=%d' % m.maxComponentElements)\n"
        "print('MaxComponentDepth=%d' % m.maxComponentDepth)\n"
        "print('X Minimum for all glyph bounding boxes=%d' % min(g.xMin for g in nz))\n"
        "print('Y Minimum for all glyph bounding boxes=%d' % min(g.yMin for g in nz))\n"
        "print('X Maximum for all glyph bounding boxes=%d' % max(g.xMax for g in nz))\n"
        "print('Y Maximum for all glyph bounding boxes=%d' % max(g.yMax for g in nz))\n"
        "print('advanceWidthMax=%d' % h.advanceWidthMax)\n"
        "print('MinLeftSideBearing=%d' % h.minLeftSideBearing)\n"
        "print('MinRightSideBearing=%d' % h.minRightSideBearing)\n"
        "print('xMaxExtent=%d' % h.xMaxExtent)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {"-c", script, file});
    ASSERT_TRUE(python.waitForFinished(300000));
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Any other line count means the script failed, and its error output is shown.
    ASSERT_EQ(expected.size(), 15) << python.readAllStandardError().toStdString();
    // Each value fontTools computed must appear among the rows the dialog showed.
    for (const QString& line : expected) EXPECT_TRUE(shown.contains(line)) << font << ": " << line.toStdString();
    // The old xMax must not be shown, so the dialog computed its values from the moved point
    // rather than reading the stored header.
    EXPECT_FALSE(shown.contains("X Maximum for all glyph bounding boxes=" + QString::number(before))) << font;
    QFile::remove(file);
  }
}

// ---------------------------------------------------------------------------
// Find

TEST(FindForm, MappedCodesLandWhereFreeTypeMapsThem) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  // Stored before the window exists, so Activated selects the (3, 1) line, as checked below.
  settings.SetFindPlatformID(3);
  settings.SetFindPlatformSpecificEncodingID(1);
  // DejaVu Sans by keyboard, the large Droid Sans Fallback by mouse.
  for (const auto& [file, way] : {std::pair{kDejaVu, TInput::Keyboard}, std::pair{kDroid, TInput::Mouse}}) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    TFontOverviewForm overview(LoadManager(file));
    TFindForm find([&] { return &overview; }, settings);
    ASSERT_TRUE(ShowActive(&find));
    find.Activated();
    user.ChooseTab(find.Pages(), TFindForm::pgMapping);
    ASSERT_TRUE(find.FindButton()->isEnabled());
    ASSERT_TRUE(find.PlatformList()->SelectedEntry());
    EXPECT_EQ(*find.PlatformList()->SelectedEntry(), (TEncodingEntry{3, 1}));
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, file, 0, &face), 0);
    // Codes are walked in FreeType's Unicode charmap.
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
    int messages = 0;
    // Counts every message; none may appear while the codes are found.
    auto previous = TFindForm::SetMessageHandler([&](QWidget*, const QString&, bool) { ++messages; });
    int compared = 0;
    FT_UInt index = 0;
    int n = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
      // Codes above 0xFFFF are skipped without counting. Of the rest, every 53rd is kept: n = 0,
      // 53, 106 and so on.
      if (code > 0xFFFF || n++ % 53) continue;  // a spread of the BMP codes
      // The code as a four-digit hex string, for example 0x41 becomes "U+0041".
      user.TypeOver(find.CodeField(), QStringLiteral("U+%1").arg(code, 4, 16, QLatin1Char('0')));
      user.Press(find.FindButton());
      // Find must focus the same glyph FreeType maps the code to.
      EXPECT_EQ(overview.Grid()->FocusedGlyph(), int(FT_Get_Char_Index(face, code)))
          << file << " U+" << std::hex << code;
      ++compared;
    }
    EXPECT_EQ(messages, 0);
    EXPECT_GT(compared, 20);
    // The same code again: the start lies past the glyph now.
    user.Press(find.FindButton());
    // Searching again for the last code finds nothing and gives exactly one message.
    EXPECT_EQ(messages, 1);
    TFindForm::SetMessageHandler(previous);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

TEST(FindForm, NoFontDisablesAndBadNumbersAreRefused) {
  TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
  // The active overview is read through the lambda on each call, so changing "active" later
  // changes what Find searches.
  TFontOverviewForm* active = nullptr;
  TFindForm find([&] { return active; }, settings);
  find.Activated();
  // With no font, all three buttons are disabled.
  EXPECT_FALSE(find.FindNextButton()->isEnabled());
  EXPECT_FALSE(find.FindButton()->isEnabled());
  EXPECT_FALSE(find.GoToButton()->isEnabled());
  TFontOverviewForm overview(LoadManager(kDejaVu));
  active = &overview;
  find.Activated();
  QStringList errors;
  auto previous = TFindForm::SetMessageHandler([&](QWidget*, const QString& Text, bool Error) {
    if (Error) errors << Text;
  });
  find.IndexField()->setText("12x");
  find.GoToButton()->click();
  find.IndexField()->setText("70000");
  find.GoToButton()->click();
  // "12x" is not a number and 70000 is beyond range, so each gives one error.
  EXPECT_EQ(errors.size(), 2);
  find.IndexField()->setText("$20");
  find.GoToButton()->click();
  // "$20" is read as hexadecimal and goes to glyph 32.
  EXPECT_EQ(overview.Grid()->FocusedGlyph(), 0x20);
  find.IndexField()->setText("60000");
  find.GoToButton()->click();
  // 60000 goes to the last glyph rather than being refused.
  EXPECT_EQ(overview.Grid()->FocusedGlyph(), int(overview.Manager().Font().GlyphCount()) - 1);
  // The font goes while the window stays: the next click finds nothing to search.
  active = nullptr;
  // Nothing is asserted: the click must simply return with no font to search.
  find.GoToButton()->click();
  TFindForm::SetMessageHandler(previous);
}

// ---------------------------------------------------------------------------
// The frame's Format menu

void MakeActiveWindow(QWidget* Window) {
  // Activation is asked for both ways, then events are processed so it takes effect before the key
  // press.
  Window->activateWindow();
  QApplication::setActiveWindow(Window);
  QCoreApplication::processEvents();
}

TEST(FormatMenu, NineItemsEnabledAsTheirDialogsExist) {
  TMainFormTSY4 frame;
  QStringList items;
  for (QAction* a : frame.FormatMenu()->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{"&Platform Manager...", "&Naming...", "&Mappings...", "&Kerning...", "P&ost...",
                                "&Grayscale...", "P&CL 5...", "&Tables...", "&Settings..."}));
  // With no font open, every Format item is disabled, while Find stays available.
  for (QAction* a : frame.FormatMenu()->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  EXPECT_FALSE(frame.ActionProperties()->isEnabled());
  EXPECT_TRUE(frame.ActionFind()->isEnabled());
  EXPECT_EQ(frame.ActionFind()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  ASSERT_TRUE(frame.OpenFontFile(QString::fromLatin1(kDejaVu)));
  // The list equals the whole menu, so every item must be enabled once a font is open.
  const QStringList withDialogs = {"&Platform Manager...", "&Naming...", "&Mappings...", "&Kerning...", "P&ost...",
                                   "&Grayscale...", "P&CL 5...", "&Tables...", "&Settings..."};
  for (QAction* a : frame.FormatMenu()->actions())
    EXPECT_EQ(a->isEnabled(), withDialogs.contains(a->text())) << a->text().toStdString();
  EXPECT_TRUE(frame.ActionProperties()->isEnabled());
  // Through the menu: Grayscale answered with OK records nothing.
  TPressing ok;
  // Each enabled item opens its dialog, which ok answers with OK.
  for (QAction* a : frame.FormatMenu()->actions())
    if (a->isEnabled()) a->trigger();
  frame.ActionProperties()->trigger();
  // OK without a change through the menu leaves no undo step.
  EXPECT_FALSE(frame.ActiveOverview()->Manager().History().CanUndo());
  frame.ActionFind()->trigger();
  EXPECT_TRUE(frame.FindWindow()->isVisible());
  // The frame's shortcuts reach the frame while Find is the active window,
  // so a font can close (or change) under it.
  MakeActiveWindow(frame.FindWindow());
  frame.FindWindow()->NameField()->setFocus();
  QTest::keyClick(frame.FindWindow()->NameField(), Qt::Key_T, Qt::ControlModifier);  // Invert Selection
  // Nothing was selected, so inverting selects every glyph in the font.
  EXPECT_EQ(size_t(frame.ActiveOverview()->Manager().SelectedGlyphs().Count()),
            frame.ActiveOverview()->Manager().Font().GlyphCount());
  frame.FindWindow()->hide();
  frame.ActiveOverview()->Manager().History().MarkSaved();
}

// ---------------------------------------------------------------------------
// Shared pieces: the bit check-list and the Help buttons

TEST(BitCheckListForm, TicksFollowTheBitsAndOkGivesExactlyTheTicked) {
  QStringList lines;
  for (int i = 0; i < 40; ++i) lines << QStringLiteral("Bit %1").arg(i);
  // Ticked by keyboard and by mouse.
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    // 40 lines over two words: bits 40 and up of the second word are not the
    // list's and stay as they were.
    TBitCheckListForm form("Unicode Range Settings", lines, {0x80000001u, 0xFFFFFF00u | 0x5u});
    ASSERT_TRUE(ShowActive(&form));
    ASSERT_EQ(form.List()->count(), 40);
    EXPECT_EQ(form.List()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.List()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.List()->item(31)->checkState(), Qt::Checked);
    EXPECT_EQ(form.List()->item(34)->checkState(), Qt::Checked);
    // Without a click, both words come back whole, including bits 40 and up.
    EXPECT_EQ(form.Words(), (std::vector<uint32_t>{0x80000001u, 0xFFFFFF05u})) << "untouched, the words come back";
    // Row 0 clears bit 0 of word 0, leaving 0x80000000. Rows 33 and 39 set bits 1 and 7 of word 1:
    // 0xFFFFFF05 | 0x02 | 0x80 = 0xFFFFFF87.
    for (int row : {0, 33, 39}) user.ToggleCheck(form.List(), row);
    EXPECT_EQ(form.Words(), (std::vector<uint32_t>{0x80000000u, 0xFFFFFF87u}));
    user.Ok(form);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(form.Words(), (std::vector<uint32_t>{0x80000000u, 0xFFFFFF87u}));
    // New texts replace the old ones but keep the ticks.
    form.SetLines(QStringList(40, QStringLiteral("Reserved")));
    EXPECT_EQ(form.List()->item(39)->text(), "Reserved");
    EXPECT_EQ(form.List()->item(39)->checkState(), Qt::Checked);
  }
}

TEST(ManualPages, HelpButtonsOnlyForPagesThatExistAndTheyOpenThem) {
  QDialogButtonBox box;
  // A page without a manual file gets no button.
  EXPECT_EQ(AddHelpButton(&box, QStringLiteral("no-such-page")), nullptr);
  QList<QUrl> opened;
  // The opener is replaced so nothing is really opened; each URL is recorded and reported as
  // opened.
  auto previous = SetManualOpener([&](const QUrl& Url) {
    opened << Url;
    return true;
  });
  for (const char* page :
       {"grayscale", "addgasp", "platformmanager", "addplatform", "fonttables", "pcl5", "fontinformation", "find"}) {
    QPushButton* help = AddHelpButton(&box, QString::fromLatin1(page));
    ASSERT_TRUE(help) << page;
    help->click();
    ASSERT_FALSE(opened.isEmpty());
    // Each button opens its page's HTML file in the manual folder.
    EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("/manual/%1.html").arg(page))) << page;
  }
  SetManualOpener(previous);
}

TEST(GaspForm, OkRefusesAnEditedTableWhoseLimitsDoNotRise) {
  // Two ranges of one limit, as a damaged font may bring them: left alone
  // they go back as they came; edited, OK names the problem and stays open.
  TTableGasp t;
  // The first two ranges share the limit 8.
  for (TGaspRange r : {TGaspRange{8, 1}, TGaspRange{8, 2}, TGaspRange{0xFFFF, 3}}) t.AddRange(r);
  {
    TGaspForm form(t);
    // Untouched, the table goes back as it came, so OK accepts it.
    form.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
  }
  TGaspForm form(t);
  form.SelectRow(1);
  // One bit changed on the second range counts as an edit, so OK now checks that the limits rise.
  form.BitBox(TGaspEditor::bGridfit)->click();
  QString warned;
  // Queued before OK so it runs inside the warning's modal loop, reads the text and closes the
  // box.
  QTimer::singleShot(0, [&] {
    if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      warned = mb->text();
      mb->accept();
    }
  });
  form.Buttons()->button(QDialogButtonBox::Ok)->click();
  EXPECT_NE(form.result(), int(QDialog::Accepted));
  // The warning names the two equal limits.
  EXPECT_TRUE(warned.contains("8 follows 8")) << warned.toStdString();
}

// ---------------------------------------------------------------------------
// The glyph list

TEST(GlyphList, RowsAreUniformAndDrawnOnlyWhenPainted) {
  std::unique_ptr<TTrueTypeFontManager> m = LoadManager(kDroid);
  auto* model = new TGlyphListModel(&m->Font());
  // 65535 rows cycling through the font's glyphs, however many it has.
  std::vector<int> all(65535);
  for (int i = 0; i < 65535; ++i) all[size_t(i)] = i % int(m->Font().GlyphCount());
  model->SetGlyphs(all);
  TGlyphListView view(model);
  view.resize(240, 400);
  view.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(model->rowCount(), 65535);
  // Every row has the same height, kRowHeight.
  EXPECT_EQ(view.sizeHintForRow(0), TGlyphListModel::kRowHeight);
  EXPECT_EQ(view.visualRect(model->index(3, 0)).height(), TGlyphListModel::kRowHeight);
  view.scrollTo(model->index(65534, 0));
  QCoreApplication::processEvents();
  auto* delegate = qobject_cast<TGlyphItemDelegate*>(view.itemDelegate());
  ASSERT_TRUE(delegate);
  // The count of rows painted before this grab, so only the rows this paint draws are measured.
  const int painted = delegate->PaintedRows();
  const QImage picture = view.viewport()->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  // One paint of a 400-pixel view draws its ten or eleven rows, not 65,535.
  EXPECT_GT(delegate->PaintedRows() - painted, 0);
  // Painted rows must not exceed the view height over the row height, plus two partly visible
  // rows.
  EXPECT_LE(delegate->PaintedRows() - painted, 400 / TGlyphListModel::kRowHeight + 2);
  // A pair: the right glyph's origin after the left's advance plus the value.
  const TGlyphPairItem pair{1, 2, -50};
  model->SetPairs({pair});
  // Glyphs are drawn at 0.65 of the row height per em.
  const double scale = 0.65 * TGlyphListModel::kRowHeight / m->Font().Head()->unitsPerEm;
  EXPECT_EQ(TGlyphItemDelegate::PairLeftOrigin(300), 30);
  // The right glyph starts at the left origin plus, scaled, the left glyph's advance plus the pair
  // value of -50.
  EXPECT_EQ(TGlyphItemDelegate::PairRightOrigin(m->Font(), pair, 300),
            30 + std::lround((GlyphAdvance(m->Font(), 1) - 50) * scale));
  // A font without an em size draws nothing rather than dividing by it.
  m->Font().Head()->unitsPerEm = 0;
  // With an em size of 0 the scale is 0, so the right origin equals the left origin, 30.
  EXPECT_EQ(GlyphScale(m->Font(), 26), 0);
  EXPECT_EQ(TGlyphItemDelegate::PairRightOrigin(m->Font(), pair, 300), 30);
  model->SetGlyphs({0, 1, 2});
  // Painting with a zero em size still produces an image.
  EXPECT_FALSE(view.viewport()->grab().toImage().isNull());
}

}  // namespace
}  // namespace tsy

namespace tsy {
namespace {

TEST(FindForm, RemembersItsPageAndPlatformAcrossActivations) {
  for (const TInput way : kBothInputs) {
    SCOPED_TRACE(InputName(way));
    const TUser user(way);
    TRegistrySettings settings(std::make_shared<TMemorySettingsBackend>());
    TFontOverviewForm overview(LoadManager(kDejaVu));
    TFindForm find([&] { return &overview; }, settings);
    ASSERT_TRUE(ShowActive(&find));
    find.Activated();
    user.ChooseTab(find.Pages(), TFindForm::pgMapping);
    // Chooses the Macintosh Roman (1, 0) line.
    user.Choose(find.PlatformList(), LineOf(find.PlatformList(), {1, 0}));
    // Deactivated writes the page and the chosen pair to the settings.
    find.Deactivated();
    EXPECT_EQ(settings.FindTabIndex(), int(TFindForm::pgMapping));
    EXPECT_EQ(settings.FindPlatformID(), 1);
    EXPECT_EQ(settings.FindPlatformSpecificEncodingID(), 0);
    // Moving away from the page does not change the store, so the next Activated returns to the
    // mapping page.
    find.Pages()->setCurrentIndex(TFindForm::pgIndex);
    find.Activated();
    EXPECT_EQ(find.Pages()->currentIndex(), int(TFindForm::pgMapping));
    ASSERT_TRUE(find.PlatformList()->SelectedEntry());
    EXPECT_EQ(*find.PlatformList()->SelectedEntry(), (TEncodingEntry{1, 0}));
    // The arrows step within 0 to 65535 in the form the settings ask for.
    settings.SetValueHexadecimal(true);
    // The hex form is "$" followed by the digits.
    user.TypeOver(find.CodeField(), "$FFFF");
    auto buttons = find.CodeField()->parentWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // Up at 65535 stays at 65535 and rewrites the value as "$ffff".
    buttons[0]->click();  // up: stays at the top
    EXPECT_EQ(find.CodeField()->text(), "$ffff");
    // Down steps to 65534.
    buttons[1]->click();
    EXPECT_EQ(find.CodeField()->text(), "$fffe");
    settings.SetValueHexadecimal(false);
    buttons[1]->click();
    // The setting is read on each step, so with hex off the next step shows plain decimal 65533.
    EXPECT_EQ(find.CodeField()->text(), "65533");
  }
}

}  // namespace
}  // namespace tsy
